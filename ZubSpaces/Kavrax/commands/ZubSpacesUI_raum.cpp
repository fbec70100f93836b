// The room command's start: the user's selection sorted into kinds, the rooms and space groups
// they belong to looked up, and the mode of the command set.
#include "AcDbBlockReference.h"
#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "ConvAlteRaeume.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "KavrinNewObjectMsg.h"
#include "ZUB_CAecGeometry.h"
#include "ZubBindUI.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesRoomFinder.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedcmd.h"
#include "acedprint.h"
#include "acedss.h"
#include "archPartialSpace.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";
using Mode = QuorvelSpaceBase::WasIstZuTun;

// The space group of the drawing that refers to `id` in the way `kind` says.
int findGroupById(const AcDbObjectId& id, AcDbObjectId& groupId, int kind, AcDbDatabase* pDb) {
    AcDbObjectIdArray groups;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_HIER", groups, pDb);
    return CZubAecSpacesApp::FindByIdInArray(groups, id, groupId, kind);
}

// Several selected objects can belong to one room or group. A second entry would falsify the
// counts from which prepare() chooses between the modes for one and for several.
void appendOnce(AcDbObjectIdArray& ids, const AcDbObjectId& id) {
    if (!ids.contains(id)) ids.append(id);
}

}  // namespace

// Gives 0 when the user cancels, when a lookup fails and after the question about old rooms; the
// polyline case passes on the result of createFromPolyArray, and the other ways out give 1.
int CZubSpacesAppUI::StartRaum() {
    ZubNoSwitchingDocs noSwitching;
    // These lists are members and keep their contents between runs; AppendById() and prepare()
    // only add to them, so leftovers would count as part of the new selection.
    m_aIdsRaeume.setLogicalLength(0);
    m_aIdsHierarchien.setLogicalLength(0);
    m_aIdsNeueAecSpaces.setLogicalLength(0);
    m_aIdsForAction.setLogicalLength(0);
    m_objIdRaumartForNewObjects = AcDbObjectId::kNull;
    CZubAecSpacesApp::initStandardDictEntries(nullptr);
    ensureAreaGroupWatcher(nullptr);

    AcDbObjectIdArray ids;
    if (!CZubAecSpacesApp::getPickfirstSelectionSet(ids) || ids.isEmpty()) {
        ids.setLogicalLength(0);
        m_eWasTun = QuorvelSpaceBase::kNichts;
        // Only a cancel ends the command. Any other status goes on, and with nothing selected
        // WasTun() leaves kNichts, which becomes the mode for new rooms or a new group below.
        if (WahlInAutoCAD(ids) == RTCAN) {
            GetAppFromDbx().bSkipNextCommandEnded = 1;
            return 0;
        }
    }
    // From here on `ids` is no longer the user's selection: WasTun() empties it and puts back only
    // the objects of the kind that set the mode.
    WasTun(ids);
    switch (m_eWasTun) {
    case QuorvelSpaceBase::kNichts:
        m_eWasTun = m_bGruppenModus ? QuorvelSpaceBase::kNeueGruppe : QuorvelSpaceBase::kNeueRaeume;
        return 1;
    case QuorvelSpaceBase::kWaende:
        m_eWasTun = QuorvelSpaceBase::kAusListe;
        // Walls are not looked up one by one in WasTun(); a room counts as selected only through
        // its complete set of bounding objects.
        m_aIdsRaeume = findRoomsOnWalls(ids);
        if (m_bGruppenModus) {
            m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
            return 1;
        }
        if (m_aIdsRaeume.isEmpty()) {
            // No room stands on these walls, so they become the source for new spaces and the mode
            // stays kAusListe.
            m_aIdsNeueAecSpaces.append(ids);
            m_bRaeumeAusWaenden = 1;
            createSpacesFromWallList();
        } else {
            prepare(ids);
        }
        return 1;
    case QuorvelSpaceBase::kEigeneObjekte:
        // This mode is left only when the lookup in WasTun() met neither a room nor a group; it is
        // repeated here, and a failure ends the command.
        for (int i = 0; i < ids.length(); ++i)
            if (!AppendById(ids[i])) return 0;
        prepare(ids);
        return 1;
    case QuorvelSpaceBase::kAlteBloecke:
        AskIfConvertOldRooms();
        return 0;
    case QuorvelSpaceBase::kAecSpaces:
        m_aIdsNeueAecSpaces = ids;
        return 1;
    case QuorvelSpaceBase::kNurPolylinien:
        // The outlines are not among the lists emptied at the start, so those of an earlier run
        // are cleared before new ones are added.
        clearAecGeometry();
        return ZUB_CAecGeometry::createFromPolyArray(m_aAecGeometry, ids, nullptr);
    default:
        // Reached with kVorhandene, where the rooms and groups are already listed, and with
        // kStempel, where stamps were selected that belong to none.
        prepare(ids);
        return 1;
    }
}

