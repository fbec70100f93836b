// The conversion of older rooms into AEC spaces of the retail edition: each room's space gets
// the style "Standard", the profile heights, the property set "Spaces" and a tag in place of the
// room stamp; the room and its stamp are erased.
#include "MelvorConvertSpaces.h"

#include <cstdlib>

#include "AcApDocManager.h"
#include "AcDbDictionary.h"
#include "AcDbExtents.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDrawingSetup.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "ArchTagZoneReactors.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "MelvorConvertSpacesProbe.h"
#include "MelvorDisplay.h"
#include "MelvorGeometry.h"
#include "MelvorSpaceCmds.h"
#include "MelvorSpaceProfile.h"
#include "MelvorTemplateImport.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "ZubUniqueNumber.h"
#include "acedads.h"
#include "acedprint.h"
#include "acedss.h"
#include "acedstatus.h"
#include "afxmsgbox.h"
#include "archPartialSpace.h"
#include "archPartialSpaceImp.h"
#include "comutil.h"

namespace {

constexpr const wchar_t* kSpaceMid = L"SpaceMid";
constexpr const wchar_t* kSpaceMidCostCenter = L"SpaceMidCostCenter";
constexpr const wchar_t* kSpacesSet = L"Spaces";
// The override the conversion sets on the blinds' wall style, so that they keep out of the
// spaces' outlines.
constexpr const wchar_t* kBlindsWallStyle = L"Blinds 10 (Blenden)";
constexpr const wchar_t* kBlindsOverride = L"SpaceBoundary";

int g_runs = 0;
int g_lockMode = AcAp::kNotLocked;

// Keeps the tag and zone reactors quiet for the conversion, on every way out.
class ReactorsBusy {
public:
    ReactorsBusy() { setTagZoneReactorsBusy(true); }
    ~ReactorsBusy() { setTagZoneReactorsBusy(false); }
    ReactorsBusy(const ReactorsBusy&) = delete;
    ReactorsBusy& operator=(const ReactorsBusy&) = delete;
};

bool hasNamedDictionary(AcDbDatabase* db, const wchar_t* name) {
    AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForRead);
    return named.openStatus() == Acad::eOk && named->has(name);
}

bool hasEntry(AcDbDatabase* db, const wchar_t* dictionary, const wchar_t* name) {
    AcDbObjectId id;
    return aecFindStyle(db, dictionary, name, id) == Acad::eOk;
}

// The blocks and the property set the tags need, copied from the template drawing when missing.
// False (after its message box) when one stays missing.
bool provideDefinitions(AcDbDatabase* db) {
    const bool mid = !hasEntry(db, kAecMvBlockDefs, kSpaceMid);
    const bool cost = !hasEntry(db, kAecMvBlockDefs, kSpaceMidCostCenter);
    const bool spaces = !hasEntry(db, kAecPropertySetDefs, kSpacesSet);
    if (mid || cost || spaces) {
        CString templatePath;
        getTemplateDrawingPath(templatePath);
        importTemplateDefinitions(db, templatePath, mid, cost, spaces, false);
        if (spaces) checkPsetAndLists(db);
    }
    for (const wchar_t* block : {kSpaceMid, kSpaceMidCostCenter}) {
        if (hasEntry(db, kAecMvBlockDefs, block)) continue;
        CString message;
        message.Format(L"The Mv-Block \"%s\" could not be found!", block);
        AfxMessageBox(message);
        return false;
    }
    if (!hasEntry(db, kAecPropertySetDefs, kSpacesSet)) {
        AfxMessageBox(L"The property set \"Spaces\" could not be found!");
        return false;
    }
    return true;
}

// Whether the converted spaces are made associative: asked by the product setting, which is
// made (as 0) when missing.
bool makeAssociativeSetting() {
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    ZubCRegValues registry(1);
    if (!registry.SetSection(L"SpacesACA", L"")) return false;
    int value = 0;
    if (registry.GetPlvxRegVarInt(L"bMakeAssociative", value)) return value == 1;
    registry.SetPlvxRegVarInt(L"bMakeAssociative", 0);
    return false;
}

// The two AEC settings made before the rooms are touched: the blinds' wall style gets its
// override, the drawing setup its flag.
void prepareAecSettings(AcDbDatabase* db) {
    AcDbObjectId blinds;
    if (aecFindStyle(db, kAecWallStyles, kBlindsWallStyle, blinds) == Acad::eOk)
        aecSetStyleOverride(blinds, kBlindsOverride, true);
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(db, setup, AcDb::kForWrite) != Acad::eOk) return;
    if (!setup->flag()) setup->setFlag(true);
    setup->close();
}

