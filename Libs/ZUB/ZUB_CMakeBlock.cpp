/*
 * Collects the entities of a block definition in memory and has them written in one go when the
 * definition ends. A creator first tests that a block is open, then checks and converts its
 * points, builds a typed record and hands it to addRecord, which passes it to the record list.
 * dxf_end_block turns the list into the block and drops it, which closes the block. 2D polylines
 * take several calls: dxf_pline sets up the pending polyline, dxf_pline_vertex fills it and
 * dxf_seqend or dxf_seqend_col records it, all before dxf_end_block. The overloads with modifiable
 * texts end in their const counterparts.
 */
#include "ZUB_CMakeBlock.h"

#include <algorithm>
#include <memory>
#include <new>

#include "PDB_Error.h"
#include "ZUB_CBlocksList.h"
#include "ZUB_CObjRecord.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZubAdsTrans.h"
#include "ZubEntityWrite.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZUB_CMakeBlock";
// dxf_end_block answers with this status, also after a successful write.
constexpr int kEndBlockStatus = -5005;

using zub::detail::hostPoint;

// Tests the pointer before the first character, so a null text counts as having none.
bool hasText(const ACHAR* text) { return text != nullptr && *text != 0; }

// Without an extrusion the normal is the world Z axis; otherwise the three components are taken as
// given, with no scaling to unit length here.
AcGeVector3d normalOf(const ads_real* extrusion) {
    return extrusion != nullptr ? AcGeVector3d(extrusion[0], extrusion[1], extrusion[2]) : AcGeVector3d::kZAxis;
}

}  // namespace

int ZUB_CMakeBlock::m_bIsactive = 0;

// The flag goes up although m_list is still null: IsBlockCreationActive gives 1 while the creators
// go on failing until dxf_begin_block.
ZUB_CMakeBlock::ZUB_CMakeBlock() { m_bIsactive = 1; }

ZUB_CMakeBlock::ZUB_CMakeBlock(const ACHAR* blockName) {
    m_bIsactive = 1;
    // A null name leaves the builder without an open block, whereas dxf_begin_block makes a list
    // for a null name too.
    if (blockName != nullptr) m_list = std::make_unique<ZUB_CBlocksList>(blockName);
}

// The records and the pending polyline go with the members.
ZUB_CMakeBlock::~ZUB_CMakeBlock() { m_bIsactive = 0; }

int ZUB_CMakeBlock::IsBlockCreationActive() { return m_bIsactive; }

// The caller passes its own __LINE__, so the log entry points at the creator that was refused and
// not at this helper.
int ZUB_CMakeBlock::blockOpen(int line) const {
    if (m_list != nullptr) return 1;
    ZubInternalError(0, kSource, line);
    return 0;
}

// The caller must have made sure that m_list is set, since it is used here without a test.
// Creators pass the result of a non-throwing new directly: a null from a failed allocation is
// caught and reported here.
int ZUB_CMakeBlock::addRecord(ZUB_CObjRecord* record, int line) {
    // Ownership is taken first, so a record the list refuses is deleted on return. It is released
    // only after AddRecord has succeeded, because from then on the list deletes it; releasing
    // earlier would leak a refused record, and not releasing would delete it twice.
    std::unique_ptr<ZUB_CObjRecord> owned(record);
    if (owned == nullptr || !m_list->AddRecord(owned.get())) {
        ZubInternalError(0, kSource, line);
        return RTERROR;
    }
    owned.release();
    return RTNORM;
}

int ZUB_CMakeBlock::dxf_begin_block(const ACHAR* blockName) {
    if (m_list != nullptr) return RTNORM;  // blocks do not nest: the open one goes on
    m_list.reset(new (std::nothrow) ZUB_CBlocksList(blockName));
    if (!ZUB_CHECK_AS(kSource, m_list != nullptr)) return RTERROR;
    return RTNORM;
}

// Success is kEndBlockStatus and not RTNORM, so a caller has to compare with RTERROR to detect a
// failed write. Having no block open gives the same status as a successful write.
int ZUB_CMakeBlock::dxf_end_block() {
    if (m_list == nullptr) return kEndBlockStatus;
    const int written = m_list->CreateBlock();
    m_list.reset();  // the records go whatever the outcome
    return written ? kEndBlockStatus : RTERROR;
}

