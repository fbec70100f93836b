#include "ZubSpacesRoomFinder.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "DlgCreateRoom.h"
#include "FindRooms.h"
#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubPointBoxIndex.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "acedgraph.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "afxmsgbox.h"
#include "detail/ZubCheck.h"
#include "propertypage1.h"
#include "propertypage1_objects.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpacesUI";

void showMessage(unsigned int number) { AfxMessageBox(zubspaces::kavraxText(number), MB_OK); }

AcArray<AcDbObjectId> toArray(const AcDbObjectIdArray& ids) {
    AcArray<AcDbObjectId> result;
    for (int i = 0; i < ids.length(); ++i) result.append(ids[i]);
    return result;
}

// The walls, mass elements and columns that cross the view enlarged by half its size.
bool collectWallsNearView(AcDbObjectIdArray& walls, AcDbObjectIdArray& massing) {
    resbuf centre{}, screen{}, size{};
    if (acedGetVar(L"VIEWCTR", &centre) != RTNORM || acedGetVar(L"SCREENSIZE", &screen) != RTNORM ||
        acedGetVar(L"VIEWSIZE", &size) != RTNORM || screen.resval.rpoint[1] == 0.0)
        return false;
    const double v = size.resval.rreal;
    const double width = v * (screen.resval.rpoint[0] / screen.resval.rpoint[1]) * 1.5;
    const double height = v * 1.5;
    const ads_point corner1 = {centre.resval.rpoint[0] - width / 2, centre.resval.rpoint[1] - height / 2, 0.0};
    const ads_point corner2 = {centre.resval.rpoint[0] + width / 2, centre.resval.rpoint[1] + height / 2, 0.0};
    const auto select = [&](const wchar_t* type, AcDbObjectIdArray& ids) {
        resbuf* filter = zubspaces::typeFilter({type});
        ZUB_SelectIds(L"_C", corner1, corner2, filter, ids);
        acutRelRb(filter);
    };
    select(L"AEC_WALL", walls);
    select(L"AEC_MASS_ELEM", massing);
    AcDbObjectIdArray members;
    select(L"AECS_MEMBER", members);
    ZUB_AppendColumns(members, massing);
    return true;
}

// The closed polylines of model space with no other flag set.
bool collectClosedPolylines(AcDbObjectIdArray& polylines) {
    resbuf* filter = acutBuildList(RTDXF0, L"LWPOLYLINE", 410, L"Model", 70, 1, 0);
    const int status = ZUB_SelectIds(L"_X", nullptr, nullptr, filter, polylines);
    acutRelRb(filter);
    return status == RTNORM;
}

bool isInside(const RoomBoundary* boundary, const AcGePoint2d& p) {
    return boundary != nullptr && boundary->m_pRing != nullptr &&
           boundary->m_pRing->pointLocation(p) == kAecGeInside;
}

// Appends `id` to the list unless it is there.
void appendOnce(AcArray<AcDbObjectId>& ids, const AcDbObjectId& id) {
    if (!ids.contains(id)) ids.append(id);
}

void appendEdgeSources(AcArray<AcDbObjectId>& ids, const RoomBoundary* boundary) {
    for (INT_PTR e = 0; boundary->m_pEdges != nullptr && e < boundary->m_pEdges->GetSize(); ++e)
        appendOnce(ids, static_cast<WallEdge*>(boundary->m_pEdges->GetAt(e))->m_idWall);
}

