// FM values computed for rooms and spaces: the unique numbers of the drawing, the auto attributes
// read from reference-list files, the property-set functions with their shared state, the check
// of the property-set definition "Spaces", and what the computed values read of real rooms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "CFmExtData.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDrawingLanguage.h"
#include "ZubFmRoomAccess.h"
#include "ZubPlvxDict.h"
#include "ZubUniqueNumber.h"
#include "fm_fixture.h"
#include "room_fixture.h"

namespace {

using namespace fmtest;
using kavraxtest::rectangle;

// Asking is not a plain lookup: an object without a number under the prefix is given one, and that
// writes to the drawing. The tests therefore call it to set up numbers as well as to check them.
// The pointer closes the object on return.
int numberOf(const wchar_t* prefix, const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    return getUniqueNumberFromString(prefix, object);
}

// The numbers kept under the prefix: (handle text, number) in order; -1 for an entry that holds
// none.
std::vector<std::pair<std::wstring, int>> stored(const wchar_t* prefix) {
    // An absent store and an absent prefix both give an empty result, so a test cannot tell the
    // two apart here. The pointer takes over the dictionary that getPlvxDict() opened and closes
    // it on the early returns too.
    std::vector<std::pair<std::wstring, int>> entries;
    AcDbObjectPointer<AcDbDictionary> keys;
    AcDbDictionary* opened = getPlvxDict(L"AREA_KEYS", AcDb::kForRead, nullptr);
    if (keys.acquire(opened) != Acad::eOk) return entries;
    AcDbObjectId prefixId;
    if (keys->getAt(prefix, prefixId) != Acad::eOk) return entries;
    keys.close();
    AcDbObjectPointer<AcDbDictionary> numbers(prefixId, AcDb::kForRead);
    const std::unique_ptr<AcDbDictionaryIterator> it(numbers->newIterator());
    for (; !it->done(); it->next()) {
        AcDbObjectPointer<AcDbXrecord> record(it->objectId(), AcDb::kForRead);
        resbuf* data = nullptr;
        // An entry of another class, such as the dictionary planted under "BAD", fails to open as
        // an Xrecord. Its data stays null and it is listed with -1 instead of being left out, so
        // the size of the result still counts it.
        if (record.openStatus() == Acad::eOk) record->rbChain(&data);
        // Group code 90 holds a 32-bit integer, hence rlong. Just the first item of the chain is
        // looked at.
        entries.emplace_back(it->name(), data != nullptr && data->restype == 90 ? data->resval.rlong : -1);
        // rbChain() hands out a chain that belongs to the caller, so it is released once for each
        // record read.
        if (data != nullptr) acutRelRb(data);
    }
    return entries;
}

// Puts `entry` (an Xrecord, or any object) under the key of the prefix's dictionary, made when
// missing; a null entry only makes the dictionary.
void plant(const wchar_t* prefix, const CString& key, AcDbObject* entry) {
    // The ASSERT macros leave this helper alone, not the calling test: after a failure here the
    // test goes on without the planted entry.
    AcDbObjectPointer<AcDbDictionary> keys;
    AcDbDictionary* opened = getPlvxDict(L"AREA_KEYS", AcDb::kForWrite, nullptr);
    ASSERT_EQ(keys.acquire(opened), Acad::eOk);
    AcDbObjectId prefixId;
    if (keys->getAt(prefix, prefixId) != Acad::eOk) {
        auto* dict = new AcDbDictionary();
        ASSERT_EQ(keys->setAt(prefix, dict, prefixId), Acad::eOk);
        // setAt() makes the new dictionary part of the drawing but leaves it open. Without this
        // close, opening it for write through prefixId below would fail.
        dict->close();
    }
    keys.close();
    if (entry == nullptr) return;
    AcDbObjectPointer<AcDbDictionary> numbers(prefixId, AcDb::kForWrite);
    AcDbObjectId id;
    ASSERT_EQ(numbers->setAt(key, entry, id), Acad::eOk);
    // From setAt() on the drawing owns the entry. The caller passes a new object and must not
    // delete it; closing it lets the tested code open it.
    entry->close();
}

// The record belongs to the caller until plant() puts it into the drawing. The chain is a list
// ended by the 0 and is released here, since the record keeps its own data.
AcDbXrecord* numberRecord(int number) {
    auto* record = new AcDbXrecord();
    resbuf* data = acutBuildList(90, number, 0);
    record->setFromRbChain(*data);
    acutRelRb(data);
    return record;
}

// A handle has 64 bits, so at most 16 hexadecimal digits plus the terminating null: 17 characters.
// The store uses this same text as its key, which lets tests plant and compare entries.
CString handleOf(const AcDbObjectId& id) {
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text);
    return text;
}

