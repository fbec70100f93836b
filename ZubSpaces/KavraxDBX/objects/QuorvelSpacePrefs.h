// QuorvelSpacePrefs: the room settings of a drawing, the entry "RAUMPREFS" of the preferences
// dictionary. It keeps every drawing-level setting of rooms and room hierarchies in its member
// store, together with the queue of pending room updates (object-id array 0 with the reason bits
// in int array 2), and some values that live only while the drawing is open: the registries of
// rooms and hierarchy nodes, the room-number counter, the scale reactor and the gross-area
// collector.
//
// Registered under the parent ArchCPreferences with the DXF name "ARCH_SPACEPREFS" (drawing
// version 29, maintenance version 6).
//
// Own part after the ArchCPreferences part:
//   DWG: Int16 object version (14), the member store; for copy and undo filers then the room and
//        the hierarchy registry (Int32 count, soft pointers).
//   DXF: 100 "ARCHCRAUMPREFS", 70 object version, the member store.
// Reading from a file (DWG file filer or any DXF) raises older objects to version 14.
//
// The static functions open the settings object of a drawing (null: the working drawing), do one
// thing and close it again; without a settings object getters give their default and setters do
// nothing.
#pragma once

#include <memory>

#include "AcGePoint3d.h"
#include "ArchCPreferences.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbBlockTableRecordIterator;
class CWatchNewAecDbAreaGroup;
class QuorvelScaleReact;
class ZUB_CAecGrossArea;
struct resbuf;

class KAVRAXDBX_EXPORT QuorvelSpacePrefs : public ArchCPreferences {
public:
    ACRX_DECLARE_MEMBERS(QuorvelSpacePrefs);

    enum eIntMember {
        kAddSketch = 0, kAddTraceable, kEvaluationKind, kTraceableMode, kInfoGraphics,
        kDefaultTraceableFlag, kAccessNeedUpdate, kShowPrimitives, kRoomNumberIncrement,
        kTreeSwitch1, kTreeSwitch2, kTreeSwitch3, kTreeSwitch4, kTreeSwitch5, kAutoGrossArea,
        kShowOpenPolylines, kIntStored16, kIntStored17, kLayerPatternCount, kIntCount
    };
    enum eDoubleMember {
        kAreaAccuracy = 0, kDistanceAccuracy, kSketchTextHeight, kSketchDimHeight, kRoomHeight,
        kSubtractLimit, kAreaFactor, kTolFindRooms, kOpenPolylineDistance, kDoubleCount
    };
    enum eObjectIdMember {
        kIdRaumbezeichnung = 0, kIdBodenbelag, kIdAreaGroup, kIdHierarchiebezeichnung,
        kIdGrossAreaGroup, kIdTreeTopGroup, kIdAreaStyle, kIdLastCollected, kIdStored8, kIdCount
    };
    enum eCStringMember {
        kSketchTextLayer = 0, kSketchDimLayer, kLengthSuffix, kFinishedFloor, kStructuralFloor,
        kHeightPrefix, kNetAreaName, kDbConnection, kFmFolder, kStringStored9, kStringCount
    };
    enum eIntArrayMember { kRoomStampShown = 0, kHierStampShown, kQueueReasons, kIntArrayCount };
    enum eDoubleArrayMember {
        kRoomStampHeight = 0, kHierStampHeight, kRoomStampWidth, kHierStampWidth, kDoubleArrayCount
    };
    enum eObjectIdArrayMember { kQueueIds = 0, kCollected1, kCollected8 = 8, kIdArrayCount };
    enum eCStringArrayMember {
        kRoomStampBlocks = 0, kHierStampBlocks, kRoomStampLayers, kHierStampLayers, kAttributeTags,
        kEvaluationColumns, kLayerPatterns, kStringArrayCount
    };
    // Positions of the stamp attribute tags in string array 4.
    enum eAttribute {
        kWOHNBEZ = 0, kNUMMER, kNUMMER_2, kZIMMER, kBODEN, kM2, kM1, kRBNR, kRBNR_2, kW_RH, kW_M3,
        kOKFB, kOKRB, kRAUMART, kM2_B, kM2_OE, kM2_MR, kAttributeCount
    };

    static constexpr Adesk::Int16 kCurrentVersion = 14;
    static const wchar_t* const kEntryName;  // "RAUMPREFS"

    QuorvelSpacePrefs();
    ~QuorvelSpacePrefs() override;

