/*
 * Stores a multi-line as one path of vertices with a style, justification, scale, normal and
 * closed flag, and edits, draws and files it. The closing segment is implied by the flag: the
 * first vertex is not repeated in the list, and code that needs the segment adds it. Drawing and
 * extents work from the vertices, while DXF output also opens the style to write each element's
 * offset at each vertex. Both readers collect values in locals and set the members at the end, so
 * a failed read leaves the members of this class unchanged.
 */
#include "AcDbMline.h"

#include <algorithm>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbExtents.h"
#include "AcDbMlineStyle.h"
#include "AcDbObjectPointer.h"
#include "AcGiWorldDraw.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

ACRX_DXF_DEFINE_MEMBERS(AcDbMline, AcDbEntity, 0, 0, 0, MLINE, ObjectDBX Classes)

AcDbMline::AcDbMline() = default;
AcDbMline::~AcDbMline() = default;

Acad::ErrorStatus AcDbMline::setStyle(const AcDbObjectId& style) { return setField(this, m_style, style); }

Acad::ErrorStatus AcDbMline::setJustification(Mline::MlineJustification justification) {
    if (justification < Mline::kTop || justification > Mline::kBottom) return Acad::eInvalidInput;
    return setField(this, m_justification, justification);
}

Acad::ErrorStatus AcDbMline::setScale(double scale) { return setField(this, m_scale, scale); }

Acad::ErrorStatus AcDbMline::setNormal(const AcGeVector3d& normal) {
    if (normal.isZeroLength()) return Acad::eInvalidInput;
    return setField(this, m_normal, unitNormal(normal));
}

Acad::ErrorStatus AcDbMline::setClosedMline(bool closed) { return setField(this, m_closed, closed); }

AcGePoint3d AcDbMline::vertexAt(int index) const {
    // An index out of range gives the origin, which may also be a real vertex, so callers have to
    // compare with numVertices() to tell the two apart.
    if (index < 0 || index >= numVertices()) return AcGePoint3d::kOrigin;
    return m_vertices[static_cast<std::size_t>(index)];
}

// Adds one vertex. The first call only sets the start; segments come into being from the second
// on.
Acad::ErrorStatus AcDbMline::appendSeg(const AcGePoint3d& point) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_vertices.push_back(point);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::removeLastSeg(AcGePoint3d& lastPoint) {
    // The empty test comes first because back() and pop_back() need an element. lastPoint is
    // written on success alone.
    if (m_vertices.empty()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    lastPoint = m_vertices.back();
    m_vertices.pop_back();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::moveVertexAt(int index, const AcGePoint3d& point) {
    // The check must come before the element is referenced, since setField is handed a reference
    // into the vector.
    if (index < 0 || index >= numVertices()) return Acad::eInvalidIndex;
    return setField(this, m_vertices[static_cast<std::size_t>(index)], point);
}

Adesk::Boolean AcDbMline::subWorldDraw(AcGiWorldDraw* mode) {
    if (m_vertices.size() >= 2) {
        // Works on a copy so that the closing point can be added without changing m_vertices: a
        // closed triangle has three stored vertices and is drawn with four points.
        std::vector<AcGePoint3d> pts = m_vertices;
        if (m_closed) pts.push_back(m_vertices.front());
        mode->geometry().polyline(static_cast<Adesk::UInt32>(pts.size()), pts.data());
    }
    return Adesk::kTrue;
}

Acad::ErrorStatus AcDbMline::subTransformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    for (AcGePoint3d& p : m_vertices) p.transformBy(xform);
    AcGeVector3d n = m_normal;
    n.transformBy(xform);
    if (!n.isZeroLength()) {
        // The normal is a unit vector, so its transformed length serves as the scale factor: under
        // a uniform scaling by 2, a scale of 0.5 becomes 1. If the normal collapses to zero, scale
        // and normal keep their values and the vertices still move.
        m_scale *= n.length();
        m_normal = n.normal();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::subGetGeomExtents(AcDbExtents& extents) const {
    // Without vertices there is no point to start the box from. The closing segment needs no extra
    // step, as it runs between two vertices already inside.
    if (m_vertices.empty()) return Acad::eInvalidExtents;
    extents = AcDbExtents(m_vertices.front(), m_vertices.front());
    for (const AcGePoint3d& p : m_vertices) extents.addPoint(p);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMline::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeHardPointerId(m_style);
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_justification));
    pFiler->writeDouble(m_scale);
    pFiler->writeVector3d(m_normal);
    pFiler->writeBool(m_closed);
    // The count goes ahead of the points because dwgInFields sizes its vector from it.
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_vertices.size()));
    for (const AcGePoint3d& p : m_vertices) pFiler->writePoint3d(p);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMline::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(pFiler); es != Acad::eOk) return es;
    AcDbHardPointerId style;
    Adesk::Int16 justification = 0;
    double scale = 1.0;
    AcGeVector3d normal;
    bool closed = false;
    Adesk::Int32 count = 0;
    pFiler->readHardPointerId(&style);
    pFiler->readInt16(&justification);
    pFiler->readDouble(&scale);
    pFiler->readVector3d(&normal);
    pFiler->readBool(&closed);
    if (pFiler->readInt32(&count) != Acad::eOk) return pFiler->filerStatus();
    // The count comes from the file, so it is tested before it sizes the vector; a count of -1,
    // for one, would turn into a huge size in the cast.
    if (!plausibleCount(count)) return Acad::eDwgNeedsRecovery;
    std::vector<AcGePoint3d> vertices(static_cast<std::size_t>(count));
    for (AcGePoint3d& p : vertices)
        if (pFiler->readPoint3d(&p) != Acad::eOk) return pFiler->filerStatus();
    m_style = style;
    // Brings a filed value into the range of the enumeration, so 7 becomes 2, where
    // setJustification would refuse it.
    m_justification = static_cast<Mline::MlineJustification>(std::clamp<int>(justification, 0, 2));
    m_scale = scale;
    m_normal = unitNormal(normal);
    m_closed = closed;
    m_vertices = std::move(vertices);
    return Acad::eOk;
}

