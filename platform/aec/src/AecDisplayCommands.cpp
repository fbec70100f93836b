// The host's display-system commands:
//   -AECDISPLAYSETADDREP  "\nDisplay set name: " (one token, quoted when it has blanks), then
//                         "\nRepresentation name <done>: " until Enter: appends each named representation (its entry
//                         key, without regard to case) at the end of the set unless the set holds
//                         it; an unknown name prints "\nNo representation named "NAME"." and the
//                         command goes on.
#include <stdexcept>
#include <string>
#include <utility>

#include "AecCommandDrawing.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecUiPp.h"
#include "acedentsel.h"
#include "AecHostCommands.h"
#include "accmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "win/text.h"

namespace {

// Prints the message on the command line, then throws it as UTF-8 text. It does not return, so the
// code after a failed check may rely on the check having held. Database objects opened through raw
// pointers must be closed before the call, because the exception skips any later close().
[[noreturn]] void fail(const std::wstring& message) {
    acutPrintf(L"\n%s", message.c_str());
    throw std::runtime_error(win::toUtf8(message));
}

void addRepsToSet() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    ACHAR buffer[ACED_MAX_INPUT] = {};
    if (acedGetString(0, L"\nDisplay set name: ", buffer, ACED_MAX_INPUT) != RTNORM) return;
    const std::wstring setName = buffer;
    AcDbObjectId setId;
    if (aecDisplaySetId(db, setName.c_str(), setId) != Acad::eOk) fail(L"No display set named \"" + setName + L"\".");
    for (;;) {
        ACHAR rep[ACED_MAX_INPUT] = {};
        // The buffer is new on each pass, so a bare Enter leaves rep[0] at 0 and ends the loop; a
        // cancel ends it through the return code. Representations appended on earlier passes stay,
        // since each pass closes the set after its own change.
        if (acedGetString(0, L"\nRepresentation name <done>: ", rep, ACED_MAX_INPUT) != RTNORM || rep[0] == 0) break;
        AcDbObjectId repId;
        if (aecRepByName(db, rep, repId) != Acad::eOk) {
            acutPrintf(L"\nNo representation named \"%s\".", rep);
            continue;
        }
        // The set is opened after the name has been resolved and closed before the next prompt, so
        // it is not held open for write while the user types.
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, setId, AcDb::kForWrite) != Acad::eOk) fail(L"The display set could not be opened.");
        // Compares ids, not the typed text, so the same name entered twice in different case adds
        // one entry.
        if (!set->contains(repId)) set->addRep(repId);
        set->close();
    }
}

// The first override of `holder` for the rep, made from `source` when there is none (`made` tells).
AcDbObjectId overrideFor(AcDbObjectId holderId, AcDbObjectId repId, AcDbObjectId sourceId, bool& made) {
    // Cleared first, so that a found override is reported as not made and a cancelled edit leaves
    // it in place.
    made = false;
    AcDbObject* holder = nullptr;
    // Opened for write from the start because the same pointer may have to take a new override
    // below.
    if (acdbOpenAcDbObject(holder, holderId, AcDb::kForWrite) != Acad::eOk) fail(L"The object could not be opened.");
    for (const AecDispOverride& o : aecDisplayOverrides(holder))
        if (o.repId == repId) {
            holder->close();
            return o.propsId;
        }
    AcDbObjectId copy;
    // The status is kept until the holder is closed, because fail() throws and would leave it
    // open.
    const Acad::ErrorStatus es = aecAddDisplayOverride(holder, repId, sourceId, copy);
    holder->close();
    if (es != Acad::eOk) fail(L"The display properties could not be copied.");
    made = true;
    return copy;
}

