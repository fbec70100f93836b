// CZubAecSpacesApp: the run-time object of the spaces modules, one per process, held by
// KavraxDBX from load to unload and handed out by GetAppFromDbx. The spaces application and the
// partial-area application use the same object and set several of its fields directly, so the
// fields keep this order.
//
// Calls into the spaces application go by exported function name through the module handle it
// records here (bKavraxAttached, hKavrax); without it they do nothing.
#pragma once

#include <unordered_map>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "CFmDefManager.h"
#include "CString.h"
#include "ZUB_CScale.h"
#include "wintypes.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbObject;
class AcRxClass;
class AcDbDwgFiler;
class ArchCRaumEditorReact;
class CRoomObArray;
class CWnd;
class QuorvelSpace;
class RoomBoundary;
struct resbuf;

class KAVRAXDBX_EXPORT CZubAecSpacesApp {
public:
    CZubAecSpacesApp();
    virtual ~CZubAecSpacesApp();
    CZubAecSpacesApp(const CZubAecSpacesApp&) = delete;
    CZubAecSpacesApp& operator=(const CZubAecSpacesApp&) = delete;

    int iFmValidationState = 0;
    CRoomObArray* pRoomObArray = nullptr;  // the last room finder result: replaced by createSpaces, deleted when Kavrax exits
    ArchCRaumEditorReact* pEditorReactor = nullptr;  // owned
    AcDbObjectIdArray idsDeepClone1, idsDeepClone2;
    AcDbObjectIdArray idsRoomsRead;
    AcDbObjectIdArray idsHierarchiesRead;
    int bCheckStandardOnOptions = 1;
    int bSuppressRegen = 0;
    int bRegenNeeded = 0;
    int bUpdateHasRun = 0;
    CString strBlockLayer = L"LayerZubSpaces";
    int bKavraxAttached = 0;
    HMODULE hKavrax = nullptr;
    int bOptionsDialogClosed = 1;
    int bExtendedFeatures = 1;
    AcGeDoubleArray partAreas;
    double dTraceableArea = 0.0;
    QuorvelSpace* pEvaluatedRoom = nullptr;  // not owned
    int iEvaluationMode = 0;
    int bKavraxUpdating = 0;
    CString strBlockDir;
    CString strBlockLangDir;
    int bSkipNextCommandEnded = 0;
    AcDbObjectId idBasisObjekt;
    int bDoEditorReactorNotification = 1;
    int bKeepOldData = 0;
    CFmDefManager fmDefManager;

    // Forgets the room-finder result without deleting it (called at unload).
    void ExitInstance();
    void AddEditorReactor();
    void DelEditorReactor();

    AcDbObjectId getIdBasisObjekt() const { return idBasisObjekt; }
    void setIdBasisObjekt(AcDbObjectId id) { idBasisObjekt = id; }
    int getbDoEditorReactorNotification() const { return bDoEditorReactorNotification; }
    void setbDoEditorReactorNotification(int on) { bDoEditorReactorNotification = on; }
    int getbKeepOldData() const { return bKeepOldData; }
    void setbKeepOldData(int keep) { bKeepOldData = keep; }
    int canNachvollFlaeche() const { return bExtendedFeatures; }
    int canMultipleHier() const { return bExtendedFeatures; }
    CString getRegSectionName() const { return L"ZubSpaces"; }
    // "B_129A" made into the stamp layer of the drawing scale.
    CString getVorgabeBlockLayer(ZUB_CScale::eScales scale) const;

    // The FM definition lists, through the cache.
    void setToReloadFmExtensionLists();
    CFmExtensionList* getFmExtensionList(CWnd* parent);
    CFmExtensionList* getFmExtensionList(const AcDbObjectId& id, CWnd* parent);
    CFmExtensionList* getFmExtensionListFromObj(AcDbObject* obj, CWnd* parent);
    CFmExtensionList* getFmExtensionListFromName(const CString& name, CWnd* parent);

    // Progress and evaluation through the spaces application (see FlaecheNachvoll).
    void setStatusBarProgressMeter(const CString& text, int minimum, int maximum);
    void setStatusBarProgressMeterPos(int position);
    void restoreStatusBar();
    // The traceable area evaluation of pEvaluatedRoom: 1 without the spaces application; 0 when it
    // is attached without a handle or does not export the evaluation; else its answer.
    int FlaecheNachvoll();

