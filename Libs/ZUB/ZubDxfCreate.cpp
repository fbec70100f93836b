/*
 * Creates block references, lines and 3D faces in model space of the current database. The entry
 * points that take ADS arrays check and convert their arguments, then pass them to the functions
 * working with geometry classes. Those build the entity under a unique_ptr, set layer, colour and
 * the other properties, and hand it to appendNew, which gives up ownership only once the drawing
 * has taken it. Nothing is kept between calls.
 */
#include "ZubDxfCreate.h"

#include <memory>

#include "AcDbBlockReference.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "PDB_Error.h"
#include "ZUB_CPoint3D.h"
#include "ZubAdsTrans.h"
#include "ZubDocGuards.h"
#include "ZubEntityWrite.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"

using zub::detail::appendToModelSpace;
using zub::detail::hostPoint;
using zub::detail::placeEntity;

namespace {

// The source name passed with the checks and reports of this code.
constexpr const wchar_t* kSource = L"ZubDxfCreate";

bool hasText(const ACHAR* text) { return text != nullptr && *text != 0; }

// Appends the new entity to model space of the database: 1; 0 after a report, the entity then
// deleted.
int appendNew(AcDbDatabase* db, std::unique_ptr<AcDbEntity> entity) {
    // On failure the unique_ptr still owns the entity and deletes it on return.
    if (!ZUB_CHECK_AS(kSource, appendToModelSpace(db, entity.get()))) return 0;
    entity.release();  // closed, the drawing's now
    return 1;
}

}  // namespace

int dxf_insert(const ACHAR* blockName, const ACHAR* layer, int color, const ads_point point, const ads_point scale,
               ads_real rotation, int unused, const ads_real* extrusion) {
    if (!ZUB_CHECK_AS(kSource, hasText(blockName))) return RTERROR;
    if (!ZUB_CHECK_AS(kSource, hasText(layer))) return RTERROR;
    // A working copy, because the conversion writes its result here and the caller's point is
    // const. `rotation` is a by-value parameter, so changing it does not reach the caller either.
    ads_point at = {point[0], point[1], point[2]};
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    // Without an extrusion the point and angle pass through unconverted and the normal stays the z
    // axis.
    if (extrusion != nullptr) {
        trans_p_wink(extrusion, point, at, &rotation);
        normal.set(extrusion[0], extrusion[1], extrusion[2]);
    }
    return dxf_insert_block(blockName, layer, color, hostPoint(at), AcGeScale3d(scale[0], scale[1], scale[2]),
                            rotation, unused, normal);
}

int dxf_insert_block(const ACHAR* blockName, const ACHAR* layer, int color, const AcGePoint3d& point,
                     const AcGeScale3d& scale, ads_real rotation, int /*unused*/, const AcGeVector3d& normal) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return RTERROR;
    AcDbObjectId blockId;
    // The block is looked up before the reference is created, so an unknown name leaves nothing to
    // clean up.
    if (!dxf_get_block_id(blockName, blockId)) return RTERROR;  // reported there
    auto reference = std::make_unique<AcDbBlockReference>(point, blockId);
    // The result is deliberately not used to stop: a failed layer or colour is reported and the
    // reference is still appended. Colours -1 and -7 both become 256, while 0 and positive values
    // are kept.
    ZUB_CHECK_AS(kSource, placeEntity(reference.get(), layer, color < 0 ? 256 : color));
    reference->setScaleFactors(scale);
    reference->setRotation(rotation);
    reference->setNormal(normal);
    return appendNew(db, std::move(reference)) ? RTNORM : RTERROR;
}

int dxf_get_block_id(const ACHAR* blockName, AcDbObjectId& id) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr && hasText(blockName))) return 0;
    // Three outcomes: negative for a failed lookup, 0 for a block the drawing lacks, positive for
    // one found. The first two are reported differently, the second with the block name.
    const int found = zub::detail::findBlock(db, blockName, id);
    if (!ZUB_CHECK_AS(kSource, found >= 0)) return 0;
    if (found == 0) {
        ZubInternalErrorText(0, kSource, __LINE__, blockName);
        return 0;
    }
    return 1;
}

int dxf_line(const ads_point start, const ads_point end, const ACHAR* layer, int color, const ACHAR* linetype,
             ads_real thickness, const ads_real* extrusion, int ucsFlag, int /*trailing*/) {
    AcGePoint3d from, to;
    // One check covers a missing layer and coinciding points; it also fills `from` and `to`,
    // converted when ucsFlag asks for it.
    if (!ZUB_CHECK_AS(kSource, zub::detail::linePoints(start, end, layer, ucsFlag, from, to))) return RTERROR;
    const AcGeVector3d normal =
        extrusion != nullptr ? AcGeVector3d(extrusion[0], extrusion[1], extrusion[2]) : AcGeVector3d::kZAxis;
    return dxf_make_line(layer, linetype, color < 0 ? 256 : color, from, to, thickness, normal);
}