// Erasing needs the object open for write. Its entry in the number store is not touched here, and
// the tests use that to see what becomes of a number whose object is gone.
void erase(const AcDbObjectId& id) {
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForWrite);
    ASSERT_EQ(object.openStatus(), Acad::eOk);
    object->erase();
}

// Fixture with one FM folder, emptied and made again for each test. The folder is a member, so it
// exists before SetUp() names it to the field lists; tests then write their reference lists into
// it.
class FmComputed : public kavraxtest::RoomDrawing {
protected:
    void SetUp() override {
        RoomDrawing::SetUp();
        CFmExtensionList::setPath(folder.windows);
    }
    // The FM rooms and the loaded field lists outlive a test, so they are reset before the base
    // class takes the drawing down.
    void TearDown() override {
        ZubFmRooms().reset();
        GetAppFromDbx().setToReloadFmExtensionLists();
        RoomDrawing::TearDown();
    }
    // Unit squares 10 apart. Their shape plays no part in the numbering, which needs objects of
    // the drawing with handles of their own.
    std::vector<AcDbObjectId> objects(int count) {
        std::vector<AcDbObjectId> ids;
        for (int i = 0; i < count; ++i) ids.push_back(polyline(rectangle(10.0 * i, 0, 1, 1)));
        return ids;
    }
    void file(const char* name, const std::string& text) const { writeBytes(folder.native / name, text); }

    const Folder folder{"FmComputed"};
};

// Follows the store of "P" through reuse. With 1, 2 and 3 given out, erasing o[0] frees 1 for
// o[3]. Erasing o[3] and o[1] then frees 1 and 2, which go to o[4] and o[5] in that order. The
// store ends with o[2]=3, o[4]=1 and o[5]=2, hence three entries.
TEST_F(FmComputed, UniqueNumbersPerPrefix) {
    const std::vector<AcDbObjectId> o = objects(6);
    EXPECT_EQ(numberOf(L"P", o[0]), 1);
    EXPECT_EQ(numberOf(L"P", o[1]), 2);
    EXPECT_EQ(numberOf(L"P", o[2]), 3);
    const auto before = stored(L"P");
    EXPECT_EQ(numberOf(L"P", o[1]), 2);
    EXPECT_EQ(stored(L"P"), before) << "asking again writes nothing";
    EXPECT_EQ(before, (std::vector<std::pair<std::wstring, int>>{
                          {handleOf(o[0]).GetString(), 1}, {handleOf(o[1]).GetString(), 2}, {handleOf(o[2]).GetString(), 3}}));
    EXPECT_EQ(numberOf(L"Q", o[2]), 1) << "prefixes count on their own";

    erase(o[0]);
    EXPECT_EQ(numberOf(L"P", o[3]), 1) << "the number of an erased object is handed out again";
    erase(o[3]);
    erase(o[1]);
    EXPECT_EQ(numberOf(L"P", o[4]), 1);
    EXPECT_EQ(numberOf(L"P", o[5]), 2);
    EXPECT_EQ(stored(L"P").size(), 3u) << "the taken-over entries are gone";

    EXPECT_EQ(getUniqueNumberFromString(L"P", nullptr), -1);
    AcDbXrecord loose;
    EXPECT_EQ(getUniqueNumberFromString(L"P", &loose), -1) << "an object outside the drawing has no handle";
}