// Answers 1 or 0 instead of ADS codes, and therefore does its own ownership handover rather than
// going through addRecord. As there, release follows only after the list has accepted the record.
int ZUB_CMakeBlock::PmeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces,
                                const ZUB_CArray3D& points, int ucsFlag, int /*unused*/) {
    if (!blockOpen(__LINE__)) return 0;
    // Only -1 is turned into 256 (by layer) here; other values reach the record as they are.
    if (color == -1) color = 256;
    std::unique_ptr<ZUB_CPMeshRecord> record(
        new (std::nothrow) ZUB_CPMeshRecord(layer, color, faceCount, faces, points, ucsFlag));
    if (!ZUB_CHECK_AS(kSource, record != nullptr && m_list->AddRecord(record.get()))) return 0;
    record.release();
    return 1;
}

int ZUB_CMakeBlock::SolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                                const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal) {
    // The adapter holds the corners and normal as arrays of doubles and has to outlive the
    // dxf_solid call, which receives pointers into it.
    const zub::detail::SolidAdsPoints ads(p1, p2, p3, p4, normal);
    const int status = dxf_solid(layer, color, ads.corner[0], ads.corner[1], ads.corner[2], ads.corner[3], ads.normal);
    return status == RTNORM ? 1 : 0;
}

int ZUB_CMakeBlock::dxf_solid(const ACHAR* layer, int color, const ads_point p1, const ads_point p2,
                              const ads_point p3, const ads_point p4, const ads_real* extrusion) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, layer != nullptr && *layer != 0)) return RTERROR;
    if (color == -1) color = 256;
    AcGePoint3d corners[4];
    // The converted corners go into a separate array, so the caller's points stay untouched, and a
    // refused conversion ends the call before a record is allocated.
    if (!ZUB_CHECK_AS(kSource, zub::detail::solidCorners(p1, p2, p3, p4, extrusion, corners))) return RTERROR;
    auto* record = new (std::nothrow) ZUB_CSolidRecord(layer, corners[0], corners[1], corners[2], corners[3], color);
    // The corners are in the object system of the extrusion: the solid is written with that
    // normal, so that it lies where the world corners were.
    if (record != nullptr && extrusion != nullptr) record->normal.set(extrusion[0], extrusion[1], extrusion[2]);
    return addRecord(record, __LINE__);
}

// Without an extrusion the point and rotation are recorded as given, with the Z axis as normal.
int ZUB_CMakeBlock::dxf_insert(const ACHAR* blockName, const ACHAR* layer, int color, const ads_point point,
                               const ads_point scale, ads_real rotation, int flag, const ads_real* extrusion,
                               int angleFlag) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, hasText(blockName) && hasText(layer))) return RTERROR;
    ads_point at = {point[0], point[1], point[2]};
    ads_real angle = rotation;
    if (extrusion != nullptr) {
        // The call may change both the point and the angle. With angleFlag 0 the angle is put back
        // afterwards: a rotation of 0.5 is recorded as 0.5, while the point keeps its converted
        // value.
        trans_p_wink(extrusion, point, at, &angle);
        if (angleFlag == 0) angle = rotation;
    }
    return addRecord(new (std::nothrow) ZUB_CBlockRecord(blockName, layer, color, hostPoint(at),
                                                         AcGeScale3d(scale[0], scale[1], scale[2]), angle, flag,
                                                         normalOf(extrusion)),
                     __LINE__);
}

// Fails the same way whether or not a block is open, so a caller must not treat the result as a
// sign that the block is closed.
int ZUB_CMakeBlock::dxf_attrib(const ACHAR* /*tag*/, const ACHAR* /*prompt*/, const ACHAR* /*value*/,
                               const ads_point /*point*/, ads_real /*height*/, int /*flags*/,
                               const ads_real* /*extrusion*/) {
    ZubInternalError(0, kSource, __LINE__);
    return RTERROR;
}

