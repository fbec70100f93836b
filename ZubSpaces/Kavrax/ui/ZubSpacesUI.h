// CZubSpacesAppUI: the spaces application's user-interface state, one object per process
// (theSpacesAppUI) from Kavrax's load to its unload. The room command, the options sheet and its
// pages, the room finding by point and the room-book evaluations share it while one command runs:
// the lists of objects being edited, the room command's mode, a few flags and the application's
// main directory.
//
// The room command (StartRaum) sorts the user's selection into a mode; ErzeugeRaeume and
// ErzeugeRaeumeAusAecSpaces make rooms from found boundaries, AEC geometry and AEC spaces; every
// room made lands in m_aIdsRaeume.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "QuorvelSpaceBase.h"
#include "acdb.h"
#include "wintypes.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbBlockTableRecord;
class AcDbDatabase;
class AcEdUIContext;
class CDlgCreateRoom;
class CWnd;
class CZubSetRegistry;
class ZUB_CAecGeometry;
class archPartialSpaceImp;

class KAVRAX_EXPORT CZubSpacesAppUI {
public:
    CZubSpacesAppUI();
    virtual ~CZubSpacesAppUI();
    CZubSpacesAppUI(const CZubSpacesAppUI&) = delete;
    CZubSpacesAppUI& operator=(const CZubSpacesAppUI&) = delete;

    AcDbObjectIdArray m_aIdsForAction;
    AcDbObjectIdArray m_aIdsRaeume;
    AcDbObjectIdArray m_aIdsHierarchien;
    std::vector<ZUB_CAecGeometry*> m_aAecGeometry;  // owned
    int m_bRaeumeAusWaenden = 0;
    AcDbObjectIdArray m_aIdsNeueAecSpaces;
    int m_bGruppenModus = 0;
    CString m_cStrMainDirectory;
    QuorvelSpaceBase::WasIstZuTun m_eWasTun = QuorvelSpaceBase::kNichts;
    AcEdUIContext* m_pSpaceMenu = nullptr;      // owned: the context menu of spaces and their tags
    AcEdUIContext* m_pAreaGroupMenu = nullptr;  // owned: the context menu of area groups
    AcDbObjectId m_objIdSpaceToSplit;
    archPartialSpaceImp* m_pPartialSpaceToSplit = nullptr;  // not owned
    CDlgCreateRoom* m_pDlgCreateRoom = nullptr;              // not owned: the room command destroys it

    static int m_bCheckAutoSaveToMdb;
    static CString m_cStrDefaultConnectODBC;
    static CString m_cStrNewPathForDB;
    static HWND m_hWndActiveWindow;
    static AcDbObjectId m_objIdRaumartForNewObjects;

    // Empties m_aIdsRaeume, m_aIdsHierarchien and m_aIdsNeueAecSpaces.
    void LeereArrays();
    // Deletes the pending AEC geometry wrappers.
    void clearAecGeometry();

    // ---- directories and settings ----
    // The folder of Kavrax's language library (reported and unchanged when it cannot be had).
    void InitMainDirectory();
    CString GetMainDirectory() const { return m_cStrMainDirectory; }
    // The block folder at start-up: the stored one, else the language catalog; a folder missing
    // on disk shows message 5401 and then the folder dialog. 1 when a usable folder is set.
    int initBlockDirectory();
    int saveBlockDirectory();
    int selectBlockDirectory(CWnd* parent);
    int findLanguageCatalog();
    int setExcelTemplate(const CString& path, int& kind);
    CString getExcelTemplate(int kind);
    int selectExcelTemplate(CWnd* parent, CString& path);
    void initSpacesRegistry(CZubSetRegistry& registry);

    // ---- drawing helpers ----
    int openBlockDefinition(AcDbBlockTableRecord*& record, int& create, int& erase, const CString& name,
                            AcDb::OpenMode mode, AcDbDatabase* pDb);
    static void setDefaultLayerKavrin(const CString& layer);
    static void updateAll(AcDbDatabase* pDb);

    // ---- the room command: selection and modes ----
    int StartRaum();
    int WahlInAutoCAD(AcDbObjectIdArray& ids);
    Acad::ErrorStatus WasTun(AcDbObjectIdArray& ids);
    int AppendById(const AcDbObjectId& id);
    void prepare(const AcDbObjectIdArray& ids);
    int TestObAlterRaum(const AcDbObjectIdArray& ids);
    void AskIfConvertOldRooms();
    AcDbObjectIdArray findRoomsOnWalls(const AcDbObjectIdArray& walls);
    int selectSpaces(AcDbObjectIdArray& ids);
    int selectSpacesOrPolylines(AcDbObjectIdArray& ids);
    int selectBoundingObjects(AcDbObjectIdArray& ids);

    // ---- rooms from found boundaries and AEC spaces ----
    int ErzeugeRaeume(bool unused);
    int ErzeugeRaeumeAusAecSpaces();

