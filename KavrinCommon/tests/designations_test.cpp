// The designation lists of a drawing: registration of the three classes, standard entries and
// lookups by unique name, new entries, filing, and copies between drawings (no spaces module is
// found in this process, so room usages stay null or unchanged).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbProxyObject.h"
#include "AcDbXrecord.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "KavrinDesignation.h"
#include "ZubPlvxDict.h"
#include "kavrin_fixture.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxdlinker.h"

namespace {

using kavrintest::WorkingDrawing;

// A new entry of class T named `name` in `db`, closed; null when it could not be entered.
template <class T>
AcDbObjectId enter(const CString& name, AcDbDatabase* db) {
    return kavrin::createEntry<T>(name, db);
}

// Counts T's entries through the base class's search by dictionary name. A drawing that has no
// such list counts as 0, and tests below use this to show that a lookup or a refused copy made
// nothing.
template <class T>
int countOf(AcDbDatabase* db) {
    AcDbObjectIdArray all;
    ArchCBasisNOD::getArrayOfAllObjects(all, T::getDictionaryName(), 0, db);
    return all.length();
}

// Opens the entry as the common base class, so one helper serves the three lists. The name is
// copied before close() because the pointer must not be used afterwards. A failed open gives
// "<unopened>", which then shows up in the failed comparison.
std::wstring nameOf(AcDbObjectId id) {
    ArchCBasisNOD* entry = nullptr;
    if (acdbOpenObject(entry, id, AcDb::kForRead) != Acad::eOk) return L"<unopened>";
    const std::wstring name = entry->getcStrUnicName().GetString();
    entry->close();
    return name;
}

// Opens the entry for write, applies `change`, closes it.
template <class T, class Change>
void edit(AcDbObjectId id, Change change) {
    T* entry = nullptr;
    // ASSERT_EQ returns from edit() only: after a failed open `change` does not run, but the
    // calling test goes on with the failure recorded.
    ASSERT_EQ(acdbOpenObject(entry, id, AcDb::kForWrite), Acad::eOk);
    change(entry);
    entry->close();
}

// Reads a value of the open entry.
template <class T, class Read>
auto read(AcDbObjectId id, Read readValue) {
    T* entry = nullptr;
    // EXPECT_EQ, because ASSERT_EQ contains a plain return and would not compile in a function
    // that returns a value.
    EXPECT_EQ(acdbOpenObject(entry, id, AcDb::kForRead), Acad::eOk);
    // `auto` drops references, so the value is a copy that outlives close().
    auto value = readValue(entry);
    entry->close();
    return value;
}

// Checks the class dictionary before and after an unload of the module. The order matters: the
// descriptors are compared while the module is loaded, then the classes must vanish, then they
// must come back.
TEST(DesignationClasses, RegisteredInOrderAndGoneAfterUnload) {
    struct ClassCase {
        const wchar_t* name;
        const wchar_t* dxfName;
    };
    const ClassCase kClasses[] = {{L"ArchCBodenbelag", L"ARCH_SPACECOVER"},
                                  {L"ArchCRaumbezeichnung", L"ARCH_SPACENAME"},
                                  {L"ArchCHierarchiebezeichnung", L"ARCH_SPACEGROUPNAME"}};
    // Starting at 0 means the first class needs an id of at least 1, and each later class an id
    // above the one before it, so swapping two registrations fails here.
    Adesk::UInt32 previous = 0;
    for (const auto& c : kClasses) {
        SCOPED_TRACE(c.name);
        const AcRxClass* cls = acrxFindClass(c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->parentName(), L"ArchCBasisNOD");
        EXPECT_STREQ(cls->dxfName(), c.dxfName);
        int maintenance = 0;
        EXPECT_EQ(cls->getClassVersion(maintenance), 29);
        EXPECT_EQ(maintenance, 6);
        EXPECT_EQ(cls->proxyFlags(), 0);
        const Adesk::UInt32 id = acrxClassDictionary->idAt(c.name);
        EXPECT_GT(id, previous) << "registered out of order";
        previous = id;
    }

    ASSERT_TRUE(acrxDynamicLinker->unloadModule(L"KavrinCommon18.dbx"));
    for (const auto& c : kClasses) EXPECT_EQ(acrxFindClass(c.name), nullptr) << c.name;
    // The static descriptor has to return to null too; otherwise desc() would still hand out a
    // class object that the unload has removed.
    EXPECT_EQ(ArchCBodenbelag::desc(), nullptr);
    // Other tests in this process need the three classes, so the module is loaded again before
    // this test ends.
    ASSERT_TRUE(acrxDynamicLinker->loadModule(L"KavrinCommon18.dbx", false));
    for (const auto& c : kClasses) EXPECT_NE(acrxFindClass(c.name), nullptr) << c.name;
}

// Checks the STANDARD handling that the three lists share. initStandard runs twice to show that a
// second call finds the existing entry, still reports 1 and adds nothing. The closing lookup of
// "standard" can itself add an entry, so the count is taken before it.
template <class T>
void expectOneStandard(AcDbDatabase* db, const wchar_t* dictName) {
    SCOPED_TRACE(dictName);
    EXPECT_EQ(std::wstring(T::getDictionaryName().GetString()), dictName);
    EXPECT_EQ(T::initStandard(db), 1);
    EXPECT_EQ(T::initStandard(db), 1);
    AcDbObjectIdArray all;
    ArchCBasisNOD::getArrayOfAllObjects(all, dictName, 0, db);
    ASSERT_EQ(all.length(), 1);
    EXPECT_EQ(nameOf(all[0]), L"STANDARD");
    EXPECT_EQ(T::getIdSTANDARD(db), all[0]);
    // The list lies in the product dictionary "ARCH".
    AcDbDictionary* dict = getPlvxDict(dictName, AcDb::kForRead, db);
    ASSERT_NE(dict, nullptr);
    // getPlvxDict returns the dictionary open for read. It must be closed before the next lookup,
    // which for coverings adds an entry and so needs the dictionary for write.
    dict->close();
    // Unique names are compared exactly.
    AcDbObjectId lower;
    // The result 1 does not mean that an entry was found. For hierarchy designations and room
    // names the id stays null and the result is still 1, so callers have to test the id.
    EXPECT_EQ(T::getIdFromUnicName(lower, L"standard", db), 1);
    if (!lower.isNull()) {
        EXPECT_NE(lower, all[0]);
    }
}

TEST_F(WorkingDrawing, InitStandardMakesExactlyOneStandardPerList) {
    expectOneStandard<ArchCBodenbelag>(db.get(), L"ZUB_BODENBELAG");
    expectOneStandard<ArchCHierarchiebezeichnung>(db.get(), L"ZUB_HIERARCHIEBEZEICHNUNG");
    expectOneStandard<ArchCRaumbezeichnung>(db.get(), L"ZUB_RAUMBEZEICHNUNG");

    // Only the covering's lookup creates what it does not find ("standard" beside "STANDARD").
    EXPECT_EQ(countOf<ArchCBodenbelag>(db.get()), 2);
    EXPECT_EQ(countOf<ArchCHierarchiebezeichnung>(db.get()), 1);
    EXPECT_EQ(countOf<ArchCRaumbezeichnung>(db.get()), 1);
}

// Separates two cases of getIdSTANDARD: a drawing without the list, and a list that holds other
// entries but no STANDARD. Only the covering class fills the gap in the second case; the other two
// classes return null and leave their lists alone.
TEST_F(WorkingDrawing, StandardIdOfAListWithoutStandard) {
    // Without any covering list there is nothing to look in: null, and nothing is made.
    EXPECT_TRUE(ArchCBodenbelag::getIdSTANDARD(db.get()).isNull());
    EXPECT_EQ(getPlvxDict(ArchCBodenbelag::getDictionaryName(), AcDb::kForRead, db.get()), nullptr);

    ASSERT_FALSE(enter<ArchCBodenbelag>(L"Tiles", db.get()).isNull());
    ASSERT_FALSE(enter<ArchCHierarchiebezeichnung>(L"Floor", db.get()).isNull());
    ASSERT_FALSE(enter<ArchCRaumbezeichnung>(L"Office", db.get()).isNull());

    const AcDbObjectId covering = ArchCBodenbelag::getIdSTANDARD(db.get());
    ASSERT_FALSE(covering.isNull());
    EXPECT_EQ(nameOf(covering), L"STANDARD");
    EXPECT_EQ(ArchCBodenbelag::getIdSTANDARD(db.get()), covering);
    // The two entries are "Tiles" and the STANDARD made by the first getIdSTANDARD call; the
    // second call returned the same id and added nothing.
    EXPECT_EQ(countOf<ArchCBodenbelag>(db.get()), 2);

    EXPECT_TRUE(ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()).isNull());
    EXPECT_TRUE(ArchCRaumbezeichnung::getIdSTANDARD(db.get()).isNull());
    EXPECT_EQ(countOf<ArchCHierarchiebezeichnung>(db.get()), 1);
    EXPECT_EQ(countOf<ArchCRaumbezeichnung>(db.get()), 1);
}

