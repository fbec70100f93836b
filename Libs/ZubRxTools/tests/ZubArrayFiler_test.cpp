// The array filers: round trips through the memory DWG filer and the item DXF filer, the exact
// on-disk forms, wrong DXF group codes, and damaged DWG data.
#include "ZubArrayFiler.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "ZubReportRecorder.h"
#include "ZubWorkingDrawing.h"
#include "dbmain.h"

namespace {

// Reference kinds as the member store numbers them.
constexpr int kSoftPointer = 0, kHardPointer = 1, kSoftOwnership = 2, kHardOwnership = 3;

// Memory filer tags of the byte format (Int32 and the four id items).
constexpr std::uint8_t kTagInt32 = 5, kTagSoftPointer = 20, kTagHardPointer = 21,
                       kTagSoftOwnership = 22, kTagHardOwnership = 23;
// Bytes taken by one item, its leading tag included: an Int32 is 1 + 4. The tag walk in the DWG
// form test steps by these sizes, so they must match the filer's byte format.
constexpr std::size_t kInt32Size = 5, kIdSize = 17;

// Supplies the tests with ids that exist in a drawing. The pool is refilled before each test,
// because ids belong to the database that the base class sets up.
class ArrayFilerTest : public ZubWorkingDrawing {
protected:
    void SetUp() override {
        ZubWorkingDrawing::SetUp();
        // The base SetUp has to run first, since db is read here.
        pool = {db->blockTableId(), db->layerTableId(), db->linetypeTableId(),
                db->textStyleTableId(), db->namedObjectsDictionaryId()};
        // Later checks tell a failed read from a good one by whether the id is null, so a null id
        // in the pool would make them meaningless.
        for (const AcDbObjectId& id : pool) ASSERT_FALSE(id.isNull());
    }
    // The first n ids of the drawing's pool; a null id where the pattern asks for one.
    AcArray<AcDbObjectId> ids(int n, bool withNull = false) const {
        AcArray<AcDbObjectId> result;
        // Only index 1 becomes null, so ids(3, true) gives pool[0], null, pool[2], and a null
        // needs n of at least 2. Past five ids the pool starts over: index 5 gives pool[0] again.
        for (int i = 0; i < n; ++i)
            result.append(withNull && i == 1 ? AcDbObjectId::kNull : pool[static_cast<std::size_t>(i) % pool.size()]);
        return result;
    }