    // ---- the options sheet ----
    // The codes the sheet ends with besides OK and Cancel: the ids of the pages' buttons.
    enum eSheetCode {
        kCodeCreate = 1029, kCodeExcel = 1034, kCodeShow = 1081, kCodeAssign = 1084, kCodeRemoveChildren = 1085,
        kCodeAddChildren = 1086, kCodeSelectToShow = 1093, kCodeUpdateDatabase = 1095, kCodeNewParent = 1096,
        kCodeItemData = 1098, kCodeOpenDatabase = 1099, kCodeUpdateDrawing = 1101, kCodeRemoveParent = 1107,
        kCodeAddBounding = 1113, kCodeRemoveBounding = 1114, kCodeInsertTable = 1139, kCodeSplitArea = 1169,
        kCodeGrossArea = 1179
    };
    // Shows the options sheet in a loop and carries out the actions it ends with.
    void OnProperties(CWnd* parent);
    // Carries out the action of one ending code; 1 when the sheet is to be shown again.
    int carryOutSheetCode(int code, CWnd* parent);
    // OK's check of the edited object's FM data: 1 (FM check state 1) when a mandatory field
    // holds an invalid value and the sheet is to be shown again; 0 ends the loop (state 0).
    int fmDataIncomplete(CWnd* parent);
    // Cancel's clean-up: erases the AEC spaces of the room-finding result that became no room
    // and, in mode 24, what the polylines were turned into.
    void dropUnusedResults();
    void findRoomsForSheet();
    // Rooms made when the sheet is applied in modes 9, 10, 23 and 24 (the room settings marked
    // as updating meanwhile): the mode becomes 13 for one room, 14 for more (from found
    // boundaries it stays for none, from AEC spaces and polylines it is 13); 1. When nothing
    // could be made: mode -1 and -1. 0 in any other mode.
    int createSpacesOnApply();

    // ---- the sheet's actions in the drawing ----
    // One object's visibility, saved while it is shown highlighted.
    struct SavedVisibility {
        AcDbObjectId id;
        int visibility;
    };
    void NeueObjekteZuordnen();
    void AusleuchtenDesArrays();
    // Makes the objects of m_aIdsForAction visible and highlighted and saves each one's own
    // visibility with its id (objects that do not open are not listed).
    void AusleuchtenDesArraysEin(std::vector<SavedVisibility>& saved);
    // Gives every saved object its own visibility back.
    void AusleuchtenDesArraysAus(const std::vector<SavedVisibility>& saved);
    int SelectChildrenForGroup(const int& add);
    int addChildrenToGroup(AcDbObjectId& id);
    int removeFromParentGroup(AcDbObjectId& id);
    void pickObjectsToShow();
    void placeNewSpaceGroup();
    void assignGrossFloorArea();
    // "Add objects" and "Remove objects": only while exactly one room is edited.
    void addBoundingObjects();
    void removeBoundingObjects();

    // ---- the room-book database and graphical queries ----
    static int getPathAndFileNameOfDB(CString& folder, CString& file);
    // Folder and file name joined into a buffer of `size` characters; 0 (nothing copied) when
    // the path cannot be split or does not fit with its terminator.
    static int getPathAndFileNameOfDB(wchar_t* buffer, int size);
    // The connection text into a buffer of `size` characters; 0 (nothing copied) when it does
    // not fit with its terminator.
    static int getDefaultConnectString(wchar_t* buffer, int size);
    static int getConnectionStringOfDB(CString& text);
    static int runMainVbaExe();
    static int StartAccess();
    static int StartDwgUpdateFromDB();
    static int startQuery(const CString& name, AcDbDatabase* pDb);
    static int hatchItNew(const AcDbObjectIdArray& ids, const CString& legend, unsigned int color,
                          const CString& pattern, double scale, double angle);
    static int endQuery(AcDbDatabase* pDb);
    static void deleteQueryResults(const CString& name, AcDbDatabase* pDb);
    static int zoomToExtents(const AcDbObjectIdArray& ids, const double& zoom);
    // The database actions of the sheet's Database page (codes 1095 to 1107); before the update
    // of the database (1095) the caller writes the room views (CreateDwfFile).
    void carryOutDatabaseCode(int code);

    // Named model-space views "Arch_<handle>" over every room and space group of the working
    // drawing, made or brought up to date, for DWF output.
    static void CreateDwfFile();
};

// The one user-interface object of the spaces application.
extern KAVRAX_EXPORT CZubSpacesAppUI theSpacesAppUI;

class RoomBoundary;

// What makeRoom made of a found boundary: the new room (null on failure, reported) and the result
// of attaching the boundary's AEC space to it.
struct ZubMadeRoom {
    AcDbObjectId room;
    int attached = 0;
};

// A new room for a found boundary that has its AEC space (the boundary's space-created flag):
// the space moved to the room layer with the room's floor thickness, the bounding walls and
// cut-outs, the room height of the settings and the picked point when there is one. The boundary
// counts as used from then on.
[[nodiscard]] KAVRAX_EXPORT ZubMadeRoom makeRoom(RoomBoundary& boundary);
// A new room for AEC geometry made from polylines, its space moved to the room layer; null when
// the geometry has no AEC object or the room cannot be made.
[[nodiscard]] KAVRAX_EXPORT AcDbObjectId makeRoom(ZUB_CAecGeometry& geometry);

// The room layer: the layer of the layer key "Kavrin", else "0".
CString ZUB_getRoomLayer(AcDbDatabase* pDb);

// The host's status-bar progress meter, run in Kavrax's resources; KavraxDBX finds them by name.
extern "C" KAVRAX_EXPORT void ZUB_SetStatusBarProgressMeter(const wchar_t* text, int minimum, int maximum);
extern "C" KAVRAX_EXPORT void ZUB_SetStatusBarProgressMeterPos(int position);
extern "C" KAVRAX_EXPORT void ZUB_RestoreStatusBar();