TEST_F(WorkingDrawing, OpenByUniqueNameFindsRenamedAndKeyedEntries) {
    // "#Office" has a random key and "Büro" the key "B": opening goes by the unique name.
    ASSERT_FALSE(enter<ArchCRaumbezeichnung>(L"Office", db.get()).isNull());
    // A name that is already taken is not refused: the second "Office" is entered under the unique
    // name "#Office", so the two entries stay distinguishable.
    const AcDbObjectId second = enter<ArchCRaumbezeichnung>(L"Office", db.get());
    const AcDbObjectId buero = enter<ArchCRaumbezeichnung>(L"B\u00fcro", db.get());
    ArchCRaumbezeichnung* entry = nullptr;
    ASSERT_EQ(ArchCRaumbezeichnung::openForRead(entry, L"#Office", db.get()), 1);
    EXPECT_EQ(entry->objectId(), second);
    entry->close();
    ASSERT_EQ(ArchCRaumbezeichnung::openForWrite(entry, L"B\u00fcro", db.get()), 1);
    EXPECT_EQ(entry->objectId(), buero);
    entry->close();
    // The overload without a name looks for STANDARD. It returns 0 here because this list holds
    // only the three entries made above.
    EXPECT_EQ(ArchCRaumbezeichnung::openForRead(entry, db.get()), 0) << "no STANDARD yet";
    // Opening a covering by name creates nothing.
    ArchCBodenbelag* covering = nullptr;
    // This differs from the covering's getIdFromUnicName, which makes the entry it does not find.
    // Use the open functions where a lookup must not change the drawing.
    EXPECT_EQ(ArchCBodenbelag::openForRead(covering, L"Tiles", db.get()), 0);
    EXPECT_EQ(countOf<ArchCBodenbelag>(db.get()), 0);
}