TEST_F(FmComputed, UniqueNumbersFromWhatTheDrawingHolds) {
    const std::vector<AcDbObjectId> o = objects(4);
    // Numbers above 16 bits come back whole.
    plant(L"BIG", handleOf(o[0]), numberRecord(32768));
    // 32768 is one more than a signed 16-bit integer can hold; cut to that size it would come back
    // as -32768.
    EXPECT_EQ(numberOf(L"BIG", o[0]), 32768);
    // The next number is one above the highest, 32768 + 1, and not the unused 1. Gaps are not
    // filled: a lower number comes back when the entry of an erased object is taken over.
    EXPECT_EQ(numberOf(L"BIG", o[1]), 32769);
    // An empty prefix dictionary starts at 1; an object that was given 0 gets a real number.
    plant(L"EMPTY", L"", nullptr);
    EXPECT_EQ(numberOf(L"EMPTY", o[0]), 1);
    plant(L"ZERO", handleOf(o[0]), numberRecord(0));
    EXPECT_EQ(numberOf(L"ZERO", o[0]), 1);
    EXPECT_EQ(numberOf(L"ZERO", o[0]), 1);
    // One unreadable entry: numbered objects keep theirs, new ones get none.
    EXPECT_EQ(numberOf(L"BAD", o[0]), 1);
    plant(L"BAD", L"FFFF", new AcDbDictionary());
    EXPECT_EQ(numberOf(L"BAD", o[0]), 1);
    EXPECT_EQ(numberOf(L"BAD", o[1]), -1);
    // The two entries are o[0]'s number and the planted dictionary: the refused request of o[1]
    // left nothing behind.
    EXPECT_EQ(stored(L"BAD").size(), 2u);
    // Anonymous keys would make a new prefix on every request.
    EXPECT_EQ(numberOf(L"*", o[0]), -1);
}

// The number goes from the first object to the second, and the first is left without one. This is
// a move, not an exchange, as the next numbers asked for show.
TEST_F(FmComputed, SwappingMovesTheNumber) {
    const std::vector<AcDbObjectId> o = objects(3);
    EXPECT_EQ(swapObjectsForUniqueNumber(L"S", o[0], o[1]), 0) << "no store yet";
    EXPECT_EQ(numberOf(L"S", o[0]), 1);
    EXPECT_EQ(numberOf(L"S", o[2]), 2);
    EXPECT_EQ(swapObjectsForUniqueNumber(L"S", o[0], o[1]), 1);
    EXPECT_EQ(numberOf(L"S", o[1]), 1);
    // The highest number is still 2, held by o[2], so o[0] gets 2 + 1 = 3 and not its former 1.
    EXPECT_EQ(numberOf(L"S", o[0]), 3) << "A gets a new number";
    EXPECT_EQ(swapObjectsForUniqueNumber(L"S", o[1], o[2]), 1) << "replaces what B held";
    EXPECT_EQ(numberOf(L"S", o[2]), 1);
    // What remains is o[0]=3 and o[2]=1. The number 2 that o[2] held is gone, and o[1] has no
    // entry after giving its number away.
    EXPECT_EQ(stored(L"S").size(), 2u);
    EXPECT_EQ(swapObjectsForUniqueNumber(L"T", o[0], o[1]), 0);
    EXPECT_EQ(swapObjectsForUniqueNumber(L"S", AcDbObjectId::kNull, o[1]), 0);
}

// A room open for read as the current object of the list.
class ListOnRoom {
public:
    // The room is declared before the list and so is destroyed after it: the list's current space
    // stays open for as long as the list lives.
    ListOnRoom(const AcDbObjectId& roomId) : room(roomId, AcDb::kForRead) { list.setCurSpace(room); }
    AcDbObjectPointer<QuorvelSpace> room;
    CFmExtensionList list;
};

// Gives null when the field's line made data of another kind, so a test checks it or relies on the
// line it wrote itself.
CFmExtAutoAttribute* autoData(CFmExtensionElement* field) { return dynamic_cast<CFmExtAutoAttribute*>(field->getpData()); }