namespace {

// The direction of the segment that starts at vertex i (for the last vertex of an open
// multi-line, the direction of the segment that ends there).
AcGeVector3d segmentDirection(const std::vector<AcGePoint3d>& v, std::size_t i, bool closed) {
    if (v.size() < 2) return AcGeVector3d::kXAxis;
    // With open vertices a, b, c the directions are b - a, c - b and again c - b; when closed, the
    // last one is a - c. The step back to i - 1 stays in range because there are at least two
    // vertices.
    AcGeVector3d d = i + 1 < v.size() ? v[i + 1] - v[i] : closed ? v.front() - v[i] : v[i] - v[i - 1];
    // Two coincident vertices have no direction, so the x axis stands in for a zero vector that
    // could not be normalised.
    return d.isZeroLength() ? AcGeVector3d::kXAxis : d.normal();
}

}  // namespace

Acad::ErrorStatus AcDbMline::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(pFiler); es != Acad::eOk) return es;
    std::wstring styleName = L"STANDARD";
    std::vector<double> offsets;
    {
        AcDbObjectPointer<AcDbMlineStyle> style(m_style, AcDb::kForRead);
        // If the style cannot be opened, the name stays "STANDARD" and offsets stays empty, so
        // group 73 is 0 and no line parameters follow the vertices.
        if (style.openStatus() == Acad::eOk) {
            styleName = style->name();
            for (int i = 0; i < style->numElements(); ++i) offsets.push_back(style->element(i).offset);
        }
    }
    pFiler->writeSubclassMarker(L"AcDbMline");
    pFiler->writeString(dxf(2), styleName.c_str());
    pFiler->writeObjectId(dxf(340), m_style);
    pFiler->writeDouble(dxf(40), m_scale);
    pFiler->writeInt16(dxf(70), static_cast<Adesk::Int16>(m_justification));
    // Bit 1 tells that there are vertices and bit 2 that the line is closed: a closed line with
    // vertices gives 3, an open one 1.
    pFiler->writeInt16(dxf(71), static_cast<Adesk::Int16>((m_vertices.empty() ? 0 : 1) | (m_closed ? 2 : 0)));
    pFiler->writeInt16(dxf(72), static_cast<Adesk::Int16>(m_vertices.size()));
    pFiler->writeInt16(dxf(73), static_cast<Adesk::Int16>(offsets.size()));
    pFiler->writePoint3d(dxf(10), m_vertices.empty() ? AcGePoint3d::kOrigin : m_vertices.front());
    pFiler->writeVector3d(dxf(210), m_normal);
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        const AcGeVector3d dir = segmentDirection(m_vertices, i, m_closed);
        pFiler->writePoint3d(dxf(11), m_vertices[i]);
        pFiler->writeVector3d(dxf(12), dir);
        pFiler->writeVector3d(dxf(13), m_normal.crossProduct(dir).normal());
        // Each line starts at its offset along the miter and runs unbroken.
        for (double offset : offsets) {
            // Group 74 announces how many 41 values follow, so it must stay in step with the two
            // writes below. An offset of 0.5 at scale 20 is written as 10. Group 75 then announces
            // none.
            pFiler->writeInt16(dxf(74), 2);
            pFiler->writeDouble(dxf(41), offset * m_scale);
            pFiler->writeDouble(dxf(41), 0.0);
            pFiler->writeInt16(dxf(75), 0);
        }
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMline::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(pFiler); es != Acad::eOk) return es;
    AcDbObjectId style;
    int justification = 0, flags = 0;
    // These are fixed defaults, not the present members, so a group missing from the input resets
    // its value; without group 340 the style becomes null.
    double scale = 1.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::vector<AcGePoint3d> vertices;
    const Acad::ErrorStatus es = readGroups(pFiler, this, [&](const resbuf& rb) {
        switch (rb.restype) {
        case 340: style = itemId(rb); return true;
        case 40: scale = rb.resval.rreal; return true;
        case 70: justification = rb.resval.rint; return true;
        case 71: flags = rb.resval.rint; return true;
        case 210: normal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        // Each group 11 adds a vertex, so the number of vertices comes from the points themselves
        // and not from the count in group 72.
        case 11: vertices.emplace_back(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); return true;
        // Style name, counts, first vertex, directions and line parameters follow from the rest.
        case 2: case 10: case 12: case 13: case 41: case 42: case 72: case 73: case 74: case 75: return true;
        default: return false;
        }
    });
    if (es != Acad::eOk) return es;
    m_style = style;
    m_justification = static_cast<Mline::MlineJustification>(std::clamp(justification, 0, 2));
    m_scale = scale;
    m_normal = unitNormal(normal);
    // Only bit 2 matters here: flags of 3 mean closed, 1 open.
    m_closed = (flags & 2) != 0;
    m_vertices = std::move(vertices);
    return Acad::eOk;
}
