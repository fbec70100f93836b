// The steps of the wall break, used within the library: the break of the wall line with its list
// places, the face records of the wall and their cutting, and the "3D" entries of the pieces.
#pragma once
#include <deque>
#include <vector>

#include "BrkWall.h"
#include "adsdef.h"

namespace wallbreak {

double planDistance(const ads_point a, const ads_point b);

// What the break of the wall line did.
struct LineBreak {
    int endCase = BRKW_INSIDE;
    int deleted = 0;
    bool hasPiece = false;
    ads_name piece = {0, 0};  // the new wall line after the gap (end case 0)
};

// P in plan at the height of the line A E over it.
void onWallHeight(const ads_point a, const ads_point e, const ads_point p, ads_point out);
// True when both points lie on the segment A E, off its line by at most the tolerance in plan,
// in the order A, P1, P2, E.
bool pointsOnWall(const ads_point a, const ads_point e, const ads_point p1, const ads_point p2);

// Breaks the wall line from A to E (its current ends) between P1 (the nearer A) and P2: moves an
// end, makes the new line after the gap and links it into the wall's lists, or deletes the wall
// with its faces after taking it out of its lists.
int breakWallLine(const ads_name wall, const ads_point a, const ads_point e, const ads_point p1, const ads_point p2,
                  LineBreak& result);

// Face records that own their data chains and layer copies; stable under appending.
class FaceList {
public:
    FaceList() = default;
    FaceList(const FaceList&) = delete;
    FaceList& operator=(const FaceList&) = delete;
    ~FaceList();
    std::deque<BRKFACE>& faces() { return faces_; }
    bool empty() const { return faces_.empty(); }

private:
    std::deque<BRKFACE> faces_;
};

// The faces of the "3D" entry of the wall's data (an optional count after "3D" skipped), each
// naming `owner`; false when the wall has no such entry or no face could be read.
bool readFaces(const resbuf* wallData, const ACHAR* owner, FaceList& list);
// Turns every face to run the wall's way and sorts the list by the distance of the middle of its
// bottom edge from A. A face standing neither with nor against the wall is reported and ends the
// turning; the list then keeps its order.
void orderFaces(FaceList& list, const ads_point a, const ads_point e);
// The cut code of every face and its cut points; RTERROR when a top point cannot be found.
int classifyFaces(FaceList& list, const ads_point p1, const ads_point p2);

// Cuts the faces at the gap: the far piece of a face spanning it is made as a new face (into
// `made`) that names the far owner and is named in the far owner's data. The faces to hand back
// are collected in list order.
int cutFaces(FaceList& list, const ads_point p1, const ads_point p2, resbuf* farOwnerData, const ACHAR* farOwner,
             FaceList& made, std::vector<const BRKFACE*>& handBack);
// Every face lying from P2 on (cut at its start, or wholly beyond the gap) passes from the wall's
// "3D" entry to the new piece's and names the new piece.
int moveFarFaces(FaceList& list, const ads_point p1, const ads_point p2, resbuf* wallData, resbuf* pieceData,
                 const ACHAR* piece);
// The faces lying in the gap leave the wall's "3D" entry, and are erased.
void removeGapFaces(FaceList& list, resbuf* wallData);
void eraseGapFaces(FaceList& list);

// The "3D" entry of a data chain: a handle put first (after the count, which then grows, when
// there is one; a new entry when there is none) or taken out (the count lowered).
int addFaceHandle(resbuf* chain, const ACHAR* handle);
int removeFaceHandle(resbuf* chain, const ACHAR* handle);

}  // namespace wallbreak