    std::vector<AcDbObjectId> pool;
};

// An empty list gives the compiler nothing to deduce T from, which is why the empty cases spell it
// out, as in arrayOf<int>({}).
template <class T>
AcArray<T> arrayOf(std::initializer_list<T> values) {
    AcArray<T> a;
    for (const T& v : values) a.append(v);
    return a;
}

// CStringArray cannot be copied: it is filled in place.
void fillStrings(CStringArray& a, std::initializer_list<const wchar_t*> values) {
    a.RemoveAll();
    for (const wchar_t* v : values) a.Add(CString(v));
}

// A standard vector lets one EXPECT_EQ compare a whole string array, its length included.
std::vector<std::wstring> toVector(const CStringArray& a) {
    std::vector<std::wstring> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.emplace_back(a[i].GetString());
    return v;
}

// One case fills every array form; a round trip files all of them in a row into one filer and
// reads them back in the same order, so each reader must also take exactly its own items.
struct ArrayCase {
    const char* desc;
    AcArray<int> ints;
    AcArray<double> doubles;
    AcArray<AcGePoint3d> points;
    // Held as literal pointers and not as a CStringArray, because the table is built from an
    // initializer list, which copies each case.
    std::vector<const wchar_t*> strings;
    // Only the number of ids is stored. The ids themselves come from the running test's own
    // drawing through ids(), while this table outlives each test.
    int idCount;
    bool withNullId;
    // Applies to the whole id array and to the single id; the member below gives one kind per
    // element instead and may be shorter than the id count.
    int kind;
    AcArray<int> kinds;
};

// Built on the first call and then shared by the DWG and the DXF round trip, so both formats face
// the same data.
const std::vector<ArrayCase>& arrayCases() {
    static const std::vector<ArrayCase> cases = {
        {"empty arrays", arrayOf<int>({}), arrayOf<double>({}), arrayOf<AcGePoint3d>({}), {}, 0, false,
         kSoftPointer, arrayOf<int>({})},
        {"several elements, soft pointers", arrayOf({5, -1, 2147483647}), arrayOf({0.1, -2.5e-12, 1e300}),
         arrayOf({AcGePoint3d(1, 2, 3), AcGePoint3d(-1e6, 0.5, 0)}), {L"Raum", L"", L"Gr\u00f6\u00dfe \u20ac"},
         3, false, kSoftPointer, arrayOf({0, 0, 0})},
        {"hard pointers and a null id", arrayOf({0}), arrayOf({0.0}), arrayOf({AcGePoint3d::kOrigin}),
         {L"x"}, 3, true, kHardPointer, arrayOf({kHardPointer, kHardPointer, kHardPointer})},
        {"soft ownership, mixed kinds", arrayOf<int>({}), arrayOf<double>({}), arrayOf<AcGePoint3d>({}), {}, 4, false, kSoftOwnership,
         arrayOf({kHardPointer, kHardOwnership, kSoftOwnership, kSoftPointer})},
        {"hard ownership, kinds shorter than the ids", arrayOf<int>({}), arrayOf<double>({}),
         arrayOf<AcGePoint3d>({}), {}, 3, false, kHardOwnership,
         arrayOf({kSoftOwnership})},
        {"unknown kind 7 files as a soft pointer", arrayOf<int>({}), arrayOf<double>({}),
         arrayOf<AcGePoint3d>({}), {}, 2, false, 7, arrayOf({7, -1})},
    };
    return cases;
}

// Read targets start full, as reading must replace what the array held.
struct ReadBack {
    // The strings are filled in the constructor body because a CStringArray cannot take a copied
    // initial value as the members below do.
    ReadBack() { fillStrings(strings, {L"old"}); }
    AcArray<int> ints = arrayOf({99});
    AcArray<double> doubles = arrayOf({9.9});
    AcArray<AcGePoint3d> points = arrayOf({AcGePoint3d(9, 9, 9)});
    CStringArray strings;
    // One target for each of the three ways an id array is filed; the same ids go through all
    // three. plainIds is used by the DWG trip alone.
    AcArray<AcDbObjectId> plainIds, kindIds, kindsIds;
    AcDbObjectId single;
};

// Compares what was read with the case and with the ids that were written. The caller passes false
// for withPlainIds when it filed no plain id array, as the DXF trip does.
void expectSame(const ArrayCase& c, const AcArray<AcDbObjectId>& ids, const ReadBack& r,
                bool withPlainIds) {
    EXPECT_EQ(r.ints, c.ints);
    EXPECT_EQ(r.doubles, c.doubles);
    // The length check must end the function on a mismatch, since the loop below indexes r.points
    // by the length of c.points.
    ASSERT_EQ(r.points.length(), c.points.length());
    for (int i = 0; i < c.points.length(); ++i) EXPECT_EQ(r.points[i], c.points[i]) << "point " << i;
    EXPECT_EQ(toVector(r.strings), std::vector<std::wstring>(c.strings.begin(), c.strings.end()));
    if (withPlainIds) {
        EXPECT_EQ(r.plainIds, ids);
    }
    EXPECT_EQ(r.kindIds, ids);
    EXPECT_EQ(r.kindsIds, ids);
}

// Writes seven arrays and one single id, rewinds, and reads them in the same order. A reader that
// took one item too many or too few would shift everything after it, so the read order has to
// follow any change to the write order.
TEST_F(ArrayFilerTest, EveryArrayRoundTripsThroughDwg) {
    for (const ArrayCase& c : arrayCases()) {
        SCOPED_TRACE(c.desc);
        const AcArray<AcDbObjectId> idArr = ids(c.idCount, c.withNullId);
        CStringArray strings;
        for (const wchar_t* s : c.strings) strings.Add(CString(s));
        // The case without ids files a null single id. In the case with a null at index 1 the last
        // id is still pool[2].
        const AcDbObjectId single = idArr.isEmpty() ? AcDbObjectId::kNull : idArr.last();

        AcDbDwgMemoryFiler f(AcDb::kCopyFiler, db.get());
        EXPECT_EQ(dwgOutIntArray(&f, c.ints), Acad::eOk);
        EXPECT_EQ(dwgOutDoubleArray(&f, c.doubles), Acad::eOk);
        EXPECT_EQ(dwgOutPoint3dArray(&f, c.points), Acad::eOk);
        EXPECT_EQ(dwgOutCStringArray(&f, strings), Acad::eOk);
        EXPECT_EQ(dwgOutObjectIdArray(&f, idArr), Acad::eOk);
        EXPECT_EQ(dwgOutObjectIdArrayOfKind(&f, idArr, c.kind), Acad::eOk);
        EXPECT_EQ(dwgOutObjectIdArrayOfKinds(&f, idArr, c.kinds), Acad::eOk);
        EXPECT_EQ(dwgOutObjectIdOfKind(&f, single, c.kind), Acad::eOk);
        // Taken before the rewind, to be held against the count after reading. The second case
        // makes 28 items: 4 for the ints, 4 for the doubles, 3 for the points, 4 for the strings,
        // 12 for the three id arrays and 1 for the single id.
        const int written = f.itemCount();

        f.rewind();
        ReadBack r;
        // Starts as a real id, so that in the case without ids the null must come from the read
        // and not from the default value.
        r.single = pool[0];
        EXPECT_EQ(dwgInIntArray(&f, r.ints), Acad::eOk);
        EXPECT_EQ(dwgInDoubleArray(&f, r.doubles), Acad::eOk);
        EXPECT_EQ(dwgInPoint3dArray(&f, r.points), Acad::eOk);
        EXPECT_EQ(dwgInCStringArray(&f, r.strings), Acad::eOk);
        EXPECT_EQ(dwgInObjectIdArray(&f, r.plainIds), Acad::eOk);
        EXPECT_EQ(dwgInObjectIdArrayOfKind(&f, r.kindIds, c.kind), Acad::eOk);
        EXPECT_EQ(dwgInObjectIdArrayOfKinds(&f, r.kindsIds, c.kinds), Acad::eOk);
        EXPECT_EQ(dwgInObjectIdOfKind(&f, r.single, c.kind), Acad::eOk);
        EXPECT_EQ(f.itemCount(), written) << "every item read back, none left over";
        expectSame(c, idArr, r, true);
        EXPECT_EQ(r.single, single);
    }
}

// The counts and the int elements share group 90, so nothing but the count separates one array
// from the next: after 90/2, 90/5, 90/-1 the following 90 is already the count of the doubles.
// Reading in the order of writing is therefore essential here too.
TEST_F(ArrayFilerTest, EveryArrayRoundTripsThroughDxf) {
    for (const ArrayCase& c : arrayCases()) {
        SCOPED_TRACE(c.desc);
        const AcArray<AcDbObjectId> idArr = ids(c.idCount, c.withNullId);
        CStringArray strings;
        for (const wchar_t* s : c.strings) strings.Add(CString(s));

        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        EXPECT_EQ(dxfOutIntArray(&f, c.ints), Acad::eOk);
        EXPECT_EQ(dxfOutDoubleArray(&f, c.doubles), Acad::eOk);
        EXPECT_EQ(dxfOutPoint3dArray(&f, c.points), Acad::eOk);
        EXPECT_EQ(dxfOutCStringArray(&f, strings), Acad::eOk);
        EXPECT_EQ(dxfOutObjectIdArrayOfKind(&f, idArr, c.kind), Acad::eOk);
        EXPECT_EQ(dxfOutObjectIdArrayOfKinds(&f, idArr, c.kinds), Acad::eOk);

        f.rewindFiler();
        ReadBack r;
        EXPECT_EQ(dxfInIntArray(&f, r.ints), Acad::eOk);
        EXPECT_EQ(dxfInDoubleArray(&f, r.doubles), Acad::eOk);
        EXPECT_EQ(dxfInPoint3dArray(&f, r.points), Acad::eOk);
        EXPECT_EQ(dxfInCStringArray(&f, r.strings), Acad::eOk);
        EXPECT_EQ(dxfInObjectIdArrayOfKind(&f, r.kindIds, c.kind), Acad::eOk);
        EXPECT_EQ(dxfInObjectIdArrayOfKinds(&f, r.kindsIds, c.kinds), Acad::eOk);
        // Checked after the last reader; an item still waiting here would mean that some reader
        // stopped short.
        EXPECT_TRUE(f.atEndOfObject()) << "every item read back, none left over";
        expectSame(c, idArr, r, false);
    }
}

// The DWG form is fixed: Int32 count, then one item per element with the kind's id writer.
TEST_F(ArrayFilerTest, DwgFormIsCountThenOneItemPerElement) {
    struct Case {
        const char* desc;
        std::function<void(AcDbDwgFiler*)> write;
        // Begins with the Int32 tag when the form has a count, and with an id tag for a single id.
        std::vector<std::uint8_t> tags;   // tag of each item in order
    };
    // The lambdas in the table capture these by reference, so they have to be declared ahead of it
    // and live as long as it does.
    const AcArray<AcDbObjectId> two = ids(2), three = ids(3);
    const std::vector<Case> cases = {
        {"empty int array is its count alone", [](AcDbDwgFiler* f) { dwgOutIntArray(f, arrayOf<int>({})); }, {kTagInt32}},
        {"kinds 1 and 3", [&](AcDbDwgFiler* f) { dwgOutObjectIdArrayOfKinds(f, two, arrayOf({1, 3})); },
         {kTagInt32, kTagHardPointer, kTagHardOwnership}},
        {"kinds shorter than the ids: the rest soft pointers",
         [&](AcDbDwgFiler* f) { dwgOutObjectIdArrayOfKinds(f, three, arrayOf({kSoftOwnership})); },
         {kTagInt32, kTagSoftOwnership, kTagSoftPointer, kTagSoftPointer}},
        {"kind 7 is a soft pointer", [&](AcDbDwgFiler* f) { dwgOutObjectIdArrayOfKind(f, two, 7); },
         {kTagInt32, kTagSoftPointer, kTagSoftPointer}},
        {"plain id array is soft pointers", [&](AcDbDwgFiler* f) { dwgOutObjectIdArray(f, two); },
         {kTagInt32, kTagSoftPointer, kTagSoftPointer}},
        {"single id of kind 2 has no count", [&](AcDbDwgFiler* f) { dwgOutObjectIdOfKind(f, two[0], 2); },
         {kTagSoftOwnership}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDwgMemoryFiler f(AcDb::kCopyFiler, db.get());
        c.write(&f);
        const std::vector<std::uint8_t>& bytes = f.bytes();
        std::vector<std::uint8_t> tags;
        // Hops from tag to tag. For kinds 1 and 3 the tags lie at 0, 5 and 22, and the data ends
        // at 39. Whatever is not an Int32 is stepped over as an id, so a row that writes doubles,
        // points or strings would need its own item size here.
        for (std::size_t at = 0; at < bytes.size(); at += bytes[at] == kTagInt32 ? kInt32Size : kIdSize)
            tags.push_back(bytes[at]);
        EXPECT_EQ(tags, c.tags);
        // The single id row has no count to look at.
        if (c.tags.front() == kTagInt32) {
            // The count follows its tag with the low byte first, and one tag in the list belongs
            // to the count itself: three tags mean a count of 2. Comparing one byte is enough for
            // these small arrays.
            EXPECT_EQ(bytes[1], c.tags.size() - 1) << "the count";
            EXPECT_EQ(bytes[2] | bytes[3] | bytes[4], 0);
        }
    }
}

// The DXF form is fixed: group 90 with the count, then one group per element.
TEST_F(ArrayFilerTest, DxfFormIsCountThenOneGroupPerElement) {
    struct Case {
        const char* desc;
        std::function<void(AcDbDxfFiler*)> write;
        AcDbDxfItemList items;
    };
    const AcArray<AcDbObjectId> two = ids(2), three = ids(3);
    // The rows fix the group code for each kind: 0 is 330, 1 is 340, 2 is 350 and 3 is 360. Both
    // an unknown kind and an id past the end of the kinds go to 330. Changing a code would break
    // the reading of drawings already written with it.
    const std::vector<Case> cases = {
        {"empty array", [](AcDbDxfFiler* f) { dxfOutDoubleArray(f, arrayOf<double>({})); }, {AcDbDxfItem::ofInt(90, 0)}},
        {"ints 5, -1", [](AcDbDxfFiler* f) { dxfOutIntArray(f, arrayOf({5, -1})); },
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofInt(90, 5), AcDbDxfItem::ofInt(90, -1)}},
        {"doubles in 40", [](AcDbDxfFiler* f) { dxfOutDoubleArray(f, arrayOf({0.5})); },
         {AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofReal(40, 0.5)}},
        {"points in 10", [](AcDbDxfFiler* f) { dxfOutPoint3dArray(f, arrayOf({AcGePoint3d(1, 2, 3)})); },
         {AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofPoint(10, 1, 2, 3)}},
        {"strings in 1", [](AcDbDxfFiler* f) {
             // The array is built inside the lambda because it cannot be copied into one. Its
             // empty second string must still get a group of its own, or the count of 2 would not
             // match.
             CStringArray a;
             fillStrings(a, {L"a", L""});
             dxfOutCStringArray(f, a);
         },
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofText(1, L"a"), AcDbDxfItem::ofText(1, L"")}},
        {"kinds 1 and 3", [&](AcDbDxfFiler* f) { dxfOutObjectIdArrayOfKinds(f, two, arrayOf({1, 3})); },
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofId(340, two[0]), AcDbDxfItem::ofId(360, two[1])}},
        {"kinds shorter than the ids",
         [&](AcDbDxfFiler* f) { dxfOutObjectIdArrayOfKinds(f, three, arrayOf({kSoftOwnership})); },
         {AcDbDxfItem::ofInt(90, 3), AcDbDxfItem::ofId(350, three[0]), AcDbDxfItem::ofId(330, three[1]),
          AcDbDxfItem::ofId(330, three[2])}},
        {"one kind for all", [&](AcDbDxfFiler* f) { dxfOutObjectIdArrayOfKind(f, two, kHardOwnership); },
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofId(360, two[0]), AcDbDxfItem::ofId(360, two[1])}},
        {"kind 7 in 330", [&](AcDbDxfFiler* f) { dxfOutObjectIdArrayOfKind(f, two, 7); },
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofId(330, two[0]), AcDbDxfItem::ofId(330, two[1])}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        c.write(&f);
        // The whole list is compared, so a surplus item fails the test as surely as a wrong one.
        EXPECT_EQ(f.items(), c.items);
    }
}

