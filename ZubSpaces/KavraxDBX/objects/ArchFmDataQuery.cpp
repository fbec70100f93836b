/*
 * Answers property queries about spaces from the text files of the FM folder, and brings a
 * drawing's list definitions and its property set "Spaces" into line with them. One shared
 * FM_DataDef holds the parsed files. A query first makes sure that it is loaded for the configured
 * folder, then finds the space's zone and uses the zone name as the key into the reference list.
 * The drawing check uses the same state but writes: it fills the list definitions first and
 * afterwards adds the list properties that refer to them. Reloading replaces the entries, so
 * pointers to them must not be kept.
 */
#include "ArchFmDataQuery.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecPropertySets.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDrawingLanguage.h"
#include "ZubFileUtils.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "ZubUniqueNumber.h"
#include "afxmsgbox.h"
#include "rxclass.h"

ACRX_CONS_DEFINE_MEMBERS(ArchFmDataQuery, AecQuery, 40)

void ArchFmDataQuery::registerQuery() {
    // Without a registry the class simply goes unregistered.
    if (AecQueryRegistry* queries = AecQueryRegistry::instance()) queries->addQueryClass(desc());
}

namespace {

constexpr const wchar_t* kStandard = L"STANDARD";
constexpr const wchar_t* kSpacesSet = L"Spaces";
constexpr const wchar_t* kPrefixProperty = L"NR_PREFIX";

// The numbers run on from 500 to 504, and getData hands numbers outside the table below to the
// base class. Inserting a name in the middle would shift those after it.
enum Function { kVariableRefList = 500, kUniqueValue, kTranslation, kZoneAssigned, kFixOrList };

// What a function needs: the FM settings (and a field of `kind` in the list "STANDARD"), the
// space's zone, the space's property set "Spaces".
struct Needs {
    // The kind may be null only in a row that does not need the settings, because getData compares
    // field types with it whenever settings is true.
    int number;
    const wchar_t* name;
    bool settings, zone, propertySet;
    const wchar_t* kind;
};
// A new function needs an enumerator, a row here and a case in getData; initFunctions registers it
// from the row.
constexpr Needs kFunctions[] = {
    {kVariableRefList, L"Variable_RefList", true, true, false, L"Variable Referencelist"},
    {kUniqueValue, L"Unique_Value", true, true, true, L"Unique value"},
    {kTranslation, L"Translation", true, false, false, L"Translation"},
    {kZoneAssigned, L"Zone_Assigned", false, true, false, nullptr},
    {kFixOrList, L"Fix_or_List", true, true, false, L"Variable Referencelist"},
};

const Needs* needsOf(int function) {
    for (const Needs& needs : kFunctions)
        if (needs.number == function) return &needs;
    return nullptr;
}

// The list "STANDARD" of the cache; null when it is missing or has no fields.
CFmExtensionList* standardList() {
    // An existing list without fields is treated like a missing one, so callers test for null
    // alone.
    CFmExtensionList* list = GetAppFromDbx().getFmExtensionList(AcDbObjectId::kNull, nullptr);
    return list != nullptr && list->GetCount() > 0 ? list : nullptr;
}

bool hasFieldOfKind(const CFmExtensionList& list, const wchar_t* kind) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* field = static_cast<const CFmExtensionElement*>(list.GetNext(pos));
        if (field->getcStrDataType() == kind) return true;
    }
    return false;
}

// The first field named `name` exactly; null.
const CFmExtensionElement* fieldNamed(const CFmExtensionList& list, const wchar_t* name) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* field = static_cast<const CFmExtensionElement*>(list.GetNext(pos));
        if (field->m_name == name) return field;
    }
    return nullptr;
}

// The lines of a text file up to its first empty line; none when it cannot be read.
void readLines(const CString& path, CStringList& lines) {
    // Lines gathered before a failure are dropped, so a file counts either as read or as empty.
    if (!ZubReadTextFile(path, lines)) lines.RemoveAll();
}

