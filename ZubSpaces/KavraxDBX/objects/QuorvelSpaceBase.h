// QuorvelSpaceBase: the abstract entity that rooms (QuorvelSpace) and room-hierarchy nodes
// (QuorvelSpaceGroup) share. It keeps their common data in one member store, turns every
// notified change of it into queued update reasons in the drawing's room settings, and owns the
// object's graphics and block reactors.
//
// Registered under the parent AcDbEntity without DXF name: only its kinds are made.
//
// Base part after the entity part: DWG the member store, then the stamp radius and centre for
// copy and undo filers, five hard pointers (settings, "STANDARD" covering, top area group,
// "STANDARD" room name and hierarchy designation) for purge and wblock filers; DXF 100
// "ARCHCSPACEBASE", the member store. Each kind files its Int16 object version behind it.
#pragma once

#include "AcDbEntity.h"
#include "AcDbExtents.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "ZUB_CStdMember.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcGiViewportDraw;
class CFmExtensionList;
class ZUB_CMvBLockRef;
struct AecMvBlockViewInstance;
class QuorvelBlockReact;
class QuorvelSpaceGraphicsReact;
struct resbuf;

class KAVRAXDBX_EXPORT QuorvelSpaceBase : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpaceBase);

    enum eIntMember { kParentDbKey = 0, kIntCount };
    enum eDoubleMember { kUmfang = 0, kRaumhoehe, kVolumen, kLastModified, kDoubleCount };
    enum eObjectIdMember { kIdBodenbelag = 0, kIdBezeichnung, kIdParent, kIdStamp, kIdCount };
    enum ePoint3dMember { kPtParentSymbol = 0, kPointCount };
    enum eCStringMember { kNummer = 0, kParentDbNummer, kHoehenPrefix, kGuid, kStringCount };
    enum eIntArrayMember { kTakeBlock = 0, kIntArrayCount };
    enum eDoubleArrayMember { kFlaecheNetto = 0, kStampHeight, kStampWidth, kDoubleArrayCount };
    enum eObjectIdArrayMember { kIdsChildren = 0, kIdsSpaces, kIdsPolylines, kIdsMassElements, kIdsData, kIdArrayCount };
    enum eCStringArrayMember { kStampBlocks = 0, kFmNames, kFmValues, kStringArrayCount };
    // Stamp scale index.
    enum eReason : int { k1_50 = 0, k1_100 = 1, k1_200 = 2 };
    // What the room command edits or makes, and the kind of reference a lookup by id matches.
    enum WasIstZuTun : int {
        kFehler = -1,           // creating rooms on an options page failed
        kNichts = 0,            // nothing usable selected
        kNeueRaeume = 1,        // create new rooms
        kNeueGruppe = 2,        // create a new space group
        kStempel = 3,           // room stamps selected (lookup by stamp block)
        kWaende = 6,            // walls selected
        kPolylinien = 7,        // polylines selected (lookup as room geometry, then stamp block)
        kAusListe = 9,          // new rooms from listed objects or one found boundary
        kMehrereGefunden = 10,  // several boundaries found
        kGruppePlatzieren = 11, // a new space group is placed
        kEinRaum = 13,          // one existing room edited
        kMehrereRaeume = 14,    // several existing rooms edited
        kEineGruppe = 15,       // one existing space group edited
        kMehrereGruppen = 16,   // several existing space groups edited
        kAlteBloecke = 17,      // old room blocks selected while the full product runs
        kKonvertiert = 18,      // old rooms converted
        kEigeneObjekte = 22,    // rooms, groups or sketches selected (lookup against every reference)
        kAecSpaces = 23,        // AEC spaces or partial spaces selected
        kNurPolylinien = 24,    // only polylines selected, AEC geometry made from them
        kVorhandene = 25,       // the selection resolved to existing rooms or groups
    };

    ~QuorvelSpaceBase() override;

    // The 21 operations of the kinds, in this order.
    virtual int addToPrefsArray(AcDbDatabase* pDb) = 0;
    virtual int removeFromPrefsArray(AcDbDatabase* pDb) = 0;
    // Hatches the object by its data with the predefined pattern, scale (0: the pattern's own)
    // and angle; 1 on success.
    virtual int hatchIt(const CString& pattern, double scale, double angle) = 0;
    virtual int setcStrRaumbezeichnung(const CString& text) = 0;
    virtual CString getcStrRaumnummerFormatiert(int forPath) = 0;
    virtual CString getcStrRaumbezeichnung() = 0;
    virtual int calculateArea(double& area1, double& area2) = 0;
    virtual AcGePoint3d getSchwerpunkt() = 0;
    virtual int getExtents(AcDbExtents& extents) const = 0;
    virtual AcDbExtents calculateExtents() const = 0;
    virtual int createAndAddReactors();
    virtual int ErzeugeBodenBlock(const AcGePoint3d& point);
    virtual int getbWallsAreOk() = 0;
    // Draws the object's own primitives; `marker` is the running selection marker, counted on.
    virtual void drawDirtySymbol(int& marker, AcGiViewportDraw* draw) = 0;
    virtual CString getcStrRaumhoehe() = 0;
    virtual double getdFlaecheBrutto() = 0;
    virtual int Initialisierung(const CString& classKey);
    virtual int LoescheObjekt(int eraseFlag);
    virtual int deepCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap);
    virtual int wblockCloneUsedEntities(AcDbObject* owner, AcDbIdMapping& idMap);

    // Typed members; setters notify.
    int getIntMember(eIntMember index) const { return m_member.getIntMember(index); }
    void setIntMember(eIntMember index, int value) { m_member.setIntMember(index, value, 1); }
    double getDoubleMember(eDoubleMember index) const { return m_member.getDoubleMember(index); }
    void setDoubleMember(eDoubleMember index, double value) { m_member.setDoubleMember(index, value, 1); }
    AcDbObjectId getObjectIdMember(eObjectIdMember index) const { return m_member.getObjectIdMember(index); }
    void setObjectIdMember(eObjectIdMember index, const AcDbObjectId& id) { m_member.setObjectIdMember(index, id, 1); }
    AcGePoint3d getPoint3dMember(ePoint3dMember index) const { return m_member.getPoint3dMember(index); }
    void setPoint3dMember(ePoint3dMember index, const AcGePoint3d& p) { m_member.setPoint3dMember(index, p, 1); }
    CString getCStringMember(eCStringMember index) const { return m_member.getCStringMember(index); }
    void setCStringMember(eCStringMember index, const CString& text) { m_member.setCStringMember(index, text, 1); }
    AcDbIntArray getIntArrayMember(eIntArrayMember index) const { return m_member.getIntArrayMember(index); }
    void setIntArrayMember(eIntArrayMember index, const AcDbIntArray& v) { m_member.setIntArrayMember(index, v, 1); }
    AcGeDoubleArray getDoubleArrayMember(eDoubleArrayMember index) const { return m_member.getDoubleArrayMember(index); }
    void setDoubleArrayMember(eDoubleArrayMember index, const AcGeDoubleArray& v) {
        m_member.setDoubleArrayMember(index, v, 1);
    }
    AcDbObjectIdArray getObjectIdArrayMember(eObjectIdArrayMember index) const {
        return m_member.getObjectIdArrayMember(index);
    }
    void setObjectIdArrayMember(eObjectIdArrayMember index, const AcDbObjectIdArray& ids) {
        m_member.setObjectIdArrayMember(index, ids, 1);
    }
    int getCStringArrayMember(eCStringArrayMember index, CStringArray& texts) const {
        return m_member.getCStringArrayMember(index, texts);
    }
    int setCStringArrayMember(eCStringArrayMember index, const CStringArray& texts) {
        m_member.setCStringArrayMember(index, texts, 1);
        return 1;
    }
    const ZUB_CStdMember& getStdMember() const { return m_member; }
    void setFromStdMember(const ZUB_CStdMember& member) { m_member = member; }

    double getdRaumhoehe() const { return getDoubleMember(kRaumhoehe); }
    void setdRaumhoehe(double height) { setDoubleMember(kRaumhoehe, height); }
    // "H=2.5": the height 2.5, then the prefix "H="; an empty text changes nothing.
    void setcStrRaumhoehe(const CString& text);
    // The unique name of the floor covering (id member 0); "" when it cannot be opened or is no
    // floor covering.
    CString getcStrBodenbelag() const;
    // References the floor covering of that unique name in the current drawing, made when the
    // list has none of that name; a failed lookup or entry is reported and changes nothing.
    void setcStrBodenbelag(const CString& name);
    // The net area at `index`; 0 (reported) outside the array.
    double getdFlaecheNetto(int index) const;
    // A room: the sum of its net areas (times its area factor in the traceable mode); a
    // hierarchy node: its first entry, 0 when it has none.
    virtual double getdFlaecheNetto() const;
    void setModifiedNow();
    void setModifiedAt(double time) { setDoubleMember(kLastModified, time); }
    double getLastModified() const { return getDoubleMember(kLastModified); }
    AcGePoint3d getPoint3dMemberDB() const { return getPoint3dMember(kPtParentSymbol); }
    void setPoint3dMemberDB(const AcGePoint3d& point) { setPoint3dMember(kPtParentSymbol, point); }

    AcDbObjectIdArray getIdArrayData() const { return getObjectIdArrayMember(kIdsData); }
    int addDataObject(const AcDbObjectId& id);
    int removeDataObject(const AcDbObjectId& id);
    int setDataAt(int index, const AcDbObjectId& id);
    AcDbObjectId getDataAt(int index, const AcDbObjectId& unused) const;
    void removeAllData();
    int anzahl() const { return getObjectIdArrayMember(kIdsChildren).length(); }
    int getIndexOfElement(const AcDbObjectId& id) const;

    QuorvelBlockReact* getpBlockReact() const { return m_blockReactor; }
    void setpBlockReact(QuorvelBlockReact* reactor) { m_blockReactor = reactor; }
    void schalteBlockReactor(int on);
    void schalteGrafikReactor(int on);
    static void printAllObjects(const AcDbObjectIdArray& ids) {}

    // A hierarchy node (true) or a room.
    virtual bool isHierarchyNode() const { return false; }
    // Parents: in the drawing (id member 2) or in the external room-book database (int member 0
    // with string member 1).
    int getbHasParentInDwg() const { return getObjectIdMember(kIdParent).isNull() ? 0 : 1; }
    int getbHasParentInDB() const { return getbHasParentInDwg() == 0 && getIntMember(kParentDbKey) != 0 ? 1 : 0; }
    int getbHasParent() const { return getbHasParentInDwg() != 0 || getbHasParentInDB() != 0 ? 1 : 0; }
    // Links the object to a parent of the external database (key 0 clears the link, answering
    // 0) and puts its symbol four stamp radii left of the stamp centre; 0 with a parent in the
    // drawing.
    int setzeParentInDB(unsigned int key, const CString& number);
    // Makes this object the parent of the room or node `childId` (called on the parent, open at
    // least for read): 1 when set or when it is the child's parent already; 0 when the child has
    // another parent (in the drawing or external), cannot be opened or is of another class.
    int setzeAlsParent(const AcDbObjectId& childId);
    // Clears the parent link of the room or node `childId`. 1.
    int setzeAlsParentVerloren(const AcDbObjectId& childId);
    // The parent's designation (a parent in the drawing) or the external parent's number text.
    int getNameParent(CString& text);
    // The parent's designation, a blank and its number; the external parent's number text; "".
    CString getcStrNameParent();
    // Puts the formatted numbers of the object and its ancestors in front of `text`, top down.
    // A parent met before ends the walk (reported): a damaged drawing may hold a cycle.
    int getNameRaumbuch(CString& text, int flag);
    // Fills the number up to the hierarchy designation's length with its fill character.
    static int formatRaumnummer(const AcDbObjectId& designationId, CString& number, CString& separator);
    // Writes the external parent into the object of handle `handle` of another drawing file and
    // saves it; 0 for the current drawing (never written this way) or when anything fails.
    static int setParentInOtherDrawing(const CString& path, const CString& handle, unsigned int key,
                                       const CString& number);
    // Adds an external child with these values to the hierarchy node of handle `handle` in another
    // drawing file and saves it; 0 for the current drawing, a room or when anything fails.
    static int setChildInOtherDrawing(const CString& path, const CString& handle, unsigned int key, double netArea,
                                      double perimeter, double volume);
    // The stamp centre and radius; without a stamp the centroid and 0.
    void getCenterAndRadius(AcGePoint3d& centre, double& radius);
    // The stamp operations keep the stamp's centre and radius here.
    void setCenterAndRadius(const AcGePoint3d& centre, double radius) {
        m_stampCentre = centre;
        m_stampRadius = radius;
    }

    // ---- the stamp (RaumBasis_stamp.cpp) ------------------------------------------------------
    // Per-scale stamp settings; an index outside 0 to 2 reads "", 0 or 0.0 and changes nothing.
    int getbTakeBlock(eReason reason) const;
    // A changed flag rebuilds the stamp. The list is not used.
    void setbTakeBlock(eReason reason, int flag, CFmExtensionList* list);
    CString getcStrBlockName(eReason reason) const;
    // A name that differs (without regard to case) rebuilds the stamp and answers its result; an
    // unchanged one answers 1; 0 when the names cannot be read.
    int setcStrBlockName(eReason reason, const CString& name, CFmExtensionList* list);
    double getdTexthoehe(eReason reason) const;
    // Stored unless it differs by less than 1e-5.
    void setdTexthoehe(eReason reason, double height);
    double getdBreitenfaktor(eReason reason) const;
    void setdBreitenfaktor(eReason reason, double factor);
    // Applies the width factor to the stamp's view instance at position `reason`.
    int setzeBreitenfaktor(eReason reason, const double& factor);
    // Erases (1) or unerases (0) the stamp reference, which stays the object's stamp. 1.
    int LoescheBodenBlock(eReason reason, int bErase);
    // Rebuilds the stamp where the old one stood (at the centroid when the old one cannot be
    // opened), with zero offsets; 1 without a stamp.
    int ChangeBlock();
    CString getLayerOfBlock(const eReason& reason) const;
    // Puts the stamp on the layer of the key "KavrinTag" ("0" without one). 1.
    int setLayerOfBlock();
    // Update-engine steps: graphics (0x8), stamp visibility (0x40), draw order (0x800).
    int UpdateInfoGrafik();
    int UpdateBlockGrafik();
    void drawBlockrefs();
    // Moves the stamp with the room unless the user moves it in the same selection. 1.
    int moveBlockRef(const AcGeVector3d& v) const;
    AcGePoint3d getCenterMVBlockRef() const { return m_stampCentre; }
    // Recomputes the stamp centre and radius from the stamp's text extents (radius x 1.1 x the
    // millimetre or centimetre factor); without a stamp the centroid and 0. 1.
    int setCenterAndRadius();
    void setCenterBlockRef(const AcGePoint3d& centre);
    void setdRadius(const double& radius);

    // ---- the stamp texts (RaumBasis_attrib.cpp) -------------------------------------------------
    // The text of attribute number `number` (position in the settings' tag list).
    CString getAttribValue(const int& number) const;
    // Writes every text and the FM values onto the stamp; 0 without a stamp.
    int SchreibeAttribute(eReason reason, CFmExtensionList* list);
    // SchreibeAttribute when the scale's take-block flag is set, else 1.
    int UpdateBlock(eReason reason, CFmExtensionList* list);
    // Reads back a value the user typed into the stamp attribute `tag`.
    void setFromAttrib(const CString& tag, const CString& text);
    void setFromAttributes(AecMvBlockViewInstance* instance);
    int bCheckIfHasTag() const { return 0; }

    // ---- FM values (RaumBasis_fm.cpp) -----------------------------------------------------------
    // The runtime object's definition list for this object, reset and filled with its values.
    CFmExtensionList* setToFmExtList();
    // Fills the list with this object's values; 0 for a null list or unreadable values.
    int setToFmExtList(CFmExtensionList* list);
    // Stores the list's values; asks about stored values whose field is gone. 0 as above.
    int setFromFmExtList(CFmExtensionList* list);

    // ---- editing (QuorvelSpaceBase_grips.cpp) -----------------------------------------------------
    // The stamp centre C is the extents, the end-point snap, grip 0 and the one stretch point; a
    // hierarchy node with an external parent adds its symbol as snap and grip 1. Moving grip 0
    // or the stretch point transforms the object; a transformation moves C, and the graphics
    // reactor the stamp with it. Explode makes no entities: it freezes the stamp at the size the
    // current scale shows (none active: unchanged). A transformed copy is not made.
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                        const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                        const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                        AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& stretchPoints) const override;
    Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus subGetTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const override;
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entitySet) const override;

    // ---- drawing and listing (RaumBasis_draw.cpp) ------------------------------------------------
    Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) override;
    void subViewportDraw(AcGiViewportDraw* mode) override;
    void subList() const override;
    // Whether the object graphics are drawn in this regeneration: plan views of a standard
    // display, explode or proxy regeneration.
    static int doDraw(AcGiViewportDraw* mode);
    void zeichne(int& marker, AcGiViewportDraw* mode);
    // A labelled box at `position` with a leader from the stamp circle.
    void zeichneExternes(int& marker, AcGiViewportDraw* mode, const AcGePoint3d& position, int color,
                         const CString& title, int endFlag);
    // The first intersection of the entity with the line; 1 when there is one.
    static int schnittpunkt(AcDbEntity* entity, AcDbEntity* line, AcGePoint3d& point);

    // The objects of the family (`key`) without a parent in the drawing or the external
    // database, each once. 1.
    static int getArrayOfSingles(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The top-level rooms, then the top-level hierarchy nodes. 1.
    static int getArrayOfSingles(AcDbObjectIdArray& rooms, AcDbObjectIdArray& hierarchies, AcDbDatabase* pDb);
    // Adds the extents of the rooms and nodes to `extents`; 0 when an id was null, could not be
    // opened (reported) or named another class, all ids are visited nonetheless.
    static int getExtents(const AcDbObjectIdArray& ids, AcDbExtents& extents);
    // The room, else the hierarchy node, of the working drawing that refers to `id` in any way.
    static AcDbObjectId getIdBasisFrom(const AcDbObjectId& id);
    // The AEC spaces of the room or node `id`; empty (reported unless null) when there is none.
    static AcDbObjectIdArray getIdArrayPartialGeometryFrom(const AcDbObjectId& id);
    // One space style per AEC space, in order.
    AcDbObjectIdArray getIdArrayPartialGeometryStyles() const;
    // Gives space i style i; a list of another length is reported and changes nothing.
    void setIdArrayPartialGeometryStyles(const AcDbObjectIdArray& styles);
    // Queues every object of the family for stamp visibility and graphics. 1.
    static int UpdateGrafikForAllObjects(const CString& key, AcDbDatabase* pDb);

    // Lookups. A null database is the working drawing. `room` is written only on a hit: the
    // first room of the drawing on a visible layer whose spaces contain the point. 1.
    static int FindRoomByPoint(const AcGePoint2d& point, AcDbObjectId& room, AcDbDatabase* pDb);
    // The same among `rooms` only, in their order.
    static int FindRoomByPoint(const AcGePoint2d& point, AcDbObjectId& room, const AcDbObjectIdArray& rooms);
    // The first object of the family (`key`) whose stamp centre lies within its stamp radius of
    // the point. 1.
    static int FindRoomByPosition(const CString& key, AcGePoint3d& point, AcDbObjectId& id, AcDbObjectId& parent,
                                  AcGePoint3d& centre, double& radius, AcDbDatabase* pDb);
    // The sides of the smallest rectangle around the room's spaces over all rotations; 0 and 0
    // for a hierarchy node or a room whose spaces give no extents.
    void calcMinimumRectangle(double& shortSide, double& longSide) const;

    // The member-change hook: queues update reasons (see the table in the source); 1.
    virtual int performUpdate(ZUB_CStdMember::eMemberType memberType, int index);

    Acad::ErrorStatus audit(AcDbAuditInfo* pAuditInfo) override;
    Acad::ErrorStatus subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject, AcDbIdMapping& idMap,
                                   Adesk::Boolean isPrimary) const override;
    Acad::ErrorStatus subWblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject, AcDbIdMapping& idMap,
                                     Adesk::Boolean isPrimary) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // Audit results: every error found was fixed (120), errors are left (122).
    static constexpr Acad::ErrorStatus kAuditAllFixed = static_cast<Acad::ErrorStatus>(120);
    static constexpr Acad::ErrorStatus kAuditLeftUnfixed = static_cast<Acad::ErrorStatus>(122);

