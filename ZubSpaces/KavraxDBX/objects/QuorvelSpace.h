// QuorvelSpace: a room. The room base with the room's own member store (traceable flag,
// walls-are-OK flag, area factor, gross area, two deductions, sketch, centroid, floor-level texts,
// deduction polylines), its wall and space reactors, its filing with the version upgrade, its
// audit and the links to its AEC spaces and bounding objects.
//
// Registered as "ARCH_SPACE" under the parent QuorvelSpaceBase. Own part after the base part:
// DWG Int16 object version 9, the room's member store; DXF 100 "ARCHCSPACE", 70 object version,
// the member store, 330 the room's own id.
#pragma once

#include "AcGePoint2d.h"
#include "QuorvelSpaceBase.h"

class AcDbAuditInfo;
class AcDbDxfFiler;
struct resbuf;
class ZUB_CAecGeometry;
class QuorvelWallReact;
class QuorvelSpaceReact;

class KAVRAXDBX_EXPORT QuorvelSpace : public QuorvelSpaceBase {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpace);

    static constexpr Adesk::Int16 kCurrentVersion = 9;

    enum eIntMember { kNachvollziehbar = 0, kWallsAreOk, kIntCount };
    enum eDoubleMember { kFlaechenfaktor = 0, kFlaecheBrutto, kAbzug1, kAbzug2, kDoubleCount };
    enum eObjectIdMember { kIdSketch = 0, kIdCount };
    enum ePoint3dMember { kSchwerpunkt = 0, kPointCount };
    enum eCStringMember { kOkFb = 0, kOkRb, kStringCount };
    enum eObjectIdArrayMember { kIdsAbzug1 = 0, kIdsAbzug2, kIdArrayCount };

    QuorvelSpace();
    explicit QuorvelSpace(const QuorvelSpace* other);
    ~QuorvelSpace() override;
    // Copies the base part and the member store. The reactor objects stay each room's own: the
    // assigned room keeps the ones it has.
    QuorvelSpace& operator=(const QuorvelSpace& other);

    // The room's own members (the base's members keep their own accessors); setters notify.
    using QuorvelSpaceBase::getIntMember;
    using QuorvelSpaceBase::setIntMember;
    using QuorvelSpaceBase::getDoubleMember;
    using QuorvelSpaceBase::setDoubleMember;
    using QuorvelSpaceBase::getObjectIdMember;
    using QuorvelSpaceBase::setObjectIdMember;
    using QuorvelSpaceBase::getPoint3dMember;
    using QuorvelSpaceBase::setPoint3dMember;
    using QuorvelSpaceBase::getCStringMember;
    using QuorvelSpaceBase::setCStringMember;
    using QuorvelSpaceBase::getObjectIdArrayMember;
    using QuorvelSpaceBase::setObjectIdArrayMember;
    using QuorvelSpaceBase::getStdMember;
    using QuorvelSpaceBase::setFromStdMember;
    int getIntMember(eIntMember index) const { return m_room.getIntMember(index); }
    void setIntMember(eIntMember index, int value) { m_room.setIntMember(index, value, 1); }
    double getDoubleMember(eDoubleMember index) const { return m_room.getDoubleMember(index); }
    void setDoubleMember(eDoubleMember index, double value) { m_room.setDoubleMember(index, value, 1); }
    AcDbObjectId getObjectIdMember(eObjectIdMember index) const { return m_room.getObjectIdMember(index); }
    void setObjectIdMember(eObjectIdMember index, const AcDbObjectId& id) { m_room.setObjectIdMember(index, id, 1); }
    AcGePoint3d getPoint3dMember(ePoint3dMember index) const { return m_room.getPoint3dMember(index); }
    void setPoint3dMember(ePoint3dMember index, const AcGePoint3d& p) { m_room.setPoint3dMember(index, p, 1); }
    CString getCStringMember(eCStringMember index) const { return m_room.getCStringMember(index); }
    void setCStringMember(eCStringMember index, const CString& text) { m_room.setCStringMember(index, text, 1); }
    AcDbObjectIdArray getObjectIdArrayMember(eObjectIdArrayMember index) const {
        return m_room.getObjectIdArrayMember(index);
    }
    void setObjectIdArrayMember(eObjectIdArrayMember index, const AcDbObjectIdArray& ids) {
        m_room.setObjectIdArrayMember(index, ids, 1);
    }
    const ZUB_CStdMember& getRoomStdMember() const { return m_room; }
    void setFromRoomStdMember(const ZUB_CStdMember& member) { m_room = member; }

    void setOkFb(const CString& text) { setCStringMember(kOkFb, text); }
    void setOkRb(const CString& text) { setCStringMember(kOkRb, text); }
    // Sets the walls-are-OK flag when it changes, making the room writable for it (and returning
    // it to read access when it was open for read).
    void setbWallsAreOk(int flag);
    Adesk::Int16 version() const { return m_version; }
    QuorvelWallReact* getpAecWallReact() const { return m_wallReactor; }
    QuorvelSpaceReact* getpAecSpaceReact() const { return m_spaceReactor; }

    // The hook of the room's own members: traceable flag 0x400; walls-are-OK 0x8 for the room
    // and its parent, then 0x400; area factor 0x1 and gross area 0x4, both moving the modified
    // time. 1.
    int performUpdate(ZUB_CStdMember::eMemberType memberType, int index) override;

    int addToPrefsArray(AcDbDatabase* pDb) override;
    int removeFromPrefsArray(AcDbDatabase* pDb) override;
    // A room is not hatched by itself: the query hatches what it is given. 1.
    int hatchIt(const CString&, double, double) override { return 1; }
    int setcStrRaumbezeichnung(const CString& name) override;
    CString getcStrRaumnummerFormatiert(int unused) override;
    CString getcStrRaumbezeichnung() override;
    // Plain measurement of the whole room from its spaces; fills the run-time object's part areas.
    int calculateArea(double& volume, double& perimeter) override;
    // Area and perimeter of one part (space) of the room; 1 on success.
    int calculateAreaZurRaumart(double& area, double& perimeter, int index) const;
    // Traceable measurement through the spaces application's evaluation.
    int calculateAreaCheck(double& volume, double& perimeter);
    // Runs the evaluation for the gross area and stores it; the gross area.
    double setdFlaecheBrutto();
    // Floor build-up height from the two floor-level texts.
    double getdFussboden() const;
    AcGePoint3d getSchwerpunkt() override;
    // The union of the extents of the spaces that open and have extents; 1.
    int getExtents(AcDbExtents& extents) const override;
    AcDbExtents calculateExtents() const override;
    int createAndAddReactors() override;
    int getbWallsAreOk() override { return getIntMember(kWallsAreOk); }
    // A red X over the stamp circle while the walls enclose no room (not while dragging); each
    // arm takes the next selection marker.
    void drawDirtySymbol(int& marker, AcGiViewportDraw* draw) override;
    CString getcStrRaumhoehe() override;
    // Follows the room's walls and bounding polylines; 1 when the room has exactly one space
    // whose geometry was worked on.
    int updateFromWallModified();

    // Creation: a new room for an AEC space (null on failure), its settings from the room
    // preferences, and whether an object can bound a room.
    static AcDbObjectId createFromZUB_AecSpace(ZUB_CAecGeometry* geometry);
    int initFromPreferences(const AcGePoint3d& insertionPoint, int areaGroupFlag);
    static int checkPolylineForTypeAndClosed(const AcDbObjectId& id);
    double getdFlaecheBrutto() override { return getDoubleMember(kFlaecheBrutto); }
    int Initialisierung(const CString& classKey) override;
    // Deletes (1) or restores (0) the room with its spaces, their area objects and its sketch,
    // then the base part. 1.
    int LoescheObjekt(int eraseFlag) override;
    // The area objects of the spaces (kept while a room is exploded), then the spaces that are
    // not erased; 1 when anything was deleted.
    int LoescheRaumRegions(int eraseFlag);
    // The spaces, erased ones included (so that restoring brings them back). 1.
    int LoeschePrimitive(int eraseFlag);
    int deepCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) override;
    int wblockCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap) override;
    // The sum of the net areas, times the area factor in the traceable mode.
    double getdFlaecheNetto() const override;

    // Centroid of the room's spaces weighted by their areas, stored in the centroid member;
    // 1 also when the total area is 0 (centroid unchanged), 0 when a space cannot be read.
    int calculateCentroid();

    // Links to spaces and bounding objects.
    int addAecSpace(const AcDbObjectId& spaceId);
    void removeAecSpace(const AcDbObjectId& spaceId);
    int Entferne(const AcDbObjectId& spaceId, const AcDbObjectId& unused);
    int addBoundingAecWall(const AcDbObjectId& id);
    int removeBoundingAecWall(const AcDbObjectId& id);
    int removeNegatives(const AcDbObjectId& id);
    int removeMassElem(const AcDbObjectId& id);
    // The same for an open entity, first taking the room's wall reactor off it.
    int removeBoundingAecWall(AcDbEntity* entity);
    int removeNegatives(AcDbEntity* entity);
    int removeMassElem(AcDbEntity* entity);
    AcDbObjectId getRaumartId() const;
    AcDbObjectId getRaumartId(int index) const;
    AcDbObjectIdArray getArraySpaceStyles() const;
    int setRaumartId(const AcDbObjectId& styleId);
    int setRaumartId(int index, const AcDbObjectId& styleId);
    // The name of the area group of the first partial space; message 5004 (" varies") when that
    // space is divided; "" without one.
    CString getcStrSpaceStyleName(double& unused) const;
    // The room type is the style of the spaces: there is no room-type text.
    CString getcStrRaumartAtIndex(int) const { return CString(); }
    void setcStrRaumart(const CString&) {}
    // The room of `pDb` that refers to `id` in the way `kind` says (the kinds of
    // CZubAecSpacesApp::FindByIdInArray).
    static int FindById(const AcDbObjectId& id, AcDbObjectId& roomId, int kind, AcDbDatabase* pDb);

    // Raises a room read from a file to the current version, step by step.
    void updateToCurrentVersion();

    Acad::ErrorStatus audit(AcDbAuditInfo* pAuditInfo) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    // The lines, arcs and polylines of the first partial space's outline, then the base part's
    // explode; marks the explode as running.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;
    // The base part's listing, then the floor covering and the number of parts.
    void subList() const override;

private:
    // Gives the space the outline (with the rings of the bounding polylines) and elevation of the
    // outermost boundary the room finder finds from the walls; 1 when one was found, else the
    // room is marked dirty and the space is left.
    int followWalls(ZUB_CAecGeometry& geometry, const AcDbObjectIdArray& walls, const AcDbObjectIdArray& massElements,
                    const AcDbObjectIdArray& polylines);
    void initRoom();
    void queueReadFromFile(const AcDbObjectId& id, AcDbDatabase* roomDb);

    ZUB_CStdMember m_room;
    QuorvelWallReact* m_wallReactor = nullptr;    // owned
    QuorvelSpaceReact* m_spaceReactor = nullptr;  // owned
};