// Picks an object, a representation and a level, then finds or makes the properties to edit and
// shows the dialog. Objects are opened for short stretches and carried between steps as ids, so
// none opened here stays open during a prompt or the dialog.
void editDisplayProps() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    if (acedEntSel(L"\nSelect an object: ", picked, at) != RTNORM) return;
    AcDbObjectId objectId;
    if (acdbGetObjectId(objectId, picked) != Acad::eOk) return;
    ACHAR buffer[ACED_MAX_INPUT] = {};
    if (acedGetString(0, L"\nRepresentation name: ", buffer, ACED_MAX_INPUT) != RTNORM) return;
    const std::wstring repName = buffer;

    AcDbObjectId repId, styleId;
    AcRxClass* objectClass = nullptr;
    {
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, objectId, AcDb::kForRead) != Acad::eOk) fail(L"The object could not be opened.");
        // The class descriptor outlives the open object, so it can be used after close(). styleId
        // stays null for anything that is not an AecDbEntity, which later rules out the Style
        // level.
        objectClass = object->isA();
        if (auto* entity = AecDbEntity::cast(object)) styleId = entity->styleId();
        object->close();
    }
    bool allowsOverrides = false;
    if (aecRepByName(db, repName.c_str(), repId) == Acad::eOk) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) == Acad::eOk) {
            // A representation made for another class has its id nulled, so the single isNull()
            // test below covers both this case and an unknown name.
            if (rep->worksWith() == nullptr || !objectClass->isDerivedFrom(rep->worksWith())) repId.setNull();
            allowsOverrides = rep->allowsOverrides();
            rep->close();
        }
    }
    if (repId.isNull()) fail(L"No representation named \"" + repName + L"\" for this object.");
    if (Acad::ErrorStatus es = aecEnsureDefaultDisplayProps(db, repId); es != Acad::eOk)
        fail(L"The representation has no display properties.");

    acedInitGet(0, L"Object Style Default");
    ACHAR choice[ACED_MAX_INPUT] = {};
    const int rc = acedGetKword(L"\nEdit properties of [Object/Style/Default] <Object>: ", choice);
    // RTNONE is a plain Enter and selects Object; any other code that is not RTNORM, such as a
    // cancel, ends the command before an override is made.
    if (rc != RTNORM && rc != RTNONE) return;
    const std::wstring level = rc == RTNONE ? L"Object" : choice;
    // Default passes without overrides because it edits the representation's own properties and
    // needs no holder.
    if (level != L"Default" && !allowsOverrides) fail(L"The representation allows no overrides.");
    if (level == L"Style" && styleId.isNull()) fail(L"The object has no style.");

    // The properties in force where the override is made: the style's for a style override.
    AcDbObjectId inForce;
    {
        AcDbObject* object = nullptr;
        AcDbObject* style = nullptr;
        // The object stays null for a style override, so the object's own override cannot become
        // the source of the style's copy. Both pointers are closed again before overrideFor, which
        // could not open the holder for write while it is open for read.
        if (level == L"Object") acdbOpenAcDbObject(object, objectId, AcDb::kForRead);
        if (!styleId.isNull()) acdbOpenAcDbObject(style, styleId, AcDb::kForRead);
        aecDisplayPropsInForce(repId, object, style, inForce);
        if (object != nullptr) object->close();
        if (style != nullptr) style->close();
    }
    AcDbObjectId propsId = aecDefaultDisplayProps(repId);
    AcDbObjectId holder;
    bool made = false;
    if (level == L"Object") holder = objectId;
    if (level == L"Style") holder = styleId;
    // For Default the holder is null and the representation's default properties are edited
    // directly.
    if (!holder.isNull()) propsId = overrideFor(holder, repId, inForce, made);

    if (aecUiEditDisplayProps(objectId, propsId) != IDOK) {
        // A cancelled dialog takes back an override made for this edit; one that existed before is
        // kept.
        if (made) {
            AcDbObject* object = nullptr;
            if (acdbOpenAcDbObject(object, holder, AcDb::kForWrite) == Acad::eOk) {
                aecRemoveDisplayOverride(object, repId);
                object->close();
            }
        }
        return;
    }
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, objectId, AcDb::kForWrite) == Acad::eOk) {
        entity->recordGraphicsModified(true);
        entity->close();
    }
}

}  // namespace

// A name that is already registered counts as success, so a repeated call still returns true. Any
// other failure returns at once and leaves the commands added before it in place.
bool aecRegisterDisplayCommands(AcEdCommandStack* stack, const ACHAR* group) {
    struct Command {
        const ACHAR* name;
        AcRxFunctionPtr function;
    };
    for (const Command& c : {Command{L"-AECDISPLAYSETADDREP", addRepsToSet}, Command{L"-AECDISPLAYPROPS", editDisplayProps}}) {
        const int rc = stack->addCommand(group, c.name, c.name, ACRX_CMD_MODAL, c.function);
        if (rc != kAcEdCmdOk && rc != kAcEdCmdDuplicateKey) return false;
    }
    return true;
}