int dxf_line(ads_point start, ads_point end, ACHAR* layer, int color, ACHAR* linetype, ads_real thickness,
             ads_real* extrusion, int ucsFlag, int trailing) {
    // Tested here so that an empty layer returns before the const overload could report it.
    if (!hasText(layer)) return RTERROR;
    const CString lineLayer(layer);
    const CString lineType(hasText(linetype) ? linetype : L"");
    // The const texts select the const overload; the call does not come back to this function.
    return dxf_line(static_cast<const ads_real*>(start), static_cast<const ads_real*>(end),
                    static_cast<const ACHAR*>(lineLayer), color, static_cast<const ACHAR*>(lineType), thickness,
                    static_cast<const ads_real*>(extrusion), ucsFlag, trailing);
}

int dxf_make_line(const ACHAR* layer, const ACHAR* linetype, int color, const AcGePoint3d& start,
                  const AcGePoint3d& end, ads_real thickness, const AcGeVector3d& normal) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return RTERROR;
    auto line = std::make_unique<AcDbLine>(start, end);
    // The colour is passed on as given; dxf_line has already turned negative values into 256, and
    // a direct caller has to do the same.
    ZUB_CHECK_AS(kSource, placeEntity(line.get(), layer, color));
    line->setThickness(thickness);
    line->setNormal(normal);
    // A line type that cannot be set is only reported, and the line is still appended.
    ZUB_CHECK_AS(kSource, zub::detail::setLinetypeById(line.get(), linetype));
    return appendNew(db, std::move(line)) ? RTNORM : RTERROR;
}

int dxf_face(const ACHAR* layer, int cornerCount, const ads_point p1, const ads_point p2, const ads_point p3,
             const ads_point p4, int edge1, int edge2, int edge3, int edge4, int color) {
    if (!ZUB_CHECK_AS(kSource, hasText(layer))) return RTERROR;
    const AcGePoint3d corners[4] = {hostPoint(p1), hostPoint(p2), hostPoint(p3), hostPoint(p4)};
    // Any count other than 4 means a triangle, so 3 and 0 are treated alike.
    const int triangle = cornerCount != 4;
    // Coinciding corners give 0, not RTERROR, so a caller should test for RTNORM to recognise
    // success.
    if (!ZUB_CHECK_AS(kSource, zub::detail::faceCornersDistinct(corners, triangle))) return 0;
    // The edge flags mean "hidden" here but "visible" in dxf_make_face, hence the inversion: flags
    // 0, 1, 0, 0 are passed as 1, 0, 1, 1. The 1 or 0 that comes back is turned into a status
    // code.
    return dxf_make_face(layer, corners[0], corners[1], corners[2], corners[3], edge1 == 0, edge2 == 0, edge3 == 0,
                         edge4 == 0, triangle, color)
               ? RTNORM
               : RTERROR;  // reported there
}

int dxf_make_face(const ACHAR* layer, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3,
                  const AcGePoint3d& p4, int visible1, int visible2, int visible3, int visible4, int triangle,
                  int color) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr && hasText(layer))) return 0;
    const AcGePoint3d corners[4] = {p1, p2, p3, p4};
    const int visible[4] = {visible1, visible2, visible3, visible4};
    // newFace picks the three- or four-corner form by `triangle`; the face is owned here until
    // appendNew hands it over.
    std::unique_ptr<AcDbEntity> face(zub::detail::newFace(corners, visible, triangle));
    ZUB_CHECK_AS(kSource, placeEntity(face.get(), layer, color < 0 ? 256 : color));
    return appendNew(db, std::move(face));
}

int dxf_face_points(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                    const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, int edge1, int edge2, int edge3, int edge4) {
    ads_point a, b, c, d;
    p1.GetAdsPoint(a);
    p2.GetAdsPoint(b);
    p3.GetAdsPoint(c);
    p4.GetAdsPoint(d);
    // The corner count is fixed at 4. Comparing with RTNORM folds both failure results of
    // dxf_face, RTERROR and 0, into 0.
    return dxf_face(layer, 4, a, b, c, d, edge1, edge2, edge3, edge4, color) == RTNORM ? 1 : 0;
}