// What the conversion takes of a room before it is erased.
struct RoomData {
    CString designation;
    CString number;
    CString prefix;
    CString costCentre;
    bool listNumbered = false;
    AcDbObjectId followed;
    AcDbObjectId stamp;
};

bool readRoom(AcDbObjectId roomId, CFmExtensionList* fm, RoomData& data) {
    AcDbObjectPointer<QuorvelSpace> room(roomId, AcDb::kForRead);
    if (room.openStatus() != Acad::eOk) return false;
    const AcDbObjectIdArray followed = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    if (!followed.isEmpty()) data.followed = followed[0];
    data.stamp = room->QuorvelSpaceBase::getObjectIdMember(QuorvelSpaceBase::kIdStamp);
    data.designation = room->getcStrRaumbezeichnung();
    data.number = room->getAttribValue(7);
    if (fm == nullptr) return true;
    fm->init();
    fm->setbUnicValue(1);
    room->setToFmExtList(fm);
    if (CFmExtensionElement* field = fm->getAt(CString(L"NR_PREFIX")))
        if (auto* list = dynamic_cast<CFmExtAutoAttribute*>(field->getpData())) {
            list->checkIfList();
            if (list->getbVariable() != 0) {
                data.listNumbered = true;
                data.prefix = field->getcStrValue(1);
            }
        }
    if (CFmExtensionElement* field = fm->getAt(CString(L"COSTCENTER"))) data.costCentre = field->getcStrValue(0);
    fm->setCurSpace(nullptr);
    return true;
}

// The AEC space of the room's partial space; null when there is none.
AcDbObjectId spaceOfRoom(const RoomData& data) {
    AcDbObjectId spaceId;
    AcDbObjectPointer<archPartialSpace> partial(data.followed, AcDb::kForRead);
    if (partial.openStatus() != Acad::eOk || partial->root() == nullptr) return spaceId;
    partial->root()->areaPointer(spaceId);
    return spaceId;
}

CString layerNameOf(const AcDbEntity* entity) {
    ACHAR* name = entity->layer();
    const CString layer = name != nullptr ? name : L"";
    std::free(name);
    return layer;
}

bool onLockedLayer(const AcDbEntity* entity) {
    AcDbObjectPointer<AcDbLayerTableRecord> layer(entity->layerId(), AcDb::kForRead);
    return layer.openStatus() == Acad::eOk && layer->isLocked();
}

// The space opened for write; spaces on locked layers are refused as the host refuses them.
// Prints the room's line and gives an empty pointer when the space cannot be written.
AcDbObjectPointer<AecDbSpace> openSpaceForWrite(AcDbObjectId spaceId, const RoomData& data) {
    AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
    if (space.openStatus() == Acad::eOk) {
        if (onLockedLayer(space)) {
            acutPrintf(L"\nSpace for room \"%s\" on locked layer \"%s\", skipped", data.designation.GetString(),
                       layerNameOf(space).GetString());
            return {};
        }
        if (space->upgradeOpen() == Acad::eOk) return space;
    }
    acutPrintf(L"\nSpace for room \"%s\" could not be modified, skipped", data.designation.GetString());
    return {};
}

void setUpSpace(AecDbSpace* space, AcDbObjectId standardStyle, AcDbObjectId spacesDef,
                const SpaceProfileHeights& heights, AcDbExtents& extents) {
    if (space->styleId() != standardStyle) space->setStyle(standardStyle);
    AcDbExtents own;
    if (space->getGeomExtents(own) == Acad::eOk) extents.addExt(own);
    space->setHeightOf(AecDbSpace::kHeightAboveCeiling, heights.aboveCeiling);
    space->setHeightOf(AecDbSpace::kCeilingThickness, heights.ceiling);
    space->setHeightOf(AecDbSpace::kFloorThickness, heights.floor);
    space->setHeightOf(AecDbSpace::kHeightBelowFloor, heights.belowFloor);
    space->setHeightOf(AecDbSpace::kSpaceHeight, heights.space);
    AcDbObjectId setId;
    aecAttachPropertySet(space, spacesDef, setId);
}

void eraseRoom(AcDbObjectId roomId) {
    AcDbObjectPointer<QuorvelSpace> room(roomId, AcDb::kForWrite);
    if (room.openStatus() != Acad::eOk) return;
    room->LoescheObjekt(1);
    if (!room->isErased()) room->erase();
}

// The old stamp's place and kind, and the stamp erased; false when it does not open.
struct StampPlace {
    bool costCentre = false;
    AcGePoint3d position;
    CString layer;
};