int CZubSpacesAppUI::WahlInAutoCAD(AcDbObjectIdArray& ids) {
    const CString prompt = zubspaces::kavraxText(m_bGruppenModus ? 5410 : 5158) + L" <" +
                           zubspaces::kavraxText(5266) + L">";
    acutPrintf(L"%s", prompt.GetString());
    // The filter is a result-buffer chain owned by this method, so it is released after the
    // selection whatever its status.
    resbuf* filter = zubspaces::roomSelectionFilter(m_bGruppenModus != 0);
    const int status = ZUB_SelectIds(nullptr, nullptr, nullptr, filter, ids);
    acutRelRb(filter);
    return status;
}

// Sorts the selection by type, looks up the rooms and groups it belongs to and leaves the outcome
// in m_eWasTun, with the deciding objects in `ids`. The return value is eOk on all paths; callers
// must read the mode.
Acad::ErrorStatus CZubSpacesAppUI::WasTun(AcDbObjectIdArray& ids) {
    m_eWasTun = QuorvelSpaceBase::kNichts;
    AcDbObjectIdArray polylines, spaces, stamps, walls, own, oldBlocks;
    const bool fullProduct = IsPlavex() != 0;
    while (!ids.isEmpty()) {
        // Taking from the end empties `ids` for its later refill, and the sorted lists therefore
        // run in reverse order of selection.
        const AcDbObjectId id = ids.last();
        ids.removeLast();
        if (!ZUB_CHECK_AS(kSource, !id.isNull())) continue;
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, entity.openStatus() == Acad::eOk)) continue;
        // The first matching type decides, so an object lands in one list at most; types not named
        // here drop out of the selection.
        if (entity->isKindOf(AcDbPolyline::desc())) polylines.append(id);
        else if (entity->isKindOf(AecDbSpace::desc()) || entity->isKindOf(archPartialSpace::desc())) spaces.append(id);
        else if (entity->isKindOf(AecDbMvBlockRef::desc())) stamps.append(id);
        else if (entity->isKindOf(AecDbWall::desc())) walls.append(id);
        else if (entity->isKindOf(QuorvelSpace::desc()) || entity->isKindOf(QuorvelSpaceSketch::desc()) ||
                 entity->isKindOf(QuorvelSpaceGroup::desc()))
            own.append(id);
        else if (fullProduct && entity->isKindOf(AcDbBlockReference::desc())) oldBlocks.append(id);
    }
    // Convertible old rooms take precedence over the rest of the selection, and no lookup is made.
    // `ids` is empty on this return.
    if (fullProduct && !oldBlocks.isEmpty() && TestObAlterRaum(oldBlocks)) {
        m_eWasTun = QuorvelSpaceBase::kAlteBloecke;
        return Acad::eOk;
    }
    if (own.isEmpty() && spaces.isEmpty() && stamps.isEmpty() && walls.isEmpty() && polylines.isEmpty())
        return Acad::eOk;
    int last = 1;
    const std::pair<AcDbObjectIdArray*, Mode> kinds[] = {{&own, QuorvelSpaceBase::kEigeneObjekte},
                                                         {&spaces, QuorvelSpaceBase::kAecSpaces},
                                                         {&stamps, QuorvelSpaceBase::kStempel},
                                                         {&polylines, QuorvelSpaceBase::kPolylinien}};
    // The mode must be set before the inner loop, because AppendById() hands m_eWasTun to the
    // lookups as the kind of object it is searching for.
    for (const auto& [list, mode] : kinds) {
        if (list->isEmpty()) continue;
        ids = *list;
        m_eWasTun = mode;
        for (int i = 0; i < list->length(); ++i) last = AppendById((*list)[i]);
    }
    if (last == 0) {
        m_eWasTun = QuorvelSpaceBase::kNichts;
        return Acad::eOk;
    }
    // A single room or group found outweighs the loose objects selected with it; prepare() then
    // replaces kVorhandene by the mode that fits the counts.
    if (!m_aIdsRaeume.isEmpty() || !m_aIdsHierarchien.isEmpty()) {
        m_eWasTun = QuorvelSpaceBase::kVorhandene;
        return Acad::eOk;
    }
    // Polylines win unless walls are there too. Polylines with spaces give kNurPolylinien;
    // polylines with walls give kWaende; with all three, the spaces win and the mode is
    // kAecSpaces.
    if (!polylines.isEmpty() && walls.isEmpty()) {
        ids = polylines;
        m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
    } else if (!spaces.isEmpty()) {
        ids = spaces;
        m_eWasTun = QuorvelSpaceBase::kAecSpaces;
    } else if (!walls.isEmpty()) {
        ids = walls;
        m_eWasTun = QuorvelSpaceBase::kWaende;
    }
    return Acad::eOk;
}

