// Position numbers of doors and windows: the records and settings kept in the drawing, and the
// numbering batches at the end of commands.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbHandle.h"
#include "AcDbViewportTable.h"
#include "AecDbOpening.h"
#include "AecPropertySets.h"
#include "ArchPosNr.h"
#include "ArchPosNumbering.h"
#include "PlvxDict.h"
#include "TundrelDBXApp.h"
#include "TundrelModule.h"
#include "tundrel_fixture.h"
#include "win/msgbox_watch.h"

namespace {

// ---- records and settings ----------------------------------------------------------------------

// A number entry as a file of `version` holds it after the base data.
struct EntryFiling {
    const char* name;
    // Both numbers must be known to the reader: 30 with sub-version 1 is accepted, while 31, or 30
    // with sub-version 2, is refused.
    Adesk::Int16 version, subVersion;
    Acad::ErrorStatus expected;
};

TEST(PosNrRecords, EntriesReadTheirVersionsAndRefuseNewerOnes) {
    const EntryFiling cases[] = {
        {"current", 30, 1, Acad::eOk},
        {"older, with one Boolean more", 25, 1, Acad::eOk},
        {"newer class version", 31, 1, Acad::eMakeMeProxy},
        {"newer sub-version", 30, 2, Acad::eMakeMeProxy},
    };
    for (const EntryFiling& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDwgMemoryFiler filer;
        // The base class data comes first in the stream, because reading the entry begins with its
        // base class.
        AecDbObject().dwgOutFields(&filer);
        filer.writeInt16(c.version);
        // Files below version 30 have one more Boolean between version and sub-version. For
        // version 25 the reader must skip it, or the sub-version and everything after it would be
        // read from the wrong place.
        if (c.version < 30) filer.writeBoolean(Adesk::kTrue);
        filer.writeInt16(c.subVersion);
        filer.writeBoolean(Adesk::kTrue);   // a door
        // Reading goes by position, so type and order must match dwgInFields: number 12, a null
        // pointer, width, height, handedness, a reserved flag and the use count 3.
        filer.writeInt16(12);
        filer.writeSoftPointerId(AcDbSoftPointerId());
        filer.writeDouble(1.01);
        filer.writeDouble(2.01);
        filer.writeBoolean(Adesk::kTrue);
        filer.writeBoolean(Adesk::kFalse);
        filer.writeInt16(3);
        filer.rewind();
        ArchPosNrObj entry;
        EXPECT_EQ(entry.dwgInFields(&filer), c.expected);
        // A refused entry makes no promise about its fields; AutoCAD keeps such an object as a
        // proxy.
        if (c.expected != Acad::eOk) continue;
        // The entry remembers the version it was read from, 25 for the older case, and not the
        // current one.
        EXPECT_EQ(entry.filedVersion(ArchPosNrObj::desc()), c.version);
        EXPECT_EQ(entry.m_nKind, 1);
        EXPECT_EQ(entry.m_nNumber, 12);
        EXPECT_EQ(entry.m_dWidth, 1.01);
        EXPECT_EQ(entry.m_dHeight, 2.01);
        EXPECT_EQ(entry.m_nHandedness, 1);
        EXPECT_EQ(entry.m_nReserved, 0);
        EXPECT_EQ(entry.m_nUseCount, 3);
    }
}

// What the object reads back of what it wrote.
template <class T>
void readBack(const T& written, T& read) {
    AcDbDwgMemoryFiler filer;
    // A failed ASSERT leaves only this helper; the calling test goes on and its own comparisons
    // then fail too.
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    // Reading starts where the filer stands, so it has to go back to the beginning after writing.
    filer.rewind();
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
}

TEST(PosNrRecords, RecordsAndEntriesWriteWhatTheyRead) {
    ArchPosOpObj record, read;
    record.m_nKind = 1;
    record.m_nNumber = 7;
    readBack(record, read);
    EXPECT_EQ(read.m_nKind, 1);
    EXPECT_EQ(read.m_nNumber, 7);
    const ArchPosOpObj copy(read);
    EXPECT_EQ(copy.m_nNumber, 7);

    ArchPosNrObj entry, back;
    entry.m_dWidth = 1.26;
    entry.m_nUseCount = 2;
    entry.m_nNumber = 15;
    readBack(entry, back);
    EXPECT_EQ(back.m_dWidth, 1.26);
    EXPECT_EQ(back.m_nUseCount, 2);
    EXPECT_EQ(back.m_nNumber, 15);
}

// The items of a settings record: windows on, doors off, mode 2, start 10 step 5, then the
// texts; `tail` chooses what follows item 16.
resbuf* settingsRecord(int windowsOn, int windowMode, int doorHandedness, const char* tail) {
    // Counted from 1, item 1 switches the windows and item 2 the doors, item 3 is the window mode,
    // item 4 the door mode and item 5 the door handedness. Items 6 and 7 are the window start 10
    // and step 5. Items 10 to 13 name the property set and property for windows and for doors, 14
    // and 15 are the handedness prefixes, and the integer 0 is item 16.
    resbuf* head = acutBuildList(60, windowsOn, 60, 1, 60, windowMode, 60, 2, 60, doorHandedness, 60, 10, 60, 5, 60, 1,
                                 60, 1, 1, L"Fenster", 1, L"PosNr", 1, L"Tuer", 1, L"PosNr", 1, L"R-", 1, L"L-", 60, 0, 0);
    // The tail is linked to the last node, so releasing the head frees the whole chain.
    resbuf* last = head;
    while (last->rbnext != nullptr) last = last->rbnext;
    if (std::string(tail) == "texts") last->rbnext = acutBuildList(1, L"F", 1, L"T", 0);
    if (std::string(tail) == "window text only") last->rbnext = acutBuildList(1, L"F", 0);
    // The caller owns the chain and releases it with acutRelRb.
    return head;
}

using PosNrSettingsRead = tundreltest::WorkingDrawing;

TEST_F(PosNrSettingsRead, RecordsAreReadByTheirItems) {
    struct Case {
        const char* name;
        int windowsOn;
        const char* tail;
        bool result, windows, doors;
        const wchar_t* windowText;
        const wchar_t* doorText;
    };
    // The two texts may be missing together but not singly: a window text without a door text
    // makes the read fail and leaves both switches off. A switch counts as on only when it holds
    // 1, so 2 reads as off without failing.
    const Case cases[] = {
        {"complete", 1, "texts", true, true, true, L"F", L"T"},
        {"ends after item 16", 1, "", true, true, true, L"", L"kept"},
        {"window text without door text", 1, "window text only", false, false, false, L"F", L"kept"},
        {"item 1 holding 2", 2, "texts", true, false, true, L"F", L"T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resbuf* items = settingsRecord(c.windowsOn, 2, 1, c.tail);
        tundreltest::putRecord(db.get(), L"POS_NR_SETTINGS", L"SETTINGS", items);
        acutRelRb(items);
        PosNrSettings settings;
        // The two preset texts tell a cleared value from an untouched one: a record that ends
        // after item 16 empties the window text but leaves the door text as "kept".
        settings.windowText = L"before";
        settings.doorText = L"kept";
        EXPECT_EQ(getPosNrSettings(db.get(), settings), c.result);
        EXPECT_EQ(settings.windowsOn != 0, c.windows);
        EXPECT_EQ(settings.doorsOn != 0, c.doors);
        EXPECT_EQ(settings.windowText, c.windowText);
        EXPECT_EQ(settings.doorText, c.doorText);
        // Start and step are checked in each case, so they are filled even when the read fails
        // over the texts.
        EXPECT_EQ(settings.windowStart, 10);
        EXPECT_EQ(settings.windowStep, 5);
        EXPECT_TRUE(settings.renumberFen(settings));
        EXPECT_TRUE(settings.renumberTue(settings));
    }
    PosNrSettings none;
    // Both switches are on beforehand, to show that a drawing without a record turns them off and
    // does not merely leave them.
    none.windowsOn = none.doorsOn = 1;
    AcDbDatabase empty(true, true);
    EXPECT_FALSE(getPosNrSettings(&empty, none));
    EXPECT_FALSE(none.windowsOn || none.doorsOn);
}

TEST_F(PosNrSettingsRead, PropertyTypesAndFormatsComeFromTheDefinition) {
    bool isText = false;
    AcDbObjectId format;
    EXPECT_FALSE(queryPropDef(L"Fenster", L"PosNr", db.get(), isText, format)) << "no definitions at all";
    AcDbObjectId defId, formatId;
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Fenster", {L"AecDbWindow"}, false, defId), Acad::eOk);
    ASSERT_EQ(aecAddPropertyDataFormat(db.get(), L"Zahl", 0, formatId), Acad::eOk);
    AecDbPropertySetDef* def = nullptr;
    ASSERT_EQ(aecOpenObject(def, defId, AcDb::kForWrite), Acad::eOk);
    Adesk::Int32 id = 0;
    def->addManualProperty(L"PosNr", kAecText, id);
    // Only this property gets a data format, and its id must come back from the query.
    def->addManualProperty(L"Nummer", kAecInteger, id, formatId);
    def->close();
    EXPECT_TRUE(queryPropDef(L"Fenster", L"PosNr", db.get(), isText, format));
    EXPECT_TRUE(isText);
    EXPECT_TRUE(queryPropDef(L"Fenster", L"Nummer", db.get(), isText, format));
    EXPECT_FALSE(isText);
    EXPECT_EQ(format, formatId);
    // Set to true because the last successful query left it false; only so would a write by the
    // failing queries show.
    isText = true;
    EXPECT_FALSE(queryPropDef(L"Fenster", L"Breite", db.get(), isText, format));
    // Here the set definition itself is missing, while the query before failed on the property
    // name.
    EXPECT_FALSE(queryPropDef(L"Tuer", L"PosNr", db.get(), isText, format));
    EXPECT_TRUE(isText) << "outputs unchanged";
}

// ---- numbering -----------------------------------------------------------------------------------

struct Entry {
    // The part of a number entry that the tests compare: the number given out and how many
    // openings use it. A use count of 0 marks a number that is free.
    int number = 0, useCount = 0;
};

// Runs the numbering the way the host does, by calling the editor reactor at the start and end of
// each command. Openings added or changed in between are collected in the work lists, and the end
// of the command gives them numbers. The result shows in two places: the text in the opening's
// property set, read by numberOf, and the entries of the number dictionary, read by entries. A
// test calls useSettings first, since the numbering works from the settings stored in the drawing.
class Numbering : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        wall = tundreltest::addTestWall(db.get());
        AcDbObjectId id;
        // The set and property names must be those in settingsRecord, or the numbering finds no
        // place for its text. Both sets accept windows and doors.
        for (const wchar_t* name : {L"Fenster", L"Tuer"}) {
            ASSERT_EQ(aecAddPropertySetDef(db.get(), name, {L"AecDbWindow", L"AecDbDoor"}, false, id), Acad::eOk);
            AecDbPropertySetDef* def = nullptr;
            ASSERT_EQ(aecOpenObject(def, id, AcDb::kForWrite), Acad::eOk);
            Adesk::Int32 property = 0;
            def->addManualProperty(L"PosNr", kAecText, property);
            def->close();
        }
        // The work lists live outside the fixture, so ids left by an earlier test would otherwise
        // be worked on in this drawing.
        tundrelWorkLists().clear();
    }
    void TearDown() override {
        // Called for both values of the last argument, and before the base class takes the drawing
        // down, since it still needs the database.
        modifyAppendReactor(db.get(), false, true);
        modifyAppendReactor(db.get(), false, false);
        tundrelWorkLists().clear();
        WorkingDrawing::TearDown();
    }
    // Stores the settings and sets the drawing up as the host does when it opens it.
    void useSettings(int windowMode, int doorHandedness, int doorMode = 2) {
        resbuf* items = settingsRecord(1, windowMode, doorHandedness, "texts");
        resbuf* item = items;
        // Three steps from the head lead to item 4, the door mode, which settingsRecord fixes at
        // 2.
        for (int i = 0; i < 3; ++i) item = item->rbnext;
        item->resval.rint = static_cast<short>(doorMode);
        tundreltest::putRecord(db.get(), L"POS_NR_SETTINGS", L"SETTINGS", items);
        acutRelRb(items);
        // The record has to be in the drawing before this call, which sets the drawing up with it.
        ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);
    }
    ArchPosEdReaktor& reactor() { return *tundrelObjects().editorReactor; }

    // One command that adds an opening (a window unless `door`), of that width, placed along the
    // wall one after another; `before` runs on it before the command ends.
    AcDbObjectId add(double width, bool door = false, const std::function<void(AecDbOpenFiller*)>& before = {}) {
        reactor().commandWillStart(door ? L"-AECDOORADD" : L"-AECWINDOWADD");
        AecOpeningParams params;
        params.wallId = wall;
        params.distance = m_next;
        params.width = width;
        params.height = 1.5;
        // The openings sit at distances 0.1, 0.6, 1.1 and so on, so no two share a position.
        m_next += 0.5;
        AcDbObjectId id;
        EXPECT_EQ(door ? aecAddDoor(db.get(), params, id) : aecAddWindow(db.get(), params, id), Acad::eOk);
        // The change is made inside the command and the opening is closed again, so the numbering
        // at the end sees the final state.
        if (before) {
            AecDbOpenFiller* opening = nullptr;
            EXPECT_EQ(aecOpenObject(opening, id, AcDb::kForWrite), Acad::eOk);
            before(opening);
            opening->close();
        }
        // The numbering runs in this call; the returned opening already has its number.
        reactor().commandEnded(door ? L"-AECDOORADD" : L"-AECWINDOWADD");
        return id;
    }
    // The text the numbering wrote into the opening's set.
    std::wstring numberOf(AcDbObjectId id, const wchar_t* setName = L"Fenster") {
        // Stays empty when the opening has no set of that name or no number was written, which
        // lets a test check that nothing was numbered.
        std::wstring text;
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
        for (const AcDbObjectId& setId : aecPropertySetsOf(object)) {
            AecDbPropertySet* set = nullptr;
            if (aecOpenObject(set, setId, AcDb::kForRead) != Acad::eOk) continue;
            Adesk::Int32 property = 0;
            if (set->propertySetDefinitionName() == setName && set->propertyNameToId(L"PosNr", property) == Acad::eOk)
                set->getValueAsText(property, text);
            set->close();
        }
        object->close();
        return text;
    }
    std::map<std::wstring, Entry> entries() {
        std::map<std::wstring, Entry> found;
        AcDbDictionary* dict = getPlvxDict(L"POS_NR_DICT", false, db.get());
        // No dictionary simply means no entries; one that is found comes back open and is closed
        // below.
        if (dict == nullptr) return found;
        AcDbDictionaryIterator* it = dict->newIterator();
        for (; !it->done(); it->next()) {
            ArchPosNrObj* entry = nullptr;
            if (ArchPosNrObj::open(entry, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
            found[it->name()] = {entry->m_nNumber, entry->m_nUseCount};
            entry->close();
        }
        // The iterator belongs to the caller and is deleted while its dictionary is still open.
        delete it;
        dict->close();
        return found;
    }
    void erase(AcDbObjectId id) {
        reactor().commandWillStart(L"ERASE");
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(object->erase(), Acad::eOk);
        // Closed before the command ends, so that the batch run by commandEnded does not meet an
        // object open for write.
        object->close();
        reactor().commandEnded(L"ERASE");
    }

    AcDbObjectId wall;
    double m_next = 0.1;
};

TEST_F(Numbering, EqualSizesShareANumberAndNewSizesTakeTheNext) {
    useSettings(2, 1);
    // Start 10 and step 5 give 10 to width 1.0 and 15 to width 1.2. The third window matches the
    // first, so it takes 10 again and raises that entry's use count to 2.
    const AcDbObjectId first = add(1.0), other = add(1.2), again = add(1.0);
    EXPECT_EQ(numberOf(first), L"F10");
    EXPECT_EQ(numberOf(other), L"F15");
    EXPECT_EQ(numberOf(again), L"F10");
    const auto found = entries();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at(L"W1").number, 10);
    EXPECT_EQ(found.at(L"W1").useCount, 2);
    EXPECT_EQ(found.at(L"W2").number, 15);
    // The batch empties its list, so the next command does not number the same openings again.
    EXPECT_TRUE(tundrelWorkLists().newOpenings.isEmpty());
}