// What the rows show: a "#" line before the header is skipped, and column names match whatever
// their case. The key in the first column must match exactly, so "KEY;x" does not answer for
// "key". An empty line ends the table. A missing column, a row too short or no matching row gives
// the default, whereas a missing or empty file gives "FILE ERROR". In the drawing's base language
// the translation field shows the key itself, provided the file has a row below its header.
TEST_F(FmComputed, AutoAttributesFromReferenceLists) {
    const EnglishTexts english;
    struct Case {
        const char* refs;  // refs.csv; null: no file
        // The definition line of the field under test. Its entry KEY names another field of the
        // list, whose value is the key to look up; "<" and ">" or "(" and ")" are put around the
        // value found.
        const wchar_t* field;
        const wchar_t* shown;
    } cases[] = {
        {"KEY;VAL\r\nkey;Concrete\r\n", L"VAL;;;5;61;KEY;;dflt;0;;<;>;refs.csv;;1;", L"<Concrete>"},
        {"# note\r\nKey;val\r\nKEY;x\r\nkey;Stone\r\n", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"Stone"},
        {"KEY;VAL\r\nKEY;x\r\n", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"dflt"},
        {"KEY;VAL\r\n\r\nkey;Concrete\r\n", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"dflt"},
        {"KEY;OTHER\r\nkey;Concrete\r\n", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"dflt"},
        {"KEY;VAL\r\nkey\r\n", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"dflt"},
        {nullptr, L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"FILE ERROR"},
        {"", L"VAL;;;5;61;KEY;;dflt;0;;;;refs.csv;;1;", L"FILE ERROR"},
        {"", L"REF;;;5;60;KEY;;;0;;(;);;;1;", L"(key)"},
        {"KEY\r\nanything\r\n", L"TR;;;5;64;KEY;;dflt;0;;;;refs.csv;;1;", L"key"},
        {"KEY\r\n", L"TR;;;5;64;KEY;;dflt;0;;;;refs.csv;;1;", L"dflt"},
    };
    const AcDbObjectId roomId = newRoom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Takes away the file of the case before, so that a null entry really runs without one.
        // Removing a file that is not there is no error.
        fs::remove(folder.native / "refs.csv");
        if (c.refs != nullptr) file("refs.csv", c.refs);
        ListOnRoom on(roomId);
        // The field KEY supplies the value "key" that c.field looks up by name, so it has to be in
        // the list before the value is read.
        addField(on.list, L"KEY;;;2;3;;;key;0;;;;;-1;1;");
        CFmExtensionElement* field = addField(on.list, c.field);
        EXPECT_STREQ(field->getcStrValue(0).GetString(), c.shown);
        // A value looked up is worked out on request and not kept as the field's stored text,
        // which stays empty.
        EXPECT_STREQ(field->getDwgFileValue().GetString(), L"");
    }
}

TEST_F(FmComputed, VariableReferenceListOffersTheRowsChoices) {
    const AcDbObjectId roomId = newRoom();
    const wchar_t* line = L"VAL;;;5;62;KEY;;dflt;0;;<;>;refs.csv;;1;";
    // The row "key" leaves the column VAL empty and lists its choices in the cells after it, Floor
    // and Wall. The row "fixed" fills VAL, so it gives one value and no choice.
    file("refs.csv", "KEY;VAL\r\nkey;;Floor;Wall\r\nfixed;Concrete\r\n");
    {
        ListOnRoom on(roomId);
        addField(on.list, L"KEY;;;2;3;;;key;0;;;;;-1;1;");
        CFmExtAutoAttribute* data = autoData(addField(on.list, line));
        ASSERT_NE(data, nullptr);
        EXPECT_STREQ(data->getcStrValue(0).GetString(), L"<>") << "no choice before the choices are known";
        // This call reads the row and sets up the choices. Until then the value is empty and just
        // the prefix and suffix show; afterwards the first choice, Floor, stands in until one is
        // made.
        data->checkIfList();
        EXPECT_EQ(data->getbVariable(), 1);
        EXPECT_EQ(data->getbListPrepared(), 1);
        ASSERT_EQ(data->getChoices().GetSize(), 2);
        EXPECT_STREQ(data->getChoices()[1].GetString(), L"Wall");
        EXPECT_STREQ(data->getcStrValue(0).GetString(), L"<Floor>");
        data->setValue(L"Wall");
        // With 1 as argument the value comes without prefix and suffix, equal to the text stored
        // for the drawing.
        EXPECT_STREQ(data->getcStrValue(1).GetString(), L"Wall");
        EXPECT_STREQ(data->getDwgFileValue().GetString(), L"Wall");
        data->checkIfList();
        EXPECT_STREQ(data->getDwgFileValue().GetString(), L"Wall") << "a choice made stays";
    }
    {
        // The room's row gives a value: the choice stored before is no longer kept.
        ListOnRoom on(roomId);
        addField(on.list, L"KEY;;;2;3;;;fixed;0;;;;;-1;1;");
        CFmExtAutoAttribute* data = autoData(addField(on.list, line));
        // Sets the field up as if Wall had been chosen earlier, so that checkIfList() has a state
        // to clear.
        data->setbVariable(1);
        data->setDwgFileValue(L"Wall");
        data->checkIfList();
        EXPECT_EQ(data->getbVariable(), 0);
        EXPECT_STREQ(data->getcStrValue(0).GetString(), L"<Concrete>");
        EXPECT_STREQ(data->getDwgFileValue().GetString(), L"");
    }
    // Without a room only the prepared flag is set.
    CFmExtensionList alone;
    CFmExtAutoAttribute* data = autoData(addField(alone, line));
    data->checkIfList();
    EXPECT_EQ(data->getbListPrepared(), 1);
    EXPECT_EQ(data->getbVariable(), 0);
}

