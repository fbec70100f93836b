// Changing single entities by their lists and as objects, over selection sets, and the
// attributes of block references.
#include "PbObjectChange.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "AcDbArc.h"
#include "AcDbBlockReference.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "AcGeMatrix3d.h"
#include "MyText.h"
#include "PbAllgem.h"
#include "PbEedLists.h"
#include "PbObjectOpen.h"
#include "PbTransforms.h"
#include "ZubTestLayer.h"
#include "acedads.h"
#include "acedss.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
using zub::detail::ScopedChain;

// Writes the changed list back and regenerates the entity; false (reported) when either fails.
bool writeBack(resbuf* list, const ads_name regenerate) {
    // The list and the entity to regenerate can differ: for an attribute the list is its own, but
    // the block reference is regenerated. The modification has to come first, or the old state
    // would be redrawn.
    if (!ZUB_CHECK(pb_entmod_check_handles(list) == RTNORM)) return false;
    return ZUB_CHECK(acdbEntUpd(regenerate) == RTNORM);
}

// The list edit: read, change every item through `change`, write back, regenerate.
template <class Change>
int editList(const ads_name ent, Change change) {
    // An entity that cannot be read gives RTERROR without a report. `change` sees each item of the
    // list and must test the group code itself. The list is written back even when nothing
    // matched.
    ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    for (resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) change(rb);
    return writeBack(list.get(), ent) ? RTNORM : RTERROR;
}

void replaceText(resbuf* rb, const ACHAR* text) {
    // The item must own its string, because releasing the list frees it too; hence a copy and not
    // the caller's pointer. The old string goes first, so text must not point into this item.
    std::free(rb->resval.rstring);
    rb->resval.rstring = Mystrsave(text);
}

resbuf* lastItem(resbuf* list) {
    while (list->rbnext != nullptr) list = list->rbnext;
    return list;
}

// The point in world coordinates, the caller's point untouched.
void worldOf(const ads_point point, ads_point world) {
    pb_copy_point_p(point, world);
    pb_trans_point_ucs_wcs(world);
}

// Leaves z alone, so a corner moved this way keeps its height.
void setXY(resbuf* rb, const ads_point p) {
    rb->resval.rpoint[0] = p[0];
    rb->resval.rpoint[1] = p[1];
}

// x and y of the point into the two corners.
int moveCorners(const ads_name ent, const ads_point point, int cornerA, int cornerB) {
    // Takes the bottom corner and the one above it together, which keeps the face vertical. With
    // the UCS equal to the world, corners (0,0,0) and (0,0,3) moved to (1,2,9) become (1,2,0) and
    // (1,2,3).
    ads_point world;
    worldOf(point, world);
    return editList(ent, [&](resbuf* rb) {
        if (rb->restype == cornerA || rb->restype == cornerB) setXY(rb, world);
    });
}

// x and y into the bottom corner, x, y and z into the top corner.
int moveCornersWithTop(const ads_name ent, const ads_point point, int bottom, int top) {
    // Differs from moveCorners only in the top corner, which also takes z: moving (0,0,0) and
    // (0,0,3) to (1,2,9) gives (1,2,0) and (1,2,9).
    ads_point world;
    worldOf(point, world);
    return editList(ent, [&](resbuf* rb) {
        if (rb->restype == bottom) setXY(rb, world);
        if (rb->restype == top) pb_copy_point_p(world, rb->resval.rpoint);
    });
}

// Opens the entity for write as a T and applies the setter.
template <class T, class Set>
int editObject(const ads_name ent, Set set) {
    // Failure to open the entity as a T ends in RTERROR without a report. After that the setter's
    // own status decides the result.
    auto object = pb::openEntity<T>(ent, AcDb::kForWrite);
    if (object.openStatus() != Acad::eOk) return RTERROR;
    return set(*object.object()) == Acad::eOk ? RTNORM : RTERROR;
}

// The change on every member of the set, whose own result is ignored.
template <class Change>
int changeEachMember(const ads_name set, Change change) {
    // RTERROR only means that the set itself could not be read. A member that refuses the change
    // does not stop the rest, so RTNORM is no proof that each one was changed.
    Adesk::Int32 length = 0;
    if (!ZUB_CHECK(acedSSLength(set, &length) == RTNORM)) return RTERROR;
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name member;
        if (!ZUB_CHECK(acedSSName(set, i, member) == RTNORM)) return RTERROR;
        change(member);
    }
    return RTNORM;
}

// The pointer belongs to the list and is valid only while that lives. Ask only for codes that hold
// strings, since resval is a union and another member would be misread as a pointer.
const ACHAR* textOf(const resbuf* list, int code) {
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb->resval.rstring;
    return nullptr;
}