int ZUB_CMakeBlock::dxf_line(const ads_point start, const ads_point end, const ACHAR* layer, int color,
                             const ACHAR* linetype, ads_real thickness, const ads_real* extrusion, int ucsFlag,
                             int trailing) {
    if (!blockOpen(__LINE__)) return RTERROR;
    AcGePoint3d from, to;
    // The layer is handed to linePoints together with the points, so one check covers the layer,
    // the conversion and the equal-points test. Only after it succeeds are from and to used.
    if (!ZUB_CHECK_AS(kSource, zub::detail::linePoints(start, end, layer, ucsFlag, from, to))) return RTERROR;
    return addRecord(new (std::nothrow) ZUB_CLineRecord(layer, linetype, color, from, to, thickness,
                                                        normalOf(extrusion), trailing),
                     __LINE__);
}

int ZUB_CMakeBlock::dxf_pmesh(const ACHAR* layer, int color, int vertexCount, int faceCount,
                              const ads_point* vertices, const face_record* faces, int ucsFlag) {
    if (!blockOpen(__LINE__)) return RTERROR;
    ZUB_CArray3D points;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned size. The loop below then runs zero times.
    points.SetArraySize(static_cast<unsigned>(std::max(vertexCount, 0)));
    for (int i = 0; i < vertexCount; ++i) {
        const ZUB_CPoint3D p(vertices[i][0], vertices[i][1], vertices[i][2], 1e-12);
        if (!ZUB_CHECK_AS(kSource, points.WritePoint(p, static_cast<unsigned>(i)))) return RTERROR;
    }
    std::vector<C3D_FaceRecord> copied(static_cast<std::size_t>(std::max(faceCount, 0)));
    for (std::size_t f = 0; f < copied.size(); ++f) {
        // Limits how many vertex numbers are taken over, so the four-slot array is not overrun;
        // the count itself is copied as given. A count of 3 with vertices 1, 2, 3, 9 gives 1, 2,
        // 3, 0.
        const int corners = std::clamp<int>(faces[f].count, 0, 4);
        copied[f].count = faces[f].count;
        for (int c = 0; c < 4; ++c) copied[f].vertex[c] = c < corners ? faces[f].vertex[c] : 0;
    }
    // The points and copied faces are locals that end with this call; the record can outlive them
    // because it keeps copies of its own. With no faces it receives a null pointer.
    return addRecord(new (std::nothrow) ZUB_CPMeshRecord(layer, color, faceCount, copied.empty() ? nullptr : copied.data(),
                                                         points, ucsFlag),
                     __LINE__);
}

int ZUB_CMakeBlock::dxf_arc(const ACHAR* layer, int color, const ads_point centre, ads_real radius,
                            ads_real startAngle, ads_real endAngle, const ads_real* extrusion) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, hasText(layer))) return RTERROR;
    ads_point at = {centre[0], centre[1], centre[2]};
    if (extrusion != nullptr) {
        // Each call converts one angle, so two are needed; both work from the unchanged centre and
        // therefore leave the same point in at. The angles are by-value parameters, so the
        // caller's variables do not change.
        trans_p_wink(extrusion, centre, at, &startAngle);
        trans_p_wink(extrusion, centre, at, &endAngle);
    }
    return addRecord(new (std::nothrow) ZUB_CArcRecord(layer, color, hostPoint(at), radius, startAngle, endAngle,
                                                       AcGeVector3d::kZAxis),
                     __LINE__);
}

int ZUB_CMakeBlock::dxf_circle(const ACHAR* layer, int color, const ads_point centre, ads_real radius,
                               const ads_real* extrusion) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, hasText(layer))) return RTERROR;
    ads_point at = {centre[0], centre[1], centre[2]};
    // The conversion is attempted only when an extrusion is given; without one the centre is
    // recorded as passed in.
    if (extrusion != nullptr && !ZUB_CHECK_AS(kSource, zub::detail::transWcsToOcs(centre, extrusion, at)))
        return RTERROR;
    return addRecord(new (std::nothrow) ZUB_CCircleRecord(layer, color, hostPoint(at), radius, AcGeVector3d::kZAxis),
                     __LINE__);
}