TEST_F(Numbering, ModesWidthsAndStylesDecideWhatMatches) {
    AcDbObjectId otherStyle;
    struct Case {
        const char* name;
        int mode;
        double secondWidth;
        bool otherStyle;
        const wchar_t* second;
    };
    // The first window is 1.0 wide with the default style and gets F10. F15 for the second means
    // that it did not match. The last two rows bracket the width tolerance: 0.0002 more is a new
    // size, 0.00005 more is the same one.
    const Case cases[] = {
        {"mode 1: equal windows each their own number", 1, 1.0, false, L"F15"},
        {"mode 2: another style", 2, 1.0, true, L"F15"},
        {"mode 3: styles do not count", 3, 1.0, true, L"F10"},
        {"0.0002 wider", 2, 1.0002, false, L"F15"},
        {"0.00005 wider", 2, 1.00005, false, L"F10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh drawing, or entries of the case before would match and the
        // numbers would not begin at 10. The framework's own TearDown then belongs to the last
        // SetUp.
        TearDown();
        SetUp();
        useSettings(c.mode, 1);
        if (c.otherStyle) {
            // The style is made anew in each round, because its id is valid only in the drawing it
            // was made in.
            ASSERT_EQ(aecProvideStyle(db.get(), kAecWindowStyles, L"Schmal", AecDbWindowStyle::desc(), otherStyle),
                      Acad::eOk);
        }
        EXPECT_EQ(numberOf(add(1.0)), L"F10");
        const AcDbObjectId second = add(c.secondWidth, false, [&](AecDbOpenFiller* w) {
            if (c.otherStyle) w->setStyleId(otherStyle);
        });
        EXPECT_EQ(numberOf(second), c.second);
    }
}

TEST_F(Numbering, DoorHandednessKeepsDoorsApartOrGoesIntoTheText) {
    const auto flip = [](AecDbOpenFiller* door) {
        AecDbOpeningAnchor* anchor = nullptr;
        ASSERT_EQ(aecOpenObject(anchor, door->anchorId(), AcDb::kForWrite), Acad::eOk);
        // The flip is set on the anchor, not on the door, and turns a left door into a right one
        // of equal size.
        anchor->setFlips(true, false);
        anchor->close();
    };
    useSettings(2, 1);
    const AcDbObjectId left = add(1.0, true), right = add(1.0, true, flip);
    EXPECT_EQ(numberOf(left, L"Tuer"), L"T1");
    EXPECT_EQ(numberOf(right, L"Tuer"), L"T2") << "handedness on: apart";

    TearDown();
    SetUp();
    // With handedness off both doors share number 1, and the prefix stands between door text and
    // number: T, L- and 1 give TL-1.
    useSettings(2, 0);
    const AcDbObjectId l = add(1.0, true), r = add(1.0, true, flip);
    EXPECT_EQ(numberOf(l, L"Tuer"), L"TL-1");
    EXPECT_EQ(numberOf(r, L"Tuer"), L"TR-1") << "handedness off: shared, the prefix tells them apart";
}

TEST_F(Numbering, ErasedWindowsFreeTheirNumberForTheNextNewSize) {
    useSettings(2, 1);
    add(1.0);
    const AcDbObjectId gone = add(1.2);
    erase(gone);
    // Erasing the last user keeps the entry with its number 15 and only lowers its use count to 0.
    EXPECT_EQ(entries().at(L"W2").useCount, 0);
    // Width 1.5 matches no entry, so a new number is due; the free 15 goes before the next step,
    // 20.
    EXPECT_EQ(numberOf(add(1.5)), L"F15") << "the free number, not 20";
    const auto found = entries();
    EXPECT_EQ(found.size(), 2u) << "and the free entry's key";
    EXPECT_EQ(found.at(L"W2").useCount, 1);
    // No free number is left now, so counting goes on from 15 to 20.
    EXPECT_EQ(numberOf(add(1.7)), L"F20");
}

TEST_F(Numbering, TheSmallestFreeNumberComesFirst) {
    useSettings(2, 1);
    AcDbDictionary* dict = getPlvxDict(L"POS_NR_DICT", false, db.get());
    ASSERT_NE(dict, nullptr);
    ASSERT_EQ(dict->upgradeOpen(), Acad::eOk);
    // The smaller number stands under the later key, so taking the first free entry would give 7
    // and not 3.
    for (const auto& [key, number] : {std::pair{L"W1", 7}, std::pair{L"W2", 3}}) {
        auto* entry = new ArchPosNrObj();
        entry->m_nNumber = static_cast<Adesk::Int16>(number);
        // The width differs from the new window's 1.0, so the entry can be chosen only because it
        // is free, not because it fits.
        entry->m_dWidth = 2.0;
        AcDbObjectId id;
        ASSERT_EQ(dict->setAt(key, entry, id), Acad::eOk);
        entry->close();
    }
    // The numbering has to change this dictionary, so it must not stay open here.
    dict->close();
    EXPECT_EQ(numberOf(add(1.0)), L"F3");
}

TEST_F(Numbering, EditsKeepTheUseCountAndANewSizeMovesTheEntry) {
    useSettings(2, 1);
    const AcDbObjectId window = add(1.0);
    // An edit that changes nothing that counts, three times.
    for (int i = 0; i < 3; ++i) {
        reactor().commandWillStart(L"PROPERTIES");
        AecDbOpenFiller* opening = nullptr;
        ASSERT_EQ(aecOpenObject(opening, window, AcDb::kForWrite), Acad::eOk);
        // The height is already 1.5; the write still reports the window as modified, so it is
        // numbered again at the end of each command.
        opening->setHeight(1.5);
        opening->close();
        reactor().commandEnded(L"PROPERTIES");
    }
    EXPECT_EQ(entries().at(L"W1").useCount, 1) << "not raised by each edit";
    // Made wider: the window alone had its number, so the number follows it to the new size.
    reactor().commandWillStart(L"PROPERTIES");
    AecDbOpenFiller* opening = nullptr;
    ASSERT_EQ(aecOpenObject(opening, window, AcDb::kForWrite), Acad::eOk);
    // Width 1.1 fits no entry, so a second one, W2, is made for it. The window was the only user
    // of number 10, so it keeps 10 and W2 is left with use count 0.
    opening->setWidth(1.1);
    opening->close();
    reactor().commandEnded(L"PROPERTIES");
    EXPECT_EQ(numberOf(window), L"F10");
    const auto found = entries();
    EXPECT_EQ(found.at(L"W1").useCount, 1);
    EXPECT_EQ(found.at(L"W2").useCount, 0) << "the entry made for the new size is free again";

    // Made as wide as another numbered window: it takes that number, its own is freed.
    const AcDbObjectId other = add(1.4);
    EXPECT_EQ(numberOf(other), L"F15");
    reactor().commandWillStart(L"PROPERTIES");
    ASSERT_EQ(aecOpenObject(opening, window, AcDb::kForWrite), Acad::eOk);
    opening->setWidth(1.4);
    opening->close();
    reactor().commandEnded(L"PROPERTIES");
    EXPECT_EQ(numberOf(window), L"F15") << "written, though the change was told while the window could not be written";
    const auto after = entries();
    // The window moved from W1 to W2: W1 falls from 1 to 0, and W2 rises from 1 to 2.
    EXPECT_EQ(after.at(L"W1").useCount, 0);
    EXPECT_EQ(after.at(L"W2").useCount, 2);
}

TEST_F(Numbering, ARecordThatCannotFollowKeepsTheOldNumberAndTheCounts) {
    useSettings(2, 1);
    const AcDbObjectId window = add(1.0);
    add(1.2);
    // The window's record is held open by another reader while the window is made 1.2 wide.
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(opened, window, AcDb::kForRead), Acad::eOk);
    AcDbHandle handle;
    opened->getAcDbHandle(handle);
    opened->close();
    // The records are keyed by the opening's handle as text: up to 16 hexadecimal digits and the
    // terminator.
    ACHAR key[17] = {};
    handle.getIntoAsciiBuffer(key, 17);
    AcDbDictionary* records = getPlvxDict(L"POS_OP_DICT", false, db.get());
    ASSERT_NE(records, nullptr);
    AcDbObject* record = nullptr;
    // While this read is open, nobody else can open the record for write, so the numbering cannot
    // store the new number in it.
    ASSERT_EQ(records->getAt(key, record, AcDb::kForRead), Acad::eOk);
    // Only the record itself stays blocked; the dictionary is closed, so the numbering can still
    // find it.
    records->close();
    reactor().commandWillStart(L"PROPERTIES");
    AecDbOpenFiller* opening = nullptr;
    ASSERT_EQ(aecOpenObject(opening, window, AcDb::kForWrite), Acad::eOk);
    // At this width the window would join W2 and show F15.
    opening->setWidth(1.2);
    opening->close();
    reactor().commandEnded(L"PROPERTIES");
    // Released only after the command has ended, since the numbering has to run into the open
    // record.
    record->close();
    EXPECT_EQ(numberOf(window), L"F10") << "no number written that the record does not know";
    const auto found = entries();
    // Both counts are as before the edit, so text, record and entries still agree.
    EXPECT_EQ(found.at(L"W1").useCount, 1);
    EXPECT_EQ(found.at(L"W2").useCount, 1) << "the use taken for the window is given back";
}

