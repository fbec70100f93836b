// brkw: the wall line broken, then its faces read, cut at the gap and shared between the pieces;
// the face records handed to the caller; the link of a 2D element with a 3D face.
#include <cstdlib>
#include <cwchar>

#include "BrkParts.h"
#include "EedEntityHelpers.h"
#include "MyEntityAccess.h"
#include "MyText.h"
#include "ZubAdsResbuf.h"
#include "ZubDocGuards.h"
#include "acedads.h"
#include "acutgeom.h"
#include "detail/ZubCheck.h"

namespace {

void copyPoint(const ads_point from, ads_point to) {
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// The 2D records of the wall and of the new piece, freed on every way out.
struct Records {
    EN2D* wall = nullptr;
    EN2D* piece = nullptr;
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() {
        free_en2d_data(&wall);
        free_en2d_data(&piece);
    }
};

// Appends the records of the faces to the caller's list in their order.
int handBackFaces(const std::vector<const BRKFACE*>& faces, FDATA** list) {
    FDATA** tail = list;
    while (*tail != nullptr) tail = &(*tail)->next;
    for (const BRKFACE* face : faces) {
        if (get_fdata(face, tail) != RTNORM) return RTERROR;
        tail = &(*tail)->next;
    }
    return RTNORM;
}

// Cuts the faces of the broken wall and shares them between the wall and the new piece.
int breakFaces(const ads_name wall, const ads_point a, const ads_point e, const ads_point p1, const ads_point p2,
               const wallbreak::LineBreak& line, FDATA** handed) {
    Records records;
    int status = get_en2d_data(wall, &records.wall);
    if (!ZUB_CHECK(status == RTNORM)) return status;
    if (line.hasPiece) {
        status = get_en2d_data(line.piece, &records.piece);
        if (!ZUB_CHECK(status == RTNORM)) return status;
    }
    wallbreak::FaceList faces;
    if (!wallbreak::readFaces(records.wall->data, records.wall->handle, faces)) return RTNORM;
    wallbreak::orderFaces(faces, a, e);
    if (wallbreak::classifyFaces(faces, p1, p2) != RTNORM) return RTERROR;

    // The far piece of a face spanning the gap belongs to the new piece, or without one to the
    // wall itself.
    EN2D* farOwner = records.piece != nullptr ? records.piece : records.wall;
    wallbreak::FaceList made;
    std::vector<const BRKFACE*> handBack;
    status = wallbreak::cutFaces(faces, p1, p2, farOwner->data, farOwner->handle, made, handBack);
    if (status == RTNORM && records.piece != nullptr)
        status = wallbreak::moveFarFaces(faces, p1, p2, records.wall->data, records.piece->data, records.piece->handle);
    if (status == RTNORM) wallbreak::removeGapFaces(faces, records.wall->data);
    if (status == RTNORM && handed != nullptr) status = handBackFaces(handBack, handed);

    if (!ZUB_CHECK(My_entmod(records.wall->data) == RTNORM)) status = RTERROR;
    if (records.piece != nullptr && !ZUB_CHECK(My_entmod(records.piece->data) == RTNORM)) status = RTERROR;
    wallbreak::eraseGapFaces(faces);
    return status;
}

}  // namespace

int brkw(const ads_name wall, const ads_point p1, const ads_point p2, FDATA** faces, int* endCase, int* deleted) {
    ZubLockDocument lock;
    if (deleted != nullptr) *deleted = 0;
    ads_point a, e;
    int status = get_ApEp(wall, a, e);
    if (!ZUB_CHECK(status == RTNORM)) return status;
    // Points compare in plan: each takes the wall's height over it.
    ads_point first, second;
    wallbreak::onWallHeight(a, e, p1, first);
    wallbreak::onWallHeight(a, e, p2, second);
    if (acutDistance(a, first) > acutDistance(a, second)) {
        wallbreak::onWallHeight(a, e, p2, first);
        wallbreak::onWallHeight(a, e, p1, second);
    }
    if (!ZUB_CHECK(wallbreak::pointsOnWall(a, e, first, second))) return RTERROR;

    wallbreak::LineBreak line;
    status = wallbreak::breakWallLine(wall, a, e, first, second, line);
    if (endCase != nullptr) *endCase = line.endCase;
    if (deleted != nullptr) *deleted = line.deleted;
    if (status != RTNORM || line.deleted) return status;
    return breakFaces(wall, a, e, first, second, line, faces);
}

int referenziere_gegenseitig(const ads_name element2d, const ads_name face3d) {
    return ZUB_CHECK(ref_2d3d(element2d, face3d) == RTNORM) ? RTNORM : RTERROR;
}

int get_fdata(const BRKFACE* face, FDATA** record) {
    *record = nullptr;
    auto* made = static_cast<FDATA*>(std::calloc(1, sizeof(FDATA)));
    if (!ZUB_CHECK(made != nullptr)) return RTERROR;
    made->face[0] = face->face[0];
    made->face[1] = face->face[1];
    copyPoint(face->bottomStart, made->corner1);
    copyPoint(face->topStart, made->corner4);
    copyPoint(face->bottomEnd, made->corner2);
    copyPoint(face->topEnd, made->corner3);
    if (face->layer != nullptr) made->layer = Mystrsave(face->layer);
    made->mark = 1;
    std::wcsncpy(made->handle2d, face->owner, 19);
    if (My_handent(made->handle2d, made->element2d) != RTNORM) made->element2d[0] = made->element2d[1] = 0;
    *record = made;
    return RTNORM;
}

void free_FDATA(FDATA** record) {
    if (record == nullptr || *record == nullptr) return;
    std::free((*record)->layer);
    std::free(*record);
    *record = nullptr;
}