// Walks the attributes right after the block reference; `change` changes an attribute's list
// and says whether it did. The walk ends at the first entity that is no ATTRIB.
template <class Change>
int walkAttributes(const ads_name insert, Change change) {
    // This list is dropped at once; it only proves that the reference can be read.
    if (!ScopedChain(acdbEntGet(insert))) return RTERROR;
    // Works on a copy of the name, because acdbEntNext advances it in place and insert is still
    // needed for the regeneration.
    ads_name current = {insert[0], insert[1]};
    while (acdbEntNext(current, current) == RTNORM) {
        ScopedChain list(acdbEntGet(current));
        if (!list) return RTERROR;
        const ACHAR* type = textOf(list.get(), 0);
        // A reference without attributes stops here on the first step and still gives RTNORM. The
        // test also keeps the walk from running on into unrelated entities that follow in the
        // drawing.
        if (type == nullptr || std::wcscmp(type, L"ATTRIB") != 0) break;
        // Each attribute is written on its own, so those changed before a failure stay changed.
        if (change(list.get()) && !writeBack(list.get(), insert)) return RTERROR;
    }
    return RTNORM;
}

bool tagIs(const resbuf* list, const ACHAR* tag) {
    // Group 2 of an ATTRIB is its tag. The comparison is case-sensitive, and a null tag matches
    // nothing.
    const ACHAR* own = textOf(list, 2);
    return own != nullptr && tag != nullptr && std::wcscmp(own, tag) == 0;
}

// Group 40 of the attribute's list takes the height.
bool setHeight(resbuf* list, double height) {
    for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 40) rb->resval.rreal = height;
    return true;
}

}  // namespace

// ---- List edits --------------------------------------------------------------------------------

int pb_change_name_from_obj(const ads_name ent, const ACHAR* name) {
    // Replaces group 2, which in a block reference is the name of the block.
    return editList(ent, [&](resbuf* rb) {
        if (rb->restype == 2) replaceText(rb, name);
    });
}

int pb_change_string3_from_obj(const ads_name ent, const ACHAR* text) {
    return editList(ent, [&](resbuf* rb) {
        if (rb->restype == 3) replaceText(rb, text);
    });
}

int pb_change_ltype_from_obj(const ads_name ent, const ACHAR* linetype) {
    ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    // Group 6 is missing from the list when the linetype is BYLAYER, so a missing group is normal
    // and has to be appended.
    resbuf* found = nullptr;
    for (resbuf* rb = list.get(); rb != nullptr && found == nullptr; rb = rb->rbnext)
        if (rb->restype == 6) found = rb;
    if (found != nullptr) {
        replaceText(found, linetype);
    } else {
        resbuf* added = acutBuildList(6, linetype, RTNONE);
        if (!ZUB_CHECK(added != nullptr)) return RTERROR;
        // Once linked in, the new item belongs to the list and is released with it.
        lastItem(list.get())->rbnext = added;
    }
    return writeBack(list.get(), ent) ? RTNORM : RTERROR;
}

int pb_change_ohight_from_obj(const ads_name ent, double thickness) {
    ScopedChain list(acdbEntGet(ent));
    if (!list) return RTERROR;
    bool had = false;
    for (resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 39) continue;
        // The wanted thickness is already there within the tolerance, so the entity is neither
        // written nor regenerated.
        if (std::fabs(rb->resval.rreal - thickness) < kTolerance) return RTNORM;
        rb->resval.rreal = thickness;
        had = true;
    }
    if (!had) {
        // A missing group 39 means thickness 0, so asking for 0 needs no change. Any other value
        // needs a new item at the end of the list.
        if (std::fabs(thickness) < kTolerance) return RTNORM;
        resbuf* added = acutBuildList(39, thickness, RTNONE);
        if (!ZUB_CHECK(added != nullptr)) return RTERROR;
        lastItem(list.get())->rbnext = added;
    }
    // Does not go through writeBack: here a failed regeneration does not turn a successful change
    // into an error.
    if (!ZUB_CHECK(pb_entmod_check_handles(list.get()) == RTNORM)) return RTERROR;
    acdbEntUpd(ent);
    return RTNORM;
}

int pb_change_flags_from_obj(const ads_name ent, int flags) {
    return editList(ent, [&](resbuf* rb) {
        // Group 70 is a 16-bit value in the list, so the flags have to fit into a short.
        if (rb->restype == 70) rb->resval.rint = static_cast<short>(flags);
    });
}