TEST_F(Numbering, SettingsCommandNumbersNothingAndACancelledCommandStillNumbers) {
    useSettings(2, 1);
    reactor().commandWillStart(L"ARCHPOSSETTINGS");
    const AcDbObjectId window = tundreltest::addTestOpening(db.get(), wall, false, 0.2);
    // The name is spelled differently from the start of the command, so the comparison must not
    // depend on upper and lower case.
    reactor().commandEnded(L"ArchPosSettings");
    EXPECT_EQ(numberOf(window), L"");
    reactor().commandWillStart(L"-AECWINDOWADD");
    const AcDbObjectId cancelled = tundreltest::addTestOpening(db.get(), wall, false, 2.0);
    reactor().commandCancelled(L"-AECWINDOWADD");
    // F10 is the start number, so the window from the settings command has used none up.
    EXPECT_EQ(numberOf(cancelled), L"F10");
}

TEST_F(Numbering, TheNotificationNumbersDuringTheCommand) {
    useSettings(2, 1);
    reactor().commandWillStart(L"-AECWINDOWADD");
    const AcDbObjectId window = tundreltest::addTestOpening(db.get(), wall, false, 0.2);
    // The notification is handled before this call returns, so the number can be read on the next
    // line while the command is still running.
    AecNotificationService::instance()->postNotification(db.get(), kAecArchOpNotification);
    EXPECT_EQ(numberOf(window), L"F10");
    EXPECT_TRUE(tundrelWorkLists().newOpenings.isEmpty());
    reactor().commandEnded(L"-AECWINDOWADD");
    // The end of the command finds an empty list; a second pass over the window would have raised
    // the count to 2.
    EXPECT_EQ(entries().at(L"W1").useCount, 1) << "numbered once";
}