// The id of the first property set "Spaces" attached to the object; null.
AcDbObjectId spacesSetOf(const AcDbObject* object) {
    for (const AcDbObjectId& id : aecPropertySetsOf(object)) {
        AcDbObjectPointer<AecDbPropertySet> set(id, AcDb::kForRead);
        if (set.openStatus() == Acad::eOk && set->propertySetDefinitionName() == kSpacesSet) return id;
    }
    return AcDbObjectId::kNull;
}

// The space's number under the prefix in its property "NR_PREFIX" as "-%02d"; false when there
// is none. The request may write the drawing's numbers: the document is locked meanwhile.
bool uniqueValue(const AcDbObject* space, const AcDbObjectId& setId, CString& text) {
    // A prefix whose formula asks for the number itself gives none.
    thread_local bool asking = false;
    // While the prefix is being evaluated, its formula may call this query again on the same
    // thread. The flag ends that inner call at once; otherwise the two would call each other
    // without end.
    if (setId.isNull() || asking) return false;
    std::wstring prefix;
    {
        // The property set is closed at the end of this scope, before the number is requested and
        // the drawing possibly written.
        AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
        Adesk::Int32 id = 0;
        if (set.openStatus() != Acad::eOk || set->propertyNameToId(kPrefixProperty, id) != Acad::eOk) return false;
        // Raised around this one read only, so the error return below already finds it lowered.
        asking = true;
        const Acad::ErrorStatus read = set->getValueAsText(id, prefix);
        asking = false;
        if (read != Acad::eOk) return false;
    }
    AcApDocument* doc = curDoc();
    // The number is requested even without a document or when the lock is refused; the flag makes
    // sure that only a lock taken here is given back.
    const bool locked = doc != nullptr && acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
    const int number = getUniqueNumberFromString(CString(prefix.c_str()), space);
    if (locked) acDocManager->unlockDocument(doc);
    // Zero and negative results mean that no number was given. Number 7 becomes "-07" and 123
    // becomes "-123".
    if (number <= 0) return false;
    text.Format(L"-%02d", number);
    return true;
}

// The list definition `name` (found without regard to case, made when missing) holding exactly
// the trimmed items; its id, null when it cannot be made.
AcDbObjectId synchroniseList(AcDbDatabase* db, const CString& name, const CStringArray& items) {
    AcDbObjectId id;
    AcDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return id;
    AcDbObjectPointer<AcDbDictionary> root;
    root.acquire(named);
    AcDbObjectId listsId;
    // The dictionary is walked instead of asked for the name, since the match must ignore case.
    // Entries that do not open as list definitions are passed over, and the walk stops at the
    // first match.
    if (root->getAt(kAecListDefs, listsId) == Acad::eOk) {
        AcDbObjectPointer<AcDbDictionary> lists(listsId, AcDb::kForRead);
        const std::unique_ptr<AcDbDictionaryIterator> it(lists.openStatus() == Acad::eOk ? lists->newIterator() : nullptr);
        for (; it != nullptr && !it->done() && id.isNull(); it->next()) {
            AcDbObjectPointer<AecDbListDefinition> list(it->objectId(), AcDb::kForRead);
            if (list.openStatus() == Acad::eOk && name.CompareNoCase(it->name()) == 0) id = it->objectId();
        }
    }
    // Closed before a definition may be added, because a dictionary that is open for read here
    // could not be opened for write there.
    root.close();
    if (id.isNull() && aecAddListDefinition(db, name, {}, id) != Acad::eOk) return AcDbObjectId::kNull;
    AcDbObjectPointer<AecDbListDefinition> list(id, AcDb::kForWrite);
    // A list that cannot be opened for write keeps its items, and the caller still gets its id to
    // refer to.
    if (list.openStatus() != Acad::eOk) return id;
    std::vector<std::wstring> wanted;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        CString item = items[i];
        wanted.emplace_back(item.Trim().GetString());
    }
    for (const std::wstring& item : wanted) {
        // The items are fetched again on each pass, so a value that occurs twice in the wanted
        // items is found the second time and not added again.
        const std::vector<std::wstring>& held = list->items();
        if (std::find(held.begin(), held.end(), item) == held.end()) list->addItem(item.c_str());
    }
    // A copy, because removeItem changes the list's own items while this loop runs.
    const std::vector<std::wstring> held = list->items();
    for (const std::wstring& item : held) {
        // Case is ignored here, unlike in the search before adding, so an item that differs from a
        // wanted one in case alone is not removed.
        const bool kept = std::any_of(wanted.begin(), wanted.end(),
                                      [&](const std::wstring& w) { return CString(w.c_str()).CompareNoCase(item.c_str()) == 0; });
        if (!kept) list->removeItem(item.c_str());
    }
    return id;
}