// Gives 0 only when a lookup itself fails. An object that belongs to no room or group still gives
// 1 and leaves both lists as they were.
int CZubSpacesAppUI::AppendById(const AcDbObjectId& id) {
    ZubNoSwitchingDocs noSwitching;
    AcDbObjectId room;
    if (!ZUB_CHECK_AS(kSource, QuorvelSpace::FindById(id, room, m_eWasTun, nullptr))) return 0;
    if (!room.isNull()) {
        appendOnce(m_aIdsRaeume, room);
        return 1;
    }
    // Polylines are matched with rooms only; groups are not searched for them.
    if (m_eWasTun == QuorvelSpaceBase::kPolylinien) return 1;
    AcDbObjectId group;
    if (!ZUB_CHECK_AS(kSource, findGroupById(id, group, m_eWasTun, nullptr))) return 0;
    if (!group.isNull()) appendOnce(m_aIdsHierarchien, group);
    return 1;
}

// Turns the numbers of rooms and groups found into the final mode; `ids` matters only outside
// group mode.
void CZubSpacesAppUI::prepare(const AcDbObjectIdArray& ids) {
    const int rooms = m_aIdsRaeume.length();
    const int groups = m_aIdsHierarchien.length();
    if (m_bGruppenModus) {
        // In group mode existing groups come first: two rooms without a group give
        // kGruppePlatzieren, two rooms with one group give kEineGruppe.
        if (rooms > 0 && groups == 0) m_eWasTun = QuorvelSpaceBase::kGruppePlatzieren;
        else if (groups == 0) m_eWasTun = QuorvelSpaceBase::kNeueGruppe;
        else m_eWasTun = groups == 1 ? QuorvelSpaceBase::kEineGruppe : QuorvelSpaceBase::kMehrereGruppen;
        return;
    }
    // Outside group mode the rooms come first: two rooms and one group give kMehrereRaeume, and
    // the group count is reached only when there are no rooms.
    if (rooms == 0 && ids.isEmpty()) m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    else if (rooms == 1) m_eWasTun = QuorvelSpaceBase::kEinRaum;
    else if (rooms > 1) m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    else if (groups == 1) m_eWasTun = QuorvelSpaceBase::kEineGruppe;
    else if (groups > 1) m_eWasTun = QuorvelSpaceBase::kMehrereGruppen;
    else {
        // Neither rooms nor groups were found, so the objects themselves become the source for new
        // rooms; with kAusListe, createSpacesOnApply() makes them through ErzeugeRaeume().
        for (int i = 0; i < ids.length(); ++i)
            if (!ids[i].isNull()) m_aIdsNeueAecSpaces.append(ids[i]);
        m_eWasTun = m_aIdsNeueAecSpaces.isEmpty() ? QuorvelSpaceBase::kNeueRaeume : QuorvelSpaceBase::kAusListe;
    }
}

int CZubSpacesAppUI::TestObAlterRaum(const AcDbObjectIdArray& ids) {
    // One convertible block is enough to bring up the conversion question for the whole selection.
    for (int i = 0; i < ids.length(); ++i)
        if (!ids[i].isNull() && IsConvertibleOldRoom(ids[i])) return 1;
    return 0;
}

void CZubSpacesAppUI::AskIfConvertOldRooms() {
    ZubNoSwitchingDocs noSwitching;
    if (m_eWasTun != QuorvelSpaceBase::kAlteBloecke) return;
    PDB_Error(0, L"%s", zubspaces::kavraxText(5160).GetString());
    int yes = 0;
    PDB_Alter(&yes, L"%s", zubspaces::kavraxText(5161).GetString());
    if (!yes) {
        m_eWasTun = QuorvelSpaceBase::kNichts;
        return;
    }
    // The full product's own conversion program takes drawings that still wait for an update.
    if (IsPlavex() && QuorvelSpacePrefs::getNumRoomsToUpdate(nullptr) < 1 && QuorvelSpacePrefs::needExtraUpdate() &&
        acedCommand(RTSTR, L"Kavrin2000toADT", RTNONE) == RTNORM) {
        // Reached only when the command ran with RTNORM; if it could not be run, control falls
        // through to the conversion below.
        m_eWasTun = QuorvelSpaceBase::kNichts;
        return;
    }
    ConvertOldRooms();
    m_eWasTun = QuorvelSpaceBase::kKonvertiert;
}

// Finds the rooms whose bounding objects are all among `walls`. With walls A, B, C and D selected,
// a room bounded by A, B and C is found, one bounded by A and E is not.
AcDbObjectIdArray CZubSpacesAppUI::findRoomsOnWalls(const AcDbObjectIdArray& walls) {
    AcDbObjectIdArray rooms, found;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, nullptr);
    for (int i = 0; i < rooms.length(); ++i) {
        if (!ZUB_CHECK_AS(kSource, !rooms[i].isNull())) continue;
        AcDbObjectIdArray bounding;
        {
            // The bounding ids are copied out so that the room is closed again before the
            // comparison.
            AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForRead);
            if (!ZUB_CHECK_AS(kSource, room.openStatus() == Acad::eOk)) continue;
            bounding = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        }
        // Without the test for an empty list, a room with no bounding objects would match every
        // selection.
        bool all = !bounding.isEmpty();
        for (int k = 0; all && k < bounding.length(); ++k) all = walls.contains(bounding[k]);
        if (all) found.append(rooms[i]);
    }
    return found;
}
