// acdbEntMod: one group changed, the rest kept; refused lists change nothing.
#include "ads_fixture.h"

namespace {

// The list without its -1 group, for comparing what an entity holds before and after.
std::vector<int> codesAfterName(const resbuf* rb) {
    // Collects codes, not values: it shows which groups are there and in what order, while the
    // tests check the values one by one.
    std::vector<int> out;
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype != -1) out.push_back(rb->restype);
    return out;
}

}  // namespace

TEST_F(AdsTest, EntModChangesTheGroupGivenAndKeepsTheRest) {
    layer(L"DOORS");
    const AcDbObjectId id = line(1, 2, 10, 2, L"WALLS");
    RbPtr list = get(id);
    // The text is changed inside the list that acdbEntGet gave, so everything else goes back to
    // acdbEntMod as it was read.
    setText(findMutable(list.get(), 8), L"DOORS");
    ASSERT_EQ(acdbEntMod(list.get()), RTNORM);

    RbPtr after = get(id);
    EXPECT_EQ(text(after.get(), 8), L"DOORS");
    EXPECT_EQ(codes(after.get()), codes(list.get()));
    EXPECT_DOUBLE_EQ(find(after.get(), 10)->resval.rpoint[0], 1.0);
    EXPECT_DOUBLE_EQ(find(after.get(), 11)->resval.rpoint[0], 10.0);
}

TEST_F(AdsTest, EntModWithAShortListKeepsWhatItDoesNotName) {
    const AcDbObjectId id = circle(3, 4, 2.5, L"WALLS");
    RbPtr before = get(id);
    ads_name name;
    nameOf(id, name);
    // Just the name and the colour. Layer, centre and radius are not mentioned and must come
    // through unchanged.
    RbPtr change(acutBuildList(-1, name, 62, 3, 0));
    ASSERT_EQ(acdbEntMod(change.get()), RTNORM);

    RbPtr after = get(id);
    EXPECT_EQ(find(after.get(), 62)->resval.rint, 3);
    EXPECT_EQ(text(after.get(), 8), L"WALLS");
    EXPECT_DOUBLE_EQ(find(after.get(), 40)->resval.rreal, 2.5);
    EXPECT_DOUBLE_EQ(find(after.get(), 10)->resval.rpoint[1], 4.0);
    // Only the colour group is new.
    std::vector<int> expected = codesAfterName(before.get());
    // Without the -1 the head is 0, 330, 5, 100, 410, 8, which are positions 0 to 5. Position 6 is
    // therefore right behind the layer and before the 100 of the circle's own class, where the
    // colour belongs.
    expected.insert(expected.begin() + 6, 62);
    EXPECT_EQ(codesAfterName(after.get()), expected);
}

TEST_F(AdsTest, EntModMakesANewLayerNamedByTheList) {
    const AcDbObjectId id = line(0, 0, 1, 0);
    ads_name name;
    nameOf(id, name);
    // No layer of this name exists yet; unlike an unknown line type, which is refused, it is
    // created on the way.
    RbPtr change(acutBuildList(-1, name, 8, L"NEW_LAYER", 0));
    ASSERT_EQ(acdbEntMod(change.get()), RTNORM);
    EXPECT_EQ(text(get(id).get(), 8), L"NEW_LAYER");
    RbPtr record(acdbTblSearch(L"LAYER", L"NEW_LAYER", 0));
    EXPECT_NE(record, nullptr);
}

