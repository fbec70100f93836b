// Readers of one property of one entity.
#include "PbObjectRead.h"

#include <cmath>
#include <cwchar>

#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbDimStyleTable.h"
#include "AcDbFace.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "PbAllgem.h"
#include "PbObjectOpen.h"
#include "PbTransforms.h"
#include "ZubEntityHelpers.h"
#include "acedads.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

using zub::detail::ScopedChain;

void setPoint(ads_point target, const AcGePoint3d& p) {
    target[0] = p.x;
    target[1] = p.y;
    target[2] = p.z;
}

// A world point in the UCS.
void toUcs(const AcGePoint3d& world, ads_point target) {
    setPoint(target, world);
    pb_trans_wcs_ucs(target);
}

// Copies the text into a buffer of `size` characters; false, the buffer untouched, when it does
// not fit.
bool copyText(const ACHAR* text, ACHAR* buffer, int size) {
    // The length is tested before the copy because wcscpy has no limit of its own. With size 32 a
    // text of 31 characters passes and its terminator takes the last place; one of 32 is refused.
    if (text == nullptr || buffer == nullptr || std::wcslen(text) >= static_cast<std::size_t>(size)) return false;
    std::wcscpy(buffer, text);
    return true;
}

// The entity's list when its type (group 0) is `type` or any type for null.
ScopedChain listOf(const ads_name ent, const ACHAR* type = nullptr) {
    ScopedChain list(acdbEntGet(ent));
    if (!list || type == nullptr) return list;
    // The first group 0 decides, wherever it stands in the list; a null string there counts as a
    // mismatch. The move hands the chain on to the caller, and an empty chain stands for "wrong
    // type".
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 0) return (rb->resval.rstring != nullptr && std::wcscmp(rb->resval.rstring, type) == 0)
                                         ? std::move(list)
                                         : ScopedChain();
    return ScopedChain();
}

// The first group with the code, or null, also for a null list, so the result of an empty chain
// can be passed in unchecked. The pointer leads into the chain and must not outlive the
// ScopedChain that holds it.
const resbuf* group(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

// Centre (as the ARC stores it, group 10), radius and angles of an ARC; the angles come from the
// object, in radians whatever unit the host's entity lists use.
bool arcData(const ads_name ent, ads_point centre, double& radius, double& start, double& end) {
    auto arc = pb::openEntity<AcDbArc>(ent, AcDb::kForRead);
    if (arc.openStatus() != Acad::eOk) return false;
    const ScopedChain list = listOf(ent, L"ARC");
    const resbuf* c = group(list.get(), 10);
    // Catches both an empty list and a missing group 10. No output has been written up to here, so
    // the readers built on arcData leave their results alone when it fails.
    if (c == nullptr) return false;
    pb_copy_point_p(c->resval.rpoint, centre);
    radius = arc->radius();
    start = arc->startAngle();
    end = arc->endAngle();
    return true;
}

// T is the caller's pointer type. The value is taken from the integer member of the resval union,
// so the code must be one that carries an integer; groups 39 and 41 hold reals and are therefore
// read through rreal in their own functions.
template <class T>
int readOf(const ads_name ent, T value, int code) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    if (const resbuf* rb = group(list.get(), code)) *value = rb->resval.rint;
    return RTNORM;
}

}  // namespace

int pb_read_ap_ep_line(const ads_name ent, ads_point start, ads_point end) {
    auto line = pb::openEntity<AcDbLine>(ent, AcDb::kForRead);
    if (line.openStatus() != Acad::eOk) return RTERROR;
    toUcs(line->startPoint(), start);
    toUcs(line->endPoint(), end);
    return RTNORM;
}

// Both ends arrive already converted to the current UCS, and the result code is the one
// pb_abstand_horizontal returns.
int pb_read_length_line(const ads_name ent, double* length) {
    ads_point start, end;
    if (pb_read_ap_ep_line(ent, start, end) != RTNORM) return RTERROR;
    return pb_abstand_horizontal(start, end, length);
}

int pb_read_ah_eh_face(const ads_name ent, double* startHeight, double* endHeight) {
    auto face = pb::openEntity<AcDbFace>(ent, AcDb::kForRead);
    if (face.openStatus() != Acad::eOk) return RTERROR;
    // Vertices 0 to 3 are the corners 10 to 13, so 0 and 3 form the start edge, 1 and 2 the end
    // edge. With z values 0, 0, 3 and 2.5 the start height is 2.5 and the end height 3; the
    // absolute value makes a face drawn upside down give the same.
    AcGePoint3d p[4];
    for (Adesk::UInt16 i = 0; i < 4; ++i) face->getVertexAt(i, p[i]);
    *startHeight = std::fabs(p[3].z - p[0].z);
    *endHeight = std::fabs(p[2].z - p[1].z);
    return RTNORM;
}

