#include "ZubSpacesRoomFinder.h"

#include <cmath>
#include <vector>

#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AecDbSpace.h"
#include "AecGe.h"
#include "DlgCreateRoom.h"
#include "FindRooms.h"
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
#include "propertypage1.h"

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
        QuorvelSpaceBase* object = nullptr;
        if (room.isNull() || acdbOpenObject(object, room, AcDb::kForRead) != Acad::eOk || object == nullptr) return;
        const AcDbObjectIdArray spaces = object->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
        object->close();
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
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, found, AcDb::kForRead) != Acad::eOk || object == nullptr) return false;
    if (object->database() != db) {
        object->close();
        return false;
    }
    QuorvelSpace* room = QuorvelSpace::cast(object);
    if (room == nullptr) {
        object->close();
        return true;
    }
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
    room->close();
    if (!asked) {
        CString text;
        text.Format(zubspaces::kavraxText(5012), designation.GetString(), handle.GetString());
        AfxMessageBox(text, MB_OK);
    }
    return true;
}

// Erases the AEC space made for a boundary whose room could not be made, so that it can be
// picked again.
void dropSpaceOf(RoomBoundary* boundary) {
    ZubInternalError(0, kSource, __LINE__);
    AcDbObjectIdArray areas;
    {
        ZUB_CAecGeometry geometry(boundary->m_idSpace);
        if (geometry.getbInitIsOk()) geometry.getAllAecDbArea(areas);
    }
    ZUB_eraseObject(boundary->m_idSpace, 1);
    for (int i = 0; i < areas.length(); ++i) ZUB_eraseObject(areas[i], 1);
    boundary->m_bSpaceCreated = false;
}

// The room of the walls road for the boundary just given its space: made, initialised from the
// preferences at the picked point and numbered from the dialog. True on success.
bool makeRoomFromWalls(RoomBoundary* boundary, const AcGePoint3d& p) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    if (!ui.ErzeugeRaeume(false) || ui.m_aIdsRaeume.isEmpty()) {
        if (boundary->m_bSpaceCreated && !boundary->m_bSpaceUsed) dropSpaceOf(boundary);
        return false;
    }
    QuorvelSpace* room = nullptr;
    if (acdbOpenObject(room, ui.m_aIdsRaeume.last(), AcDb::kForWrite) != Acad::eOk || room == nullptr) return false;
    AcGePoint3d label = p;
    const bool ok = room->initFromPreferences(label, 1) != 0;
    if (ui.m_pDlgCreateRoom != nullptr) room->setCStringMember(QuorvelSpaceBase::kNummer, ui.m_pDlgCreateRoom->m_cStrNumber);
    room->close();
    if (!ok) ZubInternalError(0, kSource, __LINE__);
    return ok;
}

// The room of the polyline road from the AEC geometry just made. True on success.
bool makeRoomFromPolylines(RoomBoundary* boundary, const AcGePoint3d& p) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    AcDbObjectIdArray made;
    for (ZUB_CAecGeometry* geometry : ui.m_aAecGeometry)
        if (geometry != nullptr && geometry->getbInitIsOk()) made.append(geometry->getIdAec());
    ui.m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
    const int before = ui.m_aIdsRaeume.length();
    const bool ok = ui.ErzeugeRaeumeAusAecSpaces() != 0 && ui.m_aIdsRaeume.length() > before;
    if (!ok) {
        for (int i = 0; i < made.length(); ++i) ZUB_eraseObject(made[i], 1);
        ZubInternalError(0, kSource, __LINE__);
        return false;
    }
    boundary->m_bSpaceUsed = true;
    if (ui.m_aIdsRaeume.length() == 1 && ui.m_pDlgCreateRoom != nullptr) {
        // The dialog's number, the defaults of the preferences and the stamp at the picked point.
        const double label[3] = {p.x, p.y, p.z};
        assignSpaceDesignations(0, ui.m_pDlgCreateRoom->m_cStrNumber,
                                QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdRaumbezeichnung, nullptr),
                                QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdBodenbelag, nullptr),
                                QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaGroup, nullptr), label);
    }
    return true;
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

