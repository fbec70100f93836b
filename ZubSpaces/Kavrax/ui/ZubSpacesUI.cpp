// The spaces application's user-interface object: its lifetime, the main directory, the block
// folder, the spreadsheet templates, block definitions, the room layer and the status bar.
#include "AcEdUIContext.h"
#include "ZubSpacesUI.h"

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecApp.h"
#include "CFileDialog.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubBindUI.h"
#include "ZubFileUtils.h"
#include "ZubLayerKeys.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "ZubTestLayer.h"
#include "acedss.h"
#include "acedstatus.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "rxmfcapi.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";

// A directory of that name does not count as a file.
bool fileExists(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

namespace zubspaces {

AecAppDbx* kavraxApp() { return AecAppDbx::find(L"Kavrax"); }

AecAppProfile* kavraxProfile() {
    AecAppDbx* app = kavraxApp();
    return app != nullptr ? app->profile() : nullptr;
}

// Collects ids in the order of the block's iterator. Each entity is open for read only while keep
// looks at it, so keep must not hold on to the reference. A null database or a model space that
// cannot be opened gives an empty array.
AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* db, const std::function<bool(const AcDbEntity&)>& keep) {
    AcDbObjectIdArray found;
    if (db == nullptr) return found;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
    if (model.openStatus() != Acad::eOk) return found;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Acad::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            AcDbEntity* opened = nullptr;
            if (it->getEntity(opened, AcDb::kForRead) != Acad::eOk || opened == nullptr) continue;
            AcDbEntityPointer entity;
            // The smart pointer takes over the opened entity and closes it at the end of each
            // turn, also when keep refuses it.
            entity.acquire(opened);
            if (keep(*entity)) found.append(entity->objectId());
        }
        delete it;
    }
    return found;
}

CString kavraxText(unsigned int number) {
    AecAppDbx* app = kavraxApp();
    return app != nullptr ? app->text(number) : CString();
}

// Switches the MFC resource handle for the lifetime of the object; the destructor puts the
// previous one back. Objects may be nested, as they are destroyed in reverse order. Without the
// application the handle stays as it was.
KavraxResources::KavraxResources() : m_previous(AfxGetResourceHandle()) {
    AecAppDbx* app = kavraxApp();
    if (app != nullptr && app->resourceInstance() != nullptr) AfxSetResourceHandle(app->resourceInstance());
}

KavraxResources::~KavraxResources() { AfxSetResourceHandle(m_previous); }

// Builds a selection filter that the caller must release with acutRelRb. One type gives a single
// node. Two types give eight: the opening or, three nodes for each type (and, type, end of and)
// and the closing or.
resbuf* typeFilter(std::initializer_list<const wchar_t*> types) {
    if (types.size() == 1) return acutBuildList(RTDXF0, *types.begin(), 0);
    resbuf* head = acutBuildList(-4, L"<or", 0);
    resbuf* tail = head;
    for (const wchar_t* type : types) {
        // RTDXF0 stands for group code 0 because a plain 0 ends the argument list of
        // acutBuildList. The walk below moves tail to the last of the new nodes, where the next
        // group is hung on.
        tail->rbnext = acutBuildList(-4, L"<and", RTDXF0, type, -4, L"and>", 0);
        while (tail->rbnext != nullptr) tail = tail->rbnext;
    }
    tail->rbnext = acutBuildList(-4, L"or>", 0);
    return head;
}

void runUpdateEngine(AcDbDatabase* pDb) { GetAppFromDbx().updateRooms(pDb); }

}  // namespace zubspaces

using zubspaces::kavraxProfile;
using zubspaces::kavraxText;

int CZubSpacesAppUI::m_bCheckAutoSaveToMdb = 0;
CString CZubSpacesAppUI::m_cStrDefaultConnectODBC;
CString CZubSpacesAppUI::m_cStrNewPathForDB;
HWND CZubSpacesAppUI::m_hWndActiveWindow = nullptr;
AcDbObjectId CZubSpacesAppUI::m_objIdRaumartForNewObjects;

