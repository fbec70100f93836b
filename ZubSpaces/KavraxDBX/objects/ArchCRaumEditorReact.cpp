/*
 * Reacts to editor commands, opening and closing of drawings, and cloning, and keeps the rooms and
 * hierarchy nodes of a drawing in step with them. Command ends queue objects with reason bits,
 * adjust the display configuration and, for the commands listed in isUpdateCommand, have the
 * application work off that queue at once. A grip edit first applies the recorded change of the
 * room tree, so that the queue run sees the new tree. Cloning takes two stages that share
 * idsCloned: needed dictionaries are copied before references are translated, and parent and child
 * links are rebuilt on the clones at the end. Outside cloning, work is aimed at the host's working
 * database.
 */
#include "ArchCRaumEditorReact.h"

#include <cwctype>
#include <string>

#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbIdMapping.h"
#include "AcDbObjectPointer.h"
#include "AecDisplay.h"
#include "ArchCBasisNOD.h"
#include "ArchCPreferences.h"
#include "ArchCService.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CScale.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubBindUI.h"
#include "ZubLayerKeys.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesDwgSetup.h"
#include "ZubSpacesUtil.h"
#include "ZubUpdateReasons.h"
#include "acedcmd.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "adscodes.h"

// Upper case, and written before any early return of commandEnded, so it names the command just
// ended even when the rest of the handling is skipped. Cancelled and failed commands leave it
// unchanged.
CString ArchCRaumEditorReact::strLastCommand;
CString ArchCRaumEditorReact::strSaveName;

