// The traceable area calculation of a room: its outlines split into loops, convex pieces and
// simple figures (triangle, rectangle, parallelogram, trapezoid, circle, circular segment), each
// with a label, a formula of rounded measures and a value, so that a reader can check the area by
// hand. One calculation is a tree that lives for one call:
//
//   ArchCCheckableRoom            the room (root); writes the room's area sketch
//     ArchCCheckableSpaceStyle    one per AEC space the room follows
//       ArchCCheckableSpaceStyleLoop   one per ring (outline or hole)
//         ArchCCheckableConvexLoop     the convex pieces and the circular segments of arc edges
//           figures (ArchCCheckablePrimitive and its kinds)
//
// Every node knows its owner and passes new sketch items, the next label and the area factor up
// the chain; every owner deletes its children. The settings (rounding steps, the minimum hole
// deduction, the label prefix) are module-wide and reloaded by every room node's construction.
//
// NachvollziehbareAuswertung, the entry that the room update engine of KavraxDBX finds by name,
// evaluates the room the engine put into its runtime object and writes the values back there.
#pragma once

#include <vector>

#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbBlockTableRecord;
class AcDbEntity;
class QuorvelSpace;
class QuorvelSpaceSketch;
class ZUB_CAecGeometry;
class ZUB_CExlProtokoll;
class ZUB_CUpgradeOpenEntity;
class ZubCMetaFile;

class ArchCCheckableRoom;
class ArchCCheckableSpaceStyle;
class ArchCCheckableSpaceStyleLoop;
class ArchCCheckableConvexLoop;
class ArchCCheckablePrimitive;
class ArchCCheckableAbstractPrimitive;

// Kinds of sketch items passed up the owner chain.
enum ArchCheckableSketchKind {
    kSketchBase = 0,     // measured base or side: sketch line "measure only"
    kSketchMeasure = 1,  // measuring line (height, radius, chord): sketch line "measured"
    kSketchEdge = 2,     // figure edge or dividing line: plain sketch line
    kSketchLabel = 3,    // figure label text
};

// Centre and radius of the arc from p0 to p1 with that bulge: the geometry library's result.
int getArcCentre(const AcGePoint3d& p0, const AcGePoint3d& p1, const double& bulge, AcGePoint3d& centre,
                 double& radius);
// The point in the middle of the arc: 1; 0 (reported) for |bulge| < 1e-5, equal end points or no
// arc.
int getArcMidPoint(AcGePoint3d& mid, const AcGePoint3d& p0, const AcGePoint3d& p1, const double& bulge);

// The vertices with their bulges (bulge i belongs to the edge from vertex i to vertex i + 1, the
// last one closing the loop); indices are cyclic.
class ArchCCheckableLoop {
public:
    ArchCCheckableLoop() = default;
    virtual ~ArchCCheckableLoop();
    virtual void addSketchEntity(int kind, AcDbEntity* entity) = 0;
    virtual void drawOutline(int* metafileFlag, void* target);

    // Copies both arrays, then normalizes.
    void setVertices(const AcGePoint3dArray& points, const AcGeDoubleArray& bulges);
    void appendVertex(const AcGePoint3d& point, double bulge);
    // The two-vertex loop that stands for the arc from a to b.
    void appendChord(const AcGePoint3d& a, const AcGePoint3d& b, double bulge);
    int getnVertices() const { return m_points.length(); }
    AcGePoint3d getPointAt(int i) const;
    double getdBulgeAt(int i) const;
    void removeVertexAt(int i);
    int getCyclicIndex(int i) const;
    const AcGePoint3dArray& points() const { return m_points; }
    const AcGeDoubleArray& bulges() const { return m_bulges; }

    int getbIsNegative() const { return m_negative; }
    void setbIsNegative(int negative) { m_negative = negative; }
    int getbClockwise() const { return m_clockwise; }
    double getdArea() const { return m_area; }
    void setdArea(double area) { m_area = area; }

