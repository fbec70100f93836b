// acdbEntMake and acdbEntMakeX: simple entities, complex entities in steps, blocks.
#include "AcDbXrecord.h"
#include "aced/input.h"
#include "acedinput.h"
#include "ads_fixture.h"

namespace {

// Takes the list by value, so it is released once the call is over; the tests can build a list
// right in the argument and need not keep it.
int make(RbPtr list) { return acdbEntMake(list.get()); }

// The types met walking from the entity on with acdbEntNext, the entity included.
std::vector<std::wstring> walkFrom(ads_name start, int limit = 20) {
    // limit bounds the walk, so a chain that never ends gives a wrong result instead of a hanging
    // test.
    std::vector<std::wstring> types;
    // A copy is stepped, because an ads_name parameter is a pointer to the caller's array and
    // acdbEntNext(n, n) would overwrite the caller's name.
    ads_name n = {start[0], start[1]};
    do {
        RbPtr list(acdbEntGet(n));
        if (!list) break;
        // The type text belongs to the list, which is released at the end of this turn, so
        // emplace_back makes a string of its own from it.
        for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 0) types.emplace_back(rb->resval.rstring);
    } while (--limit > 0 && acdbEntNext(n, n) == RTNORM);
    return types;
}

}  // namespace

TEST_F(AdsTest, EntMakeAppendsASimpleEntityToModelSpace) {
    // The layer is created but not made current. The list below has no group 8, so the line must
    // land on layer 0 and not on the newest layer.
    layer(L"CURRENT");
    ads_point a = {1, 2, 0}, b = {4, 6, 0};
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"LINE", 10, a, 11, b, 62, 1, 0))), RTNORM);
    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    RbPtr list(acdbEntGet(last));
    EXPECT_EQ(text(list.get(), 0), L"LINE");
    EXPECT_EQ(text(list.get(), 8), L"0");   // the current layer
    EXPECT_EQ(find(list.get(), 62)->resval.rint, 1);
    EXPECT_DOUBLE_EQ(find(list.get(), 11)->resval.rpoint[1], 6.0);
    EXPECT_EQ(idOf(find(list.get(), 330)->resval.rlname), db()->modelSpaceId());
}