int pb_read_points_face(const ads_name ent, ads_point p10, ads_point p11, ads_point p12, ads_point p13) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    // Indexed by group code less 10: group 12 goes to corners[2], which is p12. The range test in
    // the loop keeps the index within 0 to 3.
    double* corners[4] = {p10, p11, p12, p13};
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype < 10 || rb->restype > 13) continue;
        double* corner = corners[rb->restype - 10];
        // The raw point is copied in afresh before each conversion. An output shared by two
        // corners is thus overwritten and converted from world values again, not converted twice.
        pb_copy_point_p(rb->resval.rpoint, corner);
        pb_trans_wcs_ucs(corner);
    }
    return RTNORM;
}

int pb_read_face_points(const ads_name ent, ads_point p10, ads_point p11, ads_point p12, ads_point p13) {
    return pb_read_points_face(ent, p10, p11, p12, p13);
}

int pb_read_dim_points(const ads_name ent, ads_point p13, ads_point p14) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 13 && rb->restype != 14) continue;
        // Both groups may come in either order; each is copied and converted on its own, and a
        // missing one leaves its point as it was.
        double* target = rb->restype == 13 ? p13 : p14;
        pb_copy_point_p(rb->resval.rpoint, target);
        pb_trans_wcs_ucs(target);
    }
    return RTNORM;
}

int pb_read_base_point(const ads_name ent, ads_point point) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    if (const resbuf* rb = group(list.get(), 10)) {
        // The conversion runs in place, so it gets a local copy; the caller's point is overwritten
        // only once the conversion has succeeded.
        ads_point p;
        pb_copy_point_p(rb->resval.rpoint, p);
        if (pb_trans_ecs_ucs(ent, p) == RTNORM) pb_copy_point_p(p, point);
    }
    return RTNORM;
}

int pb_read_center_radius_arc(const ads_name ent, ads_point centre, double* radius) {
    auto arc = pb::openEntity<AcDbArc>(ent, AcDb::kForRead);
    if (arc.openStatus() != Acad::eOk) return RTERROR;
    // The object gives its centre in world coordinates and it is passed on without toUcs, unlike
    // the ends of a line.
    setPoint(centre, arc->center());
    *radius = arc->radius();
    return RTNORM;
}

int pb_read_center_radius_circle(const ads_name ent, ads_point centre, double* radius) {
    auto circle = pb::openEntity<AcDbCircle>(ent, AcDb::kForRead);
    if (circle.openStatus() != Acad::eOk) return RTERROR;
    setPoint(centre, circle->center());
    *radius = circle->radius();
    return RTNORM;
}

// Differs from pb_read_center_radius_arc when the arc's normal is not the world z axis, because
// group 10 is in the object system. With normal (0,0,-1) a world centre (5,2,0) is stored as
// (-5,2,0).
int pb_read_mp_rad_arc(const ads_name ent, ads_point centre, double* radius) {
    ads_point c;
    double r = 0.0, a = 0.0, b = 0.0;
    if (!arcData(ent, c, r, a, b)) return RTERROR;
    pb_copy_point_p(c, centre);
    *radius = r;
    return RTNORM;
}

int pb_read_angles_arc(const ads_name ent, double* start, double* end) {
    ads_point c;
    double r = 0.0, a = 0.0, b = 0.0;
    if (!arcData(ent, c, r, a, b)) return RTERROR;
    *start = a;
    *end = b;
    return RTNORM;
}

int pb_read_ap_ep_arc(const ads_name ent, ads_point start, ads_point end) {
    ads_point c;
    double r = 0.0, a = 0.0, b = 0.0;
    if (!arcData(ent, c, r, a, b)) return RTERROR;
    // Centre and angles belong to the same object system, which is what lets acutPolar combine
    // them; the points stay in that system. Centre (10,0,0), radius 5 and angle pi/2 give
    // (10,5,0).
    acutPolar(c, a, r, start);
    acutPolar(c, b, r, end);
    return RTNORM;
}

int pb_read_length_arc(const ads_name ent, double* length) {
    ads_point c;
    double r = 0.0, a = 0.0, b = 0.0;
    if (!arcData(ent, c, r, a, b)) return RTERROR;
    double sweep = b - a;
    // An arc running through angle 0 has an end angle below its start. From 3pi/2 to pi/2 the
    // difference is -pi, raised to pi, so radius 2 gives a length of 2pi. Equal angles count as a
    // full circle.
    pb_winkel_pos(&sweep);
    *length = std::fabs(r * sweep);
    return RTNORM;
}

int pb_read_objekt_hight_enti(const ads_name ent, double* thickness) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    // Entity lists leave out group 39 for a thickness of 0, so a caller must set the variable
    // before the call to get a defined value.
    if (const resbuf* rb = group(list.get(), 39)) *thickness = rb->resval.rreal;
    return RTNORM;
}