TEST_F(WorkingDrawing, NewEntriesCarryTheirDefaults) {
    // This object belongs to no drawing, so the values below come from its constructor alone. The
    // DXF test relies on the same default of 3 to show that a rejected read left the member
    // untouched.
    ArchCHierarchiebezeichnung level;
    EXPECT_EQ(level.getbFillRaumnummer(), 1);
    EXPECT_EQ(level.getiNumFillRaumnummer(), 3);
    EXPECT_EQ(std::wstring(level.getcStrFillRaumnummer().GetString()), L"0");
    EXPECT_EQ(std::wstring(level.getcStrTrennzeichen().GetString()), L"-");
    EXPECT_EQ(level.getIdArrayPossibleChilds().length(), 0);

    // The covering list must exist before the room name is entered: getIdSTANDARD returns null in
    // a drawing without one, and there would be no default covering to compare with.
    ASSERT_EQ(ArchCBodenbelag::initStandard(db.get()), 1);
    const AcDbObjectId office = enter<ArchCRaumbezeichnung>(L"Office", db.get());
    ASSERT_FALSE(office.isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(office, [](auto* e) { return e->getIdVorgabeBelag(); }),
              ArchCBodenbelag::getIdSTANDARD(db.get()));
    EXPECT_EQ(read<ArchCRaumbezeichnung>(office, [](auto* e) { return std::wstring(e->getcStrVorgabeBelag()); }),
              L"STANDARD");
    EXPECT_TRUE(read<ArchCRaumbezeichnung>(office, [](auto* e) { return e->getIdVorgabeRaumart(); }).isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(office, [](auto* e) { return std::wstring(e->getcStrVorgabeRaumart()); }),
              L"");
}

TEST_F(WorkingDrawing, RoomUsageLookupsWithoutSpacesModuleLeaveTheirOutputs) {
    // A real, non-null id serves as the start value, so a lookup that cleared its output would be
    // noticed as well as one that filled it.
    const AcDbObjectId sentinel = db->modelSpaceId();
    AcDbObjectId id = sentinel;
    CString name = L"unchanged";
    // The slot in use has no function bound, so each lookup returns 0 before it touches its output
    // argument.
    EXPECT_EQ(KavrinGetRaumartIdFromName(L"Office", id, db.get()), 0);
    EXPECT_EQ(KavrinGetIdStandardRaumart(id, db.get()), 0);
    EXPECT_EQ(KavrinGetcStrVorgabeRaumart(sentinel, name), 0);
    EXPECT_EQ(id, sentinel);
    EXPECT_EQ(std::wstring(name.GetString()), L"unchanged");

    // Slot 0 is the result of an unreadable "SpacesVersion", which counts as 1; only the values 2
    // and 3 select slot 1.
    EXPECT_EQ(KavrinGetSpacesModuleIndex(), 0);
    for (const int refused : {2, -1}) {
        // The index is set to 1 before each refused value. Starting from 0, an ignored call could
        // not be told from one that fell back to 0.
        KavrinSetSpacesModuleIndex(1);
        KavrinSetSpacesModuleIndex(refused);
        EXPECT_EQ(KavrinGetSpacesModuleIndex(), 1) << refused;
    }
    // The index is static state of the module and outlives this test, so it is put back to 0 for
    // the tests that follow.
    KavrinSetSpacesModuleIndex(0);
    EXPECT_EQ(KavrinGetSpacesModuleIndex(), 0);
}

// ---- Filing ------------------------------------------------------------------------------------

// A hierarchy designation and a room name with every member away from its default.
struct FiledEntries {
    AcDbObjectId level, office;
};

