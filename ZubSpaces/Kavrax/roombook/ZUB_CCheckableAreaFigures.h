// The figures of the traceable area calculation: the decomposition of a convex piece into
// triangles, the parallelogram family, circles and circular segments, each with its label,
// repeats, formula and area. A figure knows its convex piece only as the owner that the figures
// ask for labels, the area factor and identical figures.
#pragma once

#include <vector>

#include "ZUB_CCheckableAreaBase.h"

class ArchCCheckableAbstractPrimitive;

// The convex piece that owns figures, as its figures see it: a loop of an outline loop that
// takes their sketch items, numbers them and gives the area factor. It is handed the figures of
// its whole AEC space once they are all made, among which a new figure looks for an identical one.
class ArchCCheckableFigureOwner : public ArchCCheckableLoop {
public:
    explicit ArchCCheckableFigureOwner(const ArchCCheckableLoop* outline = nullptr) : m_pOutline(outline) {}
    virtual CString getNextLabel() = 0;
    virtual double getdFlaechenfaktor() const = 0;
    // 1 when a figure of the AEC space (in the order of its loops and pieces) takes the new one
    // over as one of its repeats; 0 before the figures are handed over.
    int absorbIdentical(ArchCCheckableAbstractPrimitive* figure);
    void setSpaceFigures(const std::vector<ArchCCheckableAbstractPrimitive*>* figures) { m_pSpaceFigures = figures; }
    // The outline loop (outline or hole) that the piece belongs to; null without one.
    const ArchCCheckableLoop* getOutline() const { return m_pOutline; }

protected:
    const ArchCCheckableLoop* m_pOutline = nullptr;
    const std::vector<ArchCCheckableAbstractPrimitive*>* m_pSpaceFigures = nullptr;
};

// A plain vertex container of the decomposition, and the base of the figures.
class ArchCCheckablePrimitive : public ArchCCheckableLoop {
public:
    enum eKind { kPlain = -1, kTriangle = 0, kRectangle, kParallelogram, kTrapezoid, kCircle, kArc, kHalfCircle };

    explicit ArchCCheckablePrimitive(ArchCCheckableFigureOwner* owner = nullptr);
    ~ArchCCheckablePrimitive() override;

    void addSketchEntity(int kind, AcDbEntity* entity) override;
    virtual AcGePoint3d getLabelPosition() const;

    int getKind() const { return m_kind; }
    int getbHidden() const { return m_hidden; }
    void setHidden() { m_hidden = 1; }
    int getnRepeats() const { return m_repeats; }
    CString getLabel() const { return m_label; }
    void setLabel(const CString& label) { m_label = label; }
    ArchCCheckableFigureOwner* getOwner() const { return m_pOwner; }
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
    ArchCCheckableFigureOwner* m_pOwner = nullptr;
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
    ArchCCheckableAbstractPrimitive(ArchCCheckableFigureOwner* owner, int kind);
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
    ArchCCheckableTriangle(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0, const AcGePoint3d& p1,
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
    ArchCCheckableParallelo(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0, const AcGePoint3d& p1,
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
    ArchCCheckableCircle(ArchCCheckableFigureOwner* owner, const AcGePoint3d& centre, double radius);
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
    ArchCCheckableArc(ArchCCheckableFigureOwner* owner, const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge);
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
