// The entity walk (acdbEntNext, acdbEntLast, acdbEntDel, acdbHandEnt) and the table and
// dictionary lookups.
#include "AcDbDictionary.h"
#include "ads_fixture.h"

namespace {

// A null name asks for the first entity, and n then serves as both the start and the result of
// each step. An empty drawing gives an empty list. The cap stops the walk at 100 ids, so a walk
// that went round in circles would fail the comparison instead of hanging.
std::vector<AcDbObjectId> walkAll() {
    std::vector<AcDbObjectId> out;
    ads_name n;
    if (acdbEntNext(nullptr, n) != RTNORM) return out;
    do {
        AcDbObjectId id;
        acdbGetObjectId(id, n);
        out.push_back(id);
    } while (acdbEntNext(n, n) == RTNORM && out.size() < 100);
    return out;
}

}  // namespace

TEST_F(AdsTest, EntNextWalksModelSpaceThenPaperSpaceWithPartsAfterTheirOwner) {
    const AcDbObjectId l1 = line(0, 0, 1, 0);
    const AcDbObjectId ref = insertWithAttribute(blockWithAttribute(L"B"), AcGePoint3d(5, 5, 0));
    const AcDbObjectId erased = line(0, 1, 1, 1);
    const AcDbObjectId l2 = line(0, 2, 1, 2);
    const AcDbObjectId paper = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), nullptr,
                                      db()->paperSpaceId());
    ads_name e;
    nameOf(erased, e);
    // The line is erased after its neighbours are drawn, so the gap lies in the middle of the walk
    // and not at its end.
    ASSERT_EQ(acdbEntDel(e), RTNORM);

    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    AcDbEntity* owner = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(owner, ref, AcDb::kForRead), Acad::eOk);
    // insertWithAttribute returns only the reference's id, so the ids of the attribute and the
    // sequence end are read from the reference.
    ASSERT_EQ(acdbGetComplexEntityParts(owner, parts, seqend), Acad::eOk);
    owner->close();
    ASSERT_EQ(parts.length(), 1);

    EXPECT_EQ(walkAll(), (std::vector<AcDbObjectId>{l1, ref, parts[0], seqend, l2, paper}));
    // The failed acdbEntNext that ended walkAll set this value, so it is read before any other
    // call can change it.
    EXPECT_EQ(errnoValue(), AdsErrno::kEndOfEntities);

    ads_name last;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    // The last entity is the one in paper space, as in the walk, although model space holds more
    // of them.
    EXPECT_EQ(idOf(last), paper);
}

TEST_F(AdsTest, EntDelTogglesAndRefusesParts) {
    const AcDbObjectId id = line(0, 0, 1, 0);
    const AcDbObjectId ref = insertWithAttribute(blockWithAttribute(L"B"), AcGePoint3d(5, 5, 0));
    ads_name name;
    nameOf(id, name);
    ASSERT_EQ(acdbEntDel(name), RTNORM);
    EXPECT_TRUE(id.isErased());
    ads_name last;
    // The answer is the reference itself, not the attribute or sequence end that follow it in the
    // walk.
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    EXPECT_EQ(idOf(last), ref);
    // The name stays valid while the entity is erased, so the same call brings it back.
    ASSERT_EQ(acdbEntDel(name), RTNORM);
    EXPECT_FALSE(id.isErased());

    ads_name attr, refName;
    nameOf(ref, refName);
    // The step after a reference with attributes is its first attribute, which gives the test the
    // name of a part.
    ASSERT_EQ(acdbEntNext(refName, attr), RTNORM);
    EXPECT_EQ(acdbEntDel(attr), RTERROR);
    EXPECT_FALSE(idOf(attr).isErased());
}