// The id of the entry `name` of the dictionary `dictId`; null when either is missing.
AcDbObjectId entryOf(AcDbObjectId dictId, const ACHAR* name) {
    AcDbObjectId id;
    AcDbObjectPointer<AcDbDictionary> dict(dictId, AcDb::kForRead);
    // The id is reset on failure, so callers can rely on a null test.
    if (dict.openStatus() != Acad::eOk || dict->getAt(name, id) != Acad::eOk) id.setNull();
    return id;
}

// Returns false so that a check can show its message and fail in one return statement.
bool refuse(const ACHAR* message) {
    AfxMessageBox(message, MB_OK);
    return false;
}

}  // namespace

// ---- the shared state --------------------------------------------------------------------------

FM_DataDef& FM_DataDef::state() {
    // Built at the first call and shared by the queries and the drawing check, so a load made by
    // one serves the other.
    static FM_DataDef shared;
    return shared;
}

void FM_DataDef::loadFor(const CString& folder) {
    // Reads the files again when the folder differs, ignoring case, or when the last load did not
    // reach its end. Edits to the files of an unchanged folder are thus not picked up here.
    if (!m_bLoaded || m_folder.CompareNoCase(folder) != 0) load(folder);
}

void FM_DataDef::load(const CString& folder) {
    if (m_folder.CompareNoCase(folder) != 0) {
        // Nothing of another folder answers any more.
        m_refListFile.Empty();
        m_translationFile.Empty();
        m_costCenterFile.Empty();
        m_translationColumn.Empty();
        m_bTranslationLoaded = false;
        m_translationLanguage = -1;
    }
    m_folder = folder;
    // Stays false until the last line of this method, so a return on a missing list makes the next
    // loadFor try again.
    m_bLoaded = false;
    // Read anew: the folder's list, not one cached from another folder.
    CFmExtensionList* list = GetAppFromDbx().getFmExtensionListFromName(kStandard, nullptr);
    if (list == nullptr || list->GetCount() == 0) return;
    // The two arrays run in parallel: entry i of the names gives the field whose list file goes
    // into path i. Folder "C:\fm" and list file "nr.csv" give "C:\fm\nr.csv".
    CString* paths[] = {&m_refListFile, &m_translationFile, &m_costCenterFile};
    const wchar_t* names[] = {kPrefixProperty, L"ZIMMER_TRANS", L"COSTCENTER"};
    for (int i = 0; i < 3; ++i) {
        const CFmExtensionElement* field = fieldNamed(*list, names[i]);
        // A missing field leaves its path alone, which is empty after a change of folder; the file
        // then reads as having no lines.
        if (field == nullptr) continue;
        paths[i]->Format(L"%s\\%s", folder.GetString(), field->m_listFile.GetString());
        // For the translation field, the minimum value holds the stem of the column name that
        // loadTranslation completes with the language postfix.
        if (i == 1) m_translationColumn = field->getMin();
    }
    m_refLists.clear();
    m_costCenters.RemoveAll();
    CStringList refLines, costLines;
    readLines(m_refListFile, refLines);
    bool head = true;
    for (POSITION pos = refLines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = refLines.GetNext(pos);
        // The first line holds the column heads. The exchange lowers the flag and skips that line
        // in one step.
        if (std::exchange(head, false)) continue;
        CStringArray fields;
        if (getStringArray(fields, line, L';') < 2) continue;
        auto entry = std::make_unique<VarRefList>();
        // The number of fields decides the type. "A;10" is a fixed entry with the value 10, while
        // "A Rooms;x;1;2" is a list entry with the values 1 and 2. A line with fewer than two
        // fields is skipped.
        entry->m_bFix = fields.GetSize() == 2;
        entry->m_name = fields[0];
        entry->m_value = fields[1];
        if (!entry->m_bFix) {
            for (INT_PTR i = 2; i < fields.GetSize(); ++i) entry->m_values.Add(fields[i]);
            // The list name is what follows the first blank, so "B2 Office Rooms" gives "Office
            // Rooms". Without a blank it stays empty, and checkPsetAndLists passes the entry over.
            const int blank = entry->m_name.Find(L' ');
            if (blank >= 0) entry->m_listName = entry->m_name.Mid(blank + 1);
        }
        m_refLists.push_back(std::move(entry));
    }
    readLines(m_costCenterFile, costLines);
    // The cost center file has no head line; its first line is already a value.
    for (POSITION pos = costLines.GetHeadPosition(); pos != nullptr;) m_costCenters.Add(costLines.GetNext(pos));
    m_bLoaded = true;
}