// The subtractions of the polyline road: every boundary the finder made no room of takes the
// boundaries it contains as holes, keeps only its direct inner ones and is bounded by their
// polylines as well.
void prepareSubtractions(CRoomObArray* rooms) {
    for (int i = 0; i < rooms->GetSize(); ++i) {
        RoomBoundary* b = rooms->boundaryAt(i);
        if (b == nullptr || b->m_bIsRoom) continue;
        appendEdgeSources(b->m_aWallIds, b);
        const AcArray<int> contains = b->m_aContains;
        for (int k = 0; k < contains.length(); ++k) b->moveFromContainsToSubtraction(contains[k]);
        AcArray<int> nested;
        for (int k = 0; k < b->m_aSubtraction.length(); ++k) {
            const RoomBoundary* inner = rooms->boundaryAt(b->m_aSubtraction[k]);
            if (inner == nullptr) continue;
            for (int m = 0; m < inner->m_aContains.length(); ++m) nested.append(inner->m_aContains[m]);
            for (int m = 0; m < inner->m_aSubtraction.length(); ++m) nested.append(inner->m_aSubtraction[m]);
        }
        for (int k = 0; k < nested.length(); ++k) b->removeSubtraction(nested[k]);
        for (int k = 0; k < b->m_aSubtraction.length(); ++k)
            if (const RoomBoundary* inner = rooms->boundaryAt(b->m_aSubtraction[k])) appendEdgeSources(b->m_aWallIds, inner);
    }
}

// Widens the box by `extents` of a ring in its own coordinates taken to world coordinates by `ecs`;
// false for a ring without extents.
bool addRingExtents(const AecGeRing& ring, const AcGeMatrix3d& ecs, AcDbExtents& box) {
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return false;
    for (const AcGePoint2d& corner : {a, b, AcGePoint2d(a.x, b.y), AcGePoint2d(b.x, a.y)})
        box.addPoint(AcGePoint3d(corner.x, corner.y, 0.0).transformBy(ecs));
    return true;
}

// Adds the box to the index, a little wider than it is against rounding; false for no box.
bool addBox(ZubPointBoxIndex& index, const AcDbExtents& box) {
    const AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    if (!(lo.x <= hi.x && lo.y <= hi.y)) return false;
    const double margin = 1e-9 * (1.0 + std::fabs(lo.x) + std::fabs(lo.y) + std::fabs(hi.x) + std::fabs(hi.y));
    index.add(lo.x - margin, lo.y - margin, hi.x + margin, hi.y + margin);
    return true;
}

// The rooms of the drawing by the extents of their spaces, in the drawing's order, with the rooms
// made while the command runs added as they are made: a pick asks only the rooms whose extents
// hold it whether it lies inside one of them.
class RoomsByExtents {
public:
    explicit RoomsByExtents(AcDbDatabase* db) {
        const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db);
        for (int i = 0; i < rooms.length(); ++i) add(rooms[i]);
    }
    void add(const AcDbObjectId& room) {
        AcDbObjectIdArray spaces;
        {
            AcDbObjectPointer<QuorvelSpaceBase> object(room, AcDb::kForRead);
            if (object.openStatus() != Acad::eOk) return;
            spaces = object->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        }
        AcDbExtents box;
        for (int s = 0; s < spaces.length(); ++s) {
            const ZUB_CAecGeometry geometry(spaces[s]);
            if (geometry.getbInitIsOk() == 0) continue;
            for (int r = 0; r < geometry.getRingCount(); ++r)
                if (const ZUB_CAecRing* ring = geometry.getRingAt(r); ring != nullptr && ring->getpAecRing() != nullptr)
                    addRingExtents(*ring->getpAecRing(), geometry.getEcs(), box);
        }
        if (addBox(index_, box)) ids_.append(room);
    }
    AcDbObjectIdArray at(const AcGePoint2d& p) const {
        AcDbObjectIdArray found;
        for (int number : index_.at(p.x, p.y)) found.append(ids_[number]);
        return found;
    }

private:
    ZubPointBoxIndex index_;
    AcDbObjectIdArray ids_;  // by number in the index
};

// What picking a point inside an existing room does: the counter of picks in a row in the same
// room with a single AEC space, and that space.
struct PickState {
    int counter = 0;
    AcDbObjectId previousSpace;
};

