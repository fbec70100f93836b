/*
 * Moves planar polylines between the drawing and a list of vertices in memory. ReadPoly2d fills
 * the list in world coordinates and notes the entity's name; UpdatePoly2d, Offset and EraseEntity
 * act on that name, so a read, a creation outside a block or a copy of a named record has to come
 * first. m_count repeats the list's length for the update loops and must stay equal to it. The
 * free functions at the end work directly on drawing entities, converting a lightweight polyline
 * or measuring area and length.
 */
#include "ZUB_CPoly2D.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "AcDb2dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedcmd.h"
#include "acutgeom.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;

using zub::detail::ScopedObject;

// Makes sure the layer exists in the entity's database (creating it with the defaults when it is
// missing), so that setting it on the entity cannot fail for want of the record.
bool ensureLayer(AcDbDatabase* db, const ACHAR* name) {
    // An entity that is not in a database gives a null db here, and then there is no layer table
    // to look in.
    if (db == nullptr || name == nullptr || *name == 0) return false;
    AcDbLayerTable* raw = nullptr;
    if (db->getLayerTable(raw, AcDb::kForRead) != Acad::eOk) return false;
    ScopedObject<AcDbLayerTable> table(raw);
    if (table->has(name)) return true;
    // The table is opened for reading and raised to write access only when a layer has to be
    // added, so the usual case needs no write access.
    if (table->upgradeOpen() != Acad::eOk) return false;
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(name);
    // Ownership turns on this call: a record that was not added still belongs to this function and
    // is deleted, while an added one belongs to the database and may only be closed.
    if (table->add(rec) != Acad::eOk) {
        delete rec;
        return false;
    }
    rec->close();
    return true;
}

}  // namespace

// ---- Construction -----------------------------------------------------------------------------

ZUB_CPoly2D::ZUB_CPoly2D() : m_layer(L"0"), m_linetype(L"CONTINUOUS") {}

// Starts from the default constructor, then copies vertex by vertex so that the two lists share no
// objects. The entity name is copied too, so UpdatePoly2d or EraseEntity on the copy acts on the
// same entity as on the source.
ZUB_CPoly2D::ZUB_CPoly2D(const ZUB_CPoly2D& other) : ZUB_CPoly2D() {
    for (int i = 0; i < other.GetCount(); ++i) {
        auto vertex = std::make_unique<ZUB_CPoly2dVertex>();
        if (!ZUB_CHECK(other.GetVertexAt(i, *vertex))) break;
        // release() gives the vertex up to the list, whose owner deletes it from now on.
        AddVertex(*vertex.release());
    }
    m_closed = other.m_closed;
    m_layer = other.m_layer;
    m_linetype = other.m_linetype;
    m_color = other.m_color;
    m_width = other.m_width;
    m_thickness = other.m_thickness;
    m_elevation = other.m_elevation;
    m_name[0] = other.m_name[0];
    m_name[1] = other.m_name[1];
}

ZUB_CPoly2D::~ZUB_CPoly2D() {
    // GetNext returns the current pointer and moves pos on before the delete, so the walk survives
    // it. CObList does not delete the objects it points to, hence the explicit loop.
    for (POSITION pos = m_vertices.GetHeadPosition(); pos != nullptr;) delete m_vertices.GetNext(pos);
    m_vertices.RemoveAll();
}

// ---- Vertices ---------------------------------------------------------------------------------

ZUB_CPoly2dVertex* ZUB_CPoly2D::vertexAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    const POSITION pos = m_vertices.FindIndex(index);
    if (pos == nullptr) return nullptr;
    return static_cast<ZUB_CPoly2dVertex*>(m_vertices.GetAt(pos));
}

int ZUB_CPoly2D::GetPointAt(int index, AcGePoint3d& point) const {
    const ZUB_CPoly2dVertex* v = vertexAt(index);
    return v ? v->GetPoint(point) : 0;
}

int ZUB_CPoly2D::GetBulgeAt(int index, double& bulge) const {
    const ZUB_CPoly2dVertex* v = vertexAt(index);
    if (!v) return 0;
    bulge = v->GetBulge();
    return 1;
}