protected:
    QuorvelSpaceBase();
    CString getTitleForDBDraw() const;
    int getValueFromBlockAttrib(const int& number, CString& text);
    int getAttribValueFromBlock(AcDbObjectId& stampId, const CString& tag, CString& text);
    // The object's drawing; the working drawing while it is in none.
    AcDbDatabase* drawing() const;
    explicit QuorvelSpaceBase(const QuorvelSpaceBase* other);
    // Gives the AEC space the style unless it has it; a null space changes nothing. 1.
    static int setStyleOfSpace(const AcDbObjectId& spaceId, const AcDbObjectId& styleId);
    // A hierarchy node's hooks of the parent and number changes (none for a room).
    virtual void appendDependentChilds(AcDbObjectIdArray& ids) const {}
    virtual void RaumbuchnummerChanged() {}

    ZUB_CStdMember m_member;
    QuorvelSpaceGraphicsReact* m_graphicsReactor = nullptr;  // owned
    QuorvelBlockReact* m_blockReactor = nullptr;             // owned
    double m_stampRadius = 0.0;
    AcGePoint3d m_stampCentre;
    int m_roomFlag = 0;

    Adesk::Int16 m_version = 9;

private:
    void init();
    int writeFmExtAttribute(ZUB_CMvBLockRef& ref, CFmExtensionList* list);
    void zeichneParentOfDB(int& marker, AcGiViewportDraw* mode);
    void drawToDataArray(int& marker, AcGiViewportDraw* mode);
};

// Finds the drawing file of stamp block `name` in the stamp-block folder, else its sub-folder;
// 0 (path the folder) when there is none. A name with "..", a path separator or a drive, and an
// empty folder, find no file: such a block is only looked for in the drawing.
KAVRAXDBX_EXPORT int HoleBodenBlockPfad(CString& path, CString& name);

// The current local time as an OLE automation date (days since 30 December 1899).
KAVRAXDBX_EXPORT double ZubCurrentOleDate();

// A new GUID in its braced upper-case text form.
CString ZubNewGuidText();

// Adds `id` to (or removes it from) the room or hierarchy registry of the room settings of `pDb`.
int ZubRegisterInPrefs(const AcDbObjectId& id, bool hierarchy, bool add, AcDbDatabase* pDb);

// The expected DXF group `code` as the next item; else the item is pushed back and the filer's
// error set ("expected group code").
bool ZubExpectDxfGroup(AcDbDxfFiler* pFiler, int code, resbuf& rb);
// Records a room or node read from file into `read` when it belongs to the current drawing, once.
void ZubQueueReadFromFile(const AcDbObjectId& id, AcDbDatabase* objectDb, AcDbObjectIdArray& read);