// A point inside an existing room: its name and handle, or after repeated picks the question
// whether to delete it. False when no room of this drawing is there.
bool handlePickInRoom(const AcGePoint3d& p, AcDbDatabase* db, const RoomsByExtents& rooms, PickState& state) {
    AcDbObjectId found;
    QuorvelSpaceBase::FindRoomByPoint(AcGePoint2d(p.x, p.y), found, rooms.at(AcGePoint2d(p.x, p.y)));
    if (found.isNull()) return false;
    AcDbObjectPointer<AcDbObject> object(found, AcDb::kForRead);
    if (object.openStatus() != Acad::eOk || object->database() != db) return false;
    QuorvelSpace* room = QuorvelSpace::cast(object);
    if (room == nullptr) return true;
    const CString designation = room->getcStrRaumbezeichnung();
    const AcDbObjectIdArray spaces = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    CString handle;
    bool asked = false;
    if (spaces.length() == 1) {
        handle = ZUB_GetcStrHandle(spaces[0]);
        state.counter = spaces[0] == state.previousSpace ? state.counter + 1 : 0;
        state.previousSpace = spaces[0];
        if (state.counter > 2) {
            state.counter = 0;
            asked = true;
            CString question;
            question.Format(zubspaces::kavraxText(5011), designation.GetString());
            if (AfxMessageBox(question, MB_YESNO | MB_DEFBUTTON2) == IDYES && room->upgradeOpen() == Acad::eOk)
                room->erase();
        }
    }
    object.close();
    if (!asked) {
        CString text;
        text.Format(zubspaces::kavraxText(5012), designation.GetString(), handle.GetString());
        AfxMessageBox(text, MB_OK);
    }
    return true;
}

// Erases the AEC space made for a boundary whose room could not be made (reported where it
// failed), so that it can be picked again.
void dropSpaceOf(RoomBoundary& boundary) {
    AcDbObjectIdArray areas;
    {
        ZUB_CAecGeometry geometry(boundary.m_idSpace);
        if (geometry.getbInitIsOk()) geometry.getAllAecDbArea(areas);
    }
    ZUB_eraseObject(boundary.m_idSpace, 1);
    for (int i = 0; i < areas.length(); ++i) ZUB_eraseObject(areas[i], 1);
    boundary.m_bSpaceCreated = false;
}