// Must stay below the static members: they are constructed in the order of this file, and this
// object's constructor assigns to them.
CZubSpacesAppUI theSpacesAppUI;

CZubSpacesAppUI::CZubSpacesAppUI() {
    for (AcDbObjectIdArray* list : {&m_aIdsForAction, &m_aIdsRaeume, &m_aIdsHierarchien, &m_aIdsNeueAecSpaces})
        list->setGrowLength(8);
    m_cStrDefaultConnectODBC = L"";
    m_cStrNewPathForDB = L"";
    m_objIdRaumartForNewObjects = AcDbObjectId::kNull;
}

CZubSpacesAppUI::~CZubSpacesAppUI() {
    delete m_pSpaceMenu;
    m_pSpaceMenu = nullptr;
    delete m_pAreaGroupMenu;
    m_pAreaGroupMenu = nullptr;
    clearAecGeometry();
}

// Sets the lengths to 0 without giving up the memory, so the arrays can be refilled cheaply.
// m_aIdsForAction is not touched.
void CZubSpacesAppUI::LeereArrays() {
    m_aIdsRaeume.setLogicalLength(0);
    m_aIdsHierarchien.setLogicalLength(0);
    m_aIdsNeueAecSpaces.setLogicalLength(0);
}

// The geometry objects are owned through raw pointers. Clearing the container after the deletes
// makes a second call harmless.
void CZubSpacesAppUI::clearAecGeometry() {
    for (ZUB_CAecGeometry* geometry : m_aAecGeometry) delete geometry;
    m_aAecGeometry.clear();
}

// ---- directories and settings ----------------------------------------------------------------

void CZubSpacesAppUI::InitMainDirectory() {
    // Must come before AfxGetResourceHandle, which then returns the Kavrax resource module if
    // there is one. If the lookup fails, the main directory keeps its value.
    zubspaces::KavraxResources resources;
    CString folder;
    if (!ZUB_CHECK_AS(kSource, ZUB_getDirNameFromApp(folder, AfxGetResourceHandle()))) return;
    m_cStrMainDirectory = folder;
}

// A stored folder wins; otherwise the catalog folder and the language are joined and stored. A
// main directory C:\App with a Catalog folder and the language German gives C:\App\Catalog\German.
// Either way the folder is checked, and if it does not exist the user is asked for one; cancelling
// returns 0.
int CZubSpacesAppUI::initBlockDirectory() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    AecAppProfile* profile = kavraxProfile();
    const CString stored = profile != nullptr ? profile->getString(L"Settings", L"Blocks", L"") : CString();
    if (profile != nullptr && !stored.IsEmpty()) {
        app.strBlockDir = stored;
    } else if (findLanguageCatalog()) {
        app.strBlockDir = app.strBlockDir + L"\\" + app.strBlockLangDir;
        saveBlockDirectory();
    }
    // The language is already part of strBlockDir when the catalog was used, so it is cleared to
    // keep it from being appended again.
    app.strBlockLangDir = L"";
    if (!ZUB_ExistDirectory(app.strBlockDir)) {
        PDB_Error(0, L"%s\n'%s'", kavraxText(5401).GetString(), app.strBlockDir.GetString());
        return selectBlockDirectory(CWnd::FromHandle(adsw_acadMainWnd()));
    }
    return 1;
}

int CZubSpacesAppUI::saveBlockDirectory() {
    AecAppProfile* profile = kavraxProfile();
    if (profile == nullptr) return 0;
    return profile->setString(L"Settings", L"Blocks", GetAppFromDbx().strBlockDir) ? 1 : 0;
}