void FM_DataDef::loadTranslation(int language) {
    // Lowered first and raised at the end, so after a missing file or column translate gives names
    // back unchanged.
    m_bTranslationLoaded = false;
    m_baseNames.RemoveAll();
    m_translatedNames.RemoveAll();
    CString postfix, column;
    getLangPostfix(language, postfix);
    // A stem NAME and a postfix EN, for example, look for the column NAME_EN.
    column.Format(L"%s_%s", m_translationColumn.GetString(), postfix.GetString());
    CStringList lines;
    readLines(m_translationFile, lines);
    if (lines.IsEmpty()) return;
    POSITION pos = lines.GetHeadPosition();
    CStringArray head;
    getStringArray(head, lines.GetNext(pos), L';');
    int at = -1;
    // Besides answering whether the column exists, this sets its index, which the rows below are
    // read with.
    if (!ZUB_strArrayHas(column, head, at, 1)) return;
    while (pos != nullptr) {
        CStringArray fields;
        getStringArray(fields, lines.GetNext(pos), L';');
        // Both arrays get one element per line, even for a line without fields, because translate
        // uses the index found in one for the other. An empty or missing translation falls back to
        // the base name.
        const CString base = fields.GetSize() > 0 ? fields[0] : CString();
        CString translated = at < fields.GetSize() ? fields[at] : CString();
        if (translated.IsEmpty()) translated = base;
        m_baseNames.Add(base);
        m_translatedNames.Add(translated);
    }
    m_bTranslationLoaded = true;
    m_translationLanguage = language;
}

CString FM_DataDef::translate(const CString& name) const {
    int at = -1;
    if (m_bTranslationLoaded && ZUB_strArrayHas(name, m_baseNames, at, 1) && at < m_translatedNames.GetSize())
        return m_translatedNames[at];
    return name;
}

// The name must match exactly, and of two entries with the same name the first in the file wins.
// The pointer belongs to m_refLists and dies with the next load.
const VarRefList* FM_DataDef::find(const CString& name) const {
    for (const auto& entry : m_refLists)
        if (entry->m_name == name) return entry.get();
    return nullptr;
}

// Works on what was loaded last and loads nothing itself. The values are emptied even for an
// unknown name, whereas bFix then keeps its old content; listName is set for list entries only.
bool FM_DataDef::getNrList(const CString& name, bool& bFix, CStringArray& values, CString& listName) {
    values.RemoveAll();
    const VarRefList* entry = state().find(name);
    if (entry == nullptr) return false;
    bFix = entry->m_bFix;
    if (entry->m_bFix) {
        values.Add(entry->m_value);
    } else {
        values.Append(entry->m_values);
        listName = entry->m_listName;
    }
    return true;
}

// Also relies on an earlier load; before one, there are no cost centers to match.
bool FM_DataDef::bCheckCsString(const CString& text) {
    int at = -1;
    return ZUB_strArrayHas(text, state().m_costCenters, at, 0) != 0;
}

// ---- the query ---------------------------------------------------------------------------------

AcRxClass* ArchFmDataQuery::worksWith() const { return AecDbSpace::desc(); }