    // Enters this new object as "RAUMPREFS" of `pDb`; 1 when the drawing owns it.
    int init(AcDbDatabase* pDb);
    // The same with the whole member store of `other`.
    int init(const QuorvelSpacePrefs* other, AcDbDatabase* pDb);
    // Makes sure `pDb` has a settings object; 1 when it has one afterwards.
    static int initStandard(AcDbDatabase* pDb);
    // String 2 and the stamp block names from the spaces texts, string 7 empty; not notified.
    void initPrefStringsFromResource();
    // The 17 attribute tags and the 5 default evaluation columns; not notified.
    void setAttributeToPlavex();
    void updateToCurrentVersion();

    const ZUB_CStdMember& getStdMember() const { return m_member; }
    void setFromStdMember(const ZUB_CStdMember& member);
    Adesk::Int16 version() const { return m_objectVersion; }

    int getbInitStandard() const { return m_initStandardDone; }
    int setbInitStandard(int done);
    CWatchNewAecDbAreaGroup* getMsgNewAecDbAreaGroup() const { return m_areaGroupWatcher; }
    void setMsgNewAecDbAreaGroup(CWatchNewAecDbAreaGroup* watcher) { m_areaGroupWatcher = watcher; }

    static int exportToOtherDrawing();
    static int importFromOtherDrawing();
    int copyToOtherDrawing(AcDbDatabase* pDb) override;
    int copyFromOtherDrawing() override;
    int setFrom(const ArchCBasisNOD* other) override;
    void performUpdate(ZUB_CStdMember::eMemberType memberType, int index) override;

