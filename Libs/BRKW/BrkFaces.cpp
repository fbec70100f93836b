// The 3D faces of the wall being broken: read, turned the wall's way and sorted, classified
// against the gap and cut.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <numbers>

#include "BrkParts.h"
#include "EedEntityHelpers.h"
#include "MyEntityAccess.h"
#include "MyPointHelpers.h"
#include "MyText.h"
#include "MydWalls.h"
#include "ZubAdsResbuf.h"
#include "acedads.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubTolerance.h"

namespace wallbreak {

namespace {

using RbChain = zub::detail::ScopedChain;
using zub::detail::kTolerance;

// Where a break point lies against a face's bottom edge.
enum class Position { kAtStart, kAtEnd, kInside, kBefore, kAfter };

// Edges in the face's turn: 0 bottom, 1 end, 2 top, 3 start.
constexpr int kEndEdge = 1, kStartEdge = 3;

void copyPoint(const ads_point from, ads_point to) {
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// Returns the first item with the code, or null. The item is still part of the chain, so writeFace
// changes the entity data by writing through it.
resbuf* group(resbuf* chain, int code) {
    for (; chain != nullptr; chain = chain->rbnext)
        if (chain->restype == code) return chain;
    return nullptr;
}

// Fills a record from the drawing. On failure the record may already hold its data chain and
// layer, so the caller must pass it to freeRecord or leave it in a FaceList, whose destructor does
// so.
bool makeRecord(const ads_name entity, const ACHAR* owner, BRKFACE& face) {
    face = BRKFACE{};
    face.face[0] = entity[0];
    face.face[1] = entity[1];
    face.code = BRKW_OUTSIDE;
    face.data = My_entgetx(entity);
    if (!ZUB_CHECK(face.data != nullptr)) return false;
    // The start value is no type the next check accepts, so a failed lookup that leaves it alone
    // is refused too.
    int type = 666;
    get_Etyp_ptr(face.data, &type);
    if (!ZUB_CHECK(type == 1)) return false;
    if (!ZUB_CHECK(get_handle_ptr(face.data, face.handle) == RTNORM)) return false;
    // wcsncpy adds no terminator when the owner has 19 or more characters; the end of the text
    // then comes from the zeroed record.
    std::wcsncpy(face.owner, owner, 19);
    // Without a layer the face is still usable, so this check does not reject the record as the
    // others do.
    ZUB_CHECK(get_layer_ptr(face.data, &face.layer) == RTNORM);
    if (!ZUB_CHECK(get_fpts(face.data, face.bottomStart, face.topStart, face.bottomEnd, face.topEnd) == RTNORM))
        return false;
    const resbuf* flags = group(face.data, 70);
    if (!ZUB_CHECK(flags != nullptr)) return false;
    // In group 70 a set bit hides an edge, while the record stores visibility, so the bits are
    // inverted: 8 gives 1, 1, 1, 0, with the start edge hidden.
    for (int k = 0; k < 4; ++k) face.visible[k] = (flags->resval.rint & (1 << k)) == 0 ? 1 : 0;
    return true;
}

// The chain and the layer text come from different allocators and need their own release calls.
// Setting both to null lets a record pass through here twice.
void freeRecord(BRKFACE& face) {
    if (face.data != nullptr) acutRelRb(face.data);
    std::free(face.layer);
    face.data = nullptr;
    face.layer = nullptr;
}

// The face taken the other way: its start and end swap, and with them its start and end edges.
void turn(BRKFACE& face) {
    ads_point bottom, top;
    copyPoint(face.bottomStart, bottom);
    copyPoint(face.topStart, top);
    copyPoint(face.bottomEnd, face.bottomStart);
    copyPoint(face.topEnd, face.topStart);
    copyPoint(bottom, face.bottomEnd);
    copyPoint(top, face.topEnd);
    // The bottom and top edges stay the same edges when the direction changes, so their flags are
    // kept.
    std::swap(face.visible[kEndEdge], face.visible[kStartEdge]);
    // Set, not toggled: writeFace relies on it to restore the entity's own turn, so a record may
    // be turned only once.
    face.reversed = 1;
}

Position positionOf(const BRKFACE& face, const ads_point p) {
    if (compare_point(p, face.bottomStart) == 0) return Position::kAtStart;
    if (compare_point(p, face.bottomEnd) == 0) return Position::kAtEnd;
    // On the edge the two distances add up to its length. For an edge from 0 to 10, a point at 4
    // gives 4 + 6 - 10 = 0, inside; one at 12 gives 12 + 2 - 10 = 4 and is nearer the end, so
    // after. A point beside the edge also ends up as before or after.
    const double toStart = planDistance(p, face.bottomStart), toEnd = planDistance(p, face.bottomEnd);
    if (std::fabs(toStart + toEnd - planDistance(face.bottomStart, face.bottomEnd)) < kTolerance)
        return Position::kInside;
    return toEnd <= toStart ? Position::kAfter : Position::kBefore;
}

bool atOrBefore(Position p) { return p == Position::kAtStart || p == Position::kBefore; }
bool atOrAfter(Position p) { return p == Position::kAtEnd || p == Position::kAfter; }

// Expects the first break point not to lie beyond the second in the face's direction. For a face
// from 0 to 10: a gap from -2 to 3 cuts its start, 7 to 12 its end, 4 to 6 spans the gap, and 0 to
// 10 puts the face inside it. Points exactly on an end count as outside, so a face that merely
// touches the gap is not cut.
int cutCode(Position first, Position second) {
    if ((atOrBefore(first) && atOrBefore(second)) || (atOrAfter(first) && atOrAfter(second))) return BRKW_OUTSIDE;
    if (atOrBefore(first) && second == Position::kInside) return BRKW_CUT_START;
    if (first == Position::kInside && atOrAfter(second)) return BRKW_CUT_END;
    if (atOrBefore(first) && atOrAfter(second)) return BRKW_INSIDE_GAP;
    if (first == Position::kInside && second == Position::kInside) return BRKW_SPANS_GAP;
    // Reached when the break points come in the wrong order for this face, for example the first
    // at its end and the second inside.
    ZUB_CHECK(false);
    return BRKW_OUTSIDE;
}

// The face's bottom and top over the point: the bottom at the point in plan, at the height of the
// bottom edge there.
bool cutAt(const BRKFACE& face, const ads_point p, ads_point bottom, ads_point top) {
    const double length = planDistance(face.bottomStart, face.bottomEnd);
    if (!ZUB_CHECK(length >= kTolerance)) return false;
    // The share is measured in plan, so a sloping bottom edge keeps its slope: with heights 0 and
    // 2 and a quarter of the way gone, the cut is at height 0.5.
    const double t = planDistance(face.bottomStart, p) / length;
    bottom[0] = p[0];
    bottom[1] = p[1];
    bottom[2] = face.bottomStart[2] + t * (face.bottomEnd[2] - face.bottomStart[2]);
    return face_interpolation(face.bottomStart, face.topStart, face.bottomEnd, face.topEnd, bottom, top) == RTNORM;
}

// Writes the record's corners and edges back into its data, in the entity's own turn, and the
// face back to the drawing.
int writeFace(BRKFACE& face) {
    // The corners go in around the face. A turned record holds start and end exchanged, so it is
    // passed the other way round to put each corner back in its original place.
    int status = face.reversed ? set_face_corners(face.data, face.bottomEnd, face.bottomStart, face.topStart,
                                                  face.topEnd)
                               : set_face_corners(face.data, face.bottomStart, face.bottomEnd, face.topEnd,
                                                  face.topStart);
    resbuf* flags = group(face.data, 70);
    if (!ZUB_CHECK(status == RTNORM && flags != nullptr)) return RTERROR;
    // Works on a copy, so that the record itself stays in the wall's direction for the steps that
    // follow.
    int visible[4] = {face.visible[0], face.visible[1], face.visible[2], face.visible[3]};
    if (face.reversed) std::swap(visible[kEndEdge], visible[kStartEdge]);
    short bits = 0;
    for (int k = 0; k < 4; ++k)
        if (!visible[k]) bits = static_cast<short>(bits | (1 << k));
    flags->resval.rint = bits;
    // Until this call the changes exist only in the chain in memory.
    status = My_entmod(face.data);
    return ZUB_CHECK(status == RTNORM) ? RTNORM : RTERROR;
}

bool touchesGap(const BRKFACE& face, const ads_point p1, const ads_point p2) {
    for (const double* p : {p1, p2})
        if (compare_point(p, face.bottomStart) == 0 || compare_point(p, face.bottomEnd) == 0) return true;
    return false;
}

// The far piece of a face spanning the gap: a new face from the second cut to the face's end,
// its cut edge hidden, naming the far owner and named by it.
int makeFarPiece(const BRKFACE& face, resbuf* farOwnerData, const ACHAR* farOwner, FaceList& made) {
    // Bit 3 hides the start edge, which is the cut. The loop takes over the other three edges from
    // the face as it was: with a hidden top edge the result is 8 + 4 = 12.
    short flags = 8;
    for (int k = 0; k < 3; ++k)
        if (!face.visible[k]) flags = static_cast<short>(flags | (1 << k));
    ads_name entity;
    if (!ZUB_CHECK(cr_3dface_vis(face.cut2Bottom, face.farBottom, face.farTop, face.cut2Top, face.layer, flags,
                                 entity) == RTNORM))
        return RTERROR;
    // The record is placed in the list before it is filled, so its memory is released with the
    // list even if a later step fails.
    BRKFACE& piece = made.faces().emplace_back();
    if (!makeRecord(entity, farOwner, piece)) return RTERROR;
    piece.code = BRKW_SPANS_GAP;
    if (!ZUB_CHECK(write_3d_ref(piece.data, farOwner, 1) == RTNORM)) return RTERROR;
    if (!ZUB_CHECK(My_entmod(piece.data) == RTNORM)) return RTERROR;
    // Changes the far owner's data in memory only; writing that chain to the drawing is left to
    // the caller.
    return ZUB_CHECK(addFaceHandle(farOwnerData, piece.handle) == RTNORM) ? RTNORM : RTERROR;
}

}  // namespace

// The list owns the data chains and layer texts of its records, so pointers to its faces end with
// it.
FaceList::~FaceList() {
    for (BRKFACE& face : faces_) freeRecord(face);
}

// Looks for the "3D" marker in the wall's data, steps over one optional integer and reads the run
// of handles after it. Returns false without the marker, without a readable face, or when the
// chain ends directly after the handles.
bool readFaces(const resbuf* wallData, const ACHAR* owner, FaceList& list) {
    const resbuf* item = wallData;
    while (item != nullptr && !(item->restype == 1000 && std::wcscmp(item->resval.rstring, L"3D") == 0))
        item = item->rbnext;
    if (item == nullptr) return false;
    item = item->rbnext;
    if (item != nullptr && item->restype == 1070) item = item->rbnext;
    for (; item != nullptr && item->restype == 1005; item = item->rbnext) {
        ads_name entity;
        // A handle that leads to no entity is passed over, so one lost face does not stop the
        // others from being read.
        if (My_handent(item->resval.rstring, entity) != RTNORM) continue;
        BRKFACE& face = list.faces().emplace_back();
        if (!makeRecord(entity, owner, face)) {
            // Popping the record does not go through the list's destructor, so its memory is
            // released here first.
            freeRecord(face);
            list.faces().pop_back();
        }
    }
    return item != nullptr && !list.empty();
}

void orderFaces(FaceList& list, const ads_point a, const ads_point e) {
    const double wallAngle = My_angle(a, e);
    for (BRKFACE& face : list.faces()) {
        double difference = std::fabs(My_angle(face.bottomStart, face.bottomEnd) - wallAngle);
        // Directions on either side of zero differ by almost a full turn although they are nearly
        // equal, such as 0 and just under 2 pi; these count as the same direction.
        if (std::fabs(difference - 2 * std::numbers::pi) < kTolerance) difference = 0.0;
        if (std::fabs(difference - std::numbers::pi) < kTolerance)
            turn(face);
        else if (!ZUB_CHECK(difference < kTolerance))
            return;
        ads_point middle;
        for (int k = 0; k < 3; ++k) middle[k] = (face.bottomStart[k] + face.bottomEnd[k]) / 2;
        face.distance = acutDistance(a, middle);
    }
    // Sorting by the middle's distance from the wall's start gives the order along the wall; faces
    // at equal distance, such as one above the other, keep the order in which they were read.
    std::stable_sort(list.faces().begin(), list.faces().end(),
                     [](const BRKFACE& x, const BRKFACE& y) { return x.distance < y.distance; });
}

// Run orderFaces first: start and end must already follow the wall, or the break points would be
// judged against the wrong ends. The cuts are only worked out here, and cutFaces applies them.
int classifyFaces(FaceList& list, const ads_point p1, const ads_point p2) {
    for (BRKFACE& face : list.faces()) {
        face.code = cutCode(positionOf(face, p1), positionOf(face, p2));
        bool found = true;
        switch (face.code) {
            // What remains of this face begins at the far side of the gap, hence p2; a face cut at
            // its end stops at the near side, hence p1.
            case BRKW_CUT_START: found = cutAt(face, p2, face.cut1Bottom, face.cut1Top); break;
            case BRKW_CUT_END: found = cutAt(face, p1, face.cut1Bottom, face.cut1Top); break;
            case BRKW_SPANS_GAP:
                found = cutAt(face, p1, face.cut1Bottom, face.cut1Top) && cutAt(face, p2, face.cut2Bottom, face.cut2Top);
                // Kept apart because cutFaces overwrites the face's end with the first cut, while
                // the far piece still needs the old one.
                copyPoint(face.bottomEnd, face.farBottom);
                copyPoint(face.topEnd, face.farTop);
                break;
            default: break;
        }
        if (!ZUB_CHECK(found)) return RTERROR;
    }
    return RTNORM;
}

// Applies the cuts found by classifyFaces. handBack receives pointers into both list and made, so
// neither may be sorted or destroyed while it is in use. A failure returns at once, with the faces
// already written left cut.
int cutFaces(FaceList& list, const ads_point p1, const ads_point p2, resbuf* farOwnerData, const ACHAR* farOwner,
             FaceList& made, std::vector<const BRKFACE*>& handBack) {
    for (BRKFACE& face : list.faces()) {
        switch (face.code) {
            case BRKW_CUT_START:
                copyPoint(face.cut1Bottom, face.bottomStart);
                copyPoint(face.cut1Top, face.topStart);
                face.visible[kStartEdge] = 0;
                if (writeFace(face) != RTNORM) return RTERROR;
                handBack.push_back(&face);
                break;
            case BRKW_CUT_END:
            case BRKW_SPANS_GAP: {
                // A shallow copy: it shares the data chain and the layer with the face, so it must
                // not be freed.
                const BRKFACE whole = face;  // its edges before the cut, for the far piece
                copyPoint(face.cut1Bottom, face.bottomEnd);
                copyPoint(face.cut1Top, face.topEnd);
                face.visible[kEndEdge] = 0;
                if (writeFace(face) != RTNORM) return RTERROR;
                handBack.push_back(&face);
                if (face.code == BRKW_SPANS_GAP) {
                    if (makeFarPiece(whole, farOwnerData, farOwner, made) != RTNORM) return RTERROR;
                    handBack.push_back(&made.faces().back());
                }
                break;
            }
            case BRKW_OUTSIDE:
                // A face lying in the gap is erased: it borders nothing afterwards.
                if (touchesGap(face, p1, p2)) handBack.push_back(&face);
                break;
            default: break;
        }
    }
    return RTNORM;
}

// Run this after cutFaces. A face cut at its start then begins at p2, which puts both break points
// at or before its start; uncut, p2 would still be inside and the face would be skipped. Far
// pieces of spanning faces are not in this list and were linked when they were made.
int moveFarFaces(FaceList& list, const ads_point p1, const ads_point p2, resbuf* wallData, resbuf* pieceData,
                 const ACHAR* piece) {
    for (BRKFACE& face : list.faces()) {
        // Cut at its start, or wholly beyond the gap: both break points at or before its start.
        if (face.code != BRKW_CUT_START && face.code != BRKW_OUTSIDE) continue;
        if (!atOrBefore(positionOf(face, p1)) || !atOrBefore(positionOf(face, p2))) continue;
        if (!ZUB_CHECK(removeFaceHandle(wallData, face.handle) == RTNORM)) return RTERROR;
        if (!ZUB_CHECK(addFaceHandle(pieceData, face.handle) == RTNORM)) return RTERROR;
        if (!ZUB_CHECK(write_3d_ref(face.data, piece, 1) == RTNORM)) return RTERROR;
        // For a shorter name wcsncpy fills up with nulls, so nothing of the old owner remains.
        std::wcsncpy(face.owner, piece, 19);
        // Writes the face alone. The handle lists in wallData and pieceData have changed in memory
        // and are the caller's to write.
        if (!ZUB_CHECK(My_entmod(face.data) == RTNORM)) return RTERROR;
    }
    return RTNORM;
}

// Takes the handles out of the wall's data in memory; the entities stay in the drawing until
// eraseGapFaces. Both go by the code that classifyFaces set.
void removeGapFaces(FaceList& list, resbuf* wallData) {
    for (const BRKFACE& face : list.faces())
        if (face.code == BRKW_INSIDE_GAP) removeFaceHandle(wallData, face.handle);
}

void eraseGapFaces(FaceList& list) {
    // A failed erase is checked but does not stop the loop, so the remaining faces are still
    // erased.
    for (const BRKFACE& face : list.faces())
        if (face.code == BRKW_INSIDE_GAP) ZUB_CHECK(acdbEntDel(face.face) == RTNORM);
}

}  // namespace wallbreak