// Registers from the same table that getData consults, so a registered number has its needs on
// record.
void ArchFmDataQuery::initFunctions() {
    AecQuery::initFunctions();
    for (const Needs& needs : kFunctions) registerFunction(needs.number, needs.name);
}

// Gathers what the table says the function needs, in the order settings, zone, property set, and
// answers eNotApplicable as soon as the settings or the zone are missing. A function that gets
// through but finds no result returns eOk and leaves the value as it came.
Acad::ErrorStatus ArchFmDataQuery::getData(const AcDbObject* object, int function, _variant_t& value,
                                           AecUnitType& unitType) const {
    const Needs* needs = needsOf(function);
    if (needs == nullptr) return AecQuery::getData(object, function, value, unitType);
    const AecDbSpace* space = AecDbSpace::cast(object);
    if (space == nullptr) return Acad::eNotApplicable;
    FM_DataDef& state = FM_DataDef::state();
    if (needs->settings) {
        const CString folder = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, nullptr);
        if (folder.IsEmpty()) return Acad::eNotApplicable;
        // The field type is tested before loadFor, so the files are not read for a function that
        // the list does not provide.
        const CFmExtensionList* list = standardList();
        if (list == nullptr || !hasFieldOfKind(*list, needs->kind)) return Acad::eNotApplicable;
        state.loadFor(folder);
    }
    AecRmCString zone;
    if (needs->zone) {
        // False means that the space is in none of the groups, and the old value is cleared. When
        // no group is configured, getZone answers true with an empty zone, and the value is kept
        // although the result is eNotApplicable as well.
        if (!getZone(const_cast<AecDbSpace*>(space), zone)) value.Clear();
        if (zone.IsEmpty()) return Acad::eNotApplicable;
    }
    const AcDbObjectId setId = needs->propertySet ? spacesSetOf(object) : AcDbObjectId::kNull;
    switch (function) {
        case kVariableRefList:
        case kFixOrList:
            // For a fixed entry the first function gives its value and the other "Fix"; for a list
            // entry they give an empty text and the list name.
            if (const VarRefList* entry = state.find(zone)) {
                if (function == kVariableRefList) value = _variant_t(entry->m_bFix ? entry->m_value.GetString() : L"");
                else value = _variant_t(entry->m_bFix ? L"Fix" : entry->m_listName.GetString());
            }
            break;
        case kZoneAssigned: value = _variant_t(zone.GetString()); break;
        case kUniqueValue: {
            CString text;
            if (uniqueValue(object, setId, text)) value = _variant_t(text.GetString());
            break;
        }
        case kTranslation: {
            int base = 0;
            // Returns the current language and puts the base language into its first argument.
            // Names are stored in the base language, so when both agree the file is not needed.
            const int language = getCurLangIndex(base, nullptr);
            // The file is read again only when the language has changed; a change of folder sets
            // the stored language to -1 and so forces a read.
            if (language != base && language != state.m_translationLanguage) state.loadTranslation(language);
            const CString name = space->name();
            value = _variant_t((language != base ? state.translate(name) : name).GetString());
            break;
        }
        default: break;
    }
    return Acad::eOk;
}

// ---- the drawing's property-set definition -----------------------------------------------------

