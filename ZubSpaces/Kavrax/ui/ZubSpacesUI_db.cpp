// The room-book database connection and the graphical queries: the connection text and the
// database path in it, the database actions of the options sheet, and queries that hatch rooms
// on a layer of their own with a legend and remove the result again.
#include <cstdlib>
#include <cwchar>

#include "AcCmColor.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbObjectPointer.h"
#include "AcDbEntity.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedcmd.h"
#include "acedss.h"
#include "adscodes.h"
#include "ZubTestLayer.h"
#include "rxmfcapi.h"
#include "messages.h"
#include "winuser.h"
#include "detail/ZubTolerance.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";
constexpr const wchar_t* kQueryApp = L"KAV_RIN";
constexpr const wchar_t* kQueryMark = L"Query";

// Copies the text with its terminator into a buffer of `size` characters; 0 (nothing copied)
// for a null buffer or a text that does not fit.
int copyToBuffer(const CString& text, wchar_t* buffer, int size) {
    // The size must exceed the length by one for the terminator: "abc" is refused with size 3 and
    // copied with size 4.
    if (buffer == nullptr || size <= text.GetLength()) return 0;
    std::wmemcpy(buffer, text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
    return 1;
}

// Stores the application's connection text in the drawing (reported on failure).
void storeConnection() {
    QuorvelSpacePrefs::setCStringMember(QuorvelSpacePrefs::kDbConnection, CZubSpacesAppUI::m_cStrDefaultConnectODBC,
                                        nullptr);
    // The text is read back and compared, which is how a failed store is noticed.
    if (QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, nullptr) !=
        CZubSpacesAppUI::m_cStrDefaultConnectODBC)
        ZubInternalErrorText(0, kSource, __LINE__, CZubSpacesAppUI::m_cStrDefaultConnectODBC);
}

// The connection step after a database or drawing update: only a drawing without its own
// connection text gets the application's.
void connectDrawing() {
    // A connection text already stored in the drawing wins over the application's and is not
    // overwritten.
    if (!QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, nullptr).IsEmpty()) return;
    storeConnection();
}

void runHostCommand(const wchar_t* name) { acedCommand(RTSTR, name, RTNONE); }

// The XData of a query result: exactly the one string "Query".
bool isQueryMark(const AcDbEntity& entity) {
    resbuf* data = entity.xData(kQueryApp);
    bool marked = false;
    // The chain starts with the application name, so the first value is the second item. It must
    // be a string (group code 1000) with nothing after it: "Query" alone is a mark, "Query"
    // followed by another value is not.
    if (data != nullptr && data->rbnext != nullptr) {
        const resbuf* item = data->rbnext;
        marked = item->restype == 1000 && item->resval.rstring != nullptr &&
                 std::wcscmp(item->resval.rstring, kQueryMark) == 0 && item->rbnext == nullptr;
    }
    acutRelRb(data);
    return marked;
}

}  // namespace

int CZubSpacesAppUI::getPathAndFileNameOfDB(CString& folder, CString& file) {
    const CString stored = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, nullptr);
    // A side effect that other methods rely on: the drawing's stored text replaces the
    // application-wide one. A drawing without its own text works with whatever was set last.
    if (!stored.IsEmpty()) m_cStrDefaultConnectODBC = stored;
    // Both results are emptied first, so a failure never leaves the caller's old values standing.
    folder = L"";
    file = L"";
    const CString& text = m_cStrDefaultConnectODBC;
    if (text.IsEmpty()) return 0;
    const int key = text.Find(L"DBQ=");
    // The key takes four characters and at least one must follow. For
    // "DBQ=C:\Data\rooms.mdb;UID=a;" the rest starts at C:, the semicolon is found at 17 and the
    // last backslash at 7, giving the folder "C:\Data\" and the file "rooms.mdb".
    if (key < 0 || text.GetLength() - key < 5) return 0;
    const CString rest = text.Mid(key + 4);
    // The search starts at 1, so the path has at least one character; an entry without a closing
    // semicolon is refused.
    const int end = rest.GetLength() > 1 ? rest.Find(L';', 1) : -1;
    if (end < 0) return 0;
    const CString path = rest.Left(end);
    const int slash = path.ReverseFind(L'\\');
    if (slash < 1) return 0;
    folder = path.Left(slash + 1);
    file = path.Mid(slash + 1);
    return 1;
}

int CZubSpacesAppUI::getPathAndFileNameOfDB(wchar_t* buffer, int size) {
    CString folder, file;
    if (!getPathAndFileNameOfDB(folder, file)) return 0;
    return copyToBuffer(folder + file, buffer, size);
}