// A missing or wrong group code sets the filer's error, keeps what was read, and leaves the
// offending item for the next reader.
TEST_F(ArrayFilerTest, WrongDxfGroupCodeSetsErrorAndLeavesTheItem) {
    struct Case {
        const char* desc;
        AcDbDxfItemList items;
        std::function<Acad::ErrorStatus(AcDbDxfFiler*, int&)> read;   // gives the length read
        // The group code the reader was waiting for, as it appears in the error message.
        int expectedCode;
        // Elements taken before the bad item, which is itself not added.
        int lengthRead;
        int nextCode;   // group of the item left for the next reader; 0 when none is left
    };
    const AcDbObjectId id = pool[0];
    // This array starts with one element, so a length of 0 shows that the reader empties it even
    // when the count itself is missing.
    auto ints = [](AcDbDxfFiler* f, int& n) { AcArray<int> a = arrayOf({7}); auto es = dxfInIntArray(f, a); n = a.length(); return es; };
    auto doubles = [](AcDbDxfFiler* f, int& n) { AcArray<double> a; auto es = dxfInDoubleArray(f, a); n = a.length(); return es; };
    auto strings = [](AcDbDxfFiler* f, int& n) { CStringArray a; auto es = dxfInCStringArray(f, a); n = static_cast<int>(a.GetSize()); return es; };
    auto points = [](AcDbDxfFiler* f, int& n) { AcArray<AcGePoint3d> a; auto es = dxfInPoint3dArray(f, a); n = a.length(); return es; };
    auto hardOwned = [](AcDbDxfFiler* f, int& n) { AcArray<AcDbObjectId> a; auto es = dxfInObjectIdArrayOfKind(f, a, kHardOwnership); n = a.length(); return es; };
    // One kind for what may be several ids: the first is expected in 340, those after it in the
    // soft pointer group 330.
    auto byKinds = [](AcDbDxfFiler* f, int& n) { AcArray<AcDbObjectId> a; auto es = dxfInObjectIdArrayOfKinds(f, a, arrayOf({kHardPointer})); n = a.length(); return es; };
    // In the row with the value in 41, two reals are kept, 40 is named as expected and the 41 item
    // stays in place. Running out of items is treated like a wrong code: the huge count reads the
    // single 4, then fails while waiting for another 90, with nothing left over.
    const std::vector<Case> cases = {
        {"first item not the count", {AcDbDxfItem::ofInt(70, 1)}, ints, 90, 0, 70},
        {"double array with its third value in 41",
         {AcDbDxfItem::ofInt(90, 3), AcDbDxfItem::ofReal(40, 1), AcDbDxfItem::ofReal(40, 2), AcDbDxfItem::ofReal(41, 3)},
         doubles, 40, 2, 41},
        {"string in group 3", {AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofText(3, L"x")}, strings, 1, 0, 3},
        {"point in group 11", {AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofPoint(11, 1, 2, 3)}, points, 10, 0, 11},
        {"hard ownership id in 340", {AcDbDxfItem::ofInt(90, 1), AcDbDxfItem::ofId(340, id)}, hardOwned, 360, 0, 340},
        {"second id beyond the kinds must be 330",
         {AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofId(340, id), AcDbDxfItem::ofId(340, id)}, byKinds, 330, 1, 340},
        {"count larger than the items", {AcDbDxfItem::ofInt(90, 2147483647), AcDbDxfItem::ofInt(90, 4)}, ints, 90, 1, 0},
        {"no items at all", {}, ints, 90, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        f.setItems(c.items);
        int length = -1;
        EXPECT_EQ(c.read(&f, length), Acad::eInvalidDxfCode);
        // The error has to be on the filer as well as in the return value, so that code which
        // looks only at the filer's status notices it.
        EXPECT_EQ(f.filerStatus(), Acad::eInvalidDxfCode);
        EXPECT_EQ(std::wstring(f.errorMessage()), L"\nError: expected group code " + std::to_wstring(c.expectedCode));
        EXPECT_EQ(length, c.lengthRead);
        // The next reader sees the offending item (the filer's error is cleared to look).
        f.resetFilerStatus();
        // Zeroed first, so a group code found in it afterwards comes from readItem.
        resbuf rb{};
        if (c.nextCode != 0) {
            ASSERT_EQ(f.readItem(&rb), Acad::eOk);
            EXPECT_EQ(rb.restype, c.nextCode);
        } else {
            EXPECT_EQ(f.readItem(&rb), Acad::eEndOfFile) << "nothing was taken that is not accounted for";
        }
    }
}

TEST_F(ArrayFilerTest, DxfFilerFailureKeepsItsOwnStatus) {
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    f.setItems({AcDbDxfItem::ofInt(90, 2), AcDbDxfItem::ofReal(40, 1), AcDbDxfItem::ofReal(40, 2)});
    // Items are numbered from 0 with the count first, so item 2 is the second real. The reader
    // must pass on this status and not replace it with eInvalidDxfCode, and it keeps the 1.0 it
    // already has.
    f.failAtItem(2, Acad::eOutOfMemory);
    AcArray<double> a;
    EXPECT_EQ(dxfInDoubleArray(&f, a), Acad::eOutOfMemory);
    EXPECT_EQ(a, arrayOf({1.0}));
}

TEST_F(ArrayFilerTest, DxfStringItemWithoutTextReadsEmpty) {
    AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
    // A raw item with a null text pointer, in the group where a string element is expected.
    resbuf noText{};
    noText.restype = 1;
    noText.resval.rstring = nullptr;
    f.setItems({AcDbDxfItem::ofInt(90, 1)});
    // Added behind the count set above; the rewind then brings the filer back to that count for
    // reading.
    f.writeItem(noText);
    f.rewindFiler();
    CStringArray a;
    fillStrings(a, {L"old"});
    EXPECT_EQ(dxfInCStringArray(&f, a), Acad::eOk);
    // The item still counts as an element: the result is one empty string, neither an empty array
    // nor the former "old".
    EXPECT_EQ(toVector(a), std::vector<std::wstring>{L""});
}

// Damaged DWG data: the read ends at the first failed element, which leaves the type's null
// value (the origin for points), and a damaged count cannot run the loop on.
TEST_F(ArrayFilerTest, DwgReadStopsAtFirstFailedElement) {
    struct Case {
        const char* desc;
        std::function<void(AcDbDwgFiler*)> write;
        // Numbered from 0 with the count as item 0, so element k of an array, counted from 1, is
        // item k.
        int failAt;   // item made to fail on reading; -1 for none
        std::function<Acad::ErrorStatus(AcDbDwgFiler*, std::wstring&)> read;   // describes the array read
        Acad::ErrorStatus status;
        // Each element ends with a semicolon, which keeps an empty string visible: "a;;" is "a"
        // followed by "".
        std::wstring result;
    };
    auto describeInts = [](AcDbDwgFiler* f, std::wstring& s) {
        // Starts with 42, so an empty description proves that the old content was dropped even
        // when the count could not be read.
        AcArray<int> a = arrayOf({42});
        auto es = dwgInIntArray(f, a);
        for (int v : a) s += std::to_wstring(v) + L";";
        return es;
    };
    auto describePoints = [](AcDbDwgFiler* f, std::wstring& s) {
        AcArray<AcGePoint3d> a;
        auto es = dwgInPoint3dArray(f, a);
        // Cutting to int loses nothing, as the points written here have whole coordinates.
        for (const AcGePoint3d& p : a) s += std::to_wstring(int(p.x)) + L"," + std::to_wstring(int(p.y)) + L"," + std::to_wstring(int(p.z)) + L";";
        return es;
    };
    auto describeStrings = [](AcDbDwgFiler* f, std::wstring& s) {
        CStringArray a;
        auto es = dwgInCStringArray(f, a);
        for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::wstring(a[i].GetString()) + L";";
        return es;
    };
    auto describeDoubles = [](AcDbDwgFiler* f, std::wstring& s) {
        AcArray<double> a;
        auto es = dwgInDoubleArray(f, a);
        for (double v : a) s += std::to_wstring(int(v)) + L";";
        return es;
    };
    const AcArray<AcDbObjectId> three = ids(3);
    auto describeIds = [this](AcDbDwgFiler* f, std::wstring& s) {
        AcArray<AcDbObjectId> a;
        // These kinds repeat the 1, 3, 2 used by the row that writes the ids, since each id must
        // be read with the kind it was written with.
        auto es = dwgInObjectIdArrayOfKinds(f, a, arrayOf({kHardPointer, kHardOwnership, kSoftOwnership}));
        // Index 0 of ids() is pool[0], so a correctly read first id shows as "id;" and a different
        // real one as "other;".
        for (const AcDbObjectId& id : a) s += id.isNull() ? L"null;" : id == pool[0] ? L"id;" : L"other;";
        return es;
    };
    auto ints123 = [](AcDbDwgFiler* f) { dwgOutIntArray(f, arrayOf({1, 2, 3})); };
    auto points = [](AcDbDwgFiler* f) {
        dwgOutPoint3dArray(f, arrayOf({AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), AcGePoint3d(7, 8, 9)}));
    };
    // Unlike the DXF readers, these add the failed element before they stop: 1, 2, 3 with item 2
    // failing reads as "1;0;". With the damaged count, 8 is read, the next read meets the end of
    // the data and adds a 0, and the loop ends there. A count of -5 runs no loop at all and is
    // reported as eOk.
    const std::vector<Case> cases = {
        {"count unreadable: empty", ints123, 0, describeInts, Acad::eFilerError, L""},
        {"second int fails: one value and a 0", ints123, 2, describeInts, Acad::eFilerError, L"1;0;"},
        {"second point fails: one point and the origin", points, 2, describePoints, Acad::eFilerError, L"1,2,3;0,0,0;"},
        {"first point fails: the origin alone", points, 1, describePoints, Acad::eFilerError, L"0,0,0;"},
        {"string fails: empty string", [](AcDbDwgFiler* f) {
             CStringArray a;
             fillStrings(a, {L"a", L"b"});
             dwgOutCStringArray(f, a);
         },
         2, describeStrings, Acad::eFilerError, L"a;;"},
        {"double fails: 0.0", [](AcDbDwgFiler* f) { dwgOutDoubleArray(f, arrayOf({3.0, 4.0})); }, 1,
         describeDoubles, Acad::eFilerError, L"0;"},
        {"id by kind fails: null id", [&](AcDbDwgFiler* f) { dwgOutObjectIdArrayOfKinds(f, three, arrayOf({1, 3, 2})); },
         2, describeIds, Acad::eFilerError, L"id;null;"},
        {"count damaged to 2^31-1: ends at the end of the data",
         [](AcDbDwgFiler* f) { f->writeInt32(2147483647); f->writeInt32(8); }, -1, describeInts, Acad::eEndOfFile, L"8;0;"},
        {"negative count: empty", [](AcDbDwgFiler* f) { f->writeInt32(-5); f->writeInt32(8); }, -1, describeInts, Acad::eOk, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDwgMemoryFiler f(AcDb::kCopyFiler, db.get());
        c.write(&f);
        f.rewind();
        // Set after writing and rewinding, because the failure is meant for the read.
        if (c.failAt >= 0) f.failAtItem(c.failAt);
        std::wstring result;
        EXPECT_EQ(c.read(&f, result), c.status);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(ArrayFilerTest, DwgSingleIdReadFailureGivesNullId) {
    AcDbDwgMemoryFiler f(AcDb::kCopyFiler, db.get());
    dwgOutObjectIdOfKind(&f, pool[0], kHardOwnership);
    f.rewind();
    // A single id is filed without a count, so the id itself is item 0.
    f.failAtItem(0);
    // Begins as another real id, so the null checked below can only come from the failed read.
    AcDbObjectId id = pool[1];
    EXPECT_EQ(dwgInObjectIdOfKind(&f, id, kHardOwnership), Acad::eFilerError);
    EXPECT_TRUE(id.isNull());
}

TEST_F(ArrayFilerTest, NullFilerIsRefusedAndArrayUntouched) {
    AcArray<int> a = arrayOf({1});
    EXPECT_EQ(dwgInIntArray(nullptr, a), Acad::eNullObjectPointer);
    EXPECT_EQ(dxfInIntArray(nullptr, a), Acad::eNullObjectPointer);
    EXPECT_EQ(dwgOutIntArray(nullptr, a), Acad::eNullObjectPointer);
    EXPECT_EQ(dxfOutIntArray(nullptr, a), Acad::eNullObjectPointer);
    // None of the four refused calls may empty or change the array.
    EXPECT_EQ(a, arrayOf({1}));
    AcDbObjectId id = pool[0];
    EXPECT_EQ(dwgInObjectIdOfKind(nullptr, id, kHardPointer), Acad::eNullObjectPointer);
    // The single id differs from the arrays here: it is set to null even when there is no filer to
    // read from.
    EXPECT_TRUE(id.isNull());
    // Four array calls and one id call were refused, which makes five reports.
    ASSERT_EQ(zubtest::recordedReports().size(), 5u) << "each refusal reported once";
    for (const zubtest::RecordedReport& r : zubtest::recordedReports()) EXPECT_EQ(r.sourceFile, L"ZubArrayFiler");
}

// Damaged data is the filer's business: it shows in the status, not in the internal-error log.
TEST_F(ArrayFilerTest, DamagedDataIsNotAnInternalError) {
    AcDbDwgMemoryFiler dwg(AcDb::kCopyFiler, db.get());
    // A count of 3 with no elements behind it, so the first element read meets the end of the
    // data.
    dwg.writeInt32(3);
    dwg.rewind();
    AcArray<int> ints;
    EXPECT_EQ(dwgInIntArray(&dwg, ints), Acad::eEndOfFile);
    AcDbDxfItemFiler dxf(AcDb::kFileFiler, db.get());
    // Group 70 stands where the count in group 90 is expected.
    dxf.setItems({AcDbDxfItem::ofInt(70, 1)});
    EXPECT_EQ(dxfInIntArray(&dxf, ints), Acad::eInvalidDxfCode);
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

}  // namespace