TEST_F(AdsTest, EntMakeOfAPolylineTakesEffectWithItsSeqend) {
    ads_name before;
    ASSERT_EQ(acdbEntLast(before), RTERROR);   // an empty drawing

    ads_point origin = {0, 0, 1.5}, normal = {0, 0, 1};
    // The POLYLINE only opens a sequence: RTNORM means that the head was accepted, not that an
    // entity exists. 70 with 1 makes it closed, and the z of group 10 gives the elevation 1.5.
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"POLYLINE", 10, origin, 70, 1, 210, normal, 0))), RTNORM);
    const double xs[] = {0, 4, 4};
    for (double x : xs) {
        // Gives the points (0, 0), (4, 2) and (4, 2), all at the height of the polyline.
        ads_point p = {x, x / 2, 1.5};
        ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"VERTEX", 10, p, 42, 0.25, 0))), RTNORM);
    }
    ads_name none;
    EXPECT_EQ(acdbEntLast(none), RTERROR) << "nothing enters the drawing before the SEQEND";
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"SEQEND", 0))), RTNORM);

    ads_name pl;
    ASSERT_EQ(acdbEntLast(pl), RTNORM);
    EXPECT_EQ(walkFrom(pl), (std::vector<std::wstring>{L"POLYLINE", L"VERTEX", L"VERTEX", L"VERTEX", L"SEQEND"}));
    AcDb2dPolyline* poly = nullptr;
    ASSERT_EQ(acdbOpenObject(poly, idOf(pl), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(poly->isClosed());
    EXPECT_DOUBLE_EQ(poly->elevation(), 1.5);
    AcGePoint3d end;
    double param = 0.0;
    poly->getEndParam(param);
    // Whole parameters fall on the vertices counted from 0, so 2.0 is the third one, with x = 4.
    // Three vertices and the closing segment make three segments, hence the end parameter 3.
    poly->getPointAtParam(2.0, end);
    poly->close();
    EXPECT_DOUBLE_EQ(end.x, 4.0);
    EXPECT_DOUBLE_EQ(param, 3.0);   // closed: back to the first vertex
}

TEST_F(AdsTest, EntMakeOfABlockDefinitionAndAReferenceWithAttributes) {
    ads_point base = {1, 1, 0}, a = {0, 0, 0}, b = {2, 0, 0}, c = {1, 1, 0};
    // From here to the ENDBLK, what is made goes into the definition of WINDOW and not into model
    // space.
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"BLOCK", 2, L"WINDOW", 70, 0, 10, base, 0))), RTNORM);
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"LINE", 10, a, 11, b, 0))), RTNORM);
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"CIRCLE", 10, c, 40, 0.5, 0))), RTNORM);
    ads_name none;
    EXPECT_EQ(acdbEntLast(none), RTERROR) << "block entities are not in model space";
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"ENDBLK", 0))), RTNORM);

    RbPtr block(acdbTblSearch(L"BLOCK", L"WINDOW", 0));
    ASSERT_NE(block, nullptr);
    // -2 comes last and names the first entity of the block; it is the way into the contents for
    // acdbEntGet and acdbEntNext.
    EXPECT_EQ(codes(block.get()), (std::vector<int>{0, 2, 70, 10, -2}));
    EXPECT_DOUBLE_EQ(find(block.get(), 10)->resval.rpoint[0], 1.0);
    ads_name first;
    // An ads_name is an array and cannot be assigned, so its two halves are copied one by one.
    first[0] = find(block.get(), -2)->resval.rlname[0];
    first[1] = find(block.get(), -2)->resval.rlname[1];
    EXPECT_EQ(walkFrom(first), (std::vector<std::wstring>{L"LINE", L"CIRCLE"}));

    ads_point at = {10, 10, 0}, tagAt = {10, 11, 0};
    // 66 with 1 announces attributes, which keeps the reference open: the ATTRIB lists that follow
    // belong to it until the SEQEND puts the whole into the drawing.
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"INSERT", 2, L"WINDOW", 10, at, 66, 1, 0))), RTNORM);
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"ATTRIB", 10, tagAt, 40, 0.2, 1, L"W-01", 2, L"NO", 0))), RTNORM);
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"SEQEND", 0))), RTNORM);
    ads_name ref;
    ASSERT_EQ(acdbEntLast(ref), RTNORM);
    EXPECT_EQ(walkFrom(ref), (std::vector<std::wstring>{L"INSERT", L"ATTRIB", L"SEQEND"}));
    ads_name attr;
    ASSERT_EQ(acdbEntNext(ref, attr), RTNORM);
    EXPECT_EQ(text(RbPtr(acdbEntGet(attr)).get(), 1), L"W-01");
}

TEST_F(AdsTest, EntMakeRedefinesABlockAndNamesAnonymousBlocks) {
    ads_point p0 = {0, 0, 0}, p1 = {1, 0, 0};
    // The second round defines MARK again, with a circle instead of the line. The walk below must
    // find the circle alone: the new definition replaces the old contents and does not add to
    // them.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"BLOCK", 2, L"MARK", 70, 0, 10, p0, 0))), RTNORM);
        // One list serves both types: the LINE uses 10 and 11, the CIRCLE 10 and 40, and the group
        // that a type has no use for does not make the call fail.
        ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, round == 0 ? L"LINE" : L"CIRCLE", 10, p0, 11, p1, 40, 1.0, 0))),
                  RTNORM);
        ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"ENDBLK", 0))), RTNORM);
    }
    RbPtr block(acdbTblSearch(L"BLOCK", L"MARK", 0));
    ads_name first = {find(block.get(), -2)->resval.rlname[0], find(block.get(), -2)->resval.rlname[1]};
    EXPECT_EQ(walkFrom(first), (std::vector<std::wstring>{L"CIRCLE"}));

    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"BLOCK", 2, L"*U", 70, 1, 10, p0, 0))), RTNORM);
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"LINE", 10, p0, 11, p1, 0))), RTNORM);
    // For a block the ENDBLK answers RTKWORD instead of RTNORM, and the block's name waits in
    // acedGetInput. It has to be fetched there, as "*U" was a request for a free name: the first
    // one in this drawing becomes *U1.
    ASSERT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"ENDBLK", 0))), RTKWORD);
    ACHAR name[64];
    ASSERT_EQ(acedGetInput(name), RTNORM);
    EXPECT_EQ(std::wstring(name), L"*U1");
    EXPECT_NE(RbPtr(acdbTblSearch(L"BLOCK", L"*U1", 0)), nullptr);
}