int CZubSpacesAppUI::getDefaultConnectString(wchar_t* buffer, int size) {
    return copyToBuffer(m_cStrDefaultConnectODBC, buffer, size);
}

int CZubSpacesAppUI::getConnectionStringOfDB(CString& text) {
    // Taken as it stands, without asking the drawing; the drawing's own text is included only
    // after getPathAndFileNameOfDB has adopted it.
    text = m_cStrDefaultConnectODBC;
    return text.IsEmpty() ? 0 : 1;
}

int CZubSpacesAppUI::runMainVbaExe() {
    CString folder, file;
    // The database front end is not started from here; a usable path is reported.
    if (getPathAndFileNameOfDB(folder, file)) ZubInternalError(0, kSource, __LINE__);
    return 0;
}

int CZubSpacesAppUI::StartAccess() { return 0; }
int CZubSpacesAppUI::StartDwgUpdateFromDB() { return 0; }

void CZubSpacesAppUI::carryOutDatabaseCode(int code) {
    // The two actions that pass on the edited objects do nothing when neither a room nor a group
    // is edited.
    const bool edited = !m_aIdsRaeume.isEmpty() || !m_aIdsHierarchien.isEmpty();
    // The edited rooms followed by the edited groups.
    AcDbObjectIdArray editedIds = m_aIdsRaeume;
    editedIds.append(m_aIdsHierarchien);
    switch (code) {
    case kCodeUpdateDatabase:
        // The room views of the drawing are written first, by the sheet's command.
        runHostCommand(L"ARCH_DB_UPDATE");
        connectDrawing();
        break;
    case kCodeUpdateDrawing:
        runHostCommand(L"ARCH_DWG_UPDATE");
        connectDrawing();
        break;
    case kCodeNewParent:
        if (!edited) break;
        // The function and its objects have to be set before runVba, which takes no arguments of
        // its own.
        QuorvelSpacePrefs::setVbaFunction(QuorvelSpacePrefs::kDbNewParent, editedIds, nullptr, nullptr);
        QuorvelSpacePrefs::runVba();
        break;
    case kCodeItemData:
        if (!edited) break;
        // Unlike connectDrawing, this replaces a connection text the drawing already has.
        storeConnection();
        QuorvelSpacePrefs::setVbaFunction(QuorvelSpacePrefs::kDbItemData, editedIds, nullptr, nullptr);
        break;
    case kCodeOpenDatabase: runMainVbaExe(); break;
    default: break;
    }
}

// Opens a query: it stores the focus window, current layer and current colour, which endQuery puts
// back, then makes the query's layer current and fixes the legend position. hatchItNew is meant to
// run between the two calls.
int CZubSpacesAppUI::startQuery(const CString& name, AcDbDatabase* pDb) {
    m_hWndActiveWindow = ::GetFocus();
    if (HWND frame = adsw_acadMainWnd()) ::PostMessageW(frame, WM_SETFOCUS, 0, 0);
    AcDbDatabase* db = pDb != nullptr ? pDb : GetCurrentDataBase();
    if (db == nullptr) return 0;
    // Must come before the layer is switched below, otherwise endQuery would restore the query's
    // layer instead of the user's.
    if (!ZUB_CHECK_AS(kSource, QuorvelSpacePrefs::setIdOrigLayer(db->clayer(), db))) return 0;
    if (!name.IsEmpty()) {
        ZubLockDocument lock(nullptr);
        CString layer = name;
        // If test_layer does not succeed for the query's name, the query runs on layer "0".
        if (test_layer(layer.GetString(), 0) != RTNORM) layer = L"0";
        AcDbObjectId layerId;
        {
            AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
            if (!ZUB_CHECK_AS(kSource, table.openStatus() == Acad::eOk)) return 0;
            table->getAt(layer.GetString(), layerId);
        }
        // A layer that was not found leaves the id null, and the current layer then stays as it
        // is.
        if (!layerId.isNull()) db->setClayer(layerId);
    }
    bool placed = false;
    AcGePoint3d legend;
    if (!name.IsEmpty()) {
        // Looks for block references (type INSERT, group code 2 for the block name) named like the
        // query; the first one found marks the legend position.
        resbuf* filter = acutBuildList(RTDXF0, L"INSERT", 2, name.GetString(), RTNONE);
        AcDbObjectIdArray inserts;
        if (ZUB_SelectIds(L"_X", nullptr, nullptr, filter, inserts) && !inserts.isEmpty()) {
            AcDbBlockReference* reference = nullptr;
            if (acdbOpenObject(reference, inserts[0], AcDb::kForRead) == Acad::eOk && reference != nullptr) {
                legend = reference->position();
                placed = true;
                reference->close();
            }
        }
        acutRelRb(filter);
    }
    if (!placed) {
        // Without such a block the legend goes to the upper left corner of the drawing's extents:
        // for a minimum of (0,0,0) and a maximum of (50,30,5) that is (0,30,0).
        const AcGePoint3d low = db->extmin(), high = db->extmax();
        legend = AcGePoint3d(low.x, high.y, low.z);
    }
    QuorvelSpacePrefs::setPtLegende(legend, db);
    // Stored while the user's colour is still current, since hatchItNew changes it.
    return QuorvelSpacePrefs::setOrigColor(db->cecolor().colorIndex(), db);
}