    // Removes repeated vertices and the middle one of three colinear vertices (tolerance: the
    // length rounding step) while three or more remain.
    void normalize();
    // The clockwise flag from the vertices (two vertices: from the arc between them).
    void calcOrientation();
    // 1 when the line runs along a straight edge of this loop.
    int isOutlineEdge(const AcGePoint3d& start, const AcGePoint3d& end) const;
    // A line from a to b handed to addSketchEntity with the kind: 1.
    int addLine(int kind, const AcGePoint3d& a, const AcGePoint3d& b);

protected:
    void copyFlagsFrom(const ArchCCheckableLoop& other) {
        m_negative = other.m_negative;
        m_clockwise = other.m_clockwise;
    }

    AcGePoint3dArray m_points;
    AcGeDoubleArray m_bulges;
    int m_negative = 0;
    int m_clockwise = 0;
    double m_area = 0.0;

    friend class ArchCCheckableConvexLoop;
};

// The room node: the root of one calculation.
class ArchCCheckableRoom {
public:
    ArchCCheckableRoom();
    virtual ~ArchCCheckableRoom();
    ArchCCheckableRoom(const ArchCCheckableRoom&) = delete;
    ArchCCheckableRoom& operator=(const ArchCCheckableRoom&) = delete;

    // Reads the room's AEC spaces into nodes (with its area sketch unless noSketch): 1 when at
    // least one node was built; 0 for no room, a sketch that cannot be prepared or a space that
    // cannot be read.
    int init(QuorvelSpace* room, int noSketch);
    int prepareSketch(QuorvelSpace* room);
    // The evaluation mode: 0 draws no area sketch, any other value the room's sketch.
    void setEvaluationMode(int mode) { m_evaluationMode = mode; }
    // Builds the nodes of AEC-space outlines given directly: `rings` of points and bulges with
    // their hole flags, one list per node with its area factor. 1 when every node was built.
    struct Ring {
        AcGePoint3dArray points;
        AcGeDoubleArray bulges;
        int negative = 0;
    };
    int initFromRings(const std::vector<std::pair<double, std::vector<Ring>>>& nodes);
    int calculate();
    void writeCalculation(ZUB_CExlProtokoll* protocol);
    // The gross total: outer loops only, without the area factor.
    double getdTotalArea() const;
    double getdSumOfValues(int applyFactor) const;
    AcGeDoubleArray getValues() const { return m_values; }
    double getdValueAt(int index) const;
    CString getNextLabel();
    // The room's calculation line, "Net area:" and the sum (with the factor when it is not 1).
    CString getCalcString() const;
    void addSketchEntity(int kind, AcDbEntity* entity);
    void drawOutline(int* metafileFlag, void* target);
    // The calculation's picture for the room book, into a metafile or a block definition: 1.
    int drawIntoMetafile(ZubCMetaFile* picture);
    int drawIntoBlock(AcDbBlockTableRecord* block);
    // The sketch's figure edges (colour 3) and labels, then the outline (colour 7), into the
    // target: 1. Nothing without the traceable mode; only the outline without a sketch.
    int drawSketchPicture(void* target, int* metafileFlag);
    // The trial drawing: every figure as polylines in model space. 1 when every node drew; 0 at
    // the first missing node or failure.
    int draw();
    QuorvelSpaceSketch* getSketch() const { return m_pSketch; }
    const std::vector<ArchCCheckableSpaceStyle*>& getNodes() const { return m_nodes; }
    double getdFlaechenfaktor() const { return m_dFlaechenfaktor; }
    void setdFlaechenfaktor(double factor) { m_dFlaechenfaktor = factor; }

    static CString getLabelPrefix() { return s_labelPrefix; }
    static void setRectanglesOnly(bool on) { s_rectanglesOnly = on ? 1 : 0; }
    static int getRectanglesOnly() { return s_rectanglesOnly; }
    static double getAreaStep() { return s_areaStep; }
    static double getLengthStep() { return s_lengthStep; }
    static double getMinDeduction() { return s_minDeduction; }

private:
    int appendNode(ArchCCheckableSpaceStyle* node, int built);

    int m_labelCounter = 1;
    int m_evaluationMode = 0;
    QuorvelSpaceSketch* m_pSketch = nullptr;
    double m_dFlaechenfaktor = 1.0;
    ZUB_CUpgradeOpenEntity* m_pUpgrade = nullptr;
    std::vector<ArchCCheckableSpaceStyle*> m_nodes;
    AcGeDoubleArray m_values;

    static double s_areaStep;
    static double s_lengthStep;
    static double s_minDeduction;
    static CString s_labelPrefix;
    static int s_rectanglesOnly;
};