// Groups 10 and 13 are corners 1 and 4, the start side of a vertical face; 11 and 12 are corners 2
// and 3, the end side.
int pb_change_point_ver_face_s(const ads_name ent, const ads_point point) { return moveCorners(ent, point, 10, 13); }
int pb_change_point_ver_face_e(const ads_name ent, const ads_point point) { return moveCorners(ent, point, 11, 12); }

int pb_change_point_ver_face(const ads_name ent, const ads_point point, int side) {
    if (side == 1) return pb_change_point_ver_face_s(ent, point);
    if (side == 0) return pb_change_point_ver_face_e(ent, point);
    // Any side other than 1 or 0 writes the list back unchanged, so the result then only tells
    // whether the entity could be read and written.
    return editList(ent, [](resbuf*) {});
}

// The z of the point becomes the new top of this side alone, so the top edge may slope afterwards.
int pb_change_point_hight_ver_face_s(const ads_name ent, const ads_point point) {
    return moveCornersWithTop(ent, point, 10, 13);
}

int pb_change_point_hight_ver_face_e(const ads_name ent, const ads_point point) {
    return moveCornersWithTop(ent, point, 11, 12);
}

int pb_change_top_hight_ver_face(const ads_name ent, double height) {
    return editList(ent, [&](resbuf* rb) {
        // The height is an absolute z in the stored coordinates, not a distance from the base:
        // with the base at 1, a height of 3 leaves a face 2 high. Both top corners get it, so the
        // top edge becomes level.
        if (rb->restype == 12 || rb->restype == 13) rb->resval.rpoint[2] = height;
    });
}

// ---- Object edits ------------------------------------------------------------------------------

int pb_change_layer_from_obj(const ads_name ent, const ACHAR* layer) {
    if (layer == nullptr) return RTERROR;
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk || id.isNull()) return RTERROR;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
    // An entity that cannot be opened for write is passed over with RTNORM, in contrast to the
    // colour change below, which reports it and gives RTERROR.
    if (entity.openStatus() != Acad::eOk) return RTNORM;
    // Has to come before setLayer, which fails for a name that has no layer in the drawing.
    test_layer(layer, 0);
    // A refused layer is reported but does not change the result.
    ZUB_CHECK(entity->setLayer(layer) == Acad::eOk);
    return RTNORM;
}

int pb_change_color_from_obj(const ads_name ent, int color) {
    // 1234 becomes 256, the index for BYLAYER, and negative values become 0, the index for
    // BYBLOCK: -3 is stored as 0.
    if (color == 1234) color = 256;
    if (color < 0) color = 0;
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, ent) == Acad::eOk && !id.isNull())) return RTERROR;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
    if (!ZUB_CHECK(entity.openStatus() == Acad::eOk)) return RTERROR;
    entity->setColorIndex(static_cast<Adesk::UInt16>(color), Adesk::kTrue);
    return RTNORM;
}

namespace {

int setLinePoint(const ads_name ent, const ads_point point, bool start) {
    return editObject<AcDbLine>(ent, [&](AcDbLine& line) {
        // The point is taken through the line's own entity matrix, which depends on its normal,
        // and not through the current UCS as in the face edits. For a line with normal (0,0,1) the
        // matrix changes nothing.
        AcGeMatrix3d ecs;
        line.getEcs(ecs);
        AcGePoint3d p(point[0], point[1], point[2]);
        p.transformBy(ecs);
        return start ? line.setStartPoint(p) : line.setEndPoint(p);
    });
}

int setArcAngle(const ads_name ent, double angle, bool start) {
    return editObject<AcDbArc>(ent, [&](AcDbArc& arc) {
        // Converts with the normal of the arc itself, since its angles are measured in the plane
        // of that normal whatever UCS is current.
        const AcGeVector3d n = arc.normal();
        const ads_point normal = {n.x, n.y, n.z};
        double converted = angle;
        pb_trans_angle_ucs_ocs(normal, &converted);
        return start ? arc.setStartAngle(converted) : arc.setEndAngle(converted);
    });
}

}  // namespace

int pb_change_startpoint_line(const ads_name ent, const ads_point point) { return setLinePoint(ent, point, true); }
int pb_change_endpoint_line(const ads_name ent, const ads_point point) { return setLinePoint(ent, point, false); }
int pb_change_startangle_arc(const ads_name ent, double angle) { return setArcAngle(ent, angle, true); }
int pb_change_endangle_arc(const ads_name ent, double angle) { return setArcAngle(ent, angle, false); }

int pb_change_hight_from_text(const ads_name ent, double height) {
    return editObject<AcDbText>(ent, [&](AcDbText& text) { return text.setHeight(height); });
}