int CZubSpacesAppUI::hatchItNew(const AcDbObjectIdArray& ids, const CString& legend, unsigned int color,
                                const CString& pattern, double scale, double angle) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (db == nullptr) return 0;
    AcCmColor current;
    current.setColorIndex(static_cast<Adesk::UInt16>(color));
    // The colour stays current after the return, also for further calls, until endQuery restores
    // the stored one.
    db->setCecolor(current);
    CZubAecSpacesApp& app = GetAppFromDbx();
    int result = app.hatchArray(ids, pattern, scale, angle, db);
    // The legend is drawn only when hatching returned exactly 1; any other result is handed back
    // unchanged.
    if (result == 1) result = app.drawLegend(pattern, scale, angle, legend, db);
    return result;
}

int CZubSpacesAppUI::endQuery(AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : GetCurrentDataBase();
    if (db == nullptr) return 0;
    const AcDbObjectId layer = QuorvelSpacePrefs::getIdOrigLayer(db);
    const int color = QuorvelSpacePrefs::getOrigColor(db);
    // Valid colour indices run from 0 (ByBlock) to 256 (ByLayer). The null layer and the -1
    // written below mark a finished query, so a second call returns 0 and leaves layer and colour
    // alone.
    if (layer.isNull() || color < 0 || color > 256) return 0;
    ZubLockDocument lock(nullptr);
    db->setClayer(layer);
    AcCmColor original;
    original.setColorIndex(static_cast<Adesk::UInt16>(color));
    db->setCecolor(original);
    QuorvelSpacePrefs::setIdOrigLayer(AcDbObjectId::kNull, db);
    QuorvelSpacePrefs::setOrigColor(-1, db);
    if (m_hWndActiveWindow != nullptr) ::SetFocus(m_hWndActiveWindow);
    // Forgotten once used, so a later call does not give the focus to a window of an earlier
    // query.
    m_hWndActiveWindow = nullptr;
    return 1;
}

void CZubSpacesAppUI::deleteQueryResults(const CString& name, AcDbDatabase* pDb) {
    AcDbDatabase* db = pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    // The ids are collected first and erased afterwards, because each entity is open for read
    // while the condition is asked.
    const AcDbObjectIdArray found = zubspaces::modelSpaceEntities(db, [&](const AcDbEntity& entity) {
        // Compares the exact class, not the kind, so entities of derived classes are kept. Of the
        // matching texts, hatches and polylines, only those on the query's layer that also carry
        // the mark are erased; the user's own drawing on that layer stays.
        const AcRxClass* cls = entity.isA();
        const bool kind = cls == AcDbText::desc() || cls == AcDbHatch::desc() || cls == AcDbPolyline::desc();
        if (!kind) return false;
        ACHAR* layer = entity.layer();  // a copy for the caller
        const bool onLayer = layer != nullptr && name == layer;
        std::free(layer);
        return onLayer && isQueryMark(entity);
    });
    for (int i = 0; i < found.length(); ++i) ZUB_eraseObject(found[i], 1);
}

int CZubSpacesAppUI::zoomToExtents(const AcDbObjectIdArray& ids, const double& zoom) {
    // An empty list counts as done, and the view is left alone.
    if (ids.isEmpty()) return 1;
    AcDbExtents extents;
    const int result = QuorvelSpaceBase::getExtents(ids, extents);
    // The factor is inverted for ZUB_ZoomToExtents: a zoom of 2 is passed as 0.5. A value near
    // zero is replaced by 1.0, which avoids the division by zero.
    if (result) ZUB_ZoomToExtents(extents, std::abs(zoom) < zub::detail::kTolerance ? 1.0 : 1.0 / zoom);
    return result;
}