TEST_F(AdsTest, EntMakeRefusesListsOutOfSequence) {
    ads_point p0 = {0, 0, 0}, p1 = {1, 0, 0};
    struct Case {
        const char* desc;
        std::vector<const ACHAR*> steps;   // types made in turn; the last one is refused
        int errnoExpected;
    };
    // A refused step also drops the sequence it interrupted. The third case depends on this: its
    // POLYLINE is accepted although the case before left one without a SEQEND.
    const Case cases[] = {
        {"a VERTEX without its POLYLINE", {L"VERTEX"}, AdsErrno::kBadEntityType},
        {"a LINE while a POLYLINE waits for its SEQEND", {L"POLYLINE", L"LINE"}, AdsErrno::kIncompleteComplexEntity},
        {"an ATTRIB for a POLYLINE", {L"POLYLINE", L"ATTRIB"}, AdsErrno::kBadPolyline},
        {"an ENDBLK without BLOCK", {L"ENDBLK"}, AdsErrno::kInvalidBlockDefinition},
        {"a type nobody knows", {L"NOSUCHTYPE"}, AdsErrno::kBadEntityType},
        {"a reference to an undefined block", {L"INSERT"}, AdsErrno::kInvalidBlockName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Clears the code of the case before, so that the value checked at the end comes from this
        // one.
        setErrno(0);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // The same groups go with every type, enough for a complete LINE, so that one is
            // refused for its place in the sequence and not for its data. NOBLOCK is never
            // defined, which is what the INSERT case needs.
            RbPtr list(acutBuildList(RTDXF0, c.steps[i], 10, p0, 11, p1, 2, L"NOBLOCK", 0));
            const int rc = acdbEntMake(list.get());
            if (i + 1 < c.steps.size()) {
                ASSERT_EQ(rc, RTNORM);
            } else {
                EXPECT_EQ(rc, RTERROR);
            }
        }
        EXPECT_EQ(errnoValue(), c.errnoExpected);
    }
    ads_name none;
    EXPECT_EQ(acdbEntLast(none), RTERROR) << "nothing refused entered the drawing";
    // The dropped POLYLINE left nothing pending: a SEQEND now has no owner.
    EXPECT_EQ(make(RbPtr(acutBuildList(RTDXF0, L"SEQEND", 0))), RTERROR);
}

TEST_F(AdsTest, EntMakeXMakesObjectsWithoutOwner) {
    ads_name made;
    RbPtr list(acutBuildList(RTDXF0, L"XRECORD", 100, L"AcDbXrecord", 1, L"kept", 70, 4, 0));
    // The name comes back through the second argument; acdbEntLast would not help, since an object
    // without an owner is not in model space.
    ASSERT_EQ(acdbEntMakeX(list.get(), made), RTNORM);
    RbPtr back(acdbEntGet(made));
    EXPECT_EQ(text(back.get(), 0), L"XRECORD");
    EXPECT_EQ(text(back.get(), 1), L"kept");
    // The 330 group is still in the list but holds a null id, as nothing owns the record until it
    // is put somewhere.
    EXPECT_TRUE(idOf(find(back.get(), 330)->resval.rlname).isNull());
}
