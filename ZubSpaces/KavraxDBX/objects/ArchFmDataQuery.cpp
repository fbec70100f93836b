#include "ArchFmDataQuery.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecPropertySets.h"
#include "QuorvelSpacePrefs.h"
#include "afxmsgbox.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(ArchFmDataQuery, AecQuery)

void ArchFmDataQuery::registerQuery() {
    if (AecQueryRegistry* queries = AecQueryRegistry::instance()) queries->addQueryClass(desc());
}

namespace {

// The id of the entry `name` of the dictionary `dictId`; null when either is missing.
AcDbObjectId entryOf(AcDbObjectId dictId, const ACHAR* name) {
    AcDbObjectId id;
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return id;
    if (dict->getAt(name, id) != Acad::eOk) id.setNull();
    dict->close();
    return id;
}

bool refuse(const ACHAR* message) {
    AfxMessageBox(message, MB_OK);
    return false;
}

}  // namespace

bool checkPsetAndLists(AcDbDatabase* pDb) {
    if (pDb == nullptr) return false;
    if (QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, pDb).IsEmpty())
        return refuse(L"The FM-Data Path is not definied!");
    // The reference lists of the FM folder and the list definitions made from them come with the
    // FM data extension; the checks of the definition "Spaces" do not need them.
    AcDbDictionary* named = nullptr;
    if (pDb->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return true;
    const AcDbObjectId namedId = named->objectId();
    named->close();
    const AcDbObjectId definitions = entryOf(namedId, kAecPropertySetDefs);
    if (definitions.isNull()) return true;  // nothing to check the definition against
    const AcDbObjectId spacesId = entryOf(definitions, L"Spaces");
    if (spacesId.isNull())
        return refuse(L"The property set \"Spaces\" , which is required for the spaces annotation, could not be found!");
    AecDbPropertySetDef* spaces = nullptr;
    if (acdbOpenObject(spaces, spacesId, AcDb::kForRead) != Acad::eOk) return true;
    const AecPropertyDef* prefix = spaces->findProperty(L"NR_PREFIX");
    const bool defined = prefix != nullptr, formula = defined && prefix->isFormula;
    spaces->close();
    if (!defined)
        return refuse(L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined!");
    if (!formula)
        return refuse(
            L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined as a formula!");
    return true;
}

bool getZone(AecDbSpace* space, AecRmCString& zone) {
    const AcDbObjectId branch = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, nullptr);
    if (branch.isNull() || !branch.isValid()) return true;
    AecDbZone* top = nullptr;
    if (aecOpenObject(top, branch, AcDb::kForRead) != Acad::eOk || top == nullptr) return true;
    const std::vector<AcDbObjectId> groups = top->childZones();
    top->close();
    const AcDbObjectId spaceId = space != nullptr ? space->objectId() : AcDbObjectId::kNull;
    int hits = 0;
    AcDbObjectId first;
    for (const AcDbObjectId& id : groups) {
        AecDbZone* group = nullptr;
        if (aecOpenObject(group, id, AcDb::kForRead) != Acad::eOk || group == nullptr) continue;
        for (const AcDbObjectId& member : group->attachedObjects()) {
            if (spaceId.isNull() || member != spaceId) continue;
            if (hits++ == 0) first = id;
        }
        group->close();
    }
    if (hits == 0) return false;
    if (hits > 1) {
        zone = CString(L"Multiple");
        return true;
    }
    AecDbZone* found = nullptr;
    if (aecOpenObject(found, first, AcDb::kForRead) == Acad::eOk && found != nullptr) {
        zone = CString(found->name());
        found->close();
    }
    return true;
}
