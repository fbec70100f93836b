// The developers' command: a numbered menu of test and repair functions on the command line, in
// German. The useful repairs are the check of rooms that share bounding objects and the restoring
// of room data from the room stamps.
#include <cstdlib>
#include <ctime>
#include <map>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDispProps.h"
#include "AecGe.h"
#include "ArchCBasisNOD.h"
#include "CBodenbelag_Common.h"
#include "CDlgNodImport.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGrossArea.h"
#include "ZUB_CCheckableArea.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubDocGuards.h"
#include "ZubLayerKeys.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesCmd.h"
#include "ZubEntityCreate.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedss.h"
#include "adsdef.h"
#include "afxmsgbox.h"
#include "rxmfcapi.h"
#include "detail/ZubCheck.h"

namespace {

// Prints a numbered menu on the command line and runs the function chosen, from small tests to
// repairs that erase objects. debugMenu repeats only after a number out of range and returns after
// one valid choice, though several cases run on into the next ones. The dictionary functions share
// one static DictionaryWalk, which carries keys and counts through the recursion and survives
// between commands, so the menu clears the counts before a counting run. The room repairs gather
// ids first and open the objects singly, because an object still open for read can't be opened for
// write.
constexpr const wchar_t* kSource = L"ZubSpacesCmd";

// These texts are separate from the switch in debugMenu, so a new function needs an entry in both.
// Some numbers, such as 19 and 32, work without being listed.
const wchar_t* const kMenu[] = {
    L"\nDEBUG - Funktionen Flächenmodul:", L"\n", L"\n1 - Ausgabe aller Objekte", L"\n2 - Zoom to Objekt",
    L"\n3 - Hatch Objekt", L"\n4 - definiere Parent in Datenbank", L"\n5 - definiere Kind in Datenbank",
    L"\n6 - Update Schraffur", L"\n7 - schreibe Access", L"\n8 - Sachdaten zuordnen", L"\n9 - Zeichnung wechseln",
    L"\n10 - tryConnectDatabase", L"\n11 - Test Nachvollziehbare...", L"\n12 - Analyse AecDbSpaceStyle...",
    L"\n13 - Raum aus 'Holdrak Module'-Wand...", L"\n14 - debug printf() ...",
    L"\n15 - Split Text into Prefix and Double ...", L"\n18 - Auflisten aller Dictionaries",
    L"\n20 - Tabelle in Zeichnung einfügen ...", L"\n21 - Geometriezuordnungen prüfen ...",
    L"\n23 - AecDbAreaGroup - auflisten ...", L"\n26 - ZUB_CAecGrossArea ...",
    L"\n27 - Löschen alle Einträge für Flächen ...", L"\n28 - Zählen der Einträge von \"AEC_DISPLAY_PROPS_DEFAULTS\"",
    L"\n29 - Bereinigen der Einträge von \"AEC_DISPLAY_PROPS_DEFAULTS\"",
    L"\n30 - Raum-Informationen aus dem Raumstempel wiederherstellen", L"\n31 - Remove Root-Level Dictonary by Name",
    L"\n"};

// The pick-first selection: owned objects give their rooms, the others become their data objects.
void assignDataObjects() {
    ads_name set = {0, 0};
    // "_I" takes the selection made before the command started; without one the function ends
    // quietly.
    if (acedSSGet(L"_I", nullptr, nullptr, nullptr, set) != RTNORM) return;
    Adesk::Int32 count = 0;
    acedSSLength(set, &count);
    AcDbObjectIdArray owners, data;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        ads_name entity = {0, 0};
        AcDbObjectId id;
        if (acedSSName(set, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) continue;
        // A null owner marks the entity as free data. With two entities owned by room A and one
        // unowned entity, owners holds A once, data holds the one entity, and A then receives that
        // single data object.
        const AcDbObjectId owner = QuorvelSpaceBase::getIdBasisFrom(id);
        if (owner.isNull()) data.append(id);
        else if (!owners.contains(owner)) owners.append(owner);
    }
    // AutoCAD allows only a limited number of open selection sets, so this one is freed as soon as
    // its ids are copied.
    acedSSFree(set);
    for (int i = 0; i < owners.length(); ++i) {
        AcDbObjectPointer<QuorvelSpaceBase> owner(owners[i], AcDb::kForRead);
        if (owner.openStatus() != Acad::eOk) continue;
        // Each owner is opened for read and raised to write only here. An owner that can't be
        // raised is passed over and the others still get the data.
        ZUB_CUpgradeOpenEntity upgrade(owner);
        if (upgrade.isWriteEnabled())
            for (int k = 0; k < data.length(); ++k) owner->addDataObject(data[k]);
    }
}

void testSplitPrefix() {
    acutPrintf(L"\n\ngeben Sie einen Text ein zB: RH=3.25");
    ACHAR text[512] = {0};
    // The 1 allows spaces in the text. An empty entry asks again, so only a cancelled prompt ends
    // the loop.
    while (acedGetString(1, L"Text ist: ", text, 512) == RTNORM) {
        if (text[0] == 0) continue;
        CString prefix;
        double value = 0.0;
        ZUB_SplitStringIntoPrefixAndDouble(text, prefix, value);
        acutPrintf(L"\n\nPrefix ist: %s    und    Wert ist: %lf\n", prefix.GetString(), value);
    }
}

void layerKeyTest() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Both layer keys are defined, but only "Kavrin" is used further down to create a layer for
    // the test line.
    for (const wchar_t* key : {L"Kavrin", L"KavrinTag"})
        ZUB_createLayerKeyDef(key, db, L"Vennick-Spaces", CString(), 256, CString(), -1, CString(), 1);
    acutPrintf(L"\n\n *** ");
    AcDbObjectId layer;
    ZUB_createLayerFromDef(L"Kavrin", layer, db);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 5, 0));
    AcDbObjectId id;
    if (InDenModelSpace(id, line, db) == 0) return;  // the failed append has deleted the line
    // After a successful append the line is still open, so its layer can be set directly; it must
    // then be closed by hand, as no smart pointer holds it.
    if (!layer.isNull()) line->setLayer(layer);
    line->close();
}