TEST_F(FmComputed, UniqueNumberAndTranslationAutoAttributes) {
    const std::vector<AcDbObjectId> others = objects(6);
    // The six polylines take the numbers 1 to 6 under "P", so the room is the seventh.
    for (const AcDbObjectId& id : others) numberOf(L"P", id);
    const AcDbObjectId roomId = newRoom();
    // The last but one entry of the line is the least number of digits: 3 pads 7 to "007", while 1
    // and -1 leave "7". The prefix comes from the field PFX; the line naming NONE, which is no
    // field of the list, shows nothing.
    struct Case {
        const wchar_t* line;
        const wchar_t* shown;
    } cases[] = {
        {L"NR;;;5;63;PFX;;;0;;;;;3;1;", L"007"},
        {L"NR;;;5;63;PFX;;;0;;;;;-1;1;", L"7"},
        {L"NR;;;5;63;PFX;;;0;;;;;1;1;", L"7"},
        {L"NR;;;5;63;NONE;;;0;;;;;3;1;", L""},
    };
    // Every case asks for the same room under the same prefix, and the number stays 7 because the
    // room keeps the one it got first.
    for (const Case& c : cases) {
        ListOnRoom on(roomId);
        addField(on.list, L"PFX;;;2;3;;;P;0;;;;;-1;1;");
        EXPECT_STREQ(addField(on.list, c.line)->getcStrValue(0).GetString(), c.shown) << c.line;
    }
    // In another language than the drawing's base language the language column answers.
    int base = 0;
    getCurLangIndex(base, db.get());
    const int other = base == 1 ? 0 : 1;
    CString postfix;
    getLangPostfix(other, postfix);
    // The column for a language is the key field's name, "_" and the language's postfix. Copying
    // character by character into a narrow string suits a postfix of plain ASCII letters.
    const std::string column = "KEY_" + std::string(postfix.GetString(), postfix.GetString() + postfix.GetLength());
    file("refs.csv", "key;" + column + "\r\nkey;Schluessel\r\n");
    setCurLang(other, db.get());
    ListOnRoom on(roomId);
    addField(on.list, L"KEY;;;2;3;;;key;0;;;;;-1;1;");
    EXPECT_STREQ(addField(on.list, L"TR;;;5;64;KEY;;dflt;0;;;;refs.csv;;1;")->getcStrValue(0).GetString(), L"Schluessel");
    // The same field answers differently after the file is rewritten, so neither the table nor the
    // value found is kept between requests. Header and row are there; the language's column alone
    // is missing.
    file("refs.csv", "KEY\r\nkey\r\n");
    EXPECT_STREQ(on.list.getAt(L"TR")->getcStrValue(0).GetString(), L"dflt") << "no column for the language";
    // The language read last is kept for drawings without settings of their own: back to the base.
    setCurLang(base, db.get());
}

