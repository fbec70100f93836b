// ZUB_CAecGeometry: the outline of one AEC space or partial space read into ring wrappers
// (ZUB_CAecRing) in world coordinates, with the holes worked out by nesting, its area, perimeter,
// centroid and point test, and a few write-back operations. createFromPolyArray turns closed
// polylines into new partial spaces, one per outer outline, each over a new AEC space.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcDbObjectPointer.h"
#include "AcGeArrays.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AecGe.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbPolyline;
class AecDbSpace;
class archPartialSpace;
class archPartialSpaceImp;
class ZUB_CAecGeometry;

class KAVRAXDBX_EXPORT ZUB_CAecRing {
public:
    ZUB_CAecRing() = default;
    // Over a ring of the geometry's profile (not owned), its points taken to world coordinates.
    ZUB_CAecRing(AecGeRing* ring, ZUB_CAecGeometry* geometry);
    // A ring of its own from the polyline's outline, counter-clockwise.
    explicit ZUB_CAecRing(const AcDbPolyline* polyline);
    virtual ~ZUB_CAecRing();
    ZUB_CAecRing(const ZUB_CAecRing&) = delete;
    ZUB_CAecRing& operator=(const ZUB_CAecRing&) = delete;

    int getbInitIsOk() const { return bInitIsOk; }
    AecGeRing* getpAecRing() const { return pAecRing; }
    AcDbObjectId getIdPoly() const { return idPoly; }
    AcGePoint3dArray getArrayPoints() const { return arrayPoints; }
    AcGeDoubleArray getArrayBulges() const { return arrayBulges; }
    void setbDoDeleteAecRing(int flag) { bDoDeleteAecRing = flag; }
    int getbIsNegative() const { return nContainment % 2 != 0; }
    double getdLength() const { return pAecRing != nullptr ? pAecRing->perimeter() : 0.0; }
    int isPointInRing(const AcGePoint2d& point) const;
    // False when a curve of the ring is an elliptical arc or a spline: evaluating outlines from
    // points and bulges takes straight and circular segments only.
    int getbRingCanBeCalculated(int unused) const;
    // The ring's sample points (at most 128 chords per arc, `deviation` 0: always 128) in world
    // coordinates; nothing without a ring.
    void intoPointArray(AcGePoint2dArray& points, double deviation) const;
    int nContainment = 0;

private:
    int readAecRing(ZUB_CAecGeometry* geometry);

    int bInitIsOk = 0;
    int bDoDeleteAecRing = 0;
    AecGeRing* pAecRing = nullptr;
    ZUB_CAecGeometry* pGeometry = nullptr;
    AcGePoint3dArray arrayPoints;
    AcGeDoubleArray arrayBulges;
    AcGeMatrix3d ecs;
    AcDbObjectId idPoly;
};

class KAVRAXDBX_EXPORT ZUB_CAecGeometry {
public:
    enum e_AecType { kUnknown = -1, kAecSpace = 0, kAecArea = 1, kPartialSpace = 2 };
    static e_AecType m_PreferredAecType;

    ZUB_CAecGeometry();
    explicit ZUB_CAecGeometry(const AcDbObjectId& id);
    virtual ~ZUB_CAecGeometry();
    ZUB_CAecGeometry(const ZUB_CAecGeometry&) = delete;
    ZUB_CAecGeometry& operator=(const ZUB_CAecGeometry&) = delete;

    int read();
    int read(AecDbSpace* space);
    int read(archPartialSpace* partialSpace);

    int getbInitIsOk() const { return bInitIsOk; }
    AcDbObjectId getIdAec() const { return idAec; }
    AcDbObjectId getIdAecStyle() const { return idAecStyle; }
    // The style that ZUB_CAecGeometry(id).getIdAecStyle() gives, without reading the outline of
    // an AEC space (a partial space is read whole: reading it brings its erased areas back).
    static AcDbObjectId getIdAecStyleOf(const AcDbObjectId& id);
    e_AecType getKind() const { return kind; }
    int getRingCount() const { return static_cast<int>(rings.size()); }
    ZUB_CAecRing* getRingAt(int index) const;
    AecGeProfile* getpProfile() const { return pProfile; }
    const AcGeMatrix3d& getEcs() const { return ecs; }
    AcGePoint3d getPtCentroid() const { return ptCentroid; }
    double getdArea() const { return dArea; }
    double getdFlaechenfaktor() const { return dFlaechenfaktor; }
    int getLastPsPointer(archPartialSpaceImp*& root) const {
        root = pRootNode;
        return root != nullptr;
    }