// The last change of a room as the local date text.
CString changedText(double oleDate) {
    // An OLE date counts days, with day 25569 being 1 January 1970, where time_t starts. A value
    // of 25570.5 is 1.5 days later and gives 129600 seconds; fractions of a second are cut off.
    const std::time_t seconds = static_cast<std::time_t>((oleDate - 25569.0) * 86400.0);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return CString();
    wchar_t buffer[128] = {0};
    std::wcsftime(buffer, 128, L"%c", &local);
    return buffer;
}

// Prints two rooms side by side.
void compareRooms(QuorvelSpace* a, QuorvelSpace* b) {
    // The two lambdas keep every row in the same two columns of 32 characters. Strings are passed
    // on with GetString because a variadic call needs the plain character pointer.
    const auto texts = [](const wchar_t* format, const CString& x, const CString& y) {
        acutPrintf(format, x.GetString(), y.GetString());
    };
    const auto numbers = [](const wchar_t* format, double x, double y) { acutPrintf(format, x, y); };
    double factorA = 1.0, factorB = 1.0;
    const CString styleA = a->getcStrSpaceStyleName(factorA), styleB = b->getcStrSpaceStyleName(factorB);
    texts(L"\n\nInformation zu: %32s%32s", L"Raum 1", L"Raum 2");
    texts(L"\n\nletzte Änderung:%32s%32s", changedText(a->getLastModified()), changedText(b->getLastModified()));
    texts(L"\nBezeichnung:    %32s%32s", a->getcStrRaumbezeichnung(), b->getcStrRaumbezeichnung());
    texts(L"\nBelag:          %32s%32s", a->getcStrBodenbelag(), b->getcStrBodenbelag());
    texts(L"\nzugeordnet zu:  %32s%32s", a->getcStrNameParent(), b->getcStrNameParent());
    // The class prefix selects the base class accessor with its own member enumeration; the calls
    // with QuorvelSpace::kOkFb and the like use that of the derived class.
    const CString numberA = a->QuorvelSpaceBase::getCStringMember(QuorvelSpaceBase::kNummer);
    const CString numberB = b->QuorvelSpaceBase::getCStringMember(QuorvelSpaceBase::kNummer);
    texts(L"\nNummer:         %32s%32s", numberA, numberB);
    texts(L"\nRaumbuchnummer: %32s%32s", numberA, numberB);
    texts(L"\nRaumart:        %32s%32s", styleA, styleB);
    numbers(L"\nFlächenfaktor:  %32.2lf%32.2lf", a->getDoubleMember(QuorvelSpace::kFlaechenfaktor),
            b->getDoubleMember(QuorvelSpace::kFlaechenfaktor));
    numbers(L"\nFläche:         %32.2lf%32.2lf", a->getdFlaecheNetto(), b->getdFlaecheNetto());
    numbers(L"\nUmfang:         %32.2lf%32.2lf", a->QuorvelSpaceBase::getDoubleMember(QuorvelSpaceBase::kUmfang),
            b->QuorvelSpaceBase::getDoubleMember(QuorvelSpaceBase::kUmfang));
    numbers(L"\nVolumen:        %32.2lf%32.2lf", a->QuorvelSpaceBase::getDoubleMember(QuorvelSpaceBase::kVolumen),
            b->QuorvelSpaceBase::getDoubleMember(QuorvelSpaceBase::kVolumen));
    texts(L"\nRaumhöhe:       %32s%32s", a->getcStrRaumhoehe(), b->getcStrRaumhoehe());
    texts(L"\nOKFB:           %32s%32s", a->getCStringMember(QuorvelSpace::kOkFb), b->getCStringMember(QuorvelSpace::kOkFb));
    texts(L"\nOKRB:           %32s%32s", a->getCStringMember(QuorvelSpace::kOkRb), b->getCStringMember(QuorvelSpace::kOkRb));
    acutPrintf(L"\n\n");
}