// The room of the walls road for the boundary just given its space: made, initialised from the
// preferences at the picked point and given the dialog's number (none without the dialog). The
// room, null on failure; every room made is appended to `made`.
AcDbObjectId makeRoomFromWalls(RoomBoundary& boundary, const AcGePoint3d& p, const CString* number,
                               AcDbObjectIdArray& made) {
    const ZubMadeRoom room = makeRoom(boundary);
    if (room.room.isNull() || room.attached == 0) {
        if (!room.room.isNull()) made.append(room.room);
        if (boundary.m_bSpaceCreated && !boundary.m_bSpaceUsed) dropSpaceOf(boundary);
        return AcDbObjectId::kNull;
    }
    made.append(room.room);
    AcDbObjectPointer<QuorvelSpace> object(room.room, AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return AcDbObjectId::kNull;
    AcGePoint3d label = p;
    const bool ok = object->initFromPreferences(label, 1) != 0;
    if (number != nullptr) object->setCStringMember(QuorvelSpaceBase::kNummer, *number);
    return ZUB_CHECK_AS(kSource, ok) ? room.room : AcDbObjectId::kNull;
}

// The rooms of the polyline road from the AEC geometry just made for the boundary, the last
// geometry first; with the dialog, the only one made takes the dialog's number, the settings'
// designations and the stamp at the picked point. The room to hand to the dialog (the last made),
// null when none could be made: then the geometry's spaces are erased again.
AcDbObjectId makeRoomFromPolylines(std::vector<std::unique_ptr<ZUB_CAecGeometry>>& geometries, RoomBoundary& boundary,
                                   const AcGePoint3d& p, const CString* number, AcDbObjectIdArray& made) {
    AcDbObjectIdArray spaces;
    for (const auto& geometry : geometries)
        if (geometry->getbInitIsOk()) spaces.append(geometry->getIdAec());
    // The room command's mode of rooms from polylines, as the room command leaves it.
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
    const int before = made.length();
    while (!geometries.empty()) {
        const std::unique_ptr<ZUB_CAecGeometry> geometry = std::move(geometries.back());
        geometries.pop_back();
        const AcDbObjectId room = makeRoom(*geometry);
        if (!room.isNull()) made.append(room);
    }
    if (!ZUB_CHECK_AS(kSource, made.length() > before)) {
        for (int i = 0; i < spaces.length(); ++i) ZUB_eraseObject(spaces[i], 1);
        return AcDbObjectId::kNull;
    }
    boundary.m_bSpaceUsed = true;
    if (made.length() - before == 1 && number != nullptr) {
        // The dialog's number, the entries it holds (its defaults: STANDARD where the settings
        // name none) and the stamp at the picked point.
        const double label[3] = {p.x, p.y, p.z};
        AcDbObjectId name, covering, areaGroup;
        if (const CDlgCreateRoom* dialog = theSpacesAppUI.m_pDlgCreateRoom) {
            name = dialog->m_idName;
            covering = dialog->m_idCovering;
            areaGroup = dialog->m_idAreaGroup;
        } else {
            zubpage::defaultDesignations(name, covering, areaGroup);
        }
        assignRoomDesignations(made.last(), *number, name, covering, areaGroup, label);
    }
    return made.last();
}

// Whether the boundary holds the point: inside its ring and outside its holes, which are the
// boundaries it subtracts and the columns and mass elements cut out of it.
bool holdsPoint(const CRoomObArray& rooms, const RoomBoundary& boundary, const AcGePoint2d& p) {
    if (!isInside(&boundary, p)) return false;
    for (int k = 0; k < boundary.m_aSubtraction.length(); ++k)
        if (isInside(rooms.boundaryAt(boundary.getSubtractionAt(k)), p)) return false;
    for (INT_PTR k = 0; boundary.m_pMassings != nullptr && k < boundary.m_pMassings->GetSize(); ++k) {
        const auto* cutOut = static_cast<const Massing*>(boundary.m_pMassings->GetAt(k));
        if (cutOut != nullptr && cutOut->m_pRing != nullptr && cutOut->m_pRing->pointLocation(p) == kAecGeInside)
            return false;
    }
    return true;
}

// The candidates of one run, highlighted while the points are picked: the boundaries of the
// finder's result that may become rooms (every one on the polyline road, the finished ones on the
// walls road), by the extents of their rings, so that a pick tests only those that may hold it,
// in the order of the boundaries. Each ring is drawn again to remove its highlight, so every ring
// is drawn an even number of times; what is still highlighted is removed at the end.
class Candidates {
public:
    Candidates(CRoomObArray& rooms, bool bFromPolylines)
        : rooms_(rooms), shown_(static_cast<size_t>(rooms.GetSize()), false) {
        for (int i = 0; i < rooms.GetSize(); ++i) {
            const RoomBoundary* b = rooms.boundaryAt(i);
            if (b == nullptr || !(bFromPolylines || b->m_bFinished)) continue;
            toggleRingHighlight(b->m_pRing);
            shown_[static_cast<size_t>(i)] = true;
            ++count_;
            AcDbExtents box;
            if (b->m_pRing != nullptr && addRingExtents(*b->m_pRing, AcGeMatrix3d::kIdentity, box) &&
                addBox(index_, box))
                boundaryOf_.push_back(i);
        }
    }
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;
    ~Candidates() {
        for (int i = 0; i < rooms_.GetSize(); ++i) toggle(i);
    }

    int count() const { return count_; }
    // The numbers of the candidates whose extents hold the point, in the order of the boundaries.
    std::vector<int> at(const AcGePoint2d& p) const {
        std::vector<int> found;
        for (const int number : index_.at(p.x, p.y)) found.push_back(boundaryOf_[static_cast<size_t>(number)]);
        return found;
    }
    // Removes the highlight of a boundary taken for a room (or draws it again).
    void toggle(int i) {
        if (!shown_[static_cast<size_t>(i)]) return;
        toggleRingHighlight(rooms_.boundaryAt(i)->m_pRing);
        shown_[static_cast<size_t>(i)] = false;
    }

private:
    CRoomObArray& rooms_;
    std::vector<bool> shown_;
    int count_ = 0;
    ZubPointBoxIndex index_;
    std::vector<int> boundaryOf_;  // by number in the index
};

// One run of the point loop: the finder's result, the road, the drawing and the rooms already
// there.
struct PickRun {
    CRoomObArray& rooms;
    Candidates& candidates;
    bool bFromPolylines;
    bool dialogAtStart;
    AcDbDatabase* db;
    RoomsByExtents& existingRooms;
};

// Makes the space and, with the dialog open at start, the room for the boundary i that holds the
// pick p; false when the boundary's space could not be made on the polyline road (the search
// goes on with the next boundary).
bool takeBoundary(PickRun& run, int i, const AcGePoint3d& p) {
    RoomBoundary& b = *run.rooms.boundaryAt(i);
    std::vector<std::unique_ptr<ZUB_CAecGeometry>> geometries;
    if (run.bFromPolylines) {
        AcDbObjectIdArray sources;
        for (int k = 0; k < b.m_aWallIds.length(); ++k) sources.append(b.m_aWallIds[k]);
        // The polyline reactors of rooms are switched off around this once they exist.
        std::vector<ZUB_CAecGeometry*> made;
        const int ok = ZUB_CAecGeometry::createFromPolyArray(made, sources, run.db);
        for (ZUB_CAecGeometry* geometry : made) geometries.emplace_back(geometry);
        if (!ok) return false;
    } else {
        makeSpaceOf(b, run.rooms, run.db);
    }
    // The pick is recorded; the boundary counts as used once its room is made.
    b.m_bMark1 = true;
    b.m_ptMark = p;
    run.candidates.toggle(i);
    CZubSpacesAppUI& ui = theSpacesAppUI;
    if (!run.dialogAtStart) {
        // The geometry waits in the application's list for the rooms made from it later.
        for (auto& geometry : geometries) ui.m_aAecGeometry.push_back(geometry.release());
        return true;
    }
    const CString* number = ui.m_pDlgCreateRoom != nullptr ? &ui.m_pDlgCreateRoom->m_cStrNumber : nullptr;
    AcDbObjectIdArray made;
    const AcDbObjectId room = run.bFromPolylines ? makeRoomFromPolylines(geometries, b, p, number, made)
                                                 : makeRoomFromWalls(b, p, number, made);
    // Every room made but the one handed to the dialog stays in the room command's list.
    for (int k = 0; k < made.length(); ++k) {
        run.existingRooms.add(made[k]);
        if (made[k] != room) ui.m_aIdsRaeume.append(made[k]);
    }
    if (room.isNull()) return true;
    if (ui.m_pDlgCreateRoom != nullptr) ui.m_pDlgCreateRoom->addCreatedSpace(room);
    zubspaces::runUpdateEngine(run.db);
    return true;
}

// Handles a pick outside the existing rooms: the first candidate that holds it is taken.
void handlePickInBoundaries(PickRun& run, const AcGePoint3d& p) {
    const AcGePoint2d p2(p.x, p.y);
    bool found = false;
    for (const int i : run.candidates.at(p2)) {
        const RoomBoundary* b = run.rooms.boundaryAt(i);
        if (!holdsPoint(run.rooms, *b, p2)) continue;
        found = true;
        if (b->m_bSpaceCreated) {
            showMessage(5009);
            break;
        }
        if (takeBoundary(run, i, p)) break;
    }
    if (!found) showMessage(5010);
}

}  // namespace

