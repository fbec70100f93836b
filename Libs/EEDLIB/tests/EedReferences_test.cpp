// References between 2D and 3D elements, deletion lists and markers in the extended data.
#include <gtest/gtest.h>

#include <string>

#include "EedEntityHelpers.h"
#include "EedTestDrawing.h"
#include "ZubReportRecorder.h"

namespace {

using eedtest::Items;
using eedtest::Name;

class EedReferenceTest : public eedtest::ElementDrawing {
protected:
    // Builds the expected items of one bracketed entry: the kind name, then the handles in the
    // given order.
    static Items entry(const std::wstring& kind, std::initializer_list<std::wstring> handles) {
        Items out = {{1002, L"{"}, {1000, kind}};
        for (const auto& h : handles) out.emplace_back(1005, h);
        out.emplace_back(1002, L"}");
        return out;
    }
    // The texts are copied, so the list can be freed afterwards and still has to be.
    static std::vector<std::wstring> texts(const hanlist* list) {
        std::vector<std::wstring> out;
        for (; list != nullptr; list = list->next) out.emplace_back(list->handle);
        return out;
    }
};

}  // namespace

TEST_F(EedReferenceTest, TwoDAndThreeDElementsNameEachOther) {
    const Name wall = line(0, 0, 1, 0), f1 = face(), f2 = face(), other = line(0, 1, 1, 1);
    ASSERT_EQ(ref_2d3d(wall, f1), RTNORM);
    // The raw chain is needed because items() leaves out what stands before the application's
    // data. Group -3 opens the extended data, and the 1001 item must follow it directly.
    zub::detail::ScopedChain raw(My_entgetx(wall));
    const resbuf* marker = raw.get();
    while (marker != nullptr && marker->restype != -3) marker = marker->rbnext;
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->rbnext->restype, 1001);
    EXPECT_EQ(items(wall), entry(L"3D", {handleOf(f1)}));
    EXPECT_EQ(items(f1), entry(L"3D_REF", {handleOf(wall)}));

    ASSERT_EQ(ref_2d3d(wall, f2), RTNORM);
    // The newest handle comes first, as it is inserted right after the kind name.
    EXPECT_EQ(items(wall), entry(L"3D", {handleOf(f2), handleOf(f1)}));
    // A 3D element names just one 2D element, so other replaces wall in f1, whereas a "3D" entry
    // collects several handles.
    ASSERT_EQ(ref_2d3d(other, f1), RTNORM);
    EXPECT_EQ(items(f1), entry(L"3D_REF", {handleOf(other)}));

    // The pointer is deliberately not null, to show that get_3dhandles resets it before appending.
    // It must not be read or freed before that call.
    hanlist* list = reinterpret_cast<hanlist*>(1);
    EXPECT_EQ(get_3dhandles(wall, &list), RTNORM);
    EXPECT_EQ(texts(list), (std::vector<std::wstring>{handleOf(f2), handleOf(f1)}));
    free_HANLIST(&list);
    // f2 has data, but only a "3D_REF" entry. The call therefore fails after the reset and leaves
    // the list null.
    EXPECT_EQ(get_3dhandles(f2, &list), RTERROR);
    EXPECT_EQ(list, nullptr);
    Name back;
    EXPECT_EQ(get_2dobj(f1, back), RTNORM);
    EXPECT_EQ(handleOf(back), handleOf(other));

    EXPECT_EQ(del_app_xdata(wall), 1);
    Name object3d;
    EXPECT_EQ(get_3dobj(wall, object3d), RTERROR);
}

// The entry has only its name and the closing bracket, so the handle must go between the two and
// no second entry may appear.
TEST_F(EedReferenceTest, AThreeDEntryWithoutHandleTakesTheNewOneAfterItsName) {
    const Name wall = line(0, 0, 1, 0), f = face();
    setElementData(wall, acutBuildList(1002, L"{", 1000, L"3D", 1002, L"}", RTNONE));
    ASSERT_EQ(ref_2d3d(wall, f), RTNORM);
    EXPECT_EQ(items(wall), entry(L"3D", {handleOf(f)}));
}