void eraseRoom(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> room(id, AcDb::kForWrite);
    // A room can occur in several pairs and may already have been erased through an earlier one.
    // Opening it then fails and the function returns without doing more.
    if (!ZUB_CHECK_AS(kSource, room.openStatus() == Acad::eOk)) return;
    room->erase();
}

// The room's own text accessors write nothing: the rooms are opened for write only to erase.
void compareOpened(const AcDbObjectId& first, const AcDbObjectId& second) {
    // Both rooms are closed again when this function returns. The caller relies on that, since
    // eraseRoom could not open them for write while they were held for read.
    AcDbObjectPointer<QuorvelSpace> a(first, AcDb::kForRead);
    AcDbObjectPointer<QuorvelSpace> b(second, AcDb::kForRead);
    if (a != nullptr && b != nullptr) compareRooms(a, b);
}

// What the dictionary walk keeps between its levels and its calls: the keys it is under and the
// display-property defaults it counted (the two result lists, by runtime class).
struct DictionaryWalk {
    // Entries directly in the starting dictionary of a full walk are at depth 0; each nested
    // dictionary adds one.
    int depth = 0;
    // currentKey is the dictionary entered last, topKey and secondKey the ones entered last at
    // depth 0 and depth 1.
    CString currentKey, topKey, secondKey;
    // Both counters go back to 0 whenever a nested dictionary has been left, whereas byClass keeps
    // adding up until debugMenu clears it.
    int found = 0, deleted = 0;
    std::map<CString, int> byClass;
};

DictionaryWalk& dictionaryWalk() {
    // The one instance is created on first use and lives until the module is unloaded, so nothing
    // in it starts fresh by itself.
    static DictionaryWalk walk;
    return walk;
}

constexpr const wchar_t* kDisplayDefaults = L"AEC_DISPLAY_PROPS_DEFAULTS";

void indent(int depth) {
    for (int i = 0; i < depth; ++i) acutPrintf(L"    ");
}

