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
    AcDbObjectId m_objIdSpaceToSplit;
    archPartialSpaceImp* m_pPartialSpaceToSplit = nullptr;  // not owned
    CDlgCreateRoom* m_pDlgCreateRoom = nullptr;              // owned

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
    // Shows the options sheet in a loop and carries out the actions it ends with.
    void OnProperties(CWnd* parent);
    // Cancel's clean-up: erases the AEC spaces of the room-finding result that became no room
    // and, in mode 24, what the polylines were turned into.
    void dropUnusedResults();

    // Named model-space views "Arch_<handle>" over every room and space group of the working
    // drawing, made or brought up to date, for DWF output.
    static void CreateDwfFile();
};

// The one user-interface object of the spaces application.
extern KAVRAX_EXPORT CZubSpacesAppUI theSpacesAppUI;

// The room layer: the layer of the layer key "Kavrin", else "0".
CString ZUB_getRoomLayer(AcDbDatabase* pDb);

// The host's status-bar progress meter, run in Kavrax's resources; KavraxDBX finds them by name.
extern "C" KAVRAX_EXPORT void ZUB_SetStatusBarProgressMeter(const wchar_t* text, int minimum, int maximum);
extern "C" KAVRAX_EXPORT void ZUB_SetStatusBarProgressMeterPos(int position);
extern "C" KAVRAX_EXPORT void ZUB_RestoreStatusBar();