int pb_read_flags_from_obj(const ads_name ent, int* flags) { return readOf(ent, flags, 70); }

int pb_read_group41_from_obj(const ads_name ent, double* value) {
    const ScopedChain list = listOf(ent);
    if (!list) return RTERROR;
    if (const resbuf* rb = group(list.get(), 41)) *value = rb->resval.rreal;
    return RTNORM;
}

int pb_read_color_from_obj(const ads_name ent, int* color) {
    auto entity = pb::openEntity<AcDbEntity>(ent, AcDb::kForRead);
    // Opening as AcDbEntity accepts graphical entities of different classes. The index is returned
    // as stored, including 256 for by layer and 0 for by block.
    if (!ZUB_CHECK(entity.openStatus() == Acad::eOk)) return RTERROR;
    *color = entity->colorIndex();
    return RTNORM;
}

int pb_read_layer_from_obj(const ads_name ent, ACHAR* layer) {
    // No size is passed in by the caller, so the buffer must really have kPbLayerBufferSize
    // characters.
    return ZUB_GetLayerNameForEntity(ent, layer, kPbLayerBufferSize) ? RTNORM : RTERROR;
}

int pb_read_blockname_from_insert(const ads_name ent, ACHAR* name) {
    auto ref = pb::openEntity<AcDbBlockReference>(ent, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return RTERROR;
    // The reference holds only the id of its block definition; the name has to be fetched from
    // that record, which must stay open until copyText has copied the string it lends out.
    AcDbObjectPointer<AcDbBlockTableRecord> block(ref->blockTableRecord(), AcDb::kForRead);
    if (block.openStatus() != Acad::eOk) return RTERROR;
    const ACHAR* blockName = nullptr;
    if (block->getName(blockName) != Acad::eOk) return RTERROR;
    return copyText(blockName, name, kPbNameBufferSize) ? RTNORM : RTERROR;
}

int pb_read_rotation_from_block(const ads_name ent, double* rotation) {
    auto ref = pb::openEntity<AcDbBlockReference>(ent, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return RTERROR;
    *rotation = ref->rotation();
    return RTNORM;
}

int pb_read_scale_of_block(const ads_name ent, double* x, double* y, double* z) {
    auto ref = pb::openEntity<AcDbBlockReference>(ent, AcDb::kForRead);
    if (ref.openStatus() != Acad::eOk) return RTERROR;
    // The factors keep their signs; a mirrored reference has a negative one.
    const AcGeScale3d scale = ref->scaleFactors();
    *x = scale.sx;
    *y = scale.sy;
    *z = scale.sz;
    return RTNORM;
}

int pb_read_hight_from_text(const ads_name ent, double* height) {
    // Attributes derive from AcDbText and are accepted too; an MTEXT does not and gives RTERROR.
    auto text = pb::openEntity<AcDbText>(ent, AcDb::kForRead);
    if (text.openStatus() != Acad::eOk) return RTERROR;
    *height = text->height();
    return RTNORM;
}

int pb_read_text_from_obj(const ads_name ent, ACHAR* buffer) {
    auto text = pb::openEntity<AcDbText>(ent, AcDb::kForRead);
    if (text.openStatus() != Acad::eOk) return RTERROR;
    return copyText(text->textStringConst(), buffer, kPbNameBufferSize) ? RTNORM : RTERROR;
}

int pb_read_hight_from_style(const ACHAR* style, double* height) {
    if (!ZUB_CHECK(style != nullptr && *style != 0)) return RTERROR;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* raw = nullptr;
    if (!ZUB_CHECK(db != nullptr && db->getTextStyleTable(raw, AcDb::kForRead) == Acad::eOk)) return RTERROR;
    // getTextStyleTable hands over an opened table; the ScopedObject takes charge of it, so the
    // returns below need no close call.
    zub::detail::ScopedObject<AcDbTextStyleTable> table(raw);
    AcDbObjectId id;
    if (table->getAt(style, id) != Acad::eOk) return RTERROR;
    AcDbObjectPointer<AcDbTextStyleTableRecord> record(id, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return RTERROR;
    *height = record->textSize();
    return RTNORM;
}

int pb_read_dimstyle_name(const ads_name ent, ACHAR* name) {
    // The name must be that of the style record itself; the name of a dimension entity fails here
    // as an object of another class.
    auto record = pb::openEntity<AcDbDimStyleTableRecord>(ent, AcDb::kForRead);
    if (record.openStatus() != Acad::eOk) return RTERROR;
    const ACHAR* styleName = nullptr;
    if (record->getName(styleName) != Acad::eOk) return RTERROR;
    return copyText(styleName, name, kPbNameBufferSize) ? RTNORM : RTERROR;
}