TEST_F(EedReferenceTest, DeletionListLeavesOutErasedElements) {
    const Name owner = line(0, 0, 1, 0), a = line(0, 1, 1, 1), gone = line(0, 2, 1, 2), b = line(0, 3, 1, 3);
    hanlist* list = nullptr;
    // The handles are collected while all three elements exist, and one is erased afterwards, so
    // the list holds a handle that no longer resolves.
    for (const Name* n : {&a, &gone, &b}) app_HANLIST(&list, handleOf(*n).c_str());
    erase(gone);
    ASSERT_EQ(Write_LOE_Info(owner, list), 1);
    free_HANLIST(&list);
    // The erased element drops out without failing the call, and the others keep their order.
    EXPECT_EQ(items(owner), entry(L"LOE", {handleOf(a), handleOf(b)}));
    EXPECT_EQ(items(a), entry(L"LOE_REF", {handleOf(owner)}));
    EXPECT_EQ(items(b), entry(L"LOE_REF", {handleOf(owner)}));

    ASSERT_EQ(Get_LOE_REF_Objects(owner, &list), RTNORM);
    EXPECT_EQ(texts(list), (std::vector<std::wstring>{handleOf(a), handleOf(b)}));
    free_HANLIST(&list);

    Name found;
    EXPECT_EQ(get_LOE_obj(a, found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(owner));
    // The reference in a stays as it is, but its handle no longer leads to an entity.
    erase(owner);
    EXPECT_EQ(get_LOE_obj(a, found), RTERROR);

    const Name own = line(5, 5, 6, 6);
    // The marker needs no brackets and no handle, and the entity comes back as its own owner.
    setElementData(own, acutBuildList(1000, L"NIS_LINE", RTNONE));
    EXPECT_EQ(get_LOE_obj(own, found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(own));

    // Set to 0 here so that only the report of the next call is counted.
    zubtest::recordedReportCount() = 0;
    hanlist* none = nullptr;
    app_HANLIST(&none, L"FFFFF");
    // When no handle of the list resolves, there is nothing to write, which gives 0 and one
    // report.
    EXPECT_EQ(Write_LOE_Info(own, none), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    free_HANLIST(&none);
}

// The two markers are told apart: the hatch marker alone does not make the entity a display
// object.
TEST_F(EedReferenceTest, MarkersAndAppendedData) {
    const Name hatch = line(0, 0, 1, 0), bare = line(0, 1, 1, 1);
    EXPECT_EQ(IstPlavexWandschraffur(bare), 0);
    ASSERT_EQ(SchreibEedKennungWandSchraffur(hatch), 1);
    EXPECT_EQ(IstPlavexWandschraffur(hatch), 1);
    EXPECT_EQ(IstWandRaumAnzeigeObjekt(hatch), 0);
    ASSERT_EQ(SchreibEedKennungWandRaumAnzeigeObjekt(hatch), 1);
    EXPECT_EQ(IstWandRaumAnzeigeObjekt(hatch), 1);

    // A chain that does not begin with extended-data items is refused and still taken over.
    resbuf* refused = acutBuildList(8, L"0", RTNONE);
    // The call takes the chain over even when it refuses it and sets the pointer to null, so the
    // test must not free it.
    EXPECT_EQ(append_xdata(bare, &refused), 0);
    EXPECT_EQ(refused, nullptr);
    EXPECT_TRUE(items(bare).empty());
}

TEST_F(EedReferenceTest, ChainReaders) {
    // The 1070 item stands between LOE_REF and its handle to show that the reader passes over it.
    // END is last so that a text with nothing behind it can be tested.
    resbuf* chain = acutBuildList(1002, L"{", 1000, L"LOE_REF", 1070, 3, 1005, L"2A", 1002, L"}", 1000, L"3D_REF",
                                  1005, L"1F", 1005, L"20", 1000, L"END", RTNONE);
    ACHAR handle[20];
    EXPECT_EQ(read_LOE_REF(chain, handle), RTNORM);
    EXPECT_EQ(std::wstring(handle), L"2A");
    EXPECT_EQ(get_3dref_ptr(chain, handle), RTNORM);
    EXPECT_EQ(std::wstring(handle), L"1F");
    hanlist* list = nullptr;
    // The run ends at the first item that is not a handle, here END, so it gives 1F and 20.
    EXPECT_EQ(get_handles_after(chain, L"3D_REF", &list), RTNORM);
    EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"1F", L"20"}));
    free_HANLIST(&list);
    EXPECT_EQ(get_handles_after(chain, L"MISSING", &list), RTNORM);
    EXPECT_EQ(list, nullptr);
    // Unlike a missing text, one that is found as the last item is an error.
    EXPECT_EQ(get_handles_after(chain, L"END", &list), RTERROR);
    // Only the first handle after 3D_REF is replaced, so 1F becomes 77.
    EXPECT_EQ(set_3d_ref(chain, L"77"), RTNORM);
    EXPECT_EQ(get_3dref_ptr(chain, handle), RTNORM);
    EXPECT_EQ(std::wstring(handle), L"77");
    acutRelRb(chain);
}