int ZUB_CMakeBlock::dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2,
                             const ads_point p3, const ads_point p4, int edge1, int edge2, int edge3, int edge4,
                             int color) {
    if (!blockOpen(__LINE__)) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, hasText(layer))) return RTERROR;
    const AcGePoint3d corners[4] = {hostPoint(p1), hostPoint(p2), hostPoint(p3), hostPoint(p4)};
    // Any count other than 4 means a triangle, including 0 or 5. The flag goes to the distinctness
    // test as well as to the record, so that a fourth corner equal to another does not reject a
    // triangle.
    const int triangle = cornerCount != 4;
    // Coinciding corners give 0, which is neither RTNORM nor RTERROR; callers should test for
    // RTNORM to know that a face was recorded.
    if (!ZUB_CHECK_AS(kSource, zub::detail::faceCornersDistinct(corners, triangle))) return 0;
    // The parameters mark hidden edges, the record takes visible ones, hence the inversion: edge
    // flags 0, 1, 0, 0 are recorded as true, false, true, true.
    return addRecord(new (std::nothrow) ZUB_CFaceRecord(layer, corners[0], corners[1], corners[2], corners[3],
                                                        edge1 == 0, edge2 == 0, edge3 == 0, edge4 == 0, triangle,
                                                        color),
                     __LINE__);
}

// The line type, elevation and thickness wait in members until dxf_seqend_col builds the record;
// layer and colour are taken from that closing call instead.
int ZUB_CMakeBlock::dxf_pline(const ACHAR* /*layer*/, const ACHAR* linetype, ads_real elevation, ads_real thickness,
                              int /*color*/, int closed, int /*flag*/) {
    if (!blockOpen(__LINE__)) return RTERROR;
    m_plineLinetype = linetype != nullptr ? linetype : L"";
    m_plineElevation = elevation;
    m_plineThickness = thickness;
    m_plineWidth = 0.0;
    m_pendingPoly.reset(new (std::nothrow) ZUB_CPoly2D);  // one never ended is discarded
    if (m_pendingPoly == nullptr) return RTERROR;
    if (closed != 0) m_pendingPoly->SetClosed(1);
    return RTNORM;
}

// The bulge belongs to the segment that starts at this vertex, so vertices must be added in
// drawing order.
int ZUB_CMakeBlock::dxf_pline_vertex(const ACHAR* /*layer*/, const ads_point point, ads_real bulge) {
    if (m_pendingPoly == nullptr) return RTERROR;
    return zub::detail::addPolyVertex(*m_pendingPoly, point, bulge) ? RTNORM : RTERROR;
}

int ZUB_CMakeBlock::dxf_seqend(const ACHAR* layer) {
    if (!ZUB_CHECK_AS(kSource, m_list != nullptr && m_pendingPoly != nullptr)) return RTERROR;
    // Colour -1 stands for by layer.
    return dxf_seqend_col(layer, -1);
}

int ZUB_CMakeBlock::dxf_seqend_col(const ACHAR* layer, int color) {
    if (!ZUB_CHECK_AS(kSource, m_list != nullptr && m_pendingPoly != nullptr)) return RTERROR;
    // Moving the polyline out leaves nothing pending even if recording fails below, so another
    // attempt has to start again with dxf_pline.
    const std::unique_ptr<ZUB_CPoly2D> poly = std::move(m_pendingPoly);
    return addRecord(new (std::nothrow) ZUB_CPoly2dRecord(layer, m_plineLinetype, m_plineElevation, m_plineThickness,
                                                          m_plineWidth, color, *poly, 0),
                     __LINE__);
}

// Runs through the same pending polyline as the step-by-step calls, so using it between dxf_pline
// and dxf_seqend discards the polyline being collected. For example, start (0, 0, 5), end (10, 0,
// 5) and bulge 1 record a half circle of diameter 10 at elevation 5.
int ZUB_CMakeBlock::dxf_poly_arc(const ads_point start, const ads_point end, ads_real bulge,
                                 const ads_point /*unused*/, const ACHAR* layer, ads_real thickness,
                                 ads_name entity) {
    if (!blockOpen(__LINE__)) return RTERROR;
    // The steps run left to right and stop at the first failure. The end vertex has bulge 0
    // because no segment follows it in an open polyline.
    if (!ZUB_CHECK_AS(kSource, dxf_pline(layer, L"CONTINUOUS", start[2], thickness, -1, 0, 0) == RTNORM &&
                                   dxf_pline_vertex(layer, start, bulge) == RTNORM &&
                                   dxf_pline_vertex(layer, end, 0.0) == RTNORM))
        return RTERROR;
    const int status = dxf_seqend(layer);
    // Reached also when dxf_seqend fails, but not after the earlier returns, which leave the
    // caller's entity name as it was.
    entity[0] = 0;
    entity[1] = 0;
    return status;
}

