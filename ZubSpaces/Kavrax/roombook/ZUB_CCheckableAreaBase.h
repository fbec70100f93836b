// The ground of the traceable area calculation, below its figures, loops and room node: the
// module-wide settings, the kinds of sketch items, the arc helpers and the vertex store that
// every loop and figure derives from.
#pragma once

#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "AcGeTol.h"
#include "CString.h"

class AcDbEntity;
class ArchCCheckableConvexLoop;

// Kinds of sketch items passed up the owner chain.
enum ArchCheckableSketchKind {
    kSketchBase = 0,     // measured base or side: sketch line "measure only"
    kSketchMeasure = 1,  // measuring line (height, radius, chord): sketch line "measured"
    kSketchEdge = 2,     // figure edge or dividing line: plain sketch line
    kSketchLabel = 3,    // figure label text
};

// The settings of every calculation: the rounding steps, the minimum hole deduction, the label
// prefix, and whether quadrilaterals are taken as such only when they are rectangles. The room
// node reloads them from the room settings whenever one is made.
class ArchCCheckableSettings {
public:
    static void load(double areaStep, double lengthStep, double minDeduction, const CString& labelPrefix);
    static CString getLabelPrefix() { return s_labelPrefix; }
    static void setRectanglesOnly(bool on) { s_rectanglesOnly = on ? 1 : 0; }
    static int getRectanglesOnly() { return s_rectanglesOnly; }
    static double getAreaStep() { return s_areaStep; }
    static double getLengthStep() { return s_lengthStep; }
    static double getMinDeduction() { return s_minDeduction; }
    // Points and vectors this close (the length step) are equal.
    static AcGeTol lengthTolerance();

private:
    static double s_areaStep;
    static double s_lengthStep;
    static double s_minDeduction;
    static CString s_labelPrefix;
    static int s_rectanglesOnly;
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
    // |area|, or 0 for a hole not larger than the minimum deduction.
    double getdEffectiveArea() const;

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