TEST_F(FmComputed, WithoutAnFmFolderOneInternalError) {
    const AcDbObjectId roomId = newRoom();
    CFmExtensionList::setPath(L"");
    // Counts how often the name occurs in the log, not its lines. The test compares the count
    // before and after one request, so earlier reports do not matter.
    const auto reports = [] {
        const std::string log = kavraxtest::kavraxLog();
        std::size_t count = 0;
        for (std::size_t at = log.find("FmExtension"); at != std::string::npos; at = log.find("FmExtension", at + 1)) ++count;
        return count;
    };
    for (const wchar_t* line : {L"VAL;;;5;61;KEY;;dflt;0;;<;>;refs.csv;;1;", L"VAL;;;5;62;KEY;;dflt;0;;<;>;refs.csv;;1;"}) {
        ListOnRoom on(roomId);
        addField(on.list, L"KEY;;;2;3;;;key;0;;;;;-1;1;");
        CFmExtensionElement* field = addField(on.list, line);
        const std::size_t before = reports();
        // Without a folder the value is empty inside its prefix and suffix; neither the default
        // nor the "FILE ERROR" of a missing file appears.
        EXPECT_STREQ(field->getcStrValue(0).GetString(), L"<>");
        EXPECT_EQ(reports(), before + 1);
    }
}

// The computed values read the real room: its smallest rectangle, its outline polyline and its
// data objects.
TEST_F(FmComputed, ComputedValuesOfARealRoom) {
    const AcDbObjectId outline = polyline(rectangle(0, 0, 8, 3));
    // An open line from (1,1) to (4,5): 3 across and 4 up, so its length is 5. Start and end
    // differ in both coordinates, which shows which end a field reads.
    const AcDbObjectId data = polyline({{1, 1}, {4, 5}}, false);
    const AcDbObjectId roomId = newRoom({space(rectangle(0, 0, 8, 3))});
    {
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, roomId, AcDb::kForWrite), Acad::eOk);
        room->setObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren, kavraxtest::idsOf({outline}));
        room->addDataObject(data);
        // The room must be closed here, because it cannot be opened for read below while it is
        // open for write.
        room->close();
    }
    AcDbObjectPointer<QuorvelSpace> room(roomId, AcDb::kForRead);
    const bool typed = !room->getArraySpaceStyles().isEmpty() && !room->getArraySpaceStyles()[0].isNull();
    CFmExtensionList list;
    list.setCurSpace(room);
    struct Case {
        // Expected values: 3 and 8 are the sides of the room's smallest rectangle, shown with 0
        // and 1 decimals. The length 5, the start's x of 1 and the end's y of 5 come from the data
        // object.
        const wchar_t* line;
        const wchar_t* shown;
    } cases[] = {
        {L"S;;;6;50;;;;0;;;;;0;1;", L"3"},
        {L"L;;;6;51;;;;0;;;;;1;1;", L"8.0"},
        {L"LEN;;;8;208;1;;;0;;;;;;1;", L"5.000000"},
        {L"X;;;8;209;1;;;0;;;;;;1;", L"1.000000"},
        {L"EY;;;8;212;;;;0;;;;;;1;", L"5.000000"},
    };
    for (const Case& c : cases) EXPECT_STREQ(addField(list, c.line)->getcStrValue(0).GetString(), c.shown) << c.line;
    ASSERT_TRUE(typed) << "a room made from a space has its room type";
    CString handle = handleOf(outline);
    EXPECT_STREQ(addField(list, L"H;;;4;-5;;;;0;;;;;;1;")->getcStrValue(0).GetString(), handle.GetString());
    // The line asks for data object 2, but the room has one. The outline runs from x = 0 to 8, so
    // its centre gives 4.
    EXPECT_STREQ(addField(list, L"OX;;;8;209;2;;;0;;;;;;1;")->getcStrValue(0).GetString(), L"4.000000")
        << "without a second data object the outline's centre";
}

}  // namespace
