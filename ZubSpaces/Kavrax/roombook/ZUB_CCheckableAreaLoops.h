// The loops of the traceable area calculation: the space-style node of one AEC space with its
// outline loops (arc refinement, arc segments, holes), and the convex pieces of an outline that
// own the figures. A space-style node knows the room node only as the owner that takes its sketch
// items and numbers its figures.
#pragma once

#include <vector>

#include "ZUB_CCheckableAreaFigures.h"

class QuorvelSpaceSketch;
class ZUB_CAecGeometry;
class ZUB_CExlProtokoll;

class ArchCCheckableSpaceStyleLoop;
class ArchCCheckableConvexLoop;

// One ring of an AEC space given directly: points and bulges with the hole flag.
struct ArchCCheckableRing {
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    int negative = 0;
};

// The room node as its space-style nodes see it: it takes their sketch items and numbers their
// figures.
class ArchCCheckableSketchOwner {
public:
    virtual ~ArchCCheckableSketchOwner() = default;
    virtual void addSketchEntity(int kind, AcDbEntity* entity) = 0;
    virtual CString getNextLabel() = 0;
};

// One AEC space of the room.
class ArchCCheckableSpaceStyle {
public:
    // `sketched`: the owner draws the sketch, so the outlines are split at once (see
    // m_loopsPending).
    explicit ArchCCheckableSpaceStyle(ArchCCheckableSketchOwner* owner = nullptr, bool sketched = false)
        : m_pOwner(owner), m_sketched(sketched) {}
    virtual ~ArchCCheckableSpaceStyle();
    ArchCCheckableSpaceStyle(const ArchCCheckableSpaceStyle&) = delete;
    ArchCCheckableSpaceStyle& operator=(const ArchCCheckableSpaceStyle&) = delete;

    int init(ZUB_CAecGeometry& geometry);
    int buildLoops(ZUB_CAecGeometry& geometry);
    // The same from rings given directly, with the area factor.
    int initFromRings(double factor, const std::vector<ArchCCheckableRing>& rings);
    int calculate(double& value);
    double getdTotalArea() const;
    void writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch);
    void drawOutline(int* metafileFlag, void* target);
    int draw();
    void addSketchEntity(int kind, AcDbEntity* entity);
    double getdFlaechenfaktor() const { return m_dFlaechenfaktor; }
    CString getNextLabel();
    int absorbIdentical(ArchCCheckableAbstractPrimitive* figure);
    // The loops, split into their convex pieces and figures.
    const std::vector<ArchCCheckableSpaceStyleLoop*>& getLoops() const;

private:
    int prepareLoops();
    // Splits the loops when that was put off.
    void ensureLoopsPrepared();

    ArchCCheckableSketchOwner* m_pOwner = nullptr;
    bool m_sketched = false;
    double m_dFlaechenfaktor = 1.0;
    std::vector<ArchCCheckableSpaceStyleLoop*> m_loops;
    // Every figure of the loops' pieces in their order, handed to the pieces once split.
    std::vector<ArchCCheckableAbstractPrimitive*> m_figures;
    // While the room has no sketch, splitting the outlines touches nothing but this node, so it
    // waits for the first call that needs the pieces: a room book without the calculation builds
    // a node for every room and never asks for its figures.
    bool m_loopsPending = false;
};

// One ring of an AEC space.
class ArchCCheckableSpaceStyleLoop : public ArchCCheckableLoop {
public:
    explicit ArchCCheckableSpaceStyleLoop(ArchCCheckableSpaceStyle* owner = nullptr) : m_pOwner(owner) {}
    ~ArchCCheckableSpaceStyleLoop() override;
    ArchCCheckableSpaceStyleLoop(const ArchCCheckableSpaceStyleLoop&) = delete;
    ArchCCheckableSpaceStyleLoop& operator=(const ArchCCheckableSpaceStyleLoop&) = delete;

    void addSketchEntity(int kind, AcDbEntity* entity) override;
    void drawOutline(int* metafileFlag, void* target) override;
    int draw();

    // Copies both arrays as they are.
    void setRing(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges);
    // The first pair of non-adjacent edges whose chords cross: 1 with their indices.
    int findCrossingEdges(int& i, int& j) const;
    // Halves the arc of every crossing pair until no chords cross, both edges of the first pair
    // are straight, or an arc's middle cannot be found.
    void refineCrossingArcs();
    int makeConvexLoops();
    int splitOffArcSegments();
    int calculate(double& value);
    // The area of an outline; 0 for a hole.
    double getdPositiveArea() const;
    void writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch);
    int absorbIdenticalHere(ArchCCheckableAbstractPrimitive* figure);
    int absorbIdentical(ArchCCheckableAbstractPrimitive* figure);
    double getdFlaechenfaktor() const;
    CString getNextLabel();
    const std::vector<ArchCCheckableConvexLoop*>& getConvexLoops() const { return m_convexLoops; }

private:
    // Splits the loop into the list: 1 and the list appended, else the list deleted.
    int takeSplit(ArchCCheckableConvexLoop* loop);

    std::vector<ArchCCheckableConvexLoop*> m_convexLoops;
    ArchCCheckableSpaceStyle* m_pOwner = nullptr;
};

// A convex piece of an outline, or the circular segment of one arc edge.
class ArchCCheckableConvexLoop : public ArchCCheckableFigureOwner {
public:
    explicit ArchCCheckableConvexLoop(ArchCCheckableSpaceStyleLoop* owner = nullptr);
    ~ArchCCheckableConvexLoop() override;
    ArchCCheckableConvexLoop(const ArchCCheckableConvexLoop&) = delete;
    // Copies owner, vertices, bulges, flags and the figure pointers.
    ArchCCheckableConvexLoop& operator=(const ArchCCheckableConvexLoop& other);

    void addSketchEntity(int kind, AcDbEntity* entity) override;
    void drawOutline(int* metafileFlag, void* target) override;
    // Every figure's trial drawing: 1.
    int draw();

    int split(std::vector<ArchCCheckableConvexLoop*>& list);
    int findSplitPoint(const int& i, AcGePoint3d& p, int& k) const;
    int isConvexAt(const int& i) const;
    int makeFigures();
    int calculate(double& value);
    void writeCalculation(ZUB_CExlProtokoll* protocol, QuorvelSpaceSketch* sketch);
    int absorbIdenticalHere(ArchCCheckableAbstractPrimitive* figure);
    double getdFlaechenfaktor() const override;
    CString getNextLabel() override;
    ArchCCheckableSpaceStyleLoop* getOwner() const { return m_pOwner; }
    const std::vector<ArchCCheckableAbstractPrimitive*>& getFigures() const { return m_figures; }

private:
    ArchCCheckableSpaceStyleLoop* m_pOwner = nullptr;
    std::vector<ArchCCheckableAbstractPrimitive*> m_figures;
};