int ZUB_CPoly2D::SetPointAt(int index, AcGePoint3d& point) {
    ZUB_CPoly2dVertex* v = vertexAt(index);
    if (!v) return 0;
    v->SetPoint(point);
    return 1;
}

int ZUB_CPoly2D::SetBulgeAt(int index, double& bulge) {
    ZUB_CPoly2dVertex* v = vertexAt(index);
    if (!v) return 0;
    v->SetBulge(bulge);
    return 1;
}

int ZUB_CPoly2D::GetVertexAt(int index, ZUB_CPoly2dVertex& vertex) const {
    const ZUB_CPoly2dVertex* v = vertexAt(index);
    if (!v) return 0;
    vertex.CopyFrom(*v);
    return 1;
}

// The address is stored and later deleted by the destructor, so the vertex must come from new,
// must not be added twice and must not be deleted by the caller.
int ZUB_CPoly2D::AddVertex(ZUB_CPoly2dVertex& vertex) {
    if (m_vertices.AddTail(&vertex) == nullptr) return 0;
    m_count = GetCount();
    return 1;
}

// Adds (q.y - p.y) * (q.x + p.x) over the edges, which gives twice the signed area. For the unit
// square (0,0), (1,0), (1,1), (0,1) the terms are 0, 2, 0, 0: the sum 2 is positive, so it runs
// counter-clockwise. The modulo adds the edge from last to first vertex, even for an open
// polyline.
int ZUB_CPoly2D::IsCounterClockwise() const {
    const int n = GetCount();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        AcGePoint3d p, q;
        if (!GetPointAt(i, p) || !GetPointAt((i + 1) % n, q)) continue;
        sum += (q.y - p.y) * (q.x + p.x);
    }
    return sum >= 0.0 ? 1 : 0;
}

// ---- Properties -------------------------------------------------------------------------------

int ZUB_CPoly2D::SetLayer(const ACHAR* name) {
    if (name == nullptr) return 0;
    m_layer = name;
    return 1;
}

int ZUB_CPoly2D::SetLinetype(const ACHAR* name) {
    if (name == nullptr) return 0;
    m_linetype = name;
    return 1;
}

int ZUB_CPoly2D::GetLayer(CString& name) const {
    name = m_layer;
    return 1;
}

int ZUB_CPoly2D::GetLinetype(CString& name) const {
    name = m_linetype;
    return 1;
}

int ZUB_CPoly2D::SetWidth(double width) {
    m_width = width;
    return 1;
}

int ZUB_CPoly2D::SetThickness(double thickness) {
    m_thickness = thickness;
    return 1;
}

int ZUB_CPoly2D::SetElevation(double elevation) {
    m_elevation = elevation;
    return 1;
}

void ZUB_CPoly2D::GetEntityName(ads_name name) const {
    name[0] = m_name[0];
    name[1] = m_name[1];
}

// ---- Reading ----------------------------------------------------------------------------------

int ZUB_CPoly2D::ReadPoly2d(const ads_name name) {
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, name) == Acad::eOk)) return 0;
    return ReadPoly2d(id);
}

