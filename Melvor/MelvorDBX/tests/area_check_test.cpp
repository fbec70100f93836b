// The area-check file and the drawing's area-check setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "AreaCheck.h"
#include "ZubPlvxDict.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "arch_working_drawing.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The folder is built on the first call, not at a fixed point of static initialisation, so the
// callers need no particular order among themselves.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-area-check-test"};
    return folder.path();
}

// The variable exists for its initialiser: the environment has to be registered before the tests
// run. GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx"}));

// Writes the bytes into a new file of the test folder and answers its path.
std::wstring fileWith(const std::string& name, const std::string& bytes) {
    // An existing file of the same name is overwritten. Binary mode keeps the \r\n pairs as given,
    // and the temporary stream closes at the end of its statement, so the bytes are on disk before
    // the path is returned.
    const fs::path path = tempFolder() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.wstring();
}

// The table is filled by reference beside the returned message, so a test can still look at what
// was read before a failure.
struct Read {
    CString message;
    AreaCheckTable table;
};

void read(const std::string& bytes, Read& result) {
    result.message = readAreaCheckFile(fileWith("area_check.csv", bytes).c_str(), result.table);
}

std::vector<std::wstring> namesOf(const AreaCheckTable& table) {
    std::vector<std::wstring> names;
    for (INT_PTR i = 0; i < table.marketTypeNames.GetSize(); ++i) names.emplace_back(table.marketTypeNames[i].GetString());
    return names;
}

std::vector<std::wstring> areaNames(const AreaCheckTable& table) {
    std::vector<std::wstring> names;
    // GetNext returns the element at pos and moves pos on; pos becomes null after the tail, which
    // ends the loop.
    for (POSITION pos = table.areaChecks.GetHeadPosition(); pos != nullptr;)
        names.emplace_back(static_cast<const AreaCheck*>(table.areaChecks.GetNext(pos))->name.GetString());
    return names;
}

TEST(AreaCheckFile, ReadsSymbolMarketTypesAndLimits) {
    Read r;
    // Market type names lose their outer blanks, and the last record counts although no line break
    // follows it.
    read("2713\r\n2\r\nDiscount\r\n Supermarket \r\nOffice;10;20;12;25\r\nStore ;1;2;3;4", r);
    EXPECT_TRUE(r.message.IsEmpty()) << r.message.GetString();
    EXPECT_TRUE(r.table.complete);
    EXPECT_EQ(std::wstring(r.table.symbolCode.GetString()), L"2713");
    EXPECT_EQ(namesOf(r.table), (std::vector<std::wstring>{L"Discount", L"Supermarket"}));
    // The name field keeps its blanks.
    EXPECT_EQ(areaNames(r.table), (std::vector<std::wstring>{L"Office", L"Store "}));
    // Limits come in lower/upper pairs, one per market type: in Office;10;20;12;25 index 0 is 10
    // to 20 and index 1 is 12 to 25.
    const auto* office = static_cast<const AreaCheck*>(r.table.areaChecks.GetHead());
    EXPECT_EQ(office->lowerLimits[1], 12.0);
    EXPECT_EQ(office->upperLimits[1], 25.0);
}