// The two flags give four modes. With bList the tree is printed; without it, the entries under
// kDisplayDefaults are counted. bDelete adds erasing to either one, but of different objects:
// settings entries can go in both modes, display properties only in the counting mode.
void walkEntries(AcDbDictionary* dictionary, bool bDelete, bool bList) {
    DictionaryWalk& walk = dictionaryWalk();
    // The caller owns a dictionary iterator, so it is deleted after the loop; every early exit
    // inside the loop is therefore a continue, not a return.
    AcDbDictionaryIterator* it = dictionary->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        AcDbObjectPointer<AcDbObject> entry(it->objectId(), AcDb::kForRead);
        if (entry.openStatus() != Acad::eOk) continue;
        const CString key = it->name();
        if (auto* sub = AcDbDictionary::cast(entry)) {
            if (bList) {
                acutPrintf(L"\n\n");
                indent(walk.depth);
                acutPrintf(L"Dictionary: %s", key.GetString());
            }
            // The keys are set before the recursion so that the entries below can test them. For
            // an entry in ARCH/X, topKey is "ARCH", secondKey is "X" and depth is 2.
            walk.currentKey = key;
            if (walk.depth == 0) walk.topKey = key;
            if (walk.depth == 1) walk.secondKey = key;
            ++walk.depth;
            walkEntries(sub, bDelete, bList);
            --walk.depth;
            // The totals can be printed only now, after the recursion has visited the whole
            // dictionary, and before the counters are reset below.
            if (!bList && key == kDisplayDefaults) {
                acutPrintf(L"\nAnzahl gefunden: %i", walk.found);
                for (const auto& [name, count] : walk.byClass) acutPrintf(L"\n%s: %i", name.GetString(), count);
                if (bDelete) acutPrintf(L"\nAnzahl der gelöschten Einträge ohne Zuordnung %i", walk.deleted);
            }
            walk.found = 0;
            walk.deleted = 0;
            continue;
        }
        const CString className = entry->isA()->name();
        if (!bList && walk.currentKey == kDisplayDefaults) {
            ++walk.found;
            ++walk.byClass[className];
            const auto* props = AecDbDispProps::cast(entry);
            // upgradeOpen stands last so that only entries really due for erasing are raised to
            // write. Assigned properties, and those that can't be raised, are counted as found but
            // not as deleted.
            if (bDelete && props != nullptr && props->isUnassigned() && entry->upgradeOpen() == Acad::eOk) {
                entry->erase();
                ++walk.deleted;
            }
        } else {
            if (bList) {
                acutPrintf(L"\n");
                indent(walk.depth);
                acutPrintf(L"Key: %s", key.GetString());
                acutPrintf(L"   (%s)", className.GetString());
            }
            if (const auto* settings = ArchCBasisNOD::cast(entry)) {
                if (bList) {
                    acutPrintf(L" [= %s ", settings->getcStrUnicName().GetString());
                    acutPrintf(L" %s]", changedText(settings->getLastModified()).GetString());
                }
                // Settings objects are erased only below the top-level dictionary ARCH, and those
                // under ZUB_CONFIGURATION are kept. An entry in ARCH/X goes, one in
                // ARCH/ZUB_CONFIGURATION stays.
                if (bDelete && walk.topKey == L"ARCH" && walk.secondKey != L"ZUB_CONFIGURATION" &&
                    entry->upgradeOpen() == Acad::eOk)
                    entry->erase();
            }
        }
    }
    delete it;
}

// Lists, counts or cleans up the drawing's dictionaries (a null dictionary: the named-object
// dictionary of the current drawing).
void walkDictionaries(AcDbDictionary* dictionary, bool bDelete, bool bList) {
    if (dictionary != nullptr) {
        walkEntries(dictionary, bDelete, bList);
        return;
    }
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    AcDbObjectPointer<AcDbDictionary> root(db->namedObjectsDictionaryId(), AcDb::kForRead);
    if (root.openStatus() != Acad::eOk) return;
    // The depth lives in the static state, so a walk from the root sets it to 0; topKey and
    // secondKey are assigned by depth and would otherwise be wrong.
    dictionaryWalk().depth = 0;
    walkEntries(root, bDelete, bList);
}