// Handles both kinds of polyline: the lightweight one stores its vertices in itself, the 2D one as
// separate objects reached through an iterator. Line type and colour are not read and keep their
// earlier values.
int ZUB_CPoly2D::ReadPoly2d(AcDbObjectId& id) {
    AcDbEntity* raw = nullptr;
    if (!ZUB_CHECK(acdbOpenAcDbEntity(raw, id, AcDb::kForRead) == Acad::eOk)) return 0;
    ScopedObject<AcDbEntity> ent(raw);
    acdbGetAdsName(m_name, id);
    AcDbHandle handle;
    ent->getAcDbHandle(handle);
    // A 64-bit handle has at most 16 hexadecimal digits; the 17th character is the terminating
    // null.
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    m_handle = text;

    // A record read twice holds the vertices of the last polyline only; reading another kind of
    // entity changes nothing but the name and the handle.
    auto clearVertices = [this]() {
        for (POSITION pos = m_vertices.GetHeadPosition(); pos != nullptr;) delete m_vertices.GetNext(pos);
        m_vertices.RemoveAll();
    };
    auto takeLayer = [&]() {
        // layer() returns an allocated string that the caller has to free once it is copied.
        if (ACHAR* layer = ent->layer()) {
            m_layer = layer;
            std::free(layer);
        }
    };

    if (auto* lw = AcDbPolyline::cast(ent.get())) {
        clearVertices();
        m_closed = lw->isClosed() ? 1 : 0;
        takeLayer();
        m_count = static_cast<int>(lw->numVerts());
        m_thickness = lw->thickness();
        m_elevation = lw->elevation();
        double startWidth = 0.0, endWidth = 0.0;
        // The record has a single width, taken from the start of the first segment; differing
        // widths further along are not kept.
        if (lw->getWidthsAt(0, startWidth, endWidth) == Acad::eOk) m_width = startWidth;
        for (int i = 0; i < m_count; ++i) {
            AcGePoint3d point;
            double bulge = 0.0;
            lw->getPointAt(static_cast<unsigned>(i), point);
            lw->getBulgeAt(static_cast<unsigned>(i), bulge);
            auto* vertex = new ZUB_CPoly2dVertex;
            vertex->SetPoint(point);
            vertex->SetBulge(bulge);
            m_vertices.AddTail(vertex);
        }
        return 1;
    }
    auto* pl = AcDb2dPolyline::cast(ent.get());
    if (pl == nullptr) return 0;
    clearVertices();
    m_closed = pl->isClosed() ? 1 : 0;
    takeLayer();
    m_thickness = pl->thickness();
    m_elevation = pl->elevation();
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    int walked = 0;
    for (it->start(); !it->done(); it->step()) {
        // A vertex that cannot be read is reported and skipped.
        const auto vertex = zub::detail::openScoped<AcDb2dVertex>(it->objectId(), AcDb::kForRead);
        if (!ZUB_CHECK(vertex)) continue;
        auto* rec = new ZUB_CPoly2dVertex;
        // vertexPosition gives world coordinates, whereas the vertex itself stores its position in
        // the polyline's own system.
        rec->SetPoint(pl->vertexPosition(*vertex));
        rec->SetBulge(vertex->bulge());
        // walked counts only the vertices that could be read, so the width comes from the first
        // readable one and m_count matches the list even after a skip.
        if (walked == 0) m_width = vertex->startWidth();
        m_vertices.AddTail(rec);
        ++walked;
    }
    m_count = walked;
    return 1;
}

// ---- Writing ----------------------------------------------------------------------------------

