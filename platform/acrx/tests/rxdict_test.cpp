// Runtime dictionaries, the system registry, the service dictionary and AcArray.
#include <gtest/gtest.h>

#include "acarray.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxdlinker.h"
#include "rxservice.h"

namespace {

// Counts its destructions, to see which dictionary deletes its objects.
struct Counted : AcRxObject {
    // Keeps only a pointer to the counter, which must therefore outlive the object.
    explicit Counted(int* deleted) : deleted_(deleted) {}
    ~Counted() override { ++*deleted_; }
    int* deleted_;
};

// Collects the keys in the order the iterator gives them. The test comes before the first read, so
// an empty dictionary yields an empty list.
std::vector<std::wstring> keys(AcRxDictionary& dict, AcRx::DictIterType type) {
    std::vector<std::wstring> out;
    std::unique_ptr<AcRxDictionaryIterator> it(dict.newIterator(type));
    for (; !it->done(); it->next()) out.push_back(it->key());
    return out;
}

TEST(SystemRegistry, HoldsTheRuntimesDictionariesAndLinker) {
    ASSERT_NE(acrxSysRegistry(), nullptr);
    ASSERT_NE(acrxClassDictionary, nullptr);
    ASSERT_NE(acrxServiceDictionary, nullptr);
    ASSERT_NE(acrxDynamicLinker, nullptr);
    for (const ACHAR* name : {L"AcRxObject", L"AcRxClass", L"AcRxDictionary", L"AcRxService",
                              L"AcRxDynamicLinker"})
        EXPECT_NE(acrxFindClass(name), nullptr) << name;
    // The system registry is a dictionary and no class object, so the cast must give null.
    EXPECT_EQ(AcRxClass::cast(acrxSysRegistry()), nullptr);
}

// Follows a single entry through its life. A dictionary made with the defaults hands replaced and
// removed objects back, so the test deletes both itself.
TEST(Dictionary, PutReplaceRemove) {
    int deleted = 0;
    AcRxDictionary dict;
    auto* a = new Counted(&deleted);
    auto* b = new Counted(&deleted);
    // Starts at a value that no first entry gets, so the 0 seen below must have been written by
    // atPut.
    Adesk::UInt32 id = 99;
    EXPECT_EQ(dict.atPut(L"Wall", a, id), nullptr);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(dict.atPut(L"Wall", b), a);  // replaced: a is the caller's again
    EXPECT_EQ(dict.idAt(L"Wall"), 0u);     // the entry keeps its id
    EXPECT_EQ(dict.at(0u), b);
    EXPECT_FALSE(dict.has(L"wall"));       // case matters by default
    // A null key or a null object adds nothing, which is why the count below is still 1.
    EXPECT_EQ(dict.atPut(nullptr, a), nullptr);
    EXPECT_EQ(dict.atPut(L"Null", nullptr), nullptr);
    EXPECT_EQ(dict.numEntries(), 1u);
    EXPECT_TRUE(dict.resetKey(L"Wall", L"Room"));
    EXPECT_STREQ(dict.keyAt(0u), L"Room");
    EXPECT_EQ(dict.remove(L"Room"), b);
    EXPECT_EQ(dict.remove(L"Room"), nullptr);
    // After the removal id 0 has no key, and the missing key gives the largest unsigned value, -1
    // converted, as its id.
    EXPECT_EQ(dict.keyAt(0u), nullptr);
    EXPECT_EQ(dict.idAt(L"Room"), static_cast<Adesk::UInt32>(-1));
    delete a;
    delete b;
    EXPECT_EQ(deleted, 2);
}

TEST(Dictionary, CaseInsensitiveKeysAndOwnership) {
    int deleted = 0;
    {
        // With these arguments the dictionary ignores case and deletes the objects it still holds
        // when it is destroyed.
        AcRxDictionary dict(true, true, false);
        dict.atPut(L"Raum", new Counted(&deleted));
        EXPECT_TRUE(dict.has(L"RAUM"));
        EXPECT_NE(dict.at(L"raum"), nullptr);
        // The first object is deleted here by the caller, the second by the dictionary at the end
        // of the block, which makes the 2 counted below.
        delete dict.atPut(L"RAUM", new Counted(&deleted));  // replaced one is the caller's
        EXPECT_EQ(dict.numEntries(), 1u);
        // Replacing through another spelling keeps the key as it was first written.
        EXPECT_STREQ(dict.keyAt(0u), L"Raum");
        EXPECT_FALSE(dict.resetKey(L"Missing", L"Other"));
    }
    EXPECT_EQ(deleted, 2);  // the one it held went with the dictionary
}

TEST(Dictionary, IteratesInAddingOrKeyOrder) {
    AcRxDictionary dict;
    // These objects live on the stack, so the test needs a dictionary that does not delete what it
    // holds.
    AcRxObject objects[3];
    dict.atPut(L"Zone", &objects[0]);
    dict.atPut(L"Area", &objects[1]);
    dict.atPut(L"Mass", &objects[2]);
    // Despite its name, kDictSorted gives the order of adding; kDictCollated gives the order of
    // the keys.
    EXPECT_EQ(keys(dict, AcRx::kDictSorted), (std::vector<std::wstring>{L"Zone", L"Area", L"Mass"}));
    EXPECT_EQ(keys(dict, AcRx::kDictCollated), (std::vector<std::wstring>{L"Area", L"Mass", L"Zone"}));

    // Entries removed while an iterator walks are skipped.
    std::unique_ptr<AcRxDictionaryIterator> it(dict.newIterator());
    EXPECT_STREQ(it->key(), L"Zone");
    // The iterator stands on the first entry when the second is removed, so next() has to go
    // straight to the third.
    dict.remove(L"Area");
    EXPECT_TRUE(it->next());
    EXPECT_STREQ(it->key(), L"Mass");
    EXPECT_EQ(it->object(), &objects[2]);
    EXPECT_FALSE(it->next());
    EXPECT_TRUE(it->done());
    EXPECT_EQ(it->object(), nullptr);
}

TEST(ServiceDictionary, RegistersEachNameOnce) {
    EXPECT_FALSE(acrxServiceIsRegistered(L"TestRoomService"));
    AcRxObject* service = acrxRegisterService(L"TestRoomService");
    ASSERT_NE(service, nullptr);
    EXPECT_NE(AcRxService::cast(service), nullptr);
    EXPECT_EQ(acrxRegisterService(L"TestRoomService"), service);
    EXPECT_TRUE(acrxServiceIsRegistered(L"TestRoomService"));
    // Service names are case-sensitive.
    EXPECT_FALSE(acrxServiceIsRegistered(L"testroomservice"));
    EXPECT_EQ(acrxServiceDictionary->at(L"TestRoomService"), service);
    EXPECT_EQ(acrxRegisterService(L""), nullptr);
    EXPECT_FALSE(acrxServiceIsRegistered(nullptr));
    // The service is the caller's once removed. Deleting it also leaves the name free, as the
    // first check of this test expects.
    delete acrxServiceDictionary->remove(L"TestRoomService");
    EXPECT_FALSE(acrxServiceIsRegistered(L"TestRoomService"));
}

TEST(AcArray, EditsByIndex) {
    AcArray<int> a;
    for (int v : {10, 20, 30, 20}) a.append(v);
    EXPECT_EQ(a.find(20), 1);
    int at = -1;
    // The search starts at index 2, so it passes over the 20 at index 1 and finds the one at 3. A
    // failed search leaves the index argument untouched.
    EXPECT_TRUE(a.find(20, at, 2));
    EXPECT_EQ(at, 3);
    EXPECT_FALSE(a.find(99, at));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(a.find(99), -1);
    // The array is now 5, 10, 20, 30, 20, 40; the insertion at 99 is ignored.
    a.insertAt(0, 5).insertAt(a.length(), 40).insertAt(99, 0);  // the last is out of range
    EXPECT_EQ(a.length(), 6);
    EXPECT_EQ(a.first(), 5);
    EXPECT_EQ(a.last(), 40);
    // Removes only the first 20, leaving 5, 10, 30, 20, 40.
    EXPECT_TRUE(a.remove(20));
    // Both ends of the range count, so (0, 1) takes out two elements.
    a.removeAt(99).removeSubArray(0, 1);  // out of range, then 5 and 10
    std::vector<int> rest(a.begin(), a.end());
    EXPECT_EQ(rest, (std::vector<int>{30, 20, 40}));
    // Growing from 3 to 5 elements gives the new ones the value 0.
    a.setLogicalLength(5);
    EXPECT_EQ(a[4], 0);
}

}  // namespace