TEST(AreaCheckFile, FailuresKeepWhatWasReadBefore) {
    // The two counts are what must be left in the table after the failure, not what the file
    // holds.
    struct Case {
        const char* bytes;
        const wchar_t* message;
        std::size_t names, records;
    };
    // Reading stops at the first bad line. With Office;1;2, Shop;1 and Hall;3;4 under one market
    // type, Office stays, Shop lacks its upper limit and Hall is not reached, hence one record.
    const Case cases[] = {
        {"", L"area_check.csv seems to be empty!", 0, 0},
        {"2713\r\n", L"Error reaading code in area_check.csv!", 0, 0},
        // More market types than the limit arrays hold: nothing further is read.
        {"0\r\n11\r\nA\r\nB\r\n", L"More than 10 Market types are not possible!", 0, 0},
        {"0\r\n2\r\nDiscount\r\n", L"Error reading names of market-types in file area_check.csv", 1, 0},
        {"0\r\n1\r\nA\r\nOffice;1;2\r\nShop;1\r\nHall;3;4\r\n", L"Error reading area limits in area_check.csv", 1, 1},
        {"0\r\n1\r\nA\r\nOffice;1;2\r\n\r\nHall;3;4\r\n", L"Error reading area limits in area_check.csv", 1, 1},
        {"0\r\n1\r\nA\r\n;1;2\r\n", L"Error reading area limits in area_check.csv", 1, 0},
        // The last field of a line without line break that ends in a separator is empty.
        {"0\r\n1\r\nA\r\nOffice;10;", L"Error reading area limits in area_check.csv", 1, 0},
    };
    for (const Case& c : cases) {
        Read r;
        read(c.bytes, r);
        EXPECT_EQ(std::wstring(r.message.GetString()), c.message) << c.bytes;
        EXPECT_FALSE(r.table.complete) << c.bytes;
        EXPECT_EQ(static_cast<std::size_t>(r.table.marketTypeNames.GetSize()), c.names) << c.bytes;
        EXPECT_EQ(static_cast<std::size_t>(r.table.areaChecks.GetCount()), c.records) << c.bytes;
    }
    // The message carries the bare file name although the full path was passed in.
    Read none;
    EXPECT_EQ(std::wstring(readAreaCheckFile((tempFolder() / "missing.csv").wstring().c_str(), none.table).GetString()),
              L"file area_check.csv not found!");
}

TEST(AreaCheckFile, NoMarketTypesStillNeedNames) {
    Read r;
    // With a count of 0 the records follow directly, and a line holding just a name is a full
    // record.
    read("0\r\n0\r\nOffice\r\nHall\r\n", r);
    EXPECT_TRUE(r.table.complete);
    EXPECT_TRUE(namesOf(r.table).empty());
    EXPECT_EQ(areaNames(r.table).size(), 2u);
}

TEST(AreaCheckFile, CsvFields) {
    // Field indexes start at 0. An empty field (index 2) and one past the end (index 3) both give
    // an empty string, so the result alone cannot tell them apart.
    EXPECT_EQ(std::wstring(getCsvField(L"Office;10;", 1).GetString()), L"10");
    EXPECT_EQ(std::wstring(getCsvField(L"Office;10;", 2).GetString()), L"");
    EXPECT_EQ(std::wstring(getCsvField(L"Office;10;", 3).GetString()), L"");
    // The line break stays in the last field; the caller has to deal with it.
    EXPECT_EQ(std::wstring(getCsvField(L"a;b\n", 1).GetString()), L"b\n");
}

// The module's table is read once, at the first need, and the limits follow the cached market
// type. One test, since the file cannot be read a second time.
TEST(AreaCheckModule, ReadOnceAndLimitsByCachedMarketType) {
    // The host's search finds it in the support folder.
    ::setenv("ARCH_SUPPORT_DIR", tempFolder().string().c_str(), 1);
    // The second record differs from the first by a trailing blank. A lookup that landed on it
    // would give 3 and 4 for market type 1 instead of 12 and 25.
    fileWith("area_check.csv", "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;10;20;12;25\r\nOffice ;1;2;3;4\r\n");
    CStringArray names;
    // Names are appended to the caller's array: one kept plus two read makes three, so Supermarket
    // is at index 2.
    names.Add(L"kept");
    ASSERT_TRUE(getMarketTypeNames(names));
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(std::wstring(names[2].GetString()), L"Supermarket");
    // This content has too many market types to load. Success with two names afterwards shows that
    // the table in memory is used.
    fileWith("area_check.csv", "0\r\n11\r\n");
    CStringArray again;
    EXPECT_TRUE(getMarketTypeNames(again));
    EXPECT_EQ(again.GetSize(), 2);

    // Market type 1 picks the second pair of each record, so Office answers 12 to 25 and not 10 to
    // 20. The lookup ignores case.
    cacheAreaCheckSettings(1, true, AcDbObjectId::kNull);
    double lower = 0.0, upper = 0.0;
    ASSERT_TRUE(getAreaLimits(L"oFFICE", lower, upper));
    EXPECT_EQ(lower, 12.0);
    EXPECT_EQ(upper, 25.0);
    EXPECT_FALSE(getAreaLimits(L"Hall", lower, upper));
    freeAreaChecks();
    EXPECT_FALSE(getAreaLimits(L"Office", lower, upper));
}