int ZUB_CPoly2D::UpdatePoly2d() {
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, m_name) == Acad::eOk)) return 0;
    AcDbEntity* raw = nullptr;
    if (!ZUB_CHECK(acdbOpenAcDbEntity(raw, id, AcDb::kForWrite) == Acad::eOk)) return 0;
    ScopedObject<AcDbEntity> ent(raw);
    acdbGetAdsName(m_name, id);
    // getEcs gives the matrix from the entity's system to the world. The record holds world
    // points, so the inverse is needed before they are stored in the entity.
    AcGeMatrix3d toEcs;
    ent->getEcs(toEcs);
    toEcs.invert();

    if (auto* lw = AcDbPolyline::cast(ent.get())) {
        ensureLayer(ent->database(), m_layer);
        lw->setLayer(m_layer.GetString());
        lw->setClosed(m_closed ? Adesk::kTrue : Adesk::kFalse);
        // Surplus vertices are removed from the end so that the remaining indices stay valid. With
        // 5 vertices in the entity and 3 in the record, 4 and 3 go and 0 to 2 are overwritten
        // below; with 3 and 5, 0 to 2 are overwritten and 3 and 4 added.
        while (static_cast<int>(lw->numVerts()) > m_count && lw->numVerts() > 0)
            lw->removeVertexAt(lw->numVerts() - 1);
        for (int i = 0; i < m_count; ++i) {
            AcGePoint3d point;
            double bulge = 0.0;
            GetPointAt(i, point);
            GetBulgeAt(i, bulge);
            point.transformBy(toEcs);
            const AcGePoint2d p2(point.x, point.y);
            if (i < static_cast<int>(lw->numVerts())) {
                lw->setPointAt(static_cast<unsigned>(i), p2);
                lw->setBulgeAt(static_cast<unsigned>(i), bulge);
                lw->setWidthsAt(static_cast<unsigned>(i), m_width, m_width);
            } else {
                lw->addVertexAt(static_cast<unsigned>(i), p2, bulge, m_width, m_width);
            }
        }
        return 1;
    }
    auto* pl = AcDb2dPolyline::cast(ent.get());
    // Any other kind of entity is left unchanged and still gives 1.
    if (pl == nullptr) return 1;
    ensureLayer(ent->database(), m_layer);
    pl->setLayer(m_layer.GetString());
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    it->start();
    for (int i = 0; i < m_count; ++i) {
        AcGePoint3d point;
        double bulge = 0.0;
        GetPointAt(i, point);
        GetBulgeAt(i, bulge);
        point.transformBy(toEcs);
        if (!it->done()) {
            const auto vertex = zub::detail::openScoped<AcDb2dVertex>(it->objectId(), AcDb::kForWrite);
            if (!ZUB_CHECK(vertex)) return 0;
            vertex->setPosition(point);
            vertex->setBulge(bulge);
            vertex->setStartWidth(m_width);
            vertex->setEndWidth(m_width);
            it->step();
            continue;
        }
        auto* vertex = new AcDb2dVertex(point, bulge, 0.0, 0.0);
        // A vertex that was not appended still belongs to this function and must be deleted.
        if (!ZUB_CHECK(pl->appendVertex(vertex) == Acad::eOk)) {
            delete vertex;
            return 0;
        }
        // A vertex that received an object id is now in the database and open, so it has to be
        // closed.
        if (!vertex->objectId().isNull()) vertex->close();
    }
    return 1;
}

int ZUB_CPoly2D::CreatePoly2d(AcDbObjectId& id) {
    if (!ZUB_CHECK(DXF_PolyCreate(m_layer, m_linetype, m_elevation, m_thickness, m_width, m_color, *this, 0))) return 0;
    // While a block is being built the function ends here, with id and m_name untouched; a caller
    // must not use id in that case.
    if (ZUB_IsBlockCreationActive()) return 1;
    if (!ZUB_CHECK(acdbEntLast(m_name) == RTNORM)) return 0;
    if (!ZUB_CHECK(acdbGetObjectId(id, m_name) == Acad::eOk)) return 0;
    return 1;
}

int ZUB_CPoly2D::Offset(double distance, ads_name result) {
    const int n = GetCount();
    if (!ZUB_CHECK(n >= 2)) return 0;
    // Looks for the first straight segment, because its direction gives a clear left and right
    // side. Bulges 0.5, 0, 0 select segment 1; if all are curved, the chord of segment 0 is used.
    int seg = 0;
    for (int i = 0; i <= n - 2; ++i) {
        double bulge = 0.0;
        GetBulgeAt(i, bulge);
        if (std::fabs(bulge) < kTolerance) {
            seg = i;
            break;
        }
    }
    AcGePoint3d p, q;
    if (!ZUB_CHECK(GetPointAt(seg, p) && GetPointAt(seg + 1, q))) return 0;
    ads_point ap = {p.x, p.y, p.z}, aq = {q.x, q.y, q.z}, m, s;
    const double a = acutAngle(ap, aq);
    acutPolar(ap, a, acutDistance(ap, aq), m);
    const bool ccw = IsCounterClockwise() != 0;
    // The interior of a counter-clockwise polyline lies to the left of its direction, so outwards
    // is a - pi/2 there and a + pi/2 for a clockwise one. Counter-clockwise with a = 0 and
    // distance 5 gives -pi/2, below the segment.
    const double side = ((ccw && distance < 0.0) || (!ccw && distance > 0.0)) ? a + std::numbers::pi / 2.0
                                                                              : a - std::numbers::pi / 2.0;
    acutPolar(m, side, 0.001, s);
    // OFFSET takes a positive distance and reads the direction from the picked point, hence fabs
    // here and the sign used only for side.
    const int status = acedCommand(RTSTR, L"._OFFSET", RTREAL, std::fabs(distance), RTENAME, m_name, RTPOINT, s,
                                   RTSTR, L"", RTNONE);
    if (!ZUB_CHECK(status == RTNORM)) return 0;
    return acdbEntLast(result) == RTNORM ? 1 : 0;
}