TEST_F(Numbering, AModelessOperationNumbersAtItsEnd) {
    useSettings(2, 1);
    // An id left in the list from earlier, which must not be worked on by the operation that
    // starts next.
    tundrelWorkLists().labels.append(wall);
    reactor().modelessOperationWillStart(L"ACAD_PROPERTIES");
    EXPECT_TRUE(tundrelWorkLists().labels.isEmpty()) << "emptied at the start";
    const AcDbObjectId window = tundreltest::addTestOpening(db.get(), wall, false, 0.2);
    tundrelWorkLists().labels.append(window);
    reactor().modelessOperationEnded(L"ACAD_PROPERTIES");
    EXPECT_EQ(numberOf(window), L"F10");
    // Both the new window and the label entry are worked off, so no list carries work into the
    // next operation.
    EXPECT_FALSE(tundrelWorkLists().anyWork());
}

TEST_F(Numbering, ExportCommandsTurnMirrtextOnForTheirTimeAndWarnOfAUserCoordinateSystem) {
    db->setMirrtext(false);
    std::vector<std::wstring> boxes;
    // The watcher collects the text of each message box, so the test can count the warnings.
    win::ui::setMessageBoxWatcher([&](const win::ui::MessageBoxSeen& seen) { boxes.push_back(seen.box.text); });
    reactor().commandWillStart(L"EXPLODE");
    // Changed at the start of the command and put back at its end to the value it had before, here
    // off.
    EXPECT_TRUE(db->mirrtext());
    reactor().commandEnded(L"EXPLODE");
    EXPECT_FALSE(db->mirrtext());
    EXPECT_TRUE(boxes.empty());
    db->setMirrtext(true);
    reactor().commandWillStart(L"AecExportToAutoCAD");
    reactor().commandEnded(L"AecExportToAutoCAD");
    EXPECT_TRUE(db->mirrtext()) << "left on when it was on";

    AcDbViewportTable* table = nullptr;
    ASSERT_EQ(db->getViewportTable(table, AcDb::kForRead), Acad::eOk);
    AcDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt(L"*Active", active, AcDb::kForWrite), Acad::eOk);
    // The axes stay those of the world system and only the origin moves to (1, 0, 0), which is
    // enough for the warning.
    active->setUcs(AcGePoint3d(1, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    // The viewport record is closed before the command starts, so the check can open it.
    active->close();
    table->close();
    reactor().commandWillStart(L"EXPLODE");
    reactor().commandEnded(L"EXPLODE");
    // The watcher refers to the local list, so it is removed before an ASSERT can leave the test
    // and end that list's life.
    win::ui::setMessageBoxWatcher({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              L"Es ist im Modellbereich momentan nicht das Weltkoordinatensystem eingestellt!\n"
              L"Das kann zu Problemen beim Export nach AutoCAD führen (Wände und Öffnungen werden möglicherweise "
              L"verschoben dargestellt). \n"
              L"Sie sollten im Modellbereich auf das Weltkoordinatensystem wechseln bevor Sie diesen Befehl ausführen!");
}

}  // namespace