// One AEC space of the room.
class ArchCCheckableSpaceStyle {
public:
    explicit ArchCCheckableSpaceStyle(ArchCCheckableRoom* owner = nullptr) : m_pOwner(owner) {}
    virtual ~ArchCCheckableSpaceStyle();
    ArchCCheckableSpaceStyle(const ArchCCheckableSpaceStyle&) = delete;
    ArchCCheckableSpaceStyle& operator=(const ArchCCheckableSpaceStyle&) = delete;

    int init(ZUB_CAecGeometry& geometry);
    int buildLoops(ZUB_CAecGeometry& geometry);
    // The same from rings given directly, with the area factor.
    int initFromRings(double factor, const std::vector<ArchCCheckableRoom::Ring>& rings);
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

    ArchCCheckableRoom* m_pOwner = nullptr;
    double m_dFlaechenfaktor = 1.0;
    std::vector<ArchCCheckableSpaceStyleLoop*> m_loops;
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
    // |area|, or 0 for a hole not larger than the minimum deduction.
    double getdEffectiveArea() const;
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
class ArchCCheckableConvexLoop : public ArchCCheckableLoop {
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
    int absorbIdentical(ArchCCheckableAbstractPrimitive* figure);
    int absorbIdenticalHere(ArchCCheckableAbstractPrimitive* figure);
    double getdFlaechenfaktor() const;
    CString getNextLabel();
    ArchCCheckableSpaceStyleLoop* getOwner() const { return m_pOwner; }
    const std::vector<ArchCCheckableAbstractPrimitive*>& getFigures() const { return m_figures; }

private:
    ArchCCheckableSpaceStyleLoop* m_pOwner = nullptr;
    std::vector<ArchCCheckableAbstractPrimitive*> m_figures;
};

// A plain vertex container of the decomposition, and the base of the figures.
class ArchCCheckablePrimitive : public ArchCCheckableLoop {
public:
    enum eKind { kPlain = -1, kTriangle = 0, kRectangle, kParallelogram, kTrapezoid, kCircle, kArc, kHalfCircle };

    explicit ArchCCheckablePrimitive(ArchCCheckableConvexLoop* owner = nullptr);
    ~ArchCCheckablePrimitive() override;

    void addSketchEntity(int kind, AcDbEntity* entity) override;
    virtual AcGePoint3d getLabelPosition() const;

    int getKind() const { return m_kind; }
    int getbHidden() const { return m_hidden; }
    void setHidden() { m_hidden = 1; }
    int getnRepeats() const { return m_repeats; }
    CString getLabel() const { return m_label; }
    void setLabel(const CString& label) { m_label = label; }
    ArchCCheckableConvexLoop* getOwner() const { return m_pOwner; }
    double getdFlaechenfaktor() const;
    double getdOwnerEffectiveArea() const;

    void addLabelAndEdges();
    CString decorateFormula(const CString& formula) const;
    CString getResultText() const;
    // The figures of the vertices, owned by this primitive's owner, appended to the list.
    int decompose(std::vector<ArchCCheckableAbstractPrimitive*>& list);
    int findParallelPair(int& a, int& b, int& c, int& d) const;

protected:
    int m_kind = kPlain;
    ArchCCheckableConvexLoop* m_pOwner = nullptr;
    int m_repeats = 0;
    CString m_label;
    int m_hidden = 0;
};

// The base of the figures: what each kind computes for itself.
class ArchCCheckableAbstractPrimitive : public ArchCCheckablePrimitive {
public:
    ArchCCheckableAbstractPrimitive() = default;
    virtual CString getFormula() const = 0;
    // The area (0 for a figure below the area rounding step).
    virtual double calculate() = 0;
    virtual int draw() = 0;
    // 1 when this figure takes the other over as one of its repeats.
    virtual int absorb(ArchCCheckableAbstractPrimitive* other) = 0;

protected:
    // A figure of the kind owned by the convex loop, with its flags.
    ArchCCheckableAbstractPrimitive(ArchCCheckableConvexLoop* owner, int kind);
    // Takes over another figure once the kind's own test has passed: 1.
    int takeOver(ArchCCheckableAbstractPrimitive* other);
    // Whether another figure may be the same one: kind, sign and area.
    bool sameKindAndArea(const ArchCCheckableAbstractPrimitive* other) const;
    // The steps common to every figure after its area: rounding, the area test, the identity
    // test (after `prepare`), the measuring lines (`measure`) and the label. The area, or 0.
    template <class Prepare, class Measure>
    double finish(double area, Prepare prepare, Measure measure);
};

class ArchCCheckableTriangle : public ArchCCheckableAbstractPrimitive {
public:
    ArchCCheckableTriangle(ArchCCheckableConvexLoop* owner, const AcGePoint3d& p0, const AcGePoint3d& p1,
                           const AcGePoint3d& p2);
    CString getFormula() const override;
    double calculate() override;
    // Two closed polylines, the triangle cut at the foot of its smallest height: 1.
    int draw() override;
    int absorb(ArchCCheckableAbstractPrimitive* other) override;

private:
    // The smallest height: its apex, foot and the base's ends.
    void measure(AcGePoint3d& apex, AcGePoint3d& foot, AcGePoint3d& baseStart, AcGePoint3d& baseEnd);