TEST_F(AdsTest, HandEntFindsErasedEntitiesAndRefusesUnknownHandles) {
    const AcDbObjectId id = line(0, 0, 1, 0);
    // Room for the 16 hex digits of a 64-bit handle and the terminator.
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    ads_name name;
    nameOf(id, name);
    ASSERT_EQ(acdbEntDel(name), RTNORM);

    ads_name found;
    ASSERT_EQ(acdbHandEnt(hex, found), RTNORM);
    EXPECT_EQ(idOf(found), id);
    // An erased entity has a name but no list. The result is expected to be null, so there is
    // nothing to release, unlike the call below that is wrapped in RbPtr.
    EXPECT_EQ(acdbEntGet(found), nullptr);
    ASSERT_EQ(acdbEntDel(found), RTNORM);   // brought back
    EXPECT_NE(RbPtr(acdbEntGet(found)), nullptr);

    // FFFFF is well formed but belongs to no object in this small drawing, while xyz is not a hex
    // number at all.
    EXPECT_EQ(acdbHandEnt(L"FFFFF", found), RTERROR);
    EXPECT_EQ(errnoValue(), AdsErrno::kInvalidHandle);
    EXPECT_EQ(acdbHandEnt(L"xyz", found), RTERROR);
}

TEST_F(AdsTest, TableSearchAndNextWalkTheRecords) {
    layer(L"WALLS");
    layer(L"DOORS");
    // The last argument 1 makes the next acdbTblNext go on after the record found. Table and
    // record names match in either case. The layers stand in the order 0, WALLS, DOORS, so the
    // walk gives DOORS and then null.
    RbPtr walls(acdbTblSearch(L"layer", L"walls", 1));
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(codes(walls.get()), (std::vector<int>{0, 2, 70, 62, 6}));
    EXPECT_EQ(text(walls.get(), 2), L"WALLS");
    RbPtr next(acdbTblNext(L"LAYER", 0));
    EXPECT_EQ(text(next.get(), 2), L"DOORS");
    EXPECT_EQ(acdbTblNext(L"LAYER", 0), nullptr);
    // A nonzero second argument starts the walk over, which brings layer 0.
    RbPtr first(acdbTblNext(L"LAYER", 1));
    EXPECT_EQ(text(first.get(), 2), L"0");

    // A layer that is off shows a negative colour.
    AcDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, layer(L"DOORS"), AcDb::kForWrite), Acad::eOk);
    rec->setIsOff(true);
    rec->close();
    // The temporary RbPtr lives until the end of the full expression, so the node from find is
    // still valid when it is read.
    EXPECT_LT(find(RbPtr(acdbTblSearch(L"LAYER", L"DOORS", 0)).get(), 62)->resval.rint, 0);

    EXPECT_EQ(acdbTblSearch(L"LAYER", L"NOSUCH", 0), nullptr);
    EXPECT_EQ(acdbTblSearch(L"NOSUCHTABLE", L"0", 0), nullptr);
    EXPECT_EQ(errnoValue(), AdsErrno::kInvalidTableName);

    ads_name recName;
    ASSERT_EQ(acdbTblObjName(L"LAYER", L"WALLS", recName), RTNORM);
    EXPECT_EQ(idOf(recName), layer(L"WALLS"));
    // acdbEntGet takes the names of table records too. text reads the first 100 group, which is
    // the marker of the base class.
    RbPtr full(acdbEntGet(recName));
    EXPECT_EQ(text(full.get(), 100), L"AcDbSymbolTableRecord");
}

TEST_F(AdsTest, RegAppAddsOnceAndDictionariesAreSearched) {
    EXPECT_EQ(acdbRegApp(L"PLAVEX-ARCH"), RTNORM);
    // Application names ignore case, so this is the same name again. The next one fails because <
    // is not allowed in a symbol name.
    EXPECT_EQ(acdbRegApp(L"plavex-arch"), RTERROR);
    EXPECT_EQ(acdbRegApp(L"BAD<NAME"), RTERROR);
    EXPECT_NE(RbPtr(acdbTblSearch(L"APPID", L"PLAVEX-ARCH", 0)), nullptr);

    ads_name nod;
    ASSERT_EQ(acdbNamedObjDict(nod), RTNORM);
    EXPECT_EQ(idOf(nod), db()->namedObjectsDictionaryId());
    RbPtr group(acdbDictSearch(nod, L"ACAD_GROUP", 0));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(text(group.get(), 0), L"DICTIONARY");
    // A nonzero second argument asks for the first entry, whatever was searched before.
    RbPtr first(acdbDictNext(nod, 1));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(acdbDictSearch(nod, L"NO_SUCH_KEY", 0), nullptr);
}