void toggleRingHighlight(const AecGeRing* ring) {
    if (ring == nullptr) return;
    for (const AecGeRingSeg& seg : ring->segments()) {
        AcGePoint2d from = seg.startPoint();
        if (!seg.isArc()) {
            const ads_point a = {from.x, from.y, 0.0};
            const ads_point b = {seg.endPoint().x, seg.endPoint().y, 0.0};
            acedGrDraw(a, b, -1, 1);
            continue;
        }
        const AcGeCircArc2d arc = seg.arc();
        const double a0 = arc.startAng(), a1 = arc.endAng();
        const double r = std::atan2(arc.refVec().y, arc.refVec().x);
        const double step = (a1 - a0) / 10.0;
        for (int k = 1; k <= 10; ++k) {
            const double t = arc.isClockWise() ? r - (a0 + k * step) : a0 + r + k * step;
            const AcGePoint2d to(arc.center().x + arc.radius() * std::cos(t), arc.center().y + arc.radius() * std::sin(t));
            const ads_point a = {from.x, from.y, 0.0};
            const ads_point b = {to.x, to.y, 0.0};
            acedGrDraw(a, b, -1, 1);
            from = to;
        }
    }
}

void createSpacesFromWallList() {
    GetAppFromDbx().createSpaces(theSpacesAppUI.m_aIdsNeueAecSpaces,
                                 acdbHostApplicationServices()->workingDatabase(), 1);
}