    double m_base = 0.0, m_height = 0.0, m_a = 0.0, m_b = 0.0, m_c = 0.0;
};

class ArchCCheckableParallelo : public ArchCCheckableAbstractPrimitive {
public:
    // The edge p0-p1 is parallel to the segment p2-p3.
    ArchCCheckableParallelo(ArchCCheckableConvexLoop* owner, const AcGePoint3d& p0, const AcGePoint3d& p1,
                            const AcGePoint3d& p2, const AcGePoint3d& p3);
    CString getFormula() const override;
    double calculate() override;
    // One closed polyline through the four vertices: 1.
    int draw() override;
    int absorb(ArchCCheckableAbstractPrimitive* other) override;

private:
    double m_a = 0.0, m_c = 0.0, m_height = 0.0;
};

class ArchCCheckableCircle : public ArchCCheckableAbstractPrimitive {
public:
    ArchCCheckableCircle(ArchCCheckableConvexLoop* owner, const AcGePoint3d& centre, double radius);
    // The whole circle as 64 samples joined by lines, in colour 7.
    void drawOutline(int* metafileFlag, void* target) override;
    CString getFormula() const override;
    double calculate() override;
    int draw() override { return calculate() != 0.0 ? 1 : 0; }
    int absorb(ArchCCheckableAbstractPrimitive* other) override;

private:
    double m_radius = 0.0;
};

class ArchCCheckableArc : public ArchCCheckableAbstractPrimitive {
public:
    ArchCCheckableArc(ArchCCheckableConvexLoop* owner, const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge);
    AcGePoint3d getLabelPosition() const override { return m_labelPosition; }
    // The arc as a chain of lines within 0.001 of it, in colour 7; nothing without its middle.
    void drawOutline(int* metafileFlag, void* target) override;
    CString getFormula() const override;
    double calculate() override;
    int draw() override { return calculate() != 0.0 ? 1 : 0; }
    int absorb(ArchCCheckableAbstractPrimitive* other) override;

private:
    double m_angle = 0.0, m_bulge = 0.0, m_radius = 0.0, m_chord = 0.0;
    AcGePoint3d m_labelPosition;
};

// What one traceable evaluation gives: its result (1 on success), the value of each space-style
// node and the room's total area; the values are empty and the total 0 unless it succeeded.
struct ZubTraceableResult {
    int result = 0;
    AcGeDoubleArray partAreas;
    double area = 0.0;
};

// The traceable evaluation of the room (open for write when the sketch is drawn) in the
// evaluation mode (0: no area sketch). No room gives the result 0.
[[nodiscard]] KAVRAX_EXPORT ZubTraceableResult evaluateTraceable(QuorvelSpace* room, int mode);

// The trial drawing of the decomposition in the working drawing: every room whose calculation can
// be built (without its sketch) drawn as polylines on the layer of string member 0 of the room
// settings, quadrilaterals taken as such only when they are rectangles. The layer that was
// current is current again afterwards. The number of rooms drawn whole.
int drawTrialDecomposition();

// The evaluation of the room in the runtime object of KavraxDBX (its room and mode in, its part
// areas and area out, through evaluateTraceable): 1 on success.
extern "C" KAVRAX_EXPORT int NachvollziehbareAuswertung();