// The rooms and space groups of a selection as the cross table of the room book.
void crossTable(int kind) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    AcDbObjectIdArray list;
    ui.selectSpaces(list);
    ui.WasTun(list);
    // The mode is set after WasTun and before the first AppendById, so the appending runs under
    // kEigeneObjekte whatever the mode was before.
    ui.m_eWasTun = QuorvelSpaceBase::kEigeneObjekte;
    for (int i = 0; i < list.length(); ++i)
        if (ui.AppendById(list[i]) == 0) break;
    // The selection is replaced by what AppendById sorted into the two arrays, rooms first and
    // space groups after them.
    list = ui.m_aIdsRaeume;
    list.append(ui.m_aIdsHierarchien);
    KreuztabellenAuswertung(list, kind);
}

AcDbObjectId pick(const wchar_t* prompt) {
    ads_name name = {0, 0};
    ads_point at = {0, 0, 0};
    AcDbObjectId id;
    // A cancelled or missed pick and an entity without an id both come back as the null id, which
    // callers must test for.
    if (acedEntSel(prompt, name, at) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) return AcDbObjectId::kNull;
    return id;
}

// The gross-area walk of the walls connected to a picked one, a thousand times over.
void grossAreaLoop() {
    const AcDbObjectId wall = pick(L"\neine Wand zeigen: ");
    if (wall.isNull()) return;
    // Every round starts with fresh objects and drops its results; nothing is printed or stored in
    // the drawing.
    for (int i = 0; i < 1000; ++i) {
        AcDbObjectIdArray walls;
        ZUB_CAecGrossArea::getAllConnectedWalls(wall, walls);
        AecGeProfile profile;
        int inForce = 0;
        double area = 0.0;
        ZUB_CAecGrossArea::getBoundaryFrom(AcDbObjectId::kNull, walls, &profile, inForce, area);
    }
}

// Runs of odd and even numbers between zeros in a roulette of 37 numbers.
void parityStatistics() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int draws = 0;
    if (acedGetInt(L"Anzahl Durchläufe:", &draws) != RTNORM) return;
    int number = 0;
    // Draws until the number is not zero, because the first run needs a parity to start from.
    while ((number = std::rand() % 37) == 0) {
    }
    bool odd = number % 2 != 0;
    int counter = 0;
    // The index is the number of repeats, from 0 to 99; longer runs don't fit and are reported in
    // a message box instead.
    int runs[100] = {0}, zeros[100] = {0};
    for (int i = 0; i < draws; ++i) {
        number = std::rand() % 37;
        if (number == 0) {
            if (counter < 100) ++zeros[counter];
            else {
                CString text;
                text.Format(L"Zero nach %i mal", counter);
                AfxMessageBox(text);
            }
            odd = false;
            counter = 0;
        } else if ((number % 2 != 0) == odd) {
            // The counter holds repeats after the first number of a run. Starting from 5, the
            // draws 7, 3 and 4 raise it to 1 and 2; the 4 then changes parity, adds one to runs[2]
            // and starts an even run at 0.
            ++counter;
        } else {
            odd = !odd;
            if (counter < 100) ++runs[counter];
            else {
                CString text;
                text.Format(L"Wiederholung %i mal", counter);
                AfxMessageBox(text);
            }
            counter = 0;
        }
    }
    acutPrintf(L"\nAnzahl Durchläufe: %i", draws);
    for (int v = 0; v < 100; ++v)
        if (runs[v] != 0) acutPrintf(L"\nWiederholung %i mal: %i", v, runs[v]);
    for (int v = 0; v < 100; ++v)
        if (zeros[v] != 0) acutPrintf(L"\nZero nach %i Wiederholungen: %i", v, zeros[v]);
}

}  // namespace