bool findRooms(CRoomObArray& rooms, bool bFromPolylines, AcDbDatabase* db) {
    const double tolerance = QuorvelSpacePrefs::getdTolFindRooms(db);
    if (bFromPolylines) {
        AcDbObjectIdArray polylines;
        if (!collectClosedPolylines(polylines)) return false;
        AcArray<AcDbObjectId> ids = toArray(polylines);
        getRoomsArrayFrom2dSegments(ids, &rooms, tolerance);
        loadBlockSettings(true);
        return true;
    }
    AcDbObjectIdArray walls, massing;
    if (!collectWallsNearView(walls, massing) || walls.isEmpty()) return false;
    AcArray<AcDbObjectId> wallIds = toArray(walls), massIds = toArray(massing);
    getRoomsArrayEx(wallIds, massIds, &rooms, tolerance, false,
                    QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kShowOpenPolylines, db),
                    QuorvelSpacePrefs::getDoubleMember(static_cast<QuorvelSpacePrefs::eDoubleMember>(8), db));
    return true;
}

void createRoomsByPoint(bool bFromPolylines) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    CZubSpacesAppUI& ui = theSpacesAppUI;
    const bool dialogAtStart = ui.m_pDlgCreateRoom != nullptr;
    CZubAecSpacesApp& app = GetAppFromDbx();
    delete std::exchange(app.pRoomObArray, nullptr);
    auto found = std::make_unique<CRoomObArray>();
    const bool ran = findRooms(*found, bFromPolylines, db);
    // The run-time object keeps the result from here on: the create-room dialog's Undo, the
    // options sheet and ErzeugeRaeume read it there. The run works on it while it stays there.
    CRoomObArray& rooms = *found;
    app.pRoomObArray = found.release();
    if (!ran) return;
    Candidates candidates(rooms, bFromPolylines);
    if (candidates.count() == 0) {
        showMessage(5431);
        return;
    }
    if (bFromPolylines) prepareSubtractions(&rooms);
    AcDbObjectId style;
    if (aecFindStyle(db, kAecSpaceStyles, L"STANDARD", style) != Acad::eOk) return;

    PickState state;
    RoomsByExtents existingRooms(db);
    PickRun run{rooms, candidates, bFromPolylines, dialogAtStart, db, existingRooms};
    const CString prompt = zubspaces::kavraxText(5008);
    AcGePoint3d p;
    // With the create-room dialog the loop runs while the dialog is open; from the options
    // sheet (no dialog) the one point asked for is handled and the loop ends, so that the sheet
    // finds the space made for it.
    for (bool first = true;
         (dialogAtStart || first) && ZUB_PickPoint(p, prompt) && (!dialogAtStart || ui.m_pDlgCreateRoom != nullptr);
         first = false) {
        if (handlePickInRoom(p, db, existingRooms, state)) continue;
        if (app.pRoomObArray != &rooms) {
            // The result was dropped or replaced meanwhile (from the options sheet, say).
            showMessage(5013);
            break;
        }
        handlePickInBoundaries(run, p);
    }
}