AcDbObjectId pb_get_text_style_id(const ACHAR* style) {
    // A null id stands for each kind of failure here, all of them reported, so callers need only
    // test isNull and should not report again.
    if (!ZUB_CHECK(style != nullptr && *style != 0)) return AcDbObjectId::kNull;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* raw = nullptr;
    if (!ZUB_CHECK(db != nullptr && db->getTextStyleTable(raw, AcDb::kForRead) == Acad::eOk))
        return AcDbObjectId::kNull;
    // Takes over the table opened for read, so it is closed on every return below.
    zub::detail::ScopedObject<AcDbTextStyleTable> table(raw);
    AcDbObjectId id;
    if (table->getAt(style, id) != Acad::eOk) {
        // Reports the style name along with the place, so that the log shows which style is
        // missing from the working database.
        ZubInternalErrorText(0, __FILE__, __LINE__, style);
        return AcDbObjectId::kNull;
    }
    return id;
}

int pb_change_stil_from_text(const ads_name ent, const ACHAR* style) {
    // The style is looked up before the entity is opened, so an unknown style never touches the
    // entity.
    const AcDbObjectId styleId = pb_get_text_style_id(style);
    if (styleId.isNull()) return RTERROR;  // reported by the lookup
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, ent) == Acad::eOk && !id.isNull())) return RTERROR;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
    if (!ZUB_CHECK(entity.openStatus() == Acad::eOk)) return RTERROR;
    // An entity that is no text gives RTERROR without a report, so running over a mixed set does
    // not fill the log.
    AcDbText* text = AcDbText::cast(entity.object());
    if (text == nullptr) return RTERROR;
    return text->setTextStyle(styleId) == Acad::eOk ? RTNORM : RTERROR;
}

// The point is handed on without conversion, so it has to be in world coordinates, unlike the UCS
// points of the face edits.
int pb_change_position_of_block(const ads_name ent, const ads_point point) {
    return editObject<AcDbBlockReference>(
        ent, [&](AcDbBlockReference& ref) { return ref.setPosition(AcGePoint3d(point[0], point[1], point[2])); });
}

int pb_change_rotation_of_block(const ads_name ent, double rotation) {
    // The rotation is in radians and replaces the old one; nothing is converted from the UCS.
    return editObject<AcDbBlockReference>(ent, [&](AcDbBlockReference& ref) { return ref.setRotation(rotation); });
}

int pb_change_scale_of_block(const ads_name ent, double scale) {
    // One factor for all three axes. It replaces the present scale and does not multiply it: a
    // reference at 2 given 3 ends at 3, not 6.
    return editObject<AcDbBlockReference>(
        ent, [&](AcDbBlockReference& ref) { return ref.setScaleFactors(AcGeScale3d(scale)); });
}

// ---- Selection sets ----------------------------------------------------------------------------

int pb_change_color_of_elements(const ads_name set, int color) {
    return changeEachMember(set, [&](const ads_name member) { pb_change_color_from_obj(member, color); });
}

int pb_change_color_of_set(const ads_name set, int color) { return pb_change_color_of_elements(set, color); }

int pb_change_layer_of_elements(const ads_name set, const ACHAR* layer) {
    return changeEachMember(set, [&](const ads_name member) { pb_change_layer_from_obj(member, layer); });
}

int pb_change_stil_of_elements(const ads_name set, const ACHAR* style) {
    // The style is looked up anew for each member, so a missing style is reported once per member
    // while the result stays RTNORM.
    return changeEachMember(set, [&](const ads_name member) { pb_change_stil_from_text(member, style); });
}

// ---- Attributes --------------------------------------------------------------------------------

int pb_change_value_from_attrib(const ads_name insert, const ACHAR* tag, const ACHAR* value) {
    // The walk does not stop at the first match, so all attributes with this tag get the value.
    // RTNORM is also the answer when no tag matches.
    return walkAttributes(insert, [&](resbuf* list) {
        if (!tagIs(list, tag)) return false;
        for (resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1) replaceText(rb, value);
        return true;
    });
}

int pb_change_hight_from_attrib(const ads_name insert, const ACHAR* tag, double height) {
    // setHeight runs only after the tag has matched; for other attributes the lambda gives false
    // and their lists are not written back.
    return walkAttributes(insert, [&](resbuf* list) { return tagIs(list, tag) && setHeight(list, height); });
}

int pb_change_hight_from_attribs(const ads_name insert, double height) {
    // setHeight returns true in every case, so each attribute is written back whatever its tag.
    return walkAttributes(insert, [&](resbuf* list) { return setHeight(list, height); });
}