bool checkPsetAndLists(AcDbDatabase* pDb) {
    // False without a message occurs for a null drawing only; the other false results come from
    // refuse. True can also mean that there was nothing to check, for example when the definition
    // cannot be opened.
    if (pDb == nullptr) return false;
    const CString folder = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, pDb);
    if (folder.IsEmpty()) return refuse(L"The FM-Data Path is not definied!");
    FM_DataDef& state = FM_DataDef::state();
    state.loadFor(folder);
    int base = 0;
    const int language = getCurLangIndex(base, pDb);
    // The lists are written before the property set is checked, so they are up to date even when a
    // message follows.
    synchroniseList(pDb, L"Cost Center", state.m_costCenters);
    if (language != base) state.loadTranslation(language);
    // A list entry without a list name has no list definition to fill (none can be named "").
    for (const auto& entry : state.m_refLists)
        if (!entry->m_bFix && !entry->m_listName.IsEmpty())
            entry->m_listDefId = synchroniseList(pDb, entry->m_listName, entry->m_values);

    // Only the id leaves the scope below; the dictionary is closed before entryOf opens it by that
    // id.
    AcDbObjectId namedId;
    {
        AcDbDictionary* opened = nullptr;
        AcDbObjectPointer<AcDbDictionary> named;
        if (pDb->getNamedObjectsDictionary(opened, AcDb::kForRead) != Acad::eOk || named.acquire(opened) != Acad::eOk)
            return true;
        namedId = named->objectId();
    }
    const AcDbObjectId definitions = entryOf(namedId, kAecPropertySetDefs);
    if (definitions.isNull()) return true;  // nothing to check the definition against
    const AcDbObjectId spacesId = entryOf(definitions, kSpacesSet);
    if (spacesId.isNull())
        return refuse(L"The property set \"Spaces\" , which is required for the spaces annotation, could not be found!");
    // Opened for read, since a drawing that already has its list properties needs no write access.
    AcDbObjectPointer<AecDbPropertySetDef> spaces(spacesId, AcDb::kForRead);
    if (spaces.openStatus() != Acad::eOk) return true;
    const AecPropertyDef* prefix = spaces->findProperty(kPrefixProperty);
    if (prefix == nullptr)
        return refuse(L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined!");
    if (!prefix->isFormula)
        return refuse(
            L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined as a formula!");
    // Relies on the loop further up, which stored the list definition ids that the new properties
    // refer to.
    for (const auto& entry : state.m_refLists) {
        if (entry->m_bFix || entry->m_listName.IsEmpty()) continue;
        CString property;
        property.Format(L"List_%s", entry->m_listName.GetString());
        // A property that exists is left as it is, whatever its type. The list "Office" belongs to
        // the property "List_Office".
        if (spaces->findProperty(property) != nullptr) continue;
        // The upgrade happens at the first missing property and holds for the rest, hence the test
        // before it. If it fails, the property is skipped and the check still ends with true.
        if (!spaces->isWriteEnabled() && spaces->upgradeOpen() != Acad::eOk) continue;
        Adesk::Int32 id = 0;
        // The first value of the list becomes the default, or an empty text when the list has
        // none.
        const CString first = entry->m_values.GetSize() > 0 ? entry->m_values[0] : CString();
        spaces->addManualProperty(property, kAecList, id, AcDbObjectId::kNull, entry->m_listDefId, first);
    }
    return true;
}

// True with an untouched zone means that there is no group to search or that it cannot be opened;
// false means that the groups were searched without a hit. Callers therefore have to test the zone
// for being empty too.
bool getZone(AecDbSpace* space, AecRmCString& zone) {
    const AcDbObjectId branch = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, nullptr);
    if (branch.isNull() || !branch.isValid()) return true;
    std::vector<AcDbObjectId> groups;
    {
        const AcDbObjectPointer<AecDbZone> top(branch, AcDb::kForRead);
        if (top.openStatus() != Acad::eOk) return true;
        // The ids are copied so that the top zone is closed before its children are opened. Only
        // direct children are searched, not zones nested further down.
        groups = top->childZones();
    }
    const AcDbObjectId spaceId = space != nullptr ? space->objectId() : AcDbObjectId::kNull;
    int hits = 0;
    AcDbObjectId first;
    for (const AcDbObjectId& id : groups) {
        const AcDbObjectPointer<AecDbZone> group(id, AcDb::kForRead);
        if (group.openStatus() != Acad::eOk) continue;
        for (const AcDbObjectId& member : group->attachedObjects()) {
            // A null space, or one without an id, matches no member, so the search ends with
            // false.
            if (spaceId.isNull() || member != spaceId) continue;
            // The first group is remembered and the counting goes on, because a second hit changes
            // the answer to "Multiple".
            if (hits++ == 0) first = id;
        }
    }
    if (hits == 0) return false;
    if (hits > 1) {
        zone = CString(L"Multiple");
        return true;
    }
    const AcDbObjectPointer<AecDbZone> found(first, AcDb::kForRead);
    if (found.openStatus() == Acad::eOk) zone = CString(found->name());
    return true;
}