    Acad::ErrorStatus audit(AcDbAuditInfo* pAuditInfo) override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;
    // Takes back one change of the update queue (the records the queue writes itself).
    Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* pFiler, AcRxClass* pClass) override;
    // The member store's write access: without a copy for undo while the queue is being stored,
    // whose own records say what changed.
    void assertMemberWriteEnabled(int autoUndo, int recordModified);

    // ---- access (QuorvelSpacePrefs_access.cpp) -------------------------------------------------
    static int openForRead(QuorvelSpacePrefs*& pObj, AcDbDatabase* pDb);
    static int openForWrite(QuorvelSpacePrefs*& pObj, AcDbDatabase* pDb);
    static AcDbObjectId getObjectId(AcDbDatabase* pDb);
    static int needExtraUpdate();
    static void setExtraUpdate(int flag);

    static int getIntMember(eIntMember index, AcDbDatabase* pDb);
    static double getDoubleMember(eDoubleMember index, AcDbDatabase* pDb);
    static CString getCStringMember(eCStringMember index, AcDbDatabase* pDb);
    static AcDbObjectId getObjectIdMember(eObjectIdMember index, AcDbDatabase* pDb);
    static AcDbIntArray getIntArrayMember(eIntArrayMember index, AcDbDatabase* pDb);
    static AcGeDoubleArray getDoubleArrayMember(eDoubleArrayMember index, AcDbDatabase* pDb);
    static AcDbObjectIdArray getObjectIdArrayMember(eObjectIdArrayMember index, AcDbDatabase* pDb);
    static int getCStringArrayMember(eCStringArrayMember index, CStringArray& strings, AcDbDatabase* pDb);
    static void setIntMember(eIntMember index, int value, AcDbDatabase* pDb);
    static void setDoubleMember(eDoubleMember index, double value, AcDbDatabase* pDb);
    static void setCStringMember(eCStringMember index, const CString& value, AcDbDatabase* pDb);
    static void setObjectIdMember(eObjectIdMember index, const AcDbObjectId& value, AcDbDatabase* pDb);
    static void setIntArrayMember(eIntArrayMember index, const AcDbIntArray& value, AcDbDatabase* pDb);
    static void setDoubleArrayMember(eDoubleArrayMember index, const AcGeDoubleArray& value, AcDbDatabase* pDb);
    static void setObjectIdArrayMember(eObjectIdArrayMember index, const AcDbObjectIdArray& value,
                                       AcDbDatabase* pDb);
    static void setCStringArrayMember(eCStringArrayMember index, const CStringArray& value, AcDbDatabase* pDb);

    static double getdTolFindRooms(AcDbDatabase* pDb);
    static void setdTolFindRooms(double tolerance, AcDbDatabase* pDb);
    static int getbAccessNeedUpdate(AcDbDatabase* pDb);
    static void setbAccessNeedUpdate(int flag, AcDbDatabase* pDb);
    static int getbInitStandardDone(AcDbDatabase* pDb);
    static int setbInitStandardDone(int done, AcDbDatabase* pDb);

    static AcDbObjectIdArray getIdArrayRoom(AcDbDatabase* pDb);
    static void setIdArrayRoom(const AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    static AcDbObjectIdArray getIdArrayHier(AcDbDatabase* pDb);
    static void setIdArrayHier(const AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The registries of an object the caller holds open.
    const AcDbObjectIdArray& idArrayRoomDirect() const { return m_rooms; }
    const AcDbObjectIdArray& idArrayHierDirect() const { return m_hierarchies; }

    static void appendIdRoomToUpdate(const AcDbObjectId& id, int reasons, AcDbDatabase* pDb);
    static void appendIdRoomToUpdate(const AcDbObjectIdArray& ids, int reasons, AcDbDatabase* pDb);
    void appendIdRoomToUpdateDirect(const AcDbObjectId& id, int reasons);
    void appendIdRoomToUpdateDirect(const AcDbObjectIdArray& ids, int reasons);
    static int getNumRoomsToUpdate(AcDbDatabase* pDb);
    static int getFirstRoomToUpdate(AcDbObjectId& id, int& reasons, AcDbDatabase* pDb);
    static int getKeyFirstRoomToUpdate(AcDbDatabase* pDb);
    static void setKeyFirstRoomToUpdate(int reasons, AcDbDatabase* pDb);
    static void setFirstRoomUpdateOk(AcDbDatabase* pDb);
    static int getbIsInUpdate(AcDbDatabase* pDb);
    static void setbIsInUpdate(int running, AcDbDatabase* pDb);
    // Appending never starts the update engine: this hook does nothing.
    static void updateRooms();

    static int RoomNumber(int step, AcDbDatabase* pDb);
    static void setNextRoomNumber(int value, AcDbDatabase* pDb);
    static ZUB_CAecGrossArea* getGrossAreaPointer(AcDbDatabase* pDb);
    static int doCollectedUpdate(AcDbDatabase* pDb, int force);
    static int addScaleReactor(AcDbDatabase* pDb);
    static AcDbObjectId getIdOrigLayer(AcDbDatabase* pDb);
    static int setIdOrigLayer(const AcDbObjectId& layerId, AcDbDatabase* pDb);
    static int getOrigColor(AcDbDatabase* pDb);
    static int setOrigColor(int color, AcDbDatabase* pDb);
    static AcGePoint3d getPtLegende(AcDbDatabase* pDb);
    static int setPtLegende(const AcGePoint3d& point, AcDbDatabase* pDb);
    static AcDbObjectId getIdCurViewCfg(AcDbDatabase* pDb);
    static void setIdCurViewCfg(const AcDbObjectId& id, AcDbDatabase* pDb);
    // Copies the remembered drawing path with its terminating null into `buffer` of `size` wide
    // characters: 1; 0 (nothing copied) for a null buffer or a path that does not fit.
    static int getCurDwgPath(wchar_t* buffer, int size);
    static int setCurDwgPath(const CString& path);
    static int isAutoValueAttrib(const CString& tag, AcDbDatabase* pDb);

    // ---- bookkeeping (QuorvelSpacePrefs_bookkeeping.cpp) ----------------------------------------
    // Kinds of the pending database function that the spaces application records: the rooms'
    // item data to be stored, a new parent of rooms and groups, and a third kind; the database
    // modules that carry them out give them their meaning.
    enum eFunction { kDbNone = 0, kDbItemData = 1, kDbNewParent = 2, kDbFunction8 = 8 };
    // The automatic area annotation, the record "Settings" of the dictionary "AREA_ANNOTATION":
    // annotate total areas, annotate partial areas, property set, multi-view block, scaling.
    // 1 when the record is read whole; outputs before a missing or malformed element keep what
    // was read.
    static int getAnnoSettings(bool& totalAreas, bool& partialAreas, CString& propertySet, CString& mvBlock,
                               double& scale);
    static int setAnnoSettings(bool totalAreas, bool partialAreas, const CString& propertySet,
                               const CString& mvBlock, double scale);
    // The connection text of the room-book database (string 7): 1 when it is not empty. The text
    // may hold credentials: it is never printed or logged.
    static int GetMdbConnection(CString& connection, AcDbDatabase* pDb);
    static int SetMdbConnection(const CString& connection, AcDbDatabase* pDb);
    // Keeps the pending database function: its kind, the handle texts of `ids` in order and a
    // copy of `args` (may be null). 1.
    static int setVbaFunction(int kind, const AcDbObjectIdArray& ids, const resbuf* args, AcDbDatabase* pDb);
    // Hands the pending function out: the kind, the first handle text into `handle` (17 wide
    // characters; unchanged when no handle is kept) and a copy of the argument list for the
    // caller to release (null when none). 1; 0 without settings.
    static int getVbaFunction(AcDbDatabase* pDb, int& kind, wchar_t* handle, resbuf*& args);
    // Runs the host command "ARCH_DB_COMMAND" that the database modules implement. 1.
    static int runVba();
    // Collects the lightweight polylines of model space whose layer matches one of the first
    // int-18 patterns of string array 6 into object-id arrays 1 to 8 (the first pattern that
    // matches), leaving those that bound rooms. The first call (object id 7 null) scans the whole
    // model space; later ones only the entities added after object id 7, the last entity reached.
    // The object is open for write. 1 when it ran; 0 without patterns.
    int updatePolyArrays(AcDbBlockTableRecordIterator* iterator);

    // ---- unit suffixes (QuorvelSpacePrefs_suffix.cpp) -------------------------------------------
    // The length suffix is string 2; the area and volume suffixes are the drawing set-up's ("" and
    // no change without one). A changed suffix queues every room and hierarchy node with 0x4.
    static CString getcStrSuffixLength(AcDbDatabase* pDb);
    static void setcStrSuffixLength(const CString& suffix, AcDbDatabase* pDb);
    static CString getcStrSuffixArea(AcDbDatabase* pDb);
    static void setcStrSuffixArea(const CString& suffix, AcDbDatabase* pDb);
    static CString getcStrSuffixVolume(AcDbDatabase* pDb);
    static void setcStrSuffixVolume(const CString& suffix, AcDbDatabase* pDb);
    // The suffixes with "²" and "³" written as the plain digits 2 and 3.
    static CString getcStrSuffixLengthForPrintf(AcDbDatabase* pDb);
    static CString getcStrSuffixAreaForPrintf(AcDbDatabase* pDb);
    static CString getcStrSuffixVolumeForPrintf(AcDbDatabase* pDb);

protected:
    Acad::ErrorStatus subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject, AcDbIdMapping& idMap,
                                   Adesk::Boolean isPrimary = true) const override;

private:
    void setDefaults();
    // OR the reasons of `ids` into the queue held in `queueIds`/`queueBits`; true when changed.
    static bool mergeIntoQueue(AcDbObjectIdArray& queueIds, AcDbIntArray& queueBits, const AcDbObjectId& id,
                               int reasons, bool& appended);
    // Write access for a change of the queue and the head of its undo record (null when undo is
    // not recording).
    AcDbDwgFiler* beginQueueChange(Adesk::Int16 kind);
    // Stores the queue (the ids only when given) through the member store.
    void storeQueue(const AcDbObjectIdArray* ids, const AcDbIntArray& bits);

    Adesk::Int16 m_objectVersion = kCurrentVersion;
    ZUB_CStdMember m_member;
    int m_initStandardDone = 0;
    // The drawing setup's scale reactor, made by addScaleReactor; shared so that its deletion
    // needs no more of it here than its name.
    std::shared_ptr<QuorvelScaleReact> m_scaleReactor;
    int m_roomNumber = 1;
    AcDbObjectIdArray m_rooms;
    AcDbObjectIdArray m_hierarchies;
    int m_dbFunction = 0;                  // pending database function (kind)
    CStringArray m_dbFunctionHandles;      // and its handles
    struct ReleaseRb {
        void operator()(resbuf* rb) const;
    };
    std::unique_ptr<resbuf, ReleaseRb> m_dbFunctionArgs;  // and its argument list, owned
    AcDbObjectId m_origLayer;
    int m_origColor = -1;
    AcGePoint3d m_legendPoint;
    int m_inUpdate = 0;
    bool m_storingQueue = false;
    AcDbObjectId m_curViewCfg;
    CWatchNewAecDbAreaGroup* m_areaGroupWatcher = nullptr;  // not owned
    // The drawing's gross-area collector, made on the first request for it (getGrossAreaPointer);
    // shared so that its deletion needs no more of it here than its name.
    std::shared_ptr<ZUB_CAecGrossArea> m_grossArea;
};