// The user picks a drawing and its folder is taken: D:\Blocks\door.dwg gives D:\Blocks. Cancelling
// or naming a file that does not exist changes nothing.
int CZubSpacesAppUI::selectBlockDirectory(CWnd* parent) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    const CString initial = app.strBlockDir + L"\\*.dwg";
    CFileDialog dialog(TRUE, L"dwg", initial, OFN_PATHMUSTEXIST, L"AutoCAD(*.dwg)|*.dwg||", parent);
    if (dialog.DoModal() != IDOK) return 0;
    const CString file = dialog.GetPathName();
    if (!fileExists(file)) return 0;
    const int slash = file.ReverseFind(L'\\');
    // Set before saving, so the new folder is in use even if the profile cannot store it and 0 is
    // returned.
    app.strBlockDir = slash >= 0 ? file.Left(slash) : CString();
    const int saved = saveBlockDirectory();
    if (saved) PDB_Error(1, L"%s\n'%s'", kavraxText(5400).GetString(), app.strBlockDir.GetString());
    return saved;
}

// Writes its result into the application's strBlockDir and strBlockLangDir, which
// initBlockDirectory then joins. An empty main directory returns 0 and leaves both alone. The
// language folder itself is not checked here.
int CZubSpacesAppUI::findLanguageCatalog() {
    const CString main = GetMainDirectory();
    AecAppProfile* profile = kavraxProfile();
    CString language = profile != nullptr ? profile->getString(L"Language", L"CurrentLanguage", L"") : CString();
    if (main.IsEmpty()) return 0;
    if (language.IsEmpty()) {
        static const wchar_t* const kNames[] = {L"German", L"English", L"Russian", L"Czech", L"French"};
        // The order of kNames must match the numbers of GetPlavexLang; a number outside 0 to 4
        // leaves the language empty.
        const int index = GetPlavexLang();
        if (index >= 0 && index <= 4) language = kNames[index];
    }
    CString base = main;
    if (ZUB_ExistDirectory(main + L"\\Catalog")) base = main + L"\\Catalog";
    else if (ZUB_ExistDirectory(main + L"\\Blocks")) base = main + L"\\Blocks";
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.strBlockDir = base;
    app.strBlockLangDir = language;
    return 1;
}

int CZubSpacesAppUI::setExcelTemplate(const CString& path, int& kind) {
    AecAppProfile* profile = kavraxProfile();
    if (profile == nullptr) return 0;
    return profile->setString(L"ExcelTemplate", kind == 1 ? L"Template_1" : L"Template_2", path) ? 1 : 0;
}

// The stored path is returned without checking that it exists. Otherwise the name comes from text
// 5006 for kind 1 or 5007 for kind 2, with a fixed name if that text is empty, and is placed in
// the application's folder.
CString CZubSpacesAppUI::getExcelTemplate(int kind) {
    AecAppProfile* profile = kavraxProfile();
    if (profile != nullptr) {
        const CString stored = profile->getString(L"ExcelTemplate", kind == 1 ? L"Template_1" : L"Template_2", L"");
        if (!stored.IsEmpty()) return stored;
    }
    CString name = kavraxText(5005 + kind);
    if (name.IsEmpty()) name = kind == 1 ? L"Raumflächenliste Nachvollziehbar.xlt" : L"Raumflächenliste.xlt";
    CString folder;
    AecAppDbx* app = zubspaces::kavraxApp();
    if (app != nullptr) ZUB_getDirNameFromApp(folder, app->instance());
    return folder + L"\\" + name;
}

// path is the dialog's starting value and receives the choice; it changes only when 1 is returned.
int CZubSpacesAppUI::selectExcelTemplate(CWnd* parent, CString& path) {
    CFileDialog dialog(TRUE, L"xlt", path, OFN_PATHMUSTEXIST, L"Excel(*.xlt)|*.xlt||", parent);
    if (dialog.DoModal() != IDOK) return 0;
    const CString file = dialog.GetPathName();
    if (!fileExists(file)) return 0;
    path = file;
    return 1;
}

void CZubSpacesAppUI::initSpacesRegistry(CZubSetRegistry& registry) {
    if (IsPlavex()) return;
    registry.SetPriority(0);
    SetZubSpaces(1);
}

// ---- drawing helpers -------------------------------------------------------------------------