// Enters two helper entries and the two entries to be filed, then changes the latter through
// edit(), which leaves them closed. The callers can therefore open them again by id in whatever
// mode they need.
FiledEntries enterFiledEntries(AcDbDatabase* db) {
    const AcDbObjectId tiles = enter<ArchCBodenbelag>(L"Tiles", db);
    const AcDbObjectId wing = enter<ArchCHierarchiebezeichnung>(L"Wing", db);
    FiledEntries e{enter<ArchCHierarchiebezeichnung>(L"Floor", db), enter<ArchCRaumbezeichnung>(L"Office", db)};
    edit<ArchCHierarchiebezeichnung>(e.level, [&](auto* h) {
        h->setbFillRaumnummer(0);
        h->setiNumFillRaumnummer(5);
        h->setcStrFillRaumnummer(L"x");
        h->setcStrTrennzeichen(L".");
        AcDbObjectIdArray children;
        children.append(wing);
        // A covering among the children is deliberate: the setter takes ids of another class too,
        // and filing has to return the list with the same ids in the same order.
        children.append(tiles);
        h->setIdArrayPossibleChilds(children);
        // Stamps such as 4711.25 and 815.5 are exact in binary, so they can be compared with ==
        // after filing.
        h->setModifiedAt(4711.25);
    });
    edit<ArchCRaumbezeichnung>(e.office, [&](auto* r) {
        r->setIdVorgabeBelag(tiles);
        // A hierarchy designation stands in for the room usage, since no spaces module is there to
        // supply one. Filing only has to preserve the id.
        r->setIdVorgabeRaumart(wing);
        r->setModifiedAt(815.5);
    });
    return e;
}

// Uses EXPECT throughout, so one run reports each member that differs. The ids can be compared
// directly because the copy is read through a filer of the same drawing; between two drawings the
// same entry has different ids.
void expectSameLevel(const ArchCHierarchiebezeichnung& a, const ArchCHierarchiebezeichnung& b) {
    EXPECT_EQ(a.getcStrUnicName(), b.getcStrUnicName());
    EXPECT_EQ(a.getLastModified(), b.getLastModified());
    EXPECT_EQ(a.getbFillRaumnummer(), b.getbFillRaumnummer());
    EXPECT_EQ(a.getiNumFillRaumnummer(), b.getiNumFillRaumnummer());
    EXPECT_EQ(a.getcStrFillRaumnummer(), b.getcStrFillRaumnummer());
    EXPECT_EQ(a.getcStrTrennzeichen(), b.getcStrTrennzeichen());
    EXPECT_EQ(a.getIdArrayPossibleChilds(), b.getIdArrayPossibleChilds());
}

void expectSameName(const ArchCRaumbezeichnung& a, const ArchCRaumbezeichnung& b) {
    EXPECT_EQ(a.getcStrUnicName(), b.getcStrUnicName());
    EXPECT_EQ(a.getLastModified(), b.getLastModified());
    EXPECT_EQ(a.getIdVorgabeBelag(), b.getIdVorgabeBelag());
    EXPECT_EQ(a.getIdVorgabeRaumart(), b.getIdVorgabeRaumart());
}

// Files `source` out with `write`, reads it into a new T and compares with `same`.
template <class T, class Write, class Same>
void expectDwgRoundTrip(AcDbDatabase* db, AcDbObjectId id, Write write, Same same) {
    T* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    AcDbDwgMemoryFiler filer(AcDb::kFileFiler, db);
    write(source, filer);
    // Writing leaves the filer at its end, so it has to go back to the start before the same data
    // can be read.
    filer.rewind();
    // The copy is never added to a drawing, so it needs no close(). The source stays open until
    // the comparison is done.
    T copy;
    EXPECT_EQ(copy.dwgInFields(&filer), Acad::eOk);
    same(*source, copy);
    source->close();
}

TEST_F(WorkingDrawing, DwgRoundTripKeepsNameStampAndMembers) {
    const FiledEntries e = enterFiledEntries(db.get());
    const auto whole = [](auto* source, AcDbDwgMemoryFiler& f) { ASSERT_EQ(source->dwgOutFields(&f), Acad::eOk); };
    // An object of version 0: the same data behind an older version number.
    const auto version0 = [](auto* source, AcDbDwgMemoryFiler& f) {
        // The qualified call writes the base part only. A plain dwgOutFields call would run the
        // class's own version and write the current version number, leaving no place for the 0
        // that follows.
        ASSERT_EQ(source->ArchCBasisNOD::dwgOutFields(&f), Acad::eOk);
        f.writeInt16(0);
        ASSERT_EQ(source->getStdMember().dwgOutStdMember(&f), Acad::eOk);
    };
    // Both forms must give the same members, so a change to the reader has to keep accepting
    // version 0.
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "version 0" : "current version");
        if (old) {
            expectDwgRoundTrip<ArchCHierarchiebezeichnung>(db.get(), e.level, version0, expectSameLevel);
            expectDwgRoundTrip<ArchCRaumbezeichnung>(db.get(), e.office, version0, expectSameName);
        } else {
            expectDwgRoundTrip<ArchCHierarchiebezeichnung>(db.get(), e.level, whole, expectSameLevel);
            expectDwgRoundTrip<ArchCRaumbezeichnung>(db.get(), e.office, whole, expectSameName);
        }
    }
}