    // Appends the rooms ("ZUB_RAUM") or hierarchy nodes ("ZUB_HIER") registered in the room
    // settings of `pDb`; any other key appends nothing. 1.
    int getArrayOfAllObjects(const CString& key, AcDbObjectIdArray& ids, AcDbDatabase* pDb);
    // The room update engine: works off the update queue of `pDb` (null: the working drawing),
    // each queued room or hierarchy node through the steps of its reason bits, under a budget of
    // five passes per queued entry plus 100. 1; 0 without a drawing.
    int updateRooms(AcDbDatabase* pDb);
    // Queues every room of `pDb` (hierarchy nodes are not included) with the reason bits, then
    // runs the engine.
    int updateAllRooms(int reasons, AcDbDatabase* pDb);
    // The three problem lists of the update engine; 1 when any is not empty.
    int getArraySpacesWithProblems(AcDbObjectIdArray& a, AcDbObjectIdArray& b, AcDbObjectIdArray& c);

    // What a lookup by id looks for (the kinds of QuorvelSpaceBase::WasIstZuTun that it knows).
    // The owner out is the first room or hierarchy node of `ids` that refers to `id` in the
    // roles of the kind, null when none does; the result is always 1.
    static int FindByIdInArray(const AcDbObjectIdArray& ids, const AcDbObjectId& id, AcDbObjectId& owner,
                               int lookupKind);
    // The owners FindByIdInArray answers for `ids` and `lookupKind`, for many lookups against the
    // same objects: each object is opened once, when the index is made. Made anew after the
    // objects change.
    class ReferenceIndex {
    public:
        ReferenceIndex(const AcDbObjectIdArray& ids, int lookupKind);
        // The owner of `id`; null when none refers to it.
        AcDbObjectId ownerOf(const AcDbObjectId& id) const;

    private:
        std::unordered_map<const AcDbStub*, AcDbObjectId> m_found, m_weak;
    };
    // The parent (object-id member 2) of a room or hierarchy node: 1; 0 (reported) for another
    // class or an object that cannot be opened.
    static int FindParent(const AcDbObjectId& id, AcDbObjectId& parent);
    // Whether the room or hierarchy node has a parent (in the drawing or the external database);
    // 0 (reported) for another class or an object that cannot be opened.
    static int hasParent(const AcDbObjectId& id);
    // 1 when the object is a hierarchy node with a child kept in the external database.
    static int hasChildOfDB(const AcDbObjectId& id);
    // The room without parent whose stamp circle holds the point; else, when several hierarchies
    // are allowed, such a hierarchy node. `id` null when there is none. 1.
    static int getObjectAtPoint(AcDbObjectId& id, AcGePoint3d& point, AcGePoint3d& centre, double& radius,
                                AcDbDatabase* pDb);
    // The host's current selection set: 1.
    static int getCurSelectionSet(AcDbObjectIdArray& ids);
    // The implied selection: 1 when there is one and every entity could be had.
    static int getPickfirstSelectionSet(AcDbObjectIdArray& ids);

    // The layer keys and layers of rooms and stamps, the room settings and the standard entries
    // of the designation lists of `pDb` (null: the working drawing); 1 when all exist.
    static int initStandardDictEntries(AcDbDatabase* pDb);

    // Graphical queries (ZubSpacesApp_query.cpp); what they make is marked as a query result and
    // appended to model space of `pDb` (null: the object's or the working drawing). A pattern
    // scale of 0 keeps the pattern's own.
    // hatchArray: rooms and hierarchy nodes hatch themselves (a room nothing, a node its
    // children), other objects through hatchDataObject; the answer of the last object, 0 for a
    // null id or one that cannot be opened (reported).
    int hatchArray(const AcDbObjectIdArray& ids, const CString& pattern, double scale, double angle,
                   AcDbDatabase* pDb);
    // One data object open for read: an AEC space or partial space by its outline rings with
    // their holes, any other entity with extents by its extents box (the box stays as the
    // hatch's boundary). 1 when the hatch was added; 0 without extents or for a pattern the host
    // does not know.
    int hatchDataObject(AcDbObject* object, const CString& pattern, double scale, double angle, AcDbDatabase* pDb);
    // One legend line (hatched sample box and text) at the legend point of the room settings,
    // which then moves down for the next line; 0 at the first part that cannot be added (what
    // was added stays).
    int drawLegend(const CString& pattern, double scale, double angle, const CString& text, AcDbDatabase* pDb);

    // Room creation from the room finder: the boundaries of the walls (all walls of the drawing
    // for an empty list) with the drawing's mass elements and columns, each given an AEC space;
    // the spaces of the boundaries already found; one AEC space with its partial space for one
    // boundary (its id recorded in the boundary, the space-created flag set). The style ids are
    // not consulted, nor is the flag.
    void createSpaces(AcDbObjectIdArray& wallIds, AcDbDatabase* pDb, const int flag);
    void createSpaces(AcDbObjectId& styleId);
    void createSpace(RoomBoundary* boundary, AcDbObjectId& styleId);