int ZUB_CPoly2D::EraseEntity() {
    if (m_name[0] == 0 || m_name[1] == 0) return 0;
    const int status = acdbEntDel(m_name);
    // The name is cleared whatever the status was, so a second call returns 0 without reaching the
    // host. Success is RTNORM, not 1.
    m_name[0] = m_name[1] = 0;
    return status;
}

// ---- Free functions ---------------------------------------------------------------------------

int ConvertLwpolylineToPolyline(ads_name name) {
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, name) == Acad::eOk)) return 0;
    AcDbEntity* raw = nullptr;
    if (!ZUB_CHECK(acdbOpenAcDbEntity(raw, id, AcDb::kForRead) == Acad::eOk)) return 0;
    auto* lw = AcDbPolyline::cast(raw);
    if (lw == nullptr) {
        raw->close();
        return 1;
    }
    if (const Acad::ErrorStatus es = lw->upgradeOpen(); es != Acad::eOk) {
        // Nothing was converted: the caller must not take the entity for a 2D polyline.
        ZUB_REPORT_STATUS(es);
        lw->close();
        return 0;
    }
    auto* pl = new AcDb2dPolyline;
    // kTrue hands the object id over to the new polyline. Success is reported as
    // eObjectToBeDeleted: the old object has left the database and must be deleted, not closed.
    const Acad::ErrorStatus es = lw->convertTo(pl, Adesk::kTrue);
    if (!ZUB_CHECK(es == Acad::eObjectToBeDeleted)) {
        delete pl;
        lw->close();
        return 0;
    }
    delete lw;
    ads_name fresh = {0, 0};
    if (acdbGetAdsName(fresh, pl->objectId()) == Acad::eOk) {
        name[0] = fresh[0];
        name[1] = fresh[1];
    } else {
        ZubInternalError(0, __FILE__, __LINE__);
    }
    pl->close();
    return 1;
}

// Distances are measured from the curve's start, so the one at the end parameter is the whole
// length. The pointer is used without a null test.
double ZUB_GetCurveLength(const AcDbCurve* curve) {
    double endParam = 0.0, length = 0.0;
    if (curve->getEndParam(endParam) != Acad::eOk) return 0.0;
    if (curve->getDistAtParam(endParam, length) != Acad::eOk) return 0.0;
    return length;
}

int ZUB_GetPolyAreaAndLength(const AcDbObjectId* id, double& area, double& length) {
    AcDbEntity* raw = nullptr;
    if (id == nullptr || acdbOpenAcDbEntity(raw, *id, AcDb::kForRead) != Acad::eOk) return 0;
    ScopedObject<AcDbEntity> ent(raw);
    auto measure = [&](const AcDbCurve& curve) {
        double a = 0.0;
        // A failed area is reported and counts as 0; the length is still measured and the caller
        // still gets 1.
        if (!ZUB_CHECK(curve.getArea(a) == Acad::eOk)) {
            a = 0.0;
        }
        area = a;
        length = ZUB_GetCurveLength(&curve);
    };
    if (AcDb2dPolyline::cast(ent.get()) != nullptr) {
        // A copy outside the drawing is measured; the 2D polyline itself is only read.
        auto copy = std::make_unique<AcDbPolyline>();
        // convertFrom takes its pointer by reference, so it needs a variable of its own. kFalse
        // keeps the object id with the source; if the conversion fails, area and length stay
        // untouched.
        AcDbEntity* source = ent.get();
        if (copy->convertFrom(source, Adesk::kFalse) != Acad::eOk) return 0;
        measure(*copy);
        return 1;
    }
    if (auto* lw = AcDbPolyline::cast(ent.get())) {
        measure(*lw);
        return 1;
    }
    area = 0.0;
    length = 0.0;
    return 0;
}