bool takeStamp(AcDbObjectId stampId, StampPlace& place) {
    AcDbObjectPointer<AecDbMvBlockRef> stamp(stampId, AcDb::kForWrite);
    if (stamp.openStatus() != Acad::eOk) return false;
    CString block = aecStyleName(stamp->mvBlockDefId()).c_str();
    block.MakeUpper();
    place.costCentre = block.Find(L"COSTCENTER") >= 0;
    place.position = stamp->location();
    place.layer = layerNameOf(stamp.object());
    stamp->erase();
    return true;
}

// The tag of the space at the old stamp's place; the drawing's definition of `block` is known
// to exist.
void addTag(AcDbDatabase* db, AcDbObjectId spaceId, const wchar_t* block, const StampPlace& place) {
    AcDbObjectId defId, tagId;
    if (aecFindMvBlockDef(db, block, defId) != Acad::eOk ||
        aecAddMvBlockRef(db, defId, place.position, spaceId, tagId) != Acad::eOk)
        return;
    AcDbObjectPointer<AecDbMvBlockRef> tag(tagId, AcDb::kForWrite);
    if (tag.openStatus() != Acad::eOk) return;
    attachTagReactor(tag.object(), spaceId);
    if (!place.layer.IsEmpty()) tag->setLayer(place.layer);
}

void setTextProperty(AecDbPropertySet* set, const wchar_t* name, const CString& value) {
    Adesk::Int32 id = 0;
    if (set->propertyNameToId(name, id) == Acad::eOk) set->setValue(id, _variant_t(value.GetString()));
}

std::wstring textProperty(const AecDbPropertySet* set, const wchar_t* name, bool& read) {
    std::wstring text;
    Adesk::Int32 id = 0;
    read = set->propertyNameToId(name, id) == Acad::eOk && set->getValueAsText(id, text) == Acad::eOk;
    return text;
}

// The room's number, list value and cost centre in the space's property set "Spaces".
void writeRoomValues(AcDbObjectId spaceId, const RoomData& data) {
    CString costCentre = data.costCentre, number = data.number;
    costCentre.Trim();
    number.Trim();
    if (!data.listNumbered && data.costCentre.IsEmpty() && data.number.IsEmpty()) return;
    AcDbObjectId setId;
    {
        AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk || !findPropertySet(space.object(), kSpacesSet, setId)) return;
    }
    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
    if (set.openStatus() != Acad::eOk) return;
    bool updateList = false;
    CString zone;
    if (data.listNumbered) {
        bool read = false;
        const CString current = textProperty(set.object(), L"NR_PREFIX", read).c_str();
        if (read && !data.prefix.IsEmpty() && current.CompareNoCase(data.prefix) != 0) {
            updateList = true;
            zone = textProperty(set.object(), L"FIX_OR_LIST", read).c_str();
        }
    }
    const bool costCentreKnown = !costCentre.IsEmpty() && FM_DataDef::bCheckCsString(costCentre);
    if (!updateList && !costCentreKnown && number.IsEmpty()) return;
    if (set->upgradeOpen() != Acad::eOk) return;
    if (updateList) setZoneListValue(set.object(), zone, data.prefix);
    if (costCentreKnown) setTextProperty(set.object(), L"COSTCENTER", costCentre);
    if (!number.IsEmpty()) setTextProperty(set.object(), L"NUMMER", number);
}

// Explode mode of the rooms' graphics reactor: erasing a room leaves its areas alone.
class ExplodeMode {
public:
    ExplodeMode() { QuorvelSpaceGraphicsReact::setInExplode(1); }
    ~ExplodeMode() { QuorvelSpaceGraphicsReact::setInExplode(0); }
    ExplodeMode(const ExplodeMode&) = delete;
    ExplodeMode& operator=(const ExplodeMode&) = delete;
};

// The tags made, by kind.
struct TagCounts {
    int mid = 0;
    int costCentre = 0;
};

// Converts one room; true when its space was converted.
bool convertRoom(AcDbDatabase* db, AcDbObjectId roomId, CFmExtensionList* fm, AcDbObjectId standardStyle,
                 AcDbObjectId spacesDef, const SpaceProfileHeights& heights, AcDbExtents& extents, TagCounts& tags,
                 AcDbObjectId& spaceId) {
    RoomData data;
    if (!readRoom(roomId, fm, data)) return false;
    spaceId = spaceOfRoom(data);
    AcDbObjectPointer<AecDbSpace> space = openSpaceForWrite(spaceId, data);
    if (space == nullptr) return false;
    setUpSpace(space, standardStyle, spacesDef, heights, extents);
    // The room's unique number goes to the space while the room is still there to give it.
    swapObjectsForUniqueNumber(data.prefix, roomId, spaceId);
    eraseRoom(roomId);
    StampPlace place;
    const bool stamped = takeStamp(data.stamp, place);
    const bool costCentreTag = stamped && place.costCentre;
    ++(costCentreTag ? tags.costCentre : tags.mid);
    space.close();  // the tag and the room values open the space again
    addTag(db, spaceId, costCentreTag ? kSpaceMidCostCenter : kSpaceMid, place);
    writeRoomValues(spaceId, data);
    return true;
}