TEST_F(AdsTest, EntModRefusesBadListsAndChangesNothing) {
    layer(L"LOCKED", true);
    // One application is registered, so the case with UNKNOWN fails for that name and not because
    // the drawing has no applications at all.
    regApp(L"KNOWN");
    const AcDbObjectId id = line(0, 0, 5, 0, L"WALLS");
    const AcDbObjectId onLocked = line(0, 1, 5, 1, L"LOCKED");
    const AcDbObjectId pl = polyline2d({{0, 0, 0}, {1, 0, 0}}, 0.0);
    ads_name name, lockedName, seqend;
    nameOf(id, name);
    nameOf(onLocked, lockedName);
    nameOf(pl, seqend);
    // Starts at the polyline's own name and steps over its two vertices, so the third step lands
    // on the SEQEND.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(acdbEntNext(seqend, seqend), RTNORM);

    struct BadCase {
        const char* desc;
        RbPtr list;
        int errnoExpected;
    };
    // Where the fault lies elsewhere in a list for the plain line, a valid group 8 with "X" goes
    // along. If a refused list were applied in part, the line would turn up on layer X and the
    // check for WALLS would fail.
    BadCase cases[] = {
        {"no -1 group", RbPtr(acutBuildList(8, L"X", 0)), AdsErrno::kInvalidName},
        {"another type", RbPtr(acutBuildList(-1, name, RTDXF0, L"CIRCLE", 8, L"X", 0)), AdsErrno::kEntityTypeChange},
        {"another handle", RbPtr(acutBuildList(-1, name, 5, L"FFFF", 8, L"X", 0)), AdsErrno::kHandleChange},
        {"a layer name with a bad character", RbPtr(acutBuildList(-1, name, 8, L"A<B", 0)), AdsErrno::kBadLayerName},
        {"an unknown line type", RbPtr(acutBuildList(-1, name, 6, L"NOSUCH", 8, L"X", 0)), AdsErrno::kBadLinetypeName},
        {"an unregistered application",
         RbPtr(acutBuildList(-1, name, 8, L"X", -3, 1001, L"UNKNOWN", 1000, L"v", 0)), AdsErrno::kBadXData},
        {"an entity on a locked layer", RbPtr(acutBuildList(-1, lockedName, 62, 1, 0)), AdsErrno::kLockedLayer},
        {"a SEQEND", RbPtr(acutBuildList(-1, seqend, 62, 1, 0)), AdsErrno::kModifySeqend},
    };
    const std::vector<int> lineCodes = codes(get(id).get());
    for (BadCase& c : cases) {
        SCOPED_TRACE(c.desc);
        // Each refusal has to set its own code; without the reset, one left by the case before
        // could pass for it.
        setErrno(0);
        EXPECT_EQ(acdbEntMod(c.list.get()), RTERROR);
        EXPECT_EQ(errnoValue(), c.errnoExpected);
        RbPtr after = get(id);
        EXPECT_EQ(text(after.get(), 8), L"WALLS");
        EXPECT_EQ(codes(after.get()), lineCodes);
        // This line is on the locked layer and was made without a colour, so a 62 here would mean
        // that the locked layer case got through.
        EXPECT_EQ(find(get(onLocked).get(), 62), nullptr);
    }

    // Comes after the loop because the checks there read this line again for each case. Changing
    // an erased entity has a code of its own, kModifyDeleted, different from the kDeletedEntity
    // that reading one sets.
    ASSERT_EQ(acdbEntDel(name), RTNORM);
    RbPtr erased(acutBuildList(-1, name, 8, L"X", 0));
    EXPECT_EQ(acdbEntMod(erased.get()), RTERROR);
    EXPECT_EQ(errnoValue(), AdsErrno::kModifyDeleted);
}

TEST_F(AdsTest, EntModReplacesTheExtendedDataOfTheApplicationsListedOnly) {
    regApp(L"PLAVEX-ARCH");
    regApp(L"OTHER");
    const AcDbObjectId id = line(0, 0, 1, 0);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
    RbPtr xd(acutBuildList(1001, L"PLAVEX-ARCH", 1000, L"OLD", 1001, L"OTHER", 1070, 7, 0));
    ASSERT_EQ(ent->setXData(xd.get()), Acad::eOk);
    ent->close();

    ads_name name;
    nameOf(id, name);
    // Replacement goes by application: the section of PLAVEX-ARCH is exchanged as a whole, from
    // one 1000 to a 1000 and a 1005, while OTHER is not named and keeps its 1070.
    RbPtr change(acutBuildList(-1, name, -3, 1001, L"PLAVEX-ARCH", 1000, L"NEW", 1005, L"0", 0));
    ASSERT_EQ(acdbEntMod(change.get()), RTNORM);

    RbPtr apps(acutBuildList(RTSTR, L"*", 0));
    RbPtr list(acdbEntGetX(name, apps.get()));
    // Points into the list at the -3, so codes(x) runs from there to the end and leaves out the
    // entity's ordinary groups.
    const resbuf* x = find(list.get(), -3);
    ASSERT_NE(x, nullptr);
    std::vector<int> tail = codes(x);
    EXPECT_EQ(tail, (std::vector<int>{-3, 1001, 1000, 1005, 1001, 1070}));
    EXPECT_EQ(text(x, 1000), L"NEW");
}