// The casts to const select the other overload. Without them the modifiable arguments would match
// this one best and it would call itself without end. The same holds for the forwarding overloads
// below.
int ZUB_CMakeBlock::dxf_insert(ACHAR* blockName, ACHAR* layer, int color, ads_point point, ads_point scale,
                               ads_real rotation, int flag, ads_real* extrusion, int angleFlag) {
    return dxf_insert(static_cast<const ACHAR*>(blockName), static_cast<const ACHAR*>(layer), color,
                      static_cast<const ads_real*>(point), static_cast<const ads_real*>(scale), rotation, flag,
                      static_cast<const ads_real*>(extrusion), angleFlag);
}

int ZUB_CMakeBlock::dxf_line(ads_point start, ads_point end, ACHAR* layer, int color, ACHAR* linetype,
                             ads_real thickness, ads_real* extrusion, int ucsFlag, int trailing) {
    // Tested before the copy is made, so a missing layer ends here quietly and does not reach the
    // reporting check of the const overload.
    if (!hasText(layer)) return RTERROR;
    const CString lineLayer(layer);
    // The copies live until the forwarded call returns, by which time the record has been made.
    const CString lineType(hasText(linetype) ? linetype : L"");
    return dxf_line(static_cast<const ads_real*>(start), static_cast<const ads_real*>(end),
                    static_cast<const ACHAR*>(lineLayer), color, static_cast<const ACHAR*>(lineType), thickness,
                    static_cast<const ads_real*>(extrusion), ucsFlag, trailing);
}

int ZUB_CMakeBlock::dxf_pmesh(ACHAR* layer, int color, int vertexCount, int faceCount, ads_point* vertices,
                              face_record* faces, int ucsFlag) {
    return dxf_pmesh(static_cast<const ACHAR*>(layer), color, vertexCount, faceCount,
                     static_cast<const ads_point*>(vertices), static_cast<const face_record*>(faces), ucsFlag);
}

int ZUB_CMakeBlock::dxf_arc(ACHAR* layer, int color, ads_point centre, ads_real radius, ads_real startAngle,
                            ads_real endAngle, ads_real* extrusion) {
    return dxf_arc(static_cast<const ACHAR*>(layer), color, static_cast<const ads_real*>(centre), radius, startAngle,
                   endAngle, static_cast<const ads_real*>(extrusion));
}

int ZUB_CMakeBlock::dxf_circle(ACHAR* layer, int color, ads_point centre, ads_real radius, ads_real* extrusion) {
    if (!hasText(layer)) return RTERROR;
    const CString circleLayer(layer);
    return dxf_circle(static_cast<const ACHAR*>(circleLayer), color, static_cast<const ads_real*>(centre), radius,
                      static_cast<const ads_real*>(extrusion));
}

// The layer is not tested here; the const overload checks it and reports.
int ZUB_CMakeBlock::dxf_face(ACHAR* layer, int cornerCount, ads_point p1, ads_point p2, ads_point p3, ads_point p4,
                             int edge1, int edge2, int edge3, int edge4, int color) {
    return dxf_face(static_cast<const ACHAR*>(layer), cornerCount, static_cast<const ads_real*>(p1),
                    static_cast<const ads_real*>(p2), static_cast<const ads_real*>(p3),
                    static_cast<const ads_real*>(p4), edge1, edge2, edge3, edge4, color);
}

int ZUB_CMakeBlock::dxf_poly_arc(ads_point start, ads_point end, ads_real bulge, ads_point unused, ACHAR* layer,
                                 ads_real thickness, ads_name entity) {
    return dxf_poly_arc(static_cast<const ads_real*>(start), static_cast<const ads_real*>(end), bulge,
                        static_cast<const ads_real*>(unused), static_cast<const ACHAR*>(layer), thickness, entity);
}

int ZUB_IsBlockCreationActive() { return ZUB_CMakeBlock::IsBlockCreationActive(); }