// Rooms that share a bounding object, one pair at a time, each offering to erase one of them.
void checkDuplicateRooms() {
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, nullptr);
    acutPrintf(L"\nRäume gefunden: %d\n", rooms.length());
    // The two arrays run in parallel: seenBy[n] is the room in which seen[n] was first met, so
    // they must always grow together.
    AcDbObjectIdArray seen, seenBy;
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> doubles;  // (room meeting it again, room that had it)
    for (int i = 0; i < rooms.length(); ++i) {
        AcDbObjectIdArray bounds;
        {
            // The braces close the room as soon as its child ids are copied, so no room stays open
            // while the pairs are handled later.
            AcDbObjectPointer<QuorvelSpaceBase> room(rooms[i], AcDb::kForRead);
            if (room.openStatus() != Acad::eOk) continue;
            bounds = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        }
        for (int k = 0; k < bounds.length(); ++k) {
            int at = -1;
            // The first holder stays on record. With rooms A{1,2}, B{2,3} and C{2}, the pairs are
            // (B,A) and (C,A). Two rooms sharing two objects appear as two equal pairs.
            if (seen.find(bounds[k], at)) doubles.emplace_back(rooms[i], seenBy[at]);
            else {
                seen.append(bounds[k]);
                seenBy.append(rooms[i]);
            }
        }
    }
    // This counts repeated meetings of a bounding object, not rooms.
    acutPrintf(L"\ndavon %d doppelt ! ", static_cast<int>(doubles.size()));
    int eraseAll = 0;  // -1: room 1 of every double, -2: room 2
    for (const auto& [room1, room2] : doubles) {
        // Once the user has answered -1 or -2, the remaining pairs are neither compared nor asked
        // about.
        if (eraseAll != 0) {
            eraseRoom(eraseAll == -1 ? room1 : room2);
            continue;
        }
        compareOpened(room1, room2);
        int answer = 0;
        // A prompt that returns no number skips just this pair; only the answer 0 ends the whole
        // check.
        if (acedGetInt(L"welchen Raum wollen Sie löschen? 1 oder 2 (0 für Abbruch, -1 alle Raum 1, -2 alle Raum 2): ",
                       &answer) != RTNORM)
            continue;
        if (answer == 0) break;
        // Room 1 is the one later in the list, room 2 the first holder. The answers -1 and -2 also
        // erase from the current pair before they apply to the rest.
        if (answer == 1 || answer == -1) eraseRoom(room1);
        if (answer == 2 || answer == -2) eraseRoom(room2);
        if (answer == -1 || answer == -2) eraseAll = answer;
    }
}

// Every room takes back the values its stamp shows in each of its views.
void restoreRoomsFromStamps() {
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, nullptr);
    for (int i = 0; i < rooms.length(); ++i) {
        // The room is opened for write at once because setFromAttributes changes it. Rooms that
        // can't be opened or have no stamp are passed over, and the loop goes on.
        AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, room.openStatus() == Acad::eOk)) continue;
        const AcDbObjectId stampId = room->QuorvelSpaceBase::getObjectIdMember(QuorvelSpaceBase::kIdStamp);
        if (stampId.isNull()) continue;
        std::vector<AecMvBlockViewInstance> views;
        {
            AcDbObjectPointer<AecDbMvBlockRef> stamp(stampId, AcDb::kForRead);
            if (stamp.openStatus() != Acad::eOk) continue;
            // The views are taken into a local list so that the stamp is closed again before the
            // room is changed.
            views = stamp->viewInstances();
        }
        for (AecMvBlockViewInstance& view : views) room->setFromAttributes(&view);
    }
}

// Erases the first entry of the named-object dictionary whose name equals the given one in any case.
void removeRootDictionary() {
    ACHAR name[512] = {0};
    // The 1 lets the name contain spaces.
    if (acedGetString(1, L"Name of Dictinary:", name, 512) != RTNORM) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    AcDbObjectId found;
    {
        AcDbObjectPointer<AcDbDictionary> root(db->namedObjectsDictionaryId(), AcDb::kForRead);
        if (root.openStatus() != Acad::eOk) return;
        AcDbDictionaryIterator* it = root->newIterator();
        for (; it != nullptr && !it->done(); it->next()) {
            if (CString(it->name()).CompareNoCase(name) == 0) {
                // Only the id is kept. The entry is erased after the iterator is deleted and the
                // root dictionary closed, so the dictionary does not change while it is being
                // walked.
                found = it->objectId();
                break;
            }
        }
        delete it;
    }
    if (found.isNull()) return;
    AcDbObjectPointer<AcDbObject> entry(found, AcDb::kForWrite);
    if (entry.openStatus() == Acad::eOk) entry->erase();
}