// Returns items.size() when the marker is missing. The caller asserts that marker + 1 is below the
// size, which stops the test both for a missing marker and for one with nothing after it.
std::size_t markerIndex(const AcDbDxfItemList& items, const wchar_t* className) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == AcDbDxfItem::ofText(100, className)) return i;
    return items.size();
}

// The DXF form of entry `id` read back into a new T: as written (same data), and with another
// group than 70 after the subclass marker (status 50, the store not read: `untouched` holds).
template <class T, class Same, class Untouched>
void expectDxfForms(AcDbDatabase* db, AcDbObjectId id, const wchar_t* className, Same same, Untouched untouched) {
    SCOPED_TRACE(className);
    T* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    AcDbDxfItemFiler out(AcDb::kFileFiler, db);
    ASSERT_EQ(source->dxfOutFields(&out), Acad::eOk);
    AcDbDxfItemList items = out.items();
    const std::size_t marker = markerIndex(items, className);
    ASSERT_LT(marker + 1, items.size());
    EXPECT_EQ(items[marker + 1], AcDbDxfItem::ofInt(70, 1));

    T copy;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db);
    in.setItems(items);
    EXPECT_EQ(copy.dxfInFields(&in), Acad::eOk);
    same(*source, copy);
    source->close();

    // Only the group code changes, from 70 to 71; the value stays 1. The error status can
    // therefore come from nothing but the code.
    items[marker + 1] = AcDbDxfItem::ofInt(71, 1);
    T broken;
    AcDbDxfItemFiler bad(AcDb::kFileFiler, db);
    bad.setItems(items);
    EXPECT_EQ(broken.dxfInFields(&bad), Acad::eInvalidDxfCode);
    EXPECT_EQ(std::wstring(bad.errorMessage()), L"\nError: expected group code 70");
    // With the marker at index i, reading the wrong item moves the filer to i + 2, and pushing it
    // back returns it to i + 1, where another reader could pick it up.
    EXPECT_EQ(bad.position(), marker + 1) << "the wrong item is pushed back";
    untouched(broken);
}

TEST_F(WorkingDrawing, DxfFormAndAWrongGroupAfterTheSubclassMarker) {
    const FiledEntries e = enterFiledEntries(db.get());
    // The source holds 5 and a new object holds 3, so finding 3 after the failed read proves that
    // the stored members were not taken over.
    expectDxfForms<ArchCHierarchiebezeichnung>(db.get(), e.level, L"ArchCHierarchiebezeichnung", expectSameLevel,
                                               [](const auto& h) { EXPECT_EQ(h.getiNumFillRaumnummer(), 3); });
    expectDxfForms<ArchCRaumbezeichnung>(db.get(), e.office, L"ArchCRaumbezeichnung", expectSameName,
                                         [](const auto& r) { EXPECT_TRUE(r.getIdVorgabeBelag().isNull()); });
    // This is the STANDARD covering, whatever the variable is called: the list holds only "Tiles"
    // so far, and getIdSTANDARD adds the missing entry.
    const AcDbObjectId tiles = ArchCBodenbelag::getIdSTANDARD(db.get());
    expectDxfForms<ArchCBodenbelag>(
        db.get(), tiles, L"ArchCBodenbelag",
        [](const auto& a, const auto& b) { EXPECT_EQ(a.getcStrUnicName(), b.getcStrUnicName()); }, [](const auto&) {});
}

// ---- Copies and searches -----------------------------------------------------------------------

class TwoDrawings : public WorkingDrawing {
protected:
    // Creating the second drawing does not change the working drawing, which stays `db`. That
    // matters because copyFromOtherDrawing copies into the working drawing, while
    // copyToOtherDrawing is told its target.
    std::unique_ptr<AcDbDatabase> other = std::make_unique<AcDbDatabase>(true, true);
};