// The steps before any room is touched; false (after its message) when the conversion ends.
bool checkDrawing(AcDbDatabase* db, AcDbObjectId& standardStyle, AcDbObjectId& spacesDef) {
    if (!hasNamedDictionary(db, kAecMvBlockDefs)) {
        AfxMessageBox(L"No MV-Block definitions could be found!");
        return false;
    }
    if (!hasNamedDictionary(db, kAecPropertySetDefs)) {
        AfxMessageBox(L"No property-set definitions could be found!");
        return false;
    }
    if (!provideDefinitions(db)) return false;
    aecFindStyle(db, kAecPropertySetDefs, kSpacesSet, spacesDef);
    if (!hasNamedDictionary(db, kAecSpaceStyles)) {
        AfxMessageBox(L"The dictionary for space-styles could not be opened!");
        return false;
    }
    if (aecFindStyle(db, kAecSpaceStyles, L"Standard", standardStyle) != Acad::eOk) {
        AfxMessageBox(L"The space-style \"Standard\" could not be obtained!");
        return false;
    }
    return true;
}

// Each converted space updates itself; with `associative` they are made associative first.
void finishSpaces(const AcDbObjectIdArray& converted, const AcDbExtents& extents, bool associative) {
    ads_name set = {0, 0};
    bool any = false;
    for (const AcDbObjectId& id : converted) {
        ads_name entity = {0, 0};
        if (acdbGetAdsName(entity, id) != Acad::eOk) continue;
        acedSSAdd(entity, any ? set : nullptr, set);
        any = true;
    }
    if (associative && any) makeAssociative(set, extents);
    for (const AcDbObjectId& id : converted) {
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForWrite);
        if (space.openStatus() == Acad::eOk) space->transformBy(AcGeMatrix3d::kIdentity);
    }
    if (any) acedSSFree(set);
}

}  // namespace

void convertSpaces(bool interactive) {
    ++g_runs;
    const AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    g_lockMode = document != nullptr ? document->myLockMode() : AcAp::kNotLocked;
    ReactorsBusy busy;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    const SpaceProfileHeights heights = readSpaceProfileHeights();
    AcDbObjectId standardStyle, spacesDef;
    if (!checkDrawing(db, standardStyle, spacesDef)) return;
    AcDbObjectIdArray rooms;
    if (selectEntityIds(L"_X", L"ARCH_SPACE", rooms) != RTNORM || rooms.isEmpty()) return;
    AcDbObjectIdArray converted;
    AcDbExtents extents;
    TagCounts tags;
    {
        ExplodeMode explode;
        acedSetStatusBarProgressMeter(L"Converting Spaces", 0, rooms.length());
        CFmExtensionList* fm = GetAppFromDbx().getFmExtensionListFromName(L"STANDARD", nullptr);
        // The cost centres a room's value is checked against come from the drawing's FM folder;
        // the automatic conversion runs before anything else has read them.
        const CString fmFolder = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, db);
        if (fm != nullptr && !fmFolder.IsEmpty()) FM_DataDef::state().loadFor(fmFolder);
        const bool associative = interactive && makeAssociativeSetting();
        prepareAecSettings(db);
        for (int i = 0; i < rooms.length(); ++i) {
            acedSetStatusBarProgressMeterPos(i);
            AcDbObjectId spaceId;
            if (convertRoom(db, rooms[i], fm, standardStyle, spacesDef, heights, extents, tags, spaceId))
                converted.append(spaceId);
        }
        acedRestoreStatusBar();
        QuorvelSpacePrefs::setCStringMember(kTagBlockMember, tags.mid <= tags.costCentre ? kSpaceMidCostCenter : kSpaceMid,
                                            db);
        QuorvelSpaceGraphicsReact::setInExplode(0);
        finishSpaces(converted, extents, associative);
    }
    if (interactive) checkPsetAndLists(db);
}

int convertSpacesRuns() { return g_runs; }

int convertSpacesLockMode() { return g_lockMode; }

void convertSpacesCommand() { convertSpaces(true); }