int CZubSpacesAppUI::openBlockDefinition(AcDbBlockTableRecord*& record, int& create, int& erase, const CString& name,
                                         AcDb::OpenMode mode, AcDbDatabase* pDb) {
    // create is read as permission to add a missing block and rewritten on success: 1 if the block
    // is new or has no references. A return of 1 does not promise a record: a missing block with
    // create 0 gives 1 and a null record. A record that is returned is open, and the caller must
    // close it.
    record = nullptr;
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    bool isNew = false, unreferenced = false;
    {
        AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, table.openStatus() == Acad::eOk)) return 0;
        const Acad::ErrorStatus found = table->getAt(name, record, mode);
        if (found == Acad::eOk && record != nullptr) {
            AcDbObjectIdArray references;
            // A failed query counts as no references.
            if (record->getBlockReferenceIds(references, true) != Acad::eOk || references.isEmpty()) unreferenced = true;
        } else if (found == Acad::eKeyNotFound && create) {
            record = nullptr;
            if (!ZUB_CHECK_AS(kSource, table->upgradeOpen() == Acad::eOk)) return 0;
            auto* added = new AcDbBlockTableRecord();
            added->setName(name);
            if (!ZUB_CHECK_AS(kSource, table->add(added) == Acad::eOk)) {
                // The table has not taken the record over, so it must be deleted here. After a
                // successful add it belongs to the database and may only be closed.
                delete added;
                return 0;
            }
            record = added;
            isNew = true;
            // A newly added record is open for write; this gives the caller the mode that was
            // asked for.
            if (mode == AcDb::kForRead) record->downgradeOpen();
        } else {
            record = nullptr;
        }
    }
    // Empties a block that already existed but keeps its definition, so existing references stay
    // valid. The entities are opened for write whatever mode the record has.
    if (!isNew && erase && record != nullptr) {
        AcDbBlockTableRecordIterator* it = nullptr;
        if (record->newIterator(it) == Acad::eOk && it != nullptr) {
            for (; !it->done(); it->step()) {
                AcDbEntity* entity = nullptr;
                if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk || entity == nullptr) continue;
                entity->erase();
                entity->close();
            }
            delete it;
        }
    }
    create = isNew || unreferenced ? 1 : 0;
    return 1;
}

void CZubSpacesAppUI::setDefaultLayerKavrin(const CString& layer) {
    const CString name = layer.IsEmpty() ? CString(L"0") : layer;
    // Nothing is stored unless test_layer accepts the layer, so the three settings below change
    // together or not at all.
    if (test_layer(name, 0) != RTNORM) return;
    CStringArray layers;
    for (int i = 0; i < 3; ++i) layers.Add(name);
    QuorvelSpacePrefs::setCStringArrayMember(QuorvelSpacePrefs::kRoomStampLayers, layers, nullptr);
    QuorvelSpacePrefs::setCStringMember(static_cast<QuorvelSpacePrefs::eCStringMember>(0), name, nullptr);
    QuorvelSpacePrefs::setCStringMember(static_cast<QuorvelSpacePrefs::eCStringMember>(1), name, nullptr);
}

void CZubSpacesAppUI::updateAll(AcDbDatabase* pDb) { zubspaces::runUpdateEngine(pDb); }

// Falls back to layer 0, which exists in every drawing, when the key gives no name.
CString ZUB_getRoomLayer(AcDbDatabase* pDb) {
    CString layer;
    if (!ZUB_getLayerNameFromKey(L"Kavrin", layer, pDb) || layer.IsEmpty()) layer = L"0";
    return layer;
}

// ---- status bar ------------------------------------------------------------------------------

extern "C" void ZUB_SetStatusBarProgressMeter(const wchar_t* text, int minimum, int maximum) {
    // Keeps the Kavrax resources active during the call. It needs a name, as an unnamed temporary
    // would restore the old handle at once.
    zubspaces::KavraxResources resources;
    acedSetStatusBarProgressMeter(text, minimum, maximum);
}

extern "C" void ZUB_SetStatusBarProgressMeterPos(int position) {
    zubspaces::KavraxResources resources;
    acedSetStatusBarProgressMeterPos(position);
}

extern "C" void ZUB_RestoreStatusBar() {
    zubspaces::KavraxResources resources;
    acedRestoreStatusBar();
}