TEST_F(TwoDrawings, StandardIsNotCopiedAndCopiesWithoutTargetAreRefused) {
    ASSERT_EQ(ArchCRaumbezeichnung::initStandard(other.get()), 1);
    ArchCRaumbezeichnung* standard = nullptr;
    ASSERT_EQ(ArchCRaumbezeichnung::openForRead(standard, other.get()), 1);
    // Skipping STANDARD counts as success: the call returns 1 although the count below shows that
    // nothing arrived in the working drawing.
    EXPECT_EQ(standard->copyFromOtherDrawing(), 1);
    standard->close();
    EXPECT_EQ(countOf<ArchCRaumbezeichnung>(db.get()), 0);

    // No drawing given and no export running: nothing to copy into, and the working drawing
    // gets no "#" copies.
    const AcDbObjectId ids[] = {enter<ArchCBodenbelag>(L"Tiles", db.get()),
                                enter<ArchCHierarchiebezeichnung>(L"Floor", db.get()),
                                enter<ArchCRaumbezeichnung>(L"Kitchen", db.get())};
    // The counts are taken after the three entries are made and before the copies are tried, so
    // the test depends on no fixed numbers.
    const int counts[] = {countOf<ArchCBodenbelag>(db.get()), countOf<ArchCHierarchiebezeichnung>(db.get()),
                          countOf<ArchCRaumbezeichnung>(db.get())};
    for (const AcDbObjectId id : ids) {
        ArchCBasisNOD* entry = nullptr;
        ASSERT_EQ(acdbOpenObject(entry, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(entry->copyToOtherDrawing(nullptr), 0) << nameOf(id);
        entry->close();
    }
    EXPECT_EQ(countOf<ArchCBodenbelag>(db.get()), counts[0]);
    EXPECT_EQ(countOf<ArchCHierarchiebezeichnung>(db.get()), counts[1]);
    EXPECT_EQ(countOf<ArchCRaumbezeichnung>(db.get()), counts[2]);
}

// "Kitchen" on "Tiles" in the working drawing; its room usage some object of that drawing.
AcDbObjectId enterKitchen(AcDbDatabase* db) {
    const AcDbObjectId tiles = enter<ArchCBodenbelag>(L"Tiles", db);
    const AcDbObjectId kitchen = enter<ArchCRaumbezeichnung>(L"Kitchen", db);
    edit<ArchCRaumbezeichnung>(kitchen, [&](auto* r) {
        r->setIdVorgabeBelag(tiles);
        // The named objects dictionary is present in a new drawing, which makes its id a handy
        // non-null value when no room usage can be created.
        r->setIdVorgabeRaumart(db->namedObjectsDictionaryId());
        r->setModifiedAt(99.0);
    });
    return kitchen;
}

TEST_F(TwoDrawings, RoomNameCopiedIntoADrawingWithoutItsCovering) {
    const AcDbObjectId kitchen = enterKitchen(db.get());
    // The target gets a covering list that holds STANDARD but no "Tiles", so the copy has to make
    // that covering itself.
    ASSERT_EQ(ArchCBodenbelag::initStandard(other.get()), 1);

    // Out of the working drawing into the other one.
    edit<ArchCRaumbezeichnung>(kitchen, [&](auto* r) { EXPECT_EQ(r->copyToOtherDrawing(other.get()), 1); });
    AcDbObjectId copied, tilesThere;
    ASSERT_EQ(ArchCRaumbezeichnung::getIdFromUnicName(copied, L"Kitchen", other.get()), 1);
    // The lookup goes through the base class on purpose. The covering's own getIdFromUnicName
    // would create a missing "Tiles" and hide a copy that had failed to bring it along.
    ASSERT_EQ(ArchCBasisNOD::getIdFromUnicName(tilesThere, ArchCBodenbelag::getDictionaryName(), L"Tiles", other.get()), 1);
    ASSERT_FALSE(copied.isNull());
    ASSERT_FALSE(tilesThere.isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(copied, [](auto* r) { return r->getIdVorgabeBelag(); }), tilesThere);
    // An id is valid only in its own drawing, and without a spaces module the usage cannot be
    // found by name in the target. The copy therefore ends with a null usage, not with the id of
    // the source drawing.
    EXPECT_TRUE(read<ArchCRaumbezeichnung>(copied, [](auto* r) { return r->getIdVorgabeRaumart(); }).isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(copied, [](auto* r) { return r->getLastModified(); }), 99.0);

    // Back from the other drawing into a working drawing that has no covering list at all.
    auto third = std::make_unique<AcDbDatabase>(true, true);
    // copyFromOtherDrawing takes no target and uses the working drawing, so `third` must become
    // the working drawing before the call.
    acdbHostApplicationServices()->setWorkingDatabase(third.get());
    edit<ArchCRaumbezeichnung>(copied, [](auto* r) { EXPECT_EQ(r->copyFromOtherDrawing(), 1); });
    AcDbObjectId back, tilesBack;
    ArchCRaumbezeichnung::getIdFromUnicName(back, L"Kitchen", third.get());
    ArchCBasisNOD::getIdFromUnicName(tilesBack, ArchCBodenbelag::getDictionaryName(), L"Tiles", third.get());
    ASSERT_FALSE(back.isNull());
    ASSERT_FALSE(tilesBack.isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(back, [](auto* r) { return r->getIdVorgabeBelag(); }), tilesBack);
    EXPECT_TRUE(read<ArchCRaumbezeichnung>(back, [](auto* r) { return r->getIdVorgabeRaumart(); }).isNull());
    // `third` is deleted when the test ends, so `db` is made the working drawing again before
    // that.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(TwoDrawings, SetFromFindsTheCoveringAndKeepsTheRoomUsage) {
    const AcDbObjectId kitchen = enterKitchen(db.get());
    // Within one drawing the room usage is taken over as it is.
    const AcDbObjectId hall = enter<ArchCRaumbezeichnung>(L"Hall", db.get());
    edit<ArchCRaumbezeichnung>(hall, [&](auto* r) {
        ArchCRaumbezeichnung* source = nullptr;
        ASSERT_EQ(acdbOpenObject(source, kitchen, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(r->setFrom(source), 1);
        EXPECT_EQ(r->getIdVorgabeRaumart(), db->namedObjectsDictionaryId());
        EXPECT_EQ(std::wstring(r->getcStrVorgabeBelag()), L"Tiles");
        // setFrom takes over the values and the stamp of the source but not its unique name: the
        // entry is still "Hall", now with Kitchen's 99.0.
        EXPECT_EQ(std::wstring(r->getcStrUnicName()), L"Hall");
        EXPECT_EQ(r->getLastModified(), 99.0);
        EXPECT_EQ(r->setFrom(nullptr), 0);
        source->close();
    });

    // Into another drawing: "Tiles" is made there, and the entry keeps its own room usage.
    ASSERT_EQ(ArchCBodenbelag::initStandard(other.get()), 1);
    const AcDbObjectId there = enter<ArchCRaumbezeichnung>(L"Lobby", other.get());
    const AcDbObjectId ownUsage = other->namedObjectsDictionaryId();
    // The entry gets a usage of its own first. With a null usage the test could not tell a kept
    // value from one that was cleared.
    edit<ArchCRaumbezeichnung>(there, [&](auto* r) { r->setIdVorgabeRaumart(ownUsage); });
    edit<ArchCRaumbezeichnung>(there, [&](auto* r) {
        ArchCRaumbezeichnung* source = nullptr;
        ASSERT_EQ(acdbOpenObject(source, kitchen, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(r->setFrom(source), 1);
        source->close();
    });
    AcDbObjectId tilesThere;
    ArchCBasisNOD::getIdFromUnicName(tilesThere, ArchCBodenbelag::getDictionaryName(), L"Tiles", other.get());
    ASSERT_FALSE(tilesThere.isNull());
    EXPECT_EQ(read<ArchCRaumbezeichnung>(there, [](auto* r) { return r->getIdVorgabeBelag(); }), tilesThere);
    EXPECT_EQ(read<ArchCRaumbezeichnung>(there, [](auto* r) { return r->getIdVorgabeRaumart(); }), ownUsage);
}

// Children are matched by unique name and are not created in the target. The source list is Wing
// A, Wing B; only Wing A exists in the other drawing, so the copy lists that drawing's Wing A
// alone. A missing covering of a room name is handled differently and is made.
TEST_F(TwoDrawings, HierarchyCopiedIntoAnotherDrawingMapsItsChildrenByName) {
    const AcDbObjectId wingA = enter<ArchCHierarchiebezeichnung>(L"Wing A", db.get());
    const AcDbObjectId wingB = enter<ArchCHierarchiebezeichnung>(L"Wing B", db.get());
    const AcDbObjectId floor = enter<ArchCHierarchiebezeichnung>(L"Floor", db.get());
    edit<ArchCHierarchiebezeichnung>(floor, [&](auto* h) {
        AcDbObjectIdArray children;
        children.append(wingA);
        children.append(wingB);
        h->setIdArrayPossibleChilds(children);
        h->setiNumFillRaumnummer(4);
    });
    // Wing A has to be in the target before the copy runs, because the children are looked up
    // during the copy.
    const AcDbObjectId wingAThere = enter<ArchCHierarchiebezeichnung>(L"Wing A", other.get());
    edit<ArchCHierarchiebezeichnung>(floor, [&](auto* h) { EXPECT_EQ(h->copyToOtherDrawing(other.get()), 1); });
    AcDbObjectId copied;
    ArchCHierarchiebezeichnung::getIdFromUnicName(copied, L"Floor", other.get());
    ASSERT_FALSE(copied.isNull());
    AcDbObjectIdArray expected;
    expected.append(wingAThere);
    EXPECT_EQ(read<ArchCHierarchiebezeichnung>(copied, [](auto* h) { return h->getIdArrayPossibleChilds(); }), expected);
    EXPECT_EQ(read<ArchCHierarchiebezeichnung>(copied, [](auto* h) { return h->getiNumFillRaumnummer(); }), 4);
}

TEST_F(WorkingDrawing, RemovingAChildTakesOnlyItsFirstOccurrence) {
    const AcDbObjectId a = enter<ArchCHierarchiebezeichnung>(L"A", db.get());
    const AcDbObjectId b = enter<ArchCHierarchiebezeichnung>(L"B", db.get());
    const auto setChildren = [](AcDbObjectId id, std::initializer_list<AcDbObjectId> ids) {
        AcDbObjectIdArray children;
        for (const AcDbObjectId child : ids) children.append(child);
        edit<ArchCHierarchiebezeichnung>(id, [&](auto* h) { h->setIdArrayPossibleChilds(children); });
    };
    // Entry a lists b, a, b, and removing b once leaves a, b. Entry b lists only itself and ends
    // up empty, which shows that the removal also reaches the entry being removed.
    setChildren(a, {b, a, b});
    setChildren(b, {b});
    EXPECT_EQ(ArchCHierarchiebezeichnung::removeHierarchiebezeichnungFromPossibleChilds(b), 1);
    AcDbObjectIdArray rest;
    rest.append(a);
    rest.append(b);
    EXPECT_EQ(read<ArchCHierarchiebezeichnung>(a, [](auto* h) { return h->getIdArrayPossibleChilds(); }), rest);
    EXPECT_EQ(read<ArchCHierarchiebezeichnung>(b, [](auto* h) { return h->getIdArrayPossibleChilds(); }).length(), 0);
}

TEST_F(WorkingDrawing, SearchesAddEachIdOnceAndListBoxesNeedAWindow) {
    const AcDbObjectId tiles = enter<ArchCBodenbelag>(L"Tiles", db.get());
    ASSERT_EQ(ArchCBodenbelag::initStandard(db.get()), 1);
    for (const wchar_t* name : {L"Kitchen", L"Bath", L"Office"}) {
        const AcDbObjectId id = enter<ArchCRaumbezeichnung>(name, db.get());
        if (std::wstring(name) != L"Office") edit<ArchCRaumbezeichnung>(id, [&](auto* r) { r->setIdVorgabeBelag(tiles); });
    }
    AcDbObjectIdArray found;
    EXPECT_EQ(ArchCBodenbelag::findRaumbezeichnungenWithBelag(tiles, found), 1);
    // The second search goes into the same array. Kitchen and Bath are already in it, so the
    // length stays 2 and does not become 4; Office keeps its default covering and is not found.
    EXPECT_EQ(ArchCBodenbelag::findRaumbezeichnungenWithBelag(tiles, found), 1);
    EXPECT_EQ(found.length(), 2);
    AcDbObjectIdArray withoutUsage;
    // A null id is a valid search value and finds the room names without a usage, here the three
    // just entered.
    EXPECT_EQ(ArchCRaumbezeichnung::findRaumbezeichnungenWithRaumart(AcDbObjectId(), withoutUsage, db.get()), 1);
    EXPECT_EQ(withoutUsage.length(), 3);

    EXPECT_EQ(ArchCBodenbelag::fillListBox(nullptr, 0, db.get()), 0);
    EXPECT_EQ(ArchCHierarchiebezeichnung::fillListBox(nullptr, 1, db.get()), 0);
    EXPECT_EQ(ArchCRaumbezeichnung::fillListBox(nullptr, 0, db.get()), 0);
}

}  // namespace

namespace {

// A proxy of the drawing standing for an object of DXF class `dxfName`; its id.
AcDbObjectId enterProxy(AcDbDatabase* db, const wchar_t* dxfName) {
    AcDbDwgMemoryFiler filer(AcDb::kFileFiler, db);
    AcDbProxyObject blank;
    // The stream is put together by hand in the order in which the proxy reads it: the base
    // object's part first, then the three strings and the two numbers. The qualified call keeps
    // the blank proxy from adding its own fields.
    EXPECT_EQ(blank.AcDbObject::dwgOutFields(&filer), Acad::eOk);
    filer.writeString(dxfName);
    filer.writeString(L"SpaceUsage");
    filer.writeString(L"Spaces");
    filer.writeInt32(0);
    filer.writeInt32(0);
    filer.rewind();
    auto* proxy = new AcDbProxyObject();
    EXPECT_EQ(proxy->dwgInFields(&filer), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(db->addAcDbObject(id, proxy), Acad::eOk);
    // After addAcDbObject the drawing owns the proxy, so it is closed and not deleted.
    proxy->close();
    return id;
}

TEST_F(WorkingDrawing, ModuleHelpersOnLoadedAppsTextsAndRoomUsageKinds) {
    // The file name is matched without regard to case. A null name gives 0, as does a module that
    // is not loaded.
    EXPECT_EQ(KavrinIsAppLoaded(L"kavrincommon18.DBX"), 1);
    EXPECT_EQ(KavrinIsAppLoaded(L"Kavrin18.dbx"), 0);
    EXPECT_EQ(KavrinIsAppLoaded(nullptr), 0);
    EXPECT_STREQ(KavrinLoadString(1), L"") << "the module carries no texts";

    struct KindCase {
        const char* desc;
        AcDbObjectId id;
        int kind;
    };
    auto* record = new AcDbXrecord();
    AcDbObjectId recordId;
    ASSERT_EQ(db->addAcDbObject(recordId, record), Acad::eOk);
    record->close();
    // The kind follows from the DXF class name that the proxy carries. "ARCH_SPACE" is the
    // beginning of the first name and still gives 0, so the whole name has to match. An ordinary
    // object and a null id give 0 as well.
    const KindCase kCases[] = {
        {"proxy of a space usage", enterProxy(db.get(), L"ARCH_SPACEUSEAGE"), 1},
        {"proxy of a room style", enterProxy(db.get(), L"AEC_ROOM_STYLE"), 2},
        {"proxy of another class", enterProxy(db.get(), L"ARCH_SPACE"), 0},
        {"no proxy", recordId, 0},
        {"null id", AcDbObjectId(), 0},
    };
    for (const auto& c : kCases) EXPECT_EQ(KavrinGetRaumartType(c.id), c.kind) << c.desc;
}

}  // namespace