namespace {

using zubreason::kGraphics;

// A null name becomes an empty text, which matches none of the command literals. Those literals
// must be written in upper case, as the comparisons with the result are case-sensitive.
CString upper(const ACHAR* name) {
    CString text = name != nullptr ? name : L"";
    text.MakeUpper();
    return text;
}

AcDbDatabase* workingDatabase() {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Runs when a command ends, is cancelled or fails, so that no switch leaks into the next command.
// The do-nothing switch of the graphics reactor is not part of this; commandWillStart sets it anew
// for each command.
void resetSwitches() {
    QuorvelSpaceGraphicsReact::setIsCloning(0);
    QuorvelSpaceGraphicsReact::setIsUndo(0);
    QuorvelSpaceGraphicsReact::setInExplode(0);
}

// Every room and hierarchy node of the drawing.
AcDbObjectIdArray roomsAndNodes(AcDbDatabase* db) {
    // Both calls share one array, so the result relies on the second call adding to what the first
    // one found.
    AcDbObjectIdArray ids;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", ids, db);
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_HIER", ids, db);
    return ids;
}

// The product's scale commands: reason bits and scale index; false for other commands.
bool scaleCommand(const CString& name, int& bits, int& scale, bool& counts2d) {
    struct Entry {
        const wchar_t* product;
        const wchar_t* plain;
        int bits;
        int scale;
    };
    // The scales 0 and -1 are no display scale; commandEnded replaces them by the one from USERR1.
    // The 2D entry is recognised by its bits 0x48, so another entry with the same bits would also
    // be treated as the 2D command. ARCH_M50, for example, yields bits 0x8 and scale 11.
    static const Entry kEntries[] = {
        {L"ARCH_PLVX_2D_SET", L"ARCH_2D_SET", 0x48, 0}, {L"ARCH_PLVX_3D_SET", L"ARCH_3D_SET", 0x8, -1},
        {L"ARCH_PLVX_M10", L"ARCH_M10", 0x8, 8},        {L"ARCH_PLVX_M20", L"ARCH_M20", 0x8, 9},
        {L"ARCH_PLVX_M50", L"ARCH_M50", 0x8, 11},       {L"ARCH_PLVX_M100", L"ARCH_M100", 0x8, 12},
        {L"ARCH_PLVX_M200", L"ARCH_M200", 0x8, 13}};
    // The outputs stay untouched when no entry matches, so the caller has to preset them.
    for (const Entry& entry : kEntries) {
        if (name != entry.product && name != entry.plain) continue;
        bits = entry.bits;
        scale = entry.scale;
        counts2d = entry.bits == 0x48;
        return true;
    }
    return false;
}

int scaleFromUserR1() {
    resbuf value{};
    if (acedGetVar(L"USERR1", &value) != RTNORM) return 0;
    return static_cast<int>(ZUB_CScale::getScaleFromFactor(value.resval.rreal));
}

// Calls the full product's command-line function "EinAus" with one text; nothing when undefined.
void einAus(const wchar_t* argument) {
    // The request is a list of two nodes, function name first and argument second. Both live on
    // the stack, so only the result list handed back by acedInvoke is released.
    resbuf text{};
    text.restype = RTSTR;
    text.resval.rstring = const_cast<ACHAR*>(argument);
    resbuf function{};
    function.restype = RTSTR;
    function.resval.rstring = const_cast<ACHAR*>(L"EinAus");
    function.rbnext = &text;
    resbuf* result = nullptr;
    if (acedInvoke(&function, &result) == RTNORM && result != nullptr) acutRelRb(result);
}

}  // namespace

// Decides whether commandEnded works off the update queue. After a command that is not recognised
// here, entries stay queued for a later run.
bool ArchCRaumEditorReact::isUpdateCommand(const CString& name) {
    static const wchar_t* const kCommands[] = {
        L"PEDIT", L"EXPLODE", L"MIRROR", L"ROTATE", L"ARRAY", L"SCALE", L"COPY", L"INSERT", L"STRETCH",
        L"GRIP_STRETCH", L"MOVE", L"DDATTE", L"ATTEDIT", L"OPEN", L"UNDO", L"U", L"ERASE", L"OOPS", L"REGENALL",
        L"AECDISPLAYCONFIGDEFAULT", L"-AECDISPLAYCONFIGSETCURRENT", L"AECDWGSETUP", L"ARCH_PLVX_M10",
        L"ARCH_PLVX_M20", L"ARCH_PLVX_M50", L"ARCH_PLVX_M100", L"ARCH_PLVX_M200", L"ARCH_PLVX_2D_SET",
        L"ARCH_PLVX_3D_SET", L"MEMBERPROPS", L"PASTECLIP"};
    for (const wchar_t* command : kCommands)
        if (name.CompareNoCase(command) == 0) return true;
    CString upperName = name;
    upperName.MakeUpper();
    // XREF counts anywhere in the name, so -XREF matches as well, while AUDIT must be the whole
    // name.
    if (upperName.Find(L"XREF") >= 0 || upperName == L"AUDIT") return true;
    // The spaces application's own commands, in the language in use.
    for (UINT number : {1u, 2u, 4u, 5u, 6u, 18u}) {
        // An empty message must not count, because it would equal the empty name that a null
        // command string turns into.
        const wchar_t* text = KavrinGetMessage(number);
        if (text != nullptr && text[0] != L'\0' && name.CompareNoCase(text) == 0) return true;
    }
    return false;
}

void ArchCRaumEditorReact::commandWillStart(const ACHAR* cmdStr) {
    const CString name = upper(cmdStr);
    QuorvelSpaceGraphicsReact::setIsUndo(name == L"U" || name == L"UNDO" ? 1 : 0);
    const bool moves = name == L"GRIP_STRETCH" || name == L"MOVE" || name == L"SCALE" || name == L"ROTATE" ||
                       name == L"STRETCH";
    // The flag is 0 during the five commands that move or reshape objects and 1 during others. The
    // end of the command does not restore it, but a full pass of updateRooms leaves it at 0.
    QuorvelSpaceGraphicsReact::setDoNothing(moves ? 0 : 1);
}

void ArchCRaumEditorReact::commandEnded(const ACHAR* cmdStr) {
    const CString name = upper(cmdStr);
    strLastCommand = name;
    const bool plavex = IsPlavex() != 0;
    bool is3d = false;
    if (plavex) {
        CString dim;
        is3d = GetPlavexVarString(L"D_DIM", dim) != 0 && dim.CompareNoCase(L"3") == 0;
        // These commands leave before the switches are reset and before a pending
        // bSkipNextCommandEnded is used up, so such a request still applies to a later command.
        for (const wchar_t* stop : {L"ARCH_SHELLMAIN", L"ARCH_NEW", L"ARCH_OPEN", L"ARCH_CFG", L"ARCH_LAYER_DEF_EDIT"})
            if (name == stop) return;
    }
    AcDbDatabase* db = workingDatabase();
    if (db == nullptr) return;
    QuorvelBlockReact::setbPositionHasChanged(0);
    resetSwitches();
    CZubAecSpacesApp& app = GetAppFromDbx();
    // A one-time request: it is used up here even if the reactor is disabled, since that is tested
    // afterwards.
    if (app.bSkipNextCommandEnded != 0) {
        app.bSkipNextCommandEnded = 0;
        return;
    }
    if (bEnabled == 0 || app.bDoEditorReactorNotification == 0) return;
    if (name == L"REGENALL") QuorvelSpacePrefs::appendIdRoomToUpdate(roomsAndNodes(db), kGraphics, db);
    // Must come before updateRooms below, so that reasons queued by the tree change are handled in
    // the same call.
    if (name == L"GRIP_STRETCH") updateHirarchieZuordnungen();
    int bits = 0, scale = 0;
    bool counts2d = false;
    const bool isScaleCommand = plavex && scaleCommand(name, bits, scale, counts2d);
    bool displayFollowed = false;
    if (plavex) {
        // The 2D command has no scale of its own and takes it from USERR1. Clearing is3d lets the
        // branch for plans run even if D_DIM still reads 3.
        if (isScaleCommand && counts2d) {
            scale = scaleFromUserR1();
            is3d = false;
        }
        if (!isScaleCommand && name.Find(L"DISPLAY") >= 0) {
            schaltePlavexMst(db, is3d ? 1 : 0);
            displayFollowed = true;
        }
        // Commands outside the scale table come through here too, with bits 0 and scale 0, and so
        // get the scale from USERR1. ARCH_M50 keeps its scale 11 and queues all objects with bits
        // 0x8.
        if (!displayFollowed && !is3d && name != L"QSAVE" && name != L"XREF") {
            QuorvelSpacePrefs::appendIdRoomToUpdate(roomsAndNodes(db), bits, db);
            if (scale == 0 || scale == -1) scale = scaleFromUserR1();
            setDisplayConfigurationByScale(db, scale, 0);  // reports its own failures
        }
    }
    if (isUpdateCommand(name)) {
        // Keeps updateRooms from sending _REGEN out of this handler. bRegenNeeded is cleared only
        // after a successful regen, so the request survives for a later run.
        app.bSuppressRegen = 1;
        app.updateRooms(db);
        app.bSuppressRegen = 0;
    }
    // The display refresh after a scale command is the display configuration made current above.
    idsCloned.setLogicalLength(0);
}

// Neither touches the update queue nor runs it: reasons queued during the cancelled command wait
// for the next run.
void ArchCRaumEditorReact::commandCancelled(const ACHAR* cmdStr) {
    const CString name = upper(cmdStr);
    if (name == L"DDATTE" || name == L"ATTEDIT") QuorvelBlockReact::setbPositionHasChanged(0);
    resetSwitches();
}

void ArchCRaumEditorReact::commandFailed(const ACHAR* cmdStr) { commandCancelled(cmdStr); }

void ArchCRaumEditorReact::lispWillStart(const ACHAR* firstLine) { strLispExpression = firstLine != nullptr ? firstLine : L""; }

void ArchCRaumEditorReact::beginSave(AcDbDatabase*, const ACHAR* pIntendedName) {
    strSaveName = pIntendedName != nullptr ? pIntendedName : L"";
}

void ArchCRaumEditorReact::dxfInComplete(AcDbDatabase* pDwg) { initSpacesDwg(pDwg); }

void ArchCRaumEditorReact::databaseToBeDestroyed(AcDbDatabase* pDwg) {
    // Other databases, such as ones read in the background, must not clear the state kept for the
    // current drawing. The ids dropped below belong to objects that vanish with it.
    if (pDwg == nullptr || pDwg != workingDatabase()) return;
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.bUpdateHasRun = 0;
    app.idBasisObjekt = AcDbObjectId::kNull;
    app.idsRoomsRead.setLogicalLength(0);
    app.idsHierarchiesRead.setLogicalLength(0);
}

void ArchCRaumEditorReact::dwgFileOpened(AcDbDatabase* pDwg, ACHAR* pFileName) {
    if (pDwg == nullptr || pDwg != workingDatabase()) return;
    if (QuorvelSpacePrefs::setCurDwgPath(pFileName != nullptr ? pFileName : L"") == 0)
        ZubInternalError(0, __FILE__, __LINE__);
    if (IsPlavex() == 0) return;
    resbuf value{};
    // MEASUREMENT is a short integer variable, and 1 selects the metric hatch pattern and linetype
    // files.
    value.restype = RTSHORT;
    value.resval.rint = 1;
    if (acedSetVar(L"MEASUREMENT", &value) != RTNORM) ZubInternalError(0, __FILE__, __LINE__);
    // 12 is the scale index that the command table gives to ARCH_M100.
    setDisplayConfigurationByScale(pDwg, 12, 1);  // reports its own failures
}

void ArchCRaumEditorReact::sysVarChanged(const ACHAR* varName, Adesk::Boolean success) {
    AcDbDatabase* db = workingDatabase();
    // TILEMODE changes when the user switches between model space and a layout.
    if (db == nullptr || !success || upper(varName) != L"TILEMODE") return;
    QuorvelSpaceBase::UpdateGrafikForAllObjects(L"ZUB_RAUM", db);
    QuorvelSpaceBase::UpdateGrafikForAllObjects(L"ZUB_HIER", db);
}

// ---- grip edits of the room tree -------------------------------------------------------------------

void ArchCRaumEditorReact::updateHirarchieZuordnungen() {
    QuorvelSpaceGroup::setbNeedPointUpdate(1);
    ads_name set = {0, 0};
    // P selects the previous selection set. When an entity cannot be resolved, only the loop is
    // left, so the set is still freed; the host allows just a limited number of open sets.
    if (acedSSGet(L"P", nullptr, nullptr, nullptr, set) == RTNORM) {
        Adesk::Int32 length = 0;
        acedSSLength(set, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name entity = {0, 0};
            AcDbObjectId id;
            if (!ZUB_CHECK(acedSSName(set, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk)) break;
            // No read access of the edit may stay open.
            ZUB_doReallyCloseObject(id);
        }
        acedSSFree(set);
    }
    // The change that a node's grip edit recorded: the child to remove, then the one to append.
    CZubAecSpacesApp& app = GetAppFromDbx();
    if (app.idBasisObjekt.isNull()) return;
    const AcDbObjectId append = QuorvelSpaceGroup::getIdToAppend();
    const int remove = QuorvelSpaceGroup::getiIndexToRemove();
    // Whatever becomes of the change, the next grip edit starts without one.
    QuorvelSpaceGroup::setIdToAppend(AcDbObjectId::kNull);
    QuorvelSpaceGroup::setiIndexToRemove(-1);
    AcDbObjectPointer<AcDbObject> obj(app.idBasisObjekt, AcDb::kForRead);
    app.idBasisObjekt = AcDbObjectId::kNull;
    auto* node = QuorvelSpaceGroup::cast(obj.object());
    if (node == nullptr) return;
    ZUB_CUpgradeOpenEntity upgrade(node);
    if (upgrade.isWriteEnabled()) {
        QuorvelSpaceGroup::setbNeedPointUpdate(1);
        // -1 stands for no removal and a null id for no append, so either half can occur alone.
        // The index refers to the child list as recorded, so the removal runs before the append
        // can change that list.
        if (remove > -1) node->removeAtIndex(remove);
        if (!append.isNull()) node->HinzuObjekte(append);
    }
    obj.close();  // before the upgrade guard locks a layer it unlocked again
}

void ArchCRaumEditorReact::schaltePlavexMst(AcDbDatabase* pDb, int is3d) {
    if (pDb == nullptr || IsPlavex() == 0) return;
    std::wstring current;
    AcDbObjectId currentId;
    if (aecCurrentDisplayConfig(pDb, current) != Acad::eOk ||
        aecDisplayConfigId(pDb, current.c_str(), currentId) != Acad::eOk || currentId.isNull())
        return;
    // An unchanged configuration ends here, which spares redrawing all objects after display
    // commands that did not switch it.
    if (currentId == QuorvelSpacePrefs::getIdCurViewCfg(pDb)) return;
    QuorvelSpacePrefs::appendIdRoomToUpdate(roomsAndNodes(pDb), kGraphics, pDb);
    QuorvelSpacePrefs::setIdCurViewCfg(currentId, pDb);
    const CString name = current.c_str();
    const wchar_t* mode = nullptr;
    if (name == L"Plan 1-50") mode = L"M5";
    else if (name == L"Plan 1-100") mode = L"M6";
    else if (name == L"Plan 1-200") mode = L"M7";
    // Plan 1-100 with is3d 0 calls EinAus with 2D and then M6; with is3d 1 only M6 is sent.
    // Configurations with other names, apart from Model, are stored but send nothing.
    if (mode != nullptr) {
        if (is3d == 0) einAus(L"2D");
        einAus(mode);
    } else if (name == L"Model") {
        einAus(L"3D");
    }
}

// ---- clones --------------------------------------------------------------------------------------

void ArchCRaumEditorReact::beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus*) {
    // At this stage the clones exist but their references are not translated yet. Dictionary
    // entries cloned now still enter idMap, so references to them are redirected to the copies.
    // Only contexts that bring objects in from another database need this.
    const AcDb::DeepCloneType context = idMap.deepCloneContext();
    if (context != AcDb::kDcXrefBind && context != AcDb::kDcInsert && context != AcDb::kDcXrefInsert) return;
    if (idsCloned.isEmpty()) return;
    copyDictionaryToDatabase(idMap, ArchCPreferences::getDictionaryName(), QuorvelSpacePrefs::kEntryName);
    copyDictionaryToDatabase(idMap, ArchCBodenbelag::getDictionaryName(), CString());
    copyDictionaryToDatabase(idMap, ArchCRaumbezeichnung::getDictionaryName(), CString());
    copyDictionaryToDatabase(idMap, ArchCHierarchiebezeichnung::getDictionaryName(), CString());
}

// Returns 0 only on failure; a missing source dictionary counts as success, because there is
// nothing to copy. An empty entryName copies the whole dictionary, otherwise just that entry.
// Without two different databases nothing is copied, and the destination, if there is one, gets
// its standard settings.
int ArchCRaumEditorReact::copyDictionaryToDatabase(AcDbIdMapping& idMap, const CString& dictName,
                                                    const CString& entryName) {
    AcDbDatabase* source = nullptr;
    AcDbDatabase* dest = nullptr;
    idMap.origDb(source);
    idMap.destDb(dest);
    if (source == nullptr || dest == nullptr || source == dest)
        return dest != nullptr ? QuorvelSpacePrefs::initStandard(dest) : 1;
    // Closed on every way out, the source first.
    AcDbObjectPointer<AcDbDictionary> to, from;
    if (AcDbDictionary* opened = getPlvxDict(dictName, AcDb::kForRead, source)) from.acquire(opened);
    else return 1;
    // Opened for write (made when missing): the entries are copied into it.
    if (AcDbDictionary* opened = getPlvxDict(dictName, AcDb::kForWrite, dest)) to.acquire(opened);
    if (!ZUB_CHECK(to.object() != nullptr)) return 0;
    AcDbDictionary* src = from.object();
    int result = 1;
    if (!entryName.IsEmpty()) {
        // An entry that the destination already has is kept, so inserting a drawing does not
        // replace the settings of the receiving one.
        if (!to->has(entryName.GetString()) && ArchCBasisNOD::copyFromDictToDict(src, to, idMap, entryName) == 0)
            result = 0;
    } else if (ArchCBasisNOD::copyFromDictToDict(src, to, idMap, 0) == 0) {
        result = 0;
    }
    ZUB_CHECK(result != 0);
    return result;
}

// Handles each source in idsCloned in two halves: its links are read and translated into local
// variables and the source is closed, then the clone is opened and given those links.
void ArchCRaumEditorReact::endDeepClone(AcDbIdMapping& idMap) {
    const AcDb::DeepCloneType context = idMap.deepCloneContext();
    if (context == AcDb::kDcObjects || context == AcDb::kDcSymTableMerge) return;
    AcDbDatabase* dest = nullptr;
    idMap.destDb(dest);
    // Gives null for an object that was not cloned along, so a clone never ends up linked to the
    // parent or children of its source.
    const auto cloneOf = [&idMap](const AcDbObjectId& id) {
        AcDbIdPair pair(id, AcDbObjectId::kNull, false);
        return idMap.compute(pair) ? pair.value() : AcDbObjectId::kNull;
    };
    while (!idsCloned.isEmpty()) {
        const AcDbObjectId sourceId = idsCloned[0];
        AcDbObjectId newParent;
        AcDbObjectIdArray newChildren;
        bool isNode = false;
        if (!sourceId.isNull()) {
            AcDbObject* obj = nullptr;
            // The last argument also opens an erased source, whose links are still needed for its
            // clone.
            if (acdbOpenAcDbObject(obj, sourceId, AcDb::kForRead, true) == Acad::eOk) {
                if (auto* source = QuorvelSpaceBase::cast(obj)) {
                    newParent = cloneOf(source->getObjectIdMember(QuorvelSpaceBase::kIdParent));
                    isNode = QuorvelSpaceGroup::cast(obj) != nullptr;
                    const AcDbObjectIdArray children = source->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
                    for (int i = 0; isNode && i < children.length(); ++i) {
                        // Children left out of the copy drop out of the list. A node with three
                        // children of which two were copied gets a list of two, in the old order.
                        const AcDbObjectId child = cloneOf(children[i]);
                        if (!child.isNull()) newChildren.append(child);
                    }
                }
                obj->close();
            }
        }
        const AcDbObjectId cloneId = sourceId.isNull() ? AcDbObjectId::kNull : cloneOf(sourceId);
        AcDbObject* obj = nullptr;
        if (!cloneId.isNull() && acdbOpenAcDbObject(obj, cloneId, AcDb::kForRead) == Acad::eOk) {
            if (auto* clone = QuorvelSpaceBase::cast(obj)) {
                ZUB_CUpgradeOpenEntity upgrade(clone);
                if (upgrade.isWriteEnabled()) {
                    if (isNode) clone->setObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren, newChildren);
                    clone->setObjectIdMember(QuorvelSpaceBase::kIdParent, newParent);
                    int inModelSpace = 0;
                    // Reactors are attached only to clones in the model space of the working
                    // database; the entry in the settings below is made wherever there is a
                    // destination.
                    if (dest != nullptr && dest == workingDatabase() && ZUB_IsInModelSpace(clone, inModelSpace) &&
                        inModelSpace != 0)
                        clone->createAndAddReactors();
                    if (dest != nullptr) clone->addToPrefsArray(dest);
                }
            }
            obj->close();
        }
        // Reached on every path, also when the source or clone could not be opened, so that the
        // loop ends.
        idsCloned.removeAt(0);
    }
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.idsDeepClone1.setLogicalLength(0);
    app.idsDeepClone2.setLogicalLength(0);
}