void createRoomsByPoint(bool bFromPolylines) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    CZubSpacesAppUI& ui = theSpacesAppUI;
    const bool dialogAtStart = ui.m_pDlgCreateRoom != nullptr;
    CZubAecSpacesApp& app = GetAppFromDbx();
    delete app.pRoomObArray;
    app.pRoomObArray = new CRoomObArray();
    CRoomObArray* rooms = app.pRoomObArray;

    const double tolerance = QuorvelSpacePrefs::getdTolFindRooms(db);
    if (bFromPolylines) {
        AcDbObjectIdArray polylines;
        if (!collectClosedPolylines(polylines)) return;
        AcArray<AcDbObjectId> ids = toArray(polylines);
        getRoomsArrayFrom2dSegments(ids, rooms, tolerance);
        loadBlockSettings(true);
    } else {
        AcDbObjectIdArray walls, massing;
        if (!collectWallsNearView(walls, massing) || walls.isEmpty()) return;
        AcArray<AcDbObjectId> wallIds = toArray(walls), massIds = toArray(massing);
        getRoomsArrayEx(wallIds, massIds, rooms, tolerance, false,
                        QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kShowOpenPolylines, db),
                        QuorvelSpacePrefs::getDoubleMember(static_cast<QuorvelSpacePrefs::eDoubleMember>(8), db));
    }

    // Which rings are highlighted now: each is drawn again to remove it, so every ring is
    // drawn an even number of times.
    const int count = rooms->GetSize();
    std::vector<bool> candidate(count, false), shown(count, false);
    int candidates = 0;
    for (int i = 0; i < count; ++i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        if (b == nullptr || !(bFromPolylines || b->m_bFinished)) continue;
        candidate[i] = true;
        toggleRingHighlight(b->m_pRing);
        shown[i] = true;
        ++candidates;
    }
    const auto removeHighlights = [&] {
        for (int i = 0; i < count; ++i)
            if (shown[i]) {
                toggleRingHighlight(rooms->boundaryAt(i)->m_pRing);
                shown[i] = false;
            }
    };
    if (candidates == 0) {
        showMessage(5431);
        return;
    }
    if (bFromPolylines) prepareSubtractions(rooms);
    // The candidate boundaries by the extents of their rings: a pick tests only those that may
    // hold it, in the order of the boundaries.
    ZubPointBoxIndex candidatesByExtents;
    std::vector<int> boundaryOf;
    for (int i = 0; i < count; ++i) {
        const RoomBoundary* b = rooms->boundaryAt(i);
        if (!candidate[i] || b->m_pRing == nullptr) continue;
        AcDbExtents box;
        if (addRingExtents(*b->m_pRing, AcGeMatrix3d::kIdentity, box) && addBox(candidatesByExtents, box))
            boundaryOf.push_back(i);
    }

    AcDbObjectId style;
    if (aecFindStyle(db, kAecSpaceStyles, L"STANDARD", style) != Acad::eOk) {
        removeHighlights();
        return;
    }

    PickState state;
    RoomsByExtents existingRooms(db);
    const CString prompt = zubspaces::kavraxText(5008);
    AcGePoint3d p;
    // With the create-room dialog the loop runs while the dialog is open; from the options
    // sheet (no dialog) the one point asked for is handled and the loop ends, so that the sheet
    // finds the space made for it.
    for (bool first = true;
         (dialogAtStart || first) && ZUB_PickPoint(p, prompt) && (!dialogAtStart || ui.m_pDlgCreateRoom != nullptr);
         first = false) {
        if (handlePickInRoom(p, db, existingRooms, state)) continue;
        if (app.pRoomObArray == nullptr) {
            showMessage(5013);
            break;
        }
        const AcGePoint2d p2(p.x, p.y);
        bool found = false;
        for (const int number : candidatesByExtents.at(p2.x, p2.y)) {
            const int i = boundaryOf[static_cast<size_t>(number)];
            RoomBoundary* b = rooms->boundaryAt(i);
            if (!isInside(b, p2)) continue;
            bool inHole = false;
            for (int k = 0; !inHole && k < b->m_aSubtraction.length(); ++k)
                inHole = isInside(rooms->boundaryAt(b->getSubtractionAt(k)), p2);
            // The columns and mass elements cut out of the boundary are holes of it as well.
            for (INT_PTR k = 0; !inHole && b->m_pMassings != nullptr && k < b->m_pMassings->GetSize(); ++k) {
                const auto* cutOut = static_cast<const Massing*>(b->m_pMassings->GetAt(k));
                inHole = cutOut != nullptr && cutOut->m_pRing != nullptr && cutOut->m_pRing->pointLocation(p2) == kAecGeInside;
            }
            if (inHole) continue;
            found = true;
            if (b->m_bSpaceCreated) {
                showMessage(5009);
                break;
            }
            if (bFromPolylines) {
                AcDbObjectIdArray sources;
                for (int k = 0; k < b->m_aWallIds.length(); ++k) sources.append(b->m_aWallIds[k]);
                // The polyline reactors of rooms are switched off around this once they exist.
                if (!ZUB_CAecGeometry::createFromPolyArray(ui.m_aAecGeometry, sources, db)) continue;
            } else {
                app.createSpace(b, style);
            }
            // The pick is recorded; the boundary counts as used once its room is made.
            b->m_bMark1 = true;
            b->m_ptMark = p;
            toggleRingHighlight(b->m_pRing);
            shown[i] = !shown[i];
            bool success = false;
            if (dialogAtStart) {
                const int made = ui.m_aIdsRaeume.length();
                success = bFromPolylines ? makeRoomFromPolylines(b, p) : makeRoomFromWalls(b, p);
                for (int k = made; k < ui.m_aIdsRaeume.length(); ++k) existingRooms.add(ui.m_aIdsRaeume[k]);
                if (success && !ui.m_aIdsRaeume.isEmpty()) {
                    AcDbObjectId last = ui.m_aIdsRaeume.last();
                    if (ui.m_pDlgCreateRoom != nullptr) ui.m_pDlgCreateRoom->addCreatedSpace(last);
                    ui.m_aIdsRaeume.removeLast();
                }
            }
            if (success) zubspaces::runUpdateEngine(db);
            break;
        }
        if (!found) showMessage(5010);
    }
    removeHighlights();
}