    double getdPerimeter() const;
    int isPointInSpace(const AcGePoint2d& point) const;
    AcDbObjectId getIdAecDbArea() const;
    int getAllAecDbArea(AcDbObjectIdArray& ids) const;

    // The style of an AEC space (a partial space stays as it is).
    void setIdAecStyle(const AcDbObjectId& styleId);
    // AEC spaces only: the height; the floor thickness, keeping the floor's top where it was.
    double getdHeight() const;
    int setdHeight(double height);
    int setFloorThickness(double thickness);
    // AEC spaces only (a partial space stays as it is): the coordinate system, the location. 0.
    int setEcs(const AcGeMatrix3d& ecs);
    int setLocation(const AcGePoint3d& location);
    // The outline of an AEC space, or the root outline of a partial space. 0.
    int setProfile(const AecGeProfile& profile);
    // Moves the object, sub-entities included, to the layer of that name (not to a hidden one);
    // 1 on success, 0 for an empty name or a failure.
    int setLayer(int unused, const CString& layer);
    // Appends one ring per closed polyline of `ids` and gives the object the outline of all rings
    // (an AEC space then the identity coordinate system: the rings are in world coordinates).
    // 1 when rings were added and the outline built.
    int addRingsFromPoly(int unused, const AcDbObjectIdArray& ids);

    // One ring per closed polyline of `ids` appended, then the nesting; 1 when a ring was made.
    int calculateRingsFromPoly(const AcDbObjectIdArray& ids);
    int calculateContainment();
    void removeAllRings();
    // A new profile of the rings in order, holes reversed; 1 when a ring went in.
    static int createAecProfile(AecGeProfile*& profile, const std::vector<ZUB_CAecRing*>& rings);
    // New partial spaces over new AEC spaces in the model space of `db` (null: the working
    // drawing), one per outer outline of the polylines with the outlines nested in it; the
    // geometries go to `result` for the caller to delete. 1.
    static int createFromPolyArray(std::vector<ZUB_CAecGeometry*>& result, const AcDbObjectIdArray& ids,
                                   AcDbDatabase* db);

protected:
    void init();
    void addRingPrivate(ZUB_CAecRing* ring) { rings.push_back(ring); }
    void removeRingPrivate(ZUB_CAecRing* ring);
    // Rings, nesting, area and area factor of the read profile.
    void readRings();
    // Opens the AEC space for read into the holder: 0 (reported) unless this geometry wraps one
    // that opens.
    int openSpace(AcDbObjectPointer<AecDbSpace>& space) const;

    e_AecType kind = kUnknown;
    AcDbObjectId idAec;
    AcDbObjectId idAecStyle;
    int bInitIsOk = 0;
    std::vector<ZUB_CAecRing*> rings;
    double dFlaechenfaktor = 1.0;
    AcGePoint3d ptCentroid;
    AcGeMatrix3d ecs;
    double dArea = 0.0;
    AecGeProfile* pProfile = nullptr;
    int bDeleteProfile = 1;
    archPartialSpaceImp* pRootNode = nullptr;
};

// A new partial space over the new AEC space `spaceId` with the outline `profile` in the
// coordinate system `ecs`, appended to model space of `db` (null: the working
// drawing), its root assigned to the space and a partial-space reactor on the space; its id, or
// null (the partial space deleted).
KAVRAXDBX_EXPORT AcDbObjectId ZUB_appendPartialSpace(const AecGeProfile& profile, const AcDbObjectId& spaceId,
                                                     const AcGeMatrix3d& ecs, AcDbDatabase* db);

// What makeSpace made: the AEC space and its partial space; each null when it could not be
// appended.
struct ZubMadeSpace {
    AcDbObjectId space;
    AcDbObjectId partial;
};

// A new AEC space of `profile` with the database defaults and the area style of the room settings,
// appended to model space of `db` (null: the working drawing), and its partial space in the
// coordinate system `ecs` (ZUB_appendPartialSpace). Both roads that make spaces, from found
// boundaries and from polylines, come here. A failed append is reported once and leaves the
// space deleted (then both ids are null) or the partial space deleted (then only it is null).
[[nodiscard]] KAVRAXDBX_EXPORT ZubMadeSpace makeSpace(const AecGeProfile& profile, const AcGeMatrix3d& ecs,
                                                      AcDbDatabase* db);