    // Member-store callbacks of the room objects and the designation lists, dispatched by class.
    static int performUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index);
    static void assertWriteEnabled(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified);
    static AcDbDwgFiler* undoFiler(AcRxClass* ownerClass, AcDbObject* owner);

    // The function `name` of the spaces application, when it is attached with a handle and (when
    // asked) the options sheet is closed; null otherwise (a missing name is reported).
    void* kavraxFunction(const char* name, bool needsClosedOptions) const;

private:
    // The engine (ZubSpacesApp_update.cpp). The entry's bits are read from the queue, `set` ORed
    // in and `clear` taken out (a bit in both ends up clear), written back and into `bits`.
    static int setNextUpdate(int& bits, int clear, int set, AcDbDatabase* pDb);
    // One queued entry; true when it may stay queued (its object is a room or hierarchy node in
    // model space that was worked on).
    bool updateEntry(const AcDbObjectId& id, AcDbDatabase* pDb, AcDbObjectIdArray& deferredIds,
                     AcDbIntArray& deferredBits);
    // The steps, one per reason bit; each clears its bit. `obj` is open for read.
    int updateGeometry(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateHatches(int& bits, AcDbObject* obj, AcDbDatabase* pDb, AcDbObjectIdArray& deferredIds,
                      AcDbIntArray& deferredBits);
    int updateBlockAttribute(int& bits, AcDbObject* obj, AcDbDatabase* pDb, AcDbObjectIdArray& deferredIds,
                             AcDbIntArray& deferredBits);
    int updateArchSpaceEntity(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateAreaCalculation(int& bits, AcDbObject* obj, int inModelSpace, AcDbDatabase* pDb);
    int updateVisibilityBlocks(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateCheckableAreaCalculation(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateVisibilityGeometry(int& bits, AcDbObject* obj, AcDbDatabase* pDb, AcDbObjectIdArray& deferredIds,
                                 AcDbIntArray& deferredBits);
    int updateNumbers(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateCheckableAreaSketch(int& bits, AcDbObject* obj, AcDbDatabase* pDb);
    int updateDraworder(int& bits, AcDbObject* obj, AcDbDatabase* pDb);

    AcDbObjectIdArray m_problems[3];
};

// The run-time object.
KAVRAXDBX_EXPORT CZubAecSpacesApp& GetAppFromDbx();

// Appends to `columns` the structural members of `members` whose member type is 1 (columns);
// members that cannot be opened are skipped.
KAVRAXDBX_EXPORT void ZUB_AppendColumns(const AcDbObjectIdArray& members, AcDbObjectIdArray& columns);
// Runs acedSSGet with the arguments and appends the id of every entity of the set to `ids`
// (entities whose id cannot be had are skipped); the set is freed. The selection's status.
KAVRAXDBX_EXPORT int ZUB_SelectIds(const wchar_t* mode, const void* point1, const void* point2, const resbuf* filter,
                                   AcDbObjectIdArray& ids);

// Text `number` of the spaces texts: from the spaces application's language library while it is
// attached, else from this module's own texts (31 to 34). Empty when missing or 4096 characters
// or longer; valid until the next call for the same source.
KAVRAXDBX_EXPORT const wchar_t* KavrinGetMessage(UINT number);

// The FM module "KavrinDb.exe" in `folder` sets a flag that stays set.
KAVRAXDBX_EXPORT void CheckFM_Module(const CString& folder);
KAVRAXDBX_EXPORT int IsFM_Modul();

// Command-line output; each answers the host's result.
KAVRAXDBX_EXPORT int ZUB_printf(const wchar_t* text);
KAVRAXDBX_EXPORT int ZUB_printf(const wchar_t* format, const wchar_t* text);
KAVRAXDBX_EXPORT int ZUB_printf(const wchar_t* format, int value);
KAVRAXDBX_EXPORT int ZUB_printf(const wchar_t* format, double value);
// The two lines naming the module and its maker that end the listing of the room objects.
KAVRAXDBX_EXPORT void ZUB_printModuleLines();

// Reads the links of a room block of the old format from its extended data: the handles (group
// 1005) in the section that the text `key` (group 1000) starts, up to the next control string
// (1002) once links started, or "}" before. 1 when an id was added.
KAVRAXDBX_EXPORT int LiesHandleLinksAusAltemRaumblock(const resbuf* list, const CString& key, AcDbObjectIdArray& ids);

// Erases (flag 1) or restores (flag 0) the object when its erased state differs.
KAVRAXDBX_EXPORT void ZUB_eraseObject(const AcDbObjectId& id, int erase);
// The AEC space with its partial space for a found boundary of `rooms` (makeSpace with the
// boundary's profile): the boundary keeps the id of the partial space (or of the space when the
// partial space could not be made) and its space-created flag. False, the flag cleared, when the
// boundary gives no profile or the space cannot be appended (reported once).
KAVRAXDBX_EXPORT bool makeSpaceOf(RoomBoundary& boundary, CRoomObArray& rooms, AcDbDatabase* db);
