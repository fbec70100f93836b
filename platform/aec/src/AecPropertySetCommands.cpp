// The host command that defines property sets from scripts and fixtures:
//   -AECPROPERTYSETDEFINE
//     "\nProperty set definition name: " (one token, quoted when it has blanks); a name taken
//     prints "\nA property set definition named "NAME" exists already." and the command fails.
//     "\nApplies to class <done>: " until Enter: run-time class names ("AecDbWindow"); a name
//     that is no class prints "\nNo class named "NAME"." and is asked again.
//     "\nProperty name <done>: " until Enter, each followed by
//     "\nProperty type [Text/Integer/Real/Formula] <Text>: " and, for Formula, "\nFormula: "
//     (the whole line). A property name taken prints "\nThe definition has a property named
//     "NAME" already." and the next name is asked.
// The definition is made when the first Enter at a property name ends the command.
#include <stdexcept>
#include <string>
#include <vector>

#include "AecCommandDrawing.h"
#include "AecHostCommands.h"
#include "AecPropertySets.h"
#include "accmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "rxclass.h"
#include "win/text.h"

namespace {

[[noreturn]] void fail(const std::wstring& message) {
    acutPrintf(L"\n%s", message.c_str());
    throw std::runtime_error(win::toUtf8(message));
}

// A token at the prompt; empty for Enter; nothing when the command is cancelled.
bool token(const ACHAR* prompt, std::wstring& value, bool wholeLine = false) {
    ACHAR buffer[ACED_MAX_INPUT] = {};
    if (acedGetString(wholeLine ? 1 : 0, prompt, buffer, ACED_MAX_INPUT) != RTNORM) return false;
    value = buffer;
    return true;
}

struct PlannedProperty {
    std::wstring name;
    int type = kAecText;
    bool formula = false;
    std::wstring expression;
};

void definePropertySet() {
    AcDbDatabase* db = aeccmd::workingDrawing();
    std::wstring name;
    if (!token(L"\nProperty set definition name: ", name) || name.empty()) return;
    std::vector<std::wstring> classes;
    for (;;) {
        std::wstring cls;
        if (!token(L"\nApplies to class <done>: ", cls)) return;
        if (cls.empty()) break;
        if (acrxFindClass(cls.c_str()) == nullptr) {
            acutPrintf(L"\nNo class named \"%s\".", cls.c_str());
            continue;
        }
        classes.push_back(cls);
    }
    std::vector<PlannedProperty> properties;
    for (;;) {
        PlannedProperty property;
        if (!token(L"\nProperty name <done>: ", property.name)) return;
        if (property.name.empty()) break;
        acedInitGet(0, L"Text Integer Real Formula");
        ACHAR kind[64] = {};
        const int rc = acedGetKword(L"\nProperty type [Text/Integer/Real/Formula] <Text>: ", kind);
        if (rc != RTNORM && rc != RTNONE) return;
        const std::wstring type = rc == RTNORM ? kind : L"Text";
        if (win::equalNoCase(type.c_str(), L"Integer")) property.type = kAecInteger;
        if (win::equalNoCase(type.c_str(), L"Real")) property.type = kAecReal;
        if (win::equalNoCase(type.c_str(), L"Formula")) {
            property.formula = true;
            if (!token(L"\nFormula: ", property.expression, true)) return;
        }
        bool taken = false;
        for (const PlannedProperty& p : properties) taken = taken || win::equalNoCase(p.name.c_str(), property.name.c_str());
        if (taken) {
            acutPrintf(L"\nThe definition has a property named \"%s\" already.", property.name.c_str());
            continue;
        }
        properties.push_back(property);
    }
    AcDbObjectId defId;
    const Acad::ErrorStatus es = aecAddPropertySetDef(db, name.c_str(), classes, false, defId);
    if (es == Acad::eDuplicateKey) fail(L"A property set definition named \"" + name + L"\" exists already.");
    if (es != Acad::eOk) fail(L"The property set definition could not be made (status " + std::to_wstring(es) + L").");
    AecDbPropertySetDef* def = nullptr;
    if (aecOpenObject(def, defId, AcDb::kForWrite) != Acad::eOk) fail(L"The property set definition could not be opened.");
    for (const PlannedProperty& p : properties) {
        Adesk::Int32 id = 0;
        if (p.formula)
            def->addFormulaProperty(p.name.c_str(), p.expression.c_str(), id);
        else
            def->addManualProperty(p.name.c_str(), p.type, id);
    }
    def->close();
}

}  // namespace

bool aecRegisterPropertySetCommands(AcEdCommandStack* stack, const ACHAR* group) {
    if (stack == nullptr) return false;
    const int rc = stack->addCommand(group, L"-AECPROPERTYSETDEFINE", L"-AECPROPERTYSETDEFINE", ACRX_CMD_MODAL,
                                     definePropertySet);
    return rc == kAcEdCmdOk || rc == kAcEdCmdDuplicateKey;
}