void debugMenu() {
    ZubNoSwitchingDocs noSwitching;
    for (;;) {
        for (const wchar_t* line : kMenu) acutPrintf(L"%s", line);
        int number = 0;
        // Escape and an empty Enter both fail this test and leave the menu.
        if (acedGetInt(L"wähle Funktion:  ", &number) != RTNORM) return;
        // Numbers such as 0 or 33 bring the message and print the menu again. A number in range
        // without a case of its own reaches default and ends the command.
        if (number < 1 || number > 32) {
            AfxMessageBox(L"Falsche Eingabe! Beenden mit Escape");
            continue;
        }
        // Some numbers run on into the functions of the next ones.
        DictionaryWalk& walk = dictionaryWalk();
        switch (number) {
            case 8: assignDataObjects(); break;
            case 11: drawTrialDecomposition(); break;
            case 13: SpaceWallCommand(); break;
            case 14:
            // Choosing 14 or 15 runs the splitting test until it is cancelled, then the layer
            // test, then the language prompt; 16 joins at the layer test and 17 at the prompt.
            case 15: testSplitPrefix(); [[fallthrough]];
            case 16: layerKeyTest(); [[fallthrough]];
            case 17: {
                ACHAR language[64] = {0};
                acedGetString(0, L" New language: ", language, 64);
                break;
            }
            case 18: walkDictionaries(nullptr, false, true); break;
            case 19: crossTable(0); break;
            // After the cross table, 20 goes on to the duplicate check, which may offer to erase
            // rooms.
            case 20: crossTable(1); [[fallthrough]];
            case 21: checkDuplicateRooms(); break;
            case 22: {
                // The floor coverings compared with another drawing.
                const zubspaces::KavraxResources resources;
                // The resources object is declared before the dialog and so is destroyed after it.
                CDlgNodImport dialog(ArchCBodenbelag::getDictionaryName(), acedGetAcadFrame());
                dialog.DoModal();
                break;
            }
            case 24: {
                const AcDbObjectId group = pick(L"\nFlächengruppe: ");
                const AcDbObjectId area = pick(L"\nFläche: ");
                // Both picks are asked for in any case, but the area is added only if both gave an
                // id.
                if (!group.isNull() && !area.isNull()) ZUB_CAecAreaGroup(group, 0).addChild(area);
                [[fallthrough]];
            }
            case 25:
            // The numbers 24, 25 and 26 all pass through here and end in 27, so they also run its
            // erasing walk.
            case 26: grossAreaLoop(); [[fallthrough]];
            case 27: {
                // With both flags set the walk prints the tree and erases settings objects below
                // ARCH. The display property entries are only listed, since they are counted and
                // cleaned only when bList is false.
                walkDictionaries(nullptr, true, true);
                const AcDbObjectIdArray none;
                ZUB_PrintDxfNamesFromIdArray(CString(), none);
                ZUB_PrintClassNamesFromIdArray(CString(), none);
                ZUB_PrintDxfNameFromId(CString(), AcDbObjectId::kNull);
                ZUB_PrintClassNameFromId(CString(), AcDbObjectId::kNull);
                break;
            }
            case 28:
            case 29:
                // The walk state still holds what an earlier command left, so the counts must be
                // cleared before either run.
                walk.found = walk.deleted = 0;
                walk.byClass.clear();
                // 28 only counts; 29 takes the same path and also erases the unassigned entries.
                walkDictionaries(nullptr, number == 29, false);
                break;
            case 30: restoreRoomsFromStamps(); break;
            case 31: removeRootDictionary(); break;
            case 32: parityStatistics(); break;
            default: break;
        }
        // Reached after every valid choice, so each start of the command runs one number.
        return;
    }
}

void DebugCommand() { debugMenu(); }