class AreaCheckSetting : public arch::testing::WorkingDrawing {
protected:
    // Puts a record with the chain into AREA_CHECK of the drawing.
    void storeRecord(resbuf* chain) {
        // Dictionary and record are both opened here and must be closed before the code under test
        // opens them again.
        AcDbDictionary* dictionary = getPlvxDict(L"AREA_CHECK", AcDb::kForWrite, db.get());
        ASSERT_NE(dictionary, nullptr);
        auto* record = new AcDbXrecord();
        AcDbObjectId id;
        // setAt puts the record into the database and leaves it open. An entry with the same key
        // is replaced, which lets one test store several records in turn.
        ASSERT_EQ(dictionary->setAt(L"AREA_CHECK_SETTING", record, id), Acad::eOk);
        record->setFromRbChain(*chain);
        record->close();
        dictionary->close();
        acutRelRb(chain);
    }
    // Gives -1 when the dictionary or the record is missing, which keeps that apart from a record
    // with 0 items.
    int itemCount() {
        AcDbDictionary* dictionary = getPlvxDict(L"AREA_CHECK", AcDb::kForRead, db.get());
        AcDbObject* object = nullptr;
        int count = -1;
        if (dictionary != nullptr && dictionary->getAt(L"AREA_CHECK_SETTING", object, AcDb::kForRead) == Acad::eOk) {
            resbuf* chain = nullptr;
            static_cast<AcDbXrecord*>(object)->rbChain(&chain);
            count = 0;
            for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) ++count;
            // rbChain hands over a newly allocated chain, so it is released here.
            acutRelRb(chain);
            object->close();
        }
        if (dictionary != nullptr) dictionary->close();
        return count;
    }
};

TEST_F(AreaCheckSetting, MissingDictionaryIsCreatedWithDefaults) {
    // Without a dictionary the call answers false and its values are not kept: the read below
    // gives -1, off and a null layer.
    EXPECT_FALSE(setAreaCheckSettings(1, true, AcDbObjectId::kNull));
    // The variables start with values other than the defaults, so the checks fail if the getter
    // leaves one untouched.
    int type = 7;
    bool on = true;
    AcDbObjectId layer = db->clayer();
    EXPECT_TRUE(getAreaCheckSettings(type, on, layer));
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(on);
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(itemCount(), 3);

    ASSERT_TRUE(setAreaCheckSettings(1, true, db->clayer()));
    EXPECT_TRUE(getAreaCheckSettings(type, on, layer));
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(on);
    EXPECT_EQ(layer, db->clayer());
}

TEST_F(AreaCheckSetting, TwoIntegerRecordReadsNullLayerAndGainsIt) {
    // The list is made of type and value pairs closed by a 0: here 60/0 is the market type and
    // 60/1 the switch. The first 0 is a value, not the end.
    storeRecord(acutBuildList(60, 0, 60, 1, 0));
    int type = -1;
    bool on = false;
    AcDbObjectId layer = db->clayer();
    ASSERT_TRUE(getAreaCheckSettings(type, on, layer));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(on);
    EXPECT_TRUE(layer.isNull());
    // Writing back stores three items, so the short record gains its layer entry.
    ASSERT_TRUE(setAreaCheckSettings(0, false, AcDbObjectId::kNull));
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(AreaCheckSetting, MalformedRecordsAreRefused) {
    // The second item has type 70 where 60 is needed. The read fails but still resets its outputs
    // to -1 and off, and the setter refuses to write over such a record.
    storeRecord(acutBuildList(60, 2, 70, 1, 0));
    int type = 5;
    bool on = true;
    AcDbObjectId layer;
    EXPECT_FALSE(getAreaCheckSettings(type, on, layer));
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(on);
    EXPECT_FALSE(setAreaCheckSettings(1, true, AcDbObjectId::kNull));
    // Here both integers are well formed, but a string stands in the third place, where the layer
    // belongs.
    storeRecord(acutBuildList(60, 2, 60, 1, 1, L"text", 0));
    EXPECT_FALSE(getAreaCheckSettings(type, on, layer));
    EXPECT_FALSE(setAreaCheckSettings(1, true, AcDbObjectId::kNull));
}

}  // namespace
