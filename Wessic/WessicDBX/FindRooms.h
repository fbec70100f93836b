// The room finder: closed room boundaries from the plan outlines of walls, or from plain lines,
// arcs, polylines and block references, with their nesting (rooms, holes, islands) and the
// outlines of mass elements and columns cut out of them.
//
// The caller makes an empty CRoomObArray, hands it to a finder, reads the RoomBoundary objects
// the finder appended and deletes the array, which deletes the boundaries.
#pragma once

#include "AcDbObjectId.h"
#include "AcGeLineSeg2d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "acarray.h"
#include "collArray.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbPolyline;
class AcDbRegion;
class AecDbSpace;
class AecGeProfile;
class AecGeRing;
class CRoomObArray;

// An edge of a wall's plan outline, or of a plain 2D segment.
class WESSICDBX_EXPORT WallEdge : public CObject {
public:
    WallEdge() = default;
    // Copies segment, source, level, arc point and arc flag; the copy is neither visited nor used.
    explicit WallEdge(const WallEdge* other);
    ~WallEdge() override = default;

    AcGeLineSeg2d m_seg;         // for an arc edge its chord from start to end
    AcDbObjectId m_idWall;       // the wall or entity the edge comes from
    double m_dLevel = 0.0;       // edges connect only at equal level
    AcGePoint2d m_ptOnArc;       // an arc edge's point between its ends
    bool m_bVisited = false;     // visited by the running trace
    bool m_bUsed = false;        // belongs to a boundary, or is marked to be dropped
    bool m_bArc = false;         // the arc through start, m_ptOnArc and end
};

// One wall while the finder runs; its edge array is owned, the edges are not.
class WESSICDBX_EXPORT WallStruct : public CObject {
public:
    WallStruct();
    ~WallStruct() override;

    CObArray* m_pEdges;
    AcDbObjectId m_idWall;
    double m_dWallValue = 0.0;
    AcGePoint3d m_ptStart;
    AcGePoint3d m_ptEnd;
    double m_dStartValue = 0.0;
    double m_dEndValue = 0.0;
    int m_iWallValue = 0;
};

// The plan outline of a mass element or column cut out of a boundary.
class WESSICDBX_EXPORT Massing : public CObject {
public:
    Massing() = default;
    ~Massing() override;

    AecGeRing* m_pRing = nullptr;
    bool m_bOwned = false;       // the record deletes m_pRing
    bool m_bUsed = false;        // attached to a boundary
    AcDbObjectId m_idElement;
};

// A closed boundary found by the finder. Indices in the lists are positions in the same
// CRoomObArray.
class WESSICDBX_EXPORT RoomBoundary : public CObject {
public:
    RoomBoundary();
    ~RoomBoundary() override;

    void addContains(int index);
    void addIsContained(int index);
    int getContainsAt(int k) const;
    int getIsContainedAt(int k) const;
    bool checkContains(int index) const;
    bool checkIsContained(int index) const;
    void removeContains(int index);
    void removeIsContained(int index);
    void moveFromContainsToSubtraction(int index);
    int getSubtractionAt(int k) const;
    void removeSubtraction(int index);

    // The boundary as a profile with its holes and cut-outs (outer rings counterclockwise), a new
    // object for the caller, or null. The boundary keeps its ring.
    AecGeProfile* createProfile(CRoomObArray* rooms);
    // A new space (in no database) of createProfile's outline with height 2.0, height above the
    // ceiling 0.0, floor thickness 0.2 and ceiling thickness 0.0; null without a profile.
    AecDbSpace* createAecDbSpace(CRoomObArray* rooms);
    // The outline and the holes (subtraction boundaries, then cut-outs) as new closed
    // polylines; 0 when the boundary has no ring.
    int createAcDbPolylines(CRoomObArray* rooms, AcDbPolyline*& outline, AcArray<void*>& holes);
    // The boundary as a new region with the regions of its holes (subtraction boundaries, then
    // cut-outs) subtracted; a hole whose region cannot be made is skipped. The walls of the
    // subtracted holes move from m_aWallIds to m_aCutOutIds. An empty region when the outline makes
    // none; null when the platform gave the region up.
    AcDbRegion* createAcDbRegion(CRoomObArray* rooms);

    AcDbObjectId m_idSpace;
    AcArray<AcDbObjectId> m_aWallIds;
    AcArray<AcDbObjectId> m_aCutOutIds;
    double m_dElevation = 0.0;
    CObArray* m_pEdges = nullptr;
    AecGeRing* m_pRing = nullptr;
    AcArray<int> m_aIsContained;
    AcArray<int> m_aContains;
    AcArray<int> m_aSubtraction;
    int m_iContainsCount = 0;
    int m_iIsContainedCount = 0;
    int m_iSubtractionCount = 0;
    int m_iMassingCount = 0;
    double m_dLength = 0.0;
    double m_dSpare = 0.0;
    bool m_bFinished = false;
    bool m_bIsRoom = true;
    bool m_bOwnsRing = false;
    bool m_bSpaceCreated = false;
    bool m_bSpaceUsed = false;
    bool m_bMark1 = false;
    bool m_bMark2 = false;
    bool m_bMark3 = false;
    AcGePoint3d m_ptMark;
    CObArray* m_pMassings;
};

// The finder's result: owns its RoomBoundary elements.
class WESSICDBX_EXPORT CRoomObArray : public CObArray {
public:
    CRoomObArray() = default;
    ~CRoomObArray() override;

    RoomBoundary* boundaryAt(int index) const { return static_cast<RoomBoundary*>(GetAt(index)); }
    // Boundaries a caller made a space for.
    int getRoomCount() const;
    // Finished rooms.
    int getRoomFinishedCount() const;
    // The first finished room contained by at most one boundary; -1 when none.
    int getOutermostRoom() const;
    // Erases the spaces made for boundaries and not kept.
    void deleteUnusedSpaces();
};

// The finder from walls: boundaries of the given walls' plan outlines, with the mass elements
// and columns of `cutOutIds` cut out. The number of boundaries in `rooms`; 0 on every failure.
WESSICDBX_EXPORT int getRoomsArray(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds,
                                   CObArray* rooms, double tolerance);
// The same; `exactWalls` keeps as rooms only boundaries made of exactly the given walls; a
// non-zero `drawUnused` draws every edge that closes no boundary as a polyline of `width` on
// layer "ArchRoomError".
WESSICDBX_EXPORT int getRoomsArrayEx(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds,
                                     CObArray* rooms, double tolerance, bool exactWalls, int drawUnused,
                                     double width);
WESSICDBX_EXPORT int getAllRooms(AcArray<AcDbObjectId>& wallIds, AcArray<AcDbObjectId>& cutOutIds,
                                 CObArray* rooms, double tolerance);
// The finder from lines, arcs, polylines and block references.
WESSICDBX_EXPORT int getRoomsArrayFrom2dSegments(AcArray<AcDbObjectId>& entityIds, CObArray* rooms,
                                                 double tolerance);
// A copy of the largest ring the wall finder finds (the outside outline of the walls),
// counterclockwise; false and null when it finds nothing.
WESSICDBX_EXPORT bool getOutermostRing(AcArray<AcDbObjectId> wallIds, AecGeRing*& ring);
// The plan outline of a mass element (box, cylinder or extrusion of a profile, standing upright)
// or of a structural member (its last usable style component), a new ring for the caller; null
// for anything else.
WESSICDBX_EXPORT AecGeRing* getMassingRing(AcDbObjectId id, AcDbDatabase* db);
