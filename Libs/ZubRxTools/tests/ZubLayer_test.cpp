// Line types with their German and English names, layers made or adjusted, and the layer of
// single entities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AcDbBlockReference.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbLinetypeTable.h"
#include "ZubEntityHelpers.h"
#include "ZubLayer.h"
#include "ZubWorkingDrawing.h"

namespace {

// Checks line type lookup, the making of layers, and the helpers that change single entities, each
// against a fresh drawing. Small functions of the fixture add or read table records directly
// through the database, so that expected values do not depend on the functions under test. They
// close whatever they open, because a table or record left open would make a later open fail. The
// tests compare return codes, table contents and the number of reports, since a failure has to be
// both returned and reported.
class LayerTest : public ZubWorkingDrawing {
protected:
    // The variable is removed before the base class sets up the drawing. It belongs to the whole
    // process, so its value is kept for TearDown to put back.
    void SetUp() override {
        // The host's line type file is the built-in one: no support folder.
        if (const char* dir = std::getenv("ARCH_SUPPORT_DIR")) savedSupport = dir;
        unsetenv("ARCH_SUPPORT_DIR");
        ZubWorkingDrawing::SetUp();
    }
    // The drawing goes first, while the support folder is still unset. A variable that was not set
    // before stays unset.
    void TearDown() override {
        ZubWorkingDrawing::TearDown();
        if (savedSupport) setenv("ARCH_SUPPORT_DIR", savedSupport->c_str(), 1);
    }

    // After a successful add the table owns the record, so it is only closed here and not deleted.
    AcDbObjectId addLinetype(const wchar_t* name) {
        AcDbLinetypeTable* table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLinetypeTableRecord();
        rec->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Acad::eOk);
        rec->close();
        table->close();
        return id;
    }
    // Gives the null id for a missing name and loads nothing, so a test can use it to tell whether
    // a line type was loaded.
    AcDbObjectId linetype(const wchar_t* name) {
        AcDbLinetypeTable* table = nullptr;
        EXPECT_EQ(db->getLinetypeTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        if (table->getAt(name, id) != Acad::eOk) id = AcDbObjectId::kNull;
        table->close();
        return id;
    }
    // A copy of the layer's values, taken while the record is open, so tests can compare them with
    // nothing left open. For a missing layer the defaults stay, with exists false.
    struct LayerState {
        bool exists = false;
        int color = 0;
        AcDbObjectId linetype;
        bool frozen = false, locked = false, off = false;
        AcDbObjectId id;
    };
    LayerState layer(const wchar_t* name) {
        LayerState state;
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* rec = nullptr;
        if (table->getAt(name, rec, AcDb::kForRead) == Acad::eOk) {
            // The values follow the order in which the members of LayerState are declared; moving
            // a member means changing this list too.
            state = {true, rec->color().colorIndex(), rec->linetypeObjectId(), rec->isFrozen(),
                     rec->isLocked(), rec->isOff(), rec->objectId()};
            rec->close();
        }
        table->close();
        return state;
    }
    // A layer with the given state, made without the functions under test.
    AcDbObjectId addLayer(const wchar_t* name, int color, bool frozen, bool locked, bool off) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLayerTableRecord();
        rec->setName(name);
        AcCmColor c;
        c.setColorIndex(static_cast<Adesk::UInt16>(color));
        rec->setColor(c);
        rec->setIsFrozen(frozen);
        rec->setIsLocked(locked);
        rec->setIsOff(off);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Acad::eOk);
        rec->close();
        table->close();
        return id;
    }

    // Empty when the variable was not set at all, which is different from being set to an empty
    // text.
    std::optional<std::string> savedSupport;
};

TEST_F(LayerTest, HiddenFindsVerdecktWithoutLoading) {
    const AcDbObjectId verdeckt = addLinetype(L"VERDECKT");
    // The drawing has only the German name, and the English one in lower case must find it.
    // Loading HIDDEN instead would leave two records for the same line type, which the next check
    // rules out.
    EXPECT_EQ(ZUB_GetLinetypeId(L"hidden"), verdeckt);
    EXPECT_TRUE(linetype(L"HIDDEN").isNull());
    EXPECT_EQ(ZUB_GetLinetypeId(L"Verdeckt"), verdeckt);
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerTest, LinetypeLookupTable) {
    struct Case {
        const char* desc;
        const wchar_t* asked;
        const wchar_t* answer;  // the record the id must belong to
    };
    const Case cases[] = {
        {"present, other case", L"continuous", L"Continuous"},
        {"German name of a present line type", L"AUSGEZOGEN", L"Continuous"},
        {"missing: loaded from the line type file", L"DASHED", L"DASHED"},
        {"German name missing: its translation loaded", L"VERDECKT", L"HIDDEN"},
        {"unknown everywhere: CONTINUOUS", L"NO_SUCH_TYPE", L"Continuous"},
        {"empty name: CONTINUOUS", L"", L"Continuous"},
        {"null name: CONTINUOUS", nullptr, L"Continuous"},
    };
    // The rows share one drawing, so a line type loaded by one row is present for those after it.
    // VERDECKT therefore has to stand before any row that would load HIDDEN.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId id = ZUB_GetLinetypeId(c.asked);
        EXPECT_FALSE(id.isNull());
        // The expected record is looked up after the call, because a line type that has to be
        // loaded does not exist before it.
        EXPECT_EQ(id, linetype(c.answer));
        EXPECT_TRUE(isClosed(db->linetypeTableId()));
    }
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerTest, LinetypeWithoutDatabaseIsReported) {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_TRUE(ZUB_GetLinetypeId(L"DASHED").isNull());
    EXPECT_EQ(reportCount(), 1u);
}

TEST_F(LayerTest, MakeLayerCreatesAndMakesCurrent) {
    // 5100 is the answer for success and -5001 the one for failure. The last argument, 1, also
    // makes the layer current.
    EXPECT_EQ(ZUB_MakeLayer(L"WALLS", 3, L"DASHED", 1), 5100);
    const LayerState walls = layer(L"WALLS");
    ASSERT_TRUE(walls.exists);
    EXPECT_EQ(walls.color, 3);
    EXPECT_EQ(walls.linetype, linetype(L"DASHED"));
    EXPECT_EQ(db->clayer(), walls.id);
    EXPECT_TRUE(isClosed(walls.id));
    EXPECT_TRUE(isClosed(db->layerTableId()));

    // A new layer without a line type takes that of layer "0"; -1 is by layer (256).
    EXPECT_EQ(ZUB_MakeLayer(L"ROOMS", -1, L"", 0), 5100);
    EXPECT_EQ(layer(L"ROOMS").color, 256);
    EXPECT_EQ(layer(L"ROOMS").linetype, layer(L"0").linetype);
    // ROOMS was made with 0 as the last argument, so WALLS stays the current layer.
    EXPECT_EQ(db->clayer(), walls.id);
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerTest, MakeLayerOnAMatchingLayerChangesNothing) {
    const AcDbObjectId id = addLayer(L"DOORS", 5, false, false, false);
    AcDbObject* rec = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(rec, id, AcDb::kForRead), Acad::eOk);
    WatchingReactor watcher;
    rec->addReactor(&watcher);
    // The record is closed again before the layer is made, since an open reader would refuse the
    // write open that a change needs.
    rec->close();
    EXPECT_EQ(ZUB_MakeLayer(L"doors", 5, nullptr, 0), 5100);
    // Lower case "doors" finds DOORS, the colour is already 5 and no line type is named, so there
    // is nothing to write. The reactor would count even a write that sets the same values.
    EXPECT_EQ(watcher.modifies, 0);
    EXPECT_EQ(ZUB_MakeLayer(L"doors", 5, L"Continuous", 0), 5100);
    EXPECT_EQ(watcher.modifies, 0);
    // Another colour or line type changes it; the line type stays unless one is named.
    EXPECT_EQ(ZUB_MakeLayer(L"doors", -1, nullptr, 0), 5100);
    EXPECT_EQ(watcher.modifies, 1);
    EXPECT_EQ(layer(L"DOORS").color, 256);
    EXPECT_EQ(ZUB_MakeLayer(L"doors", -1, L"HIDDEN", 0), 5100);
    EXPECT_EQ(layer(L"DOORS").linetype, linetype(L"HIDDEN"));
    // The reactor is a local of this test while the layer lives until TearDown, so it has to be
    // detached before it goes out of scope.
    ASSERT_EQ(acdbOpenAcDbObject(rec, id, AcDb::kForRead), Acad::eOk);
    rec->removeReactor(&watcher);
    rec->close();
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerTest, MakeCurrentThawsUnlocksAndSwitchesOn) {
    const AcDbObjectId id = addLayer(L"HIDDEN_STUFF", 7, true, true, true);
    // Colour 7 already matches and no line type is named, so the changes below come from the last
    // argument alone. AutoCAD does not accept a frozen layer as the current one.
    EXPECT_EQ(ZUB_MakeLayer(L"HIDDEN_STUFF", 7, nullptr, 1), 5100);
    const LayerState state = layer(L"HIDDEN_STUFF");
    EXPECT_FALSE(state.frozen);
    EXPECT_FALSE(state.locked);
    EXPECT_FALSE(state.off);
    EXPECT_EQ(db->clayer(), id);
    EXPECT_TRUE(isClosed(id));
}

// Every failure is reported exactly once, and nothing is left open.
TEST_F(LayerTest, MakeLayerFailuresAreReportedOnce) {
    // The obstacle put in place before the call of a row; it is chosen in the switch below.
    enum class Setup { None, NoDrawing, LayerTableHeld, NoContinuous };
    struct Case {
        const char* desc;
        Setup setup;
        const wchar_t* name;
        const wchar_t* linetype;
        int result;
    };
    const Case cases[] = {
        {"empty name", Setup::None, L"", nullptr, -5001},
        {"null name", Setup::None, nullptr, nullptr, -5001},
        {"name the table refuses", Setup::None, L"BAD<NAME", nullptr, -5001},
        {"no drawing", Setup::NoDrawing, L"X", nullptr, -5001},
        {"layer table held open", Setup::LayerTableHeld, L"X", nullptr, -5001},
        // The layer is still made, with the default line type.
        {"line type missing, no CONTINUOUS", Setup::NoContinuous, L"WALLS", L"NO_SUCH_TYPE", 5100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Cleared for each row, so that the count of one report belongs to this row alone.
        zubtest::recordedReports().clear();
        AcDbLayerTable* held = nullptr;
        switch (c.setup) {
            case Setup::None: break;
            case Setup::NoDrawing: acdbHostApplicationServices()->setWorkingDatabase(nullptr); break;
            case Setup::LayerTableHeld:
                ASSERT_EQ(db->getLayerTable(held, AcDb::kForWrite), Acad::eOk);
                break;
            case Setup::NoContinuous: {
                AcDbLinetypeTableRecord* rec = nullptr;
                ASSERT_EQ(acdbOpenObject(rec, linetype(L"Continuous"), AcDb::kForWrite), Acad::eOk);
                // With Continuous renamed, the fallback for an unknown line type fails as well.
                // The new name lasts for the rest of the test, so this row stands last.
                ASSERT_EQ(rec->setName(L"PLAIN"), Acad::eOk);
                rec->close();
                break;
            }
        }
        EXPECT_EQ(ZUB_MakeLayer(c.name, 1, c.linetype, 0), c.result);
        // Holds for the last row too: the layer is made and 5100 returned, but the line type that
        // could not be found is still reported.
        EXPECT_EQ(reportCount(), 1u);
        // The obstacle is removed before the check that the layer table is closed, and before the
        // next row. The working database is set again for each row, which does no harm where it
        // was not changed.
        if (held != nullptr) held->close();
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        EXPECT_TRUE(isClosed(db->layerTableId()));
    }
    // A refused call must leave no half-made layer behind, whereas the row without a line type
    // must have made its layer.
    EXPECT_FALSE(layer(L"BAD<NAME").exists);
    EXPECT_FALSE(layer(L"X").exists);
    EXPECT_TRUE(layer(L"WALLS").exists);
}

TEST_F(LayerTest, EntityLayerIsChangedAndRead) {
    addLayer(L"WALLS", 1, false, false, false);
    const AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name ent;
    ASSERT_EQ(acdbGetAdsName(ent, lineId), Acad::eOk);
    EXPECT_EQ(ZUB_ChangeLayerForEntity(ent, L"walls"), 1);
    // Exactly enough for the five letters of WALLS and the terminator. With a size of 5 the call
    // further down has to fail.
    wchar_t buffer[6];
    EXPECT_EQ(ZUB_GetLayerNameForEntity(ent, buffer, 6), 1);
    // The entity was given "walls", but the name read back is spelled as in the layer table.
    EXPECT_EQ(std::wstring(buffer), L"WALLS");
    EXPECT_EQ(reportCount(), 0u);
    EXPECT_EQ(ZUB_GetLayerNameForEntity(ent, buffer, 5), 0);  // no room for the terminator
    EXPECT_EQ(reportCount(), 1u);
    EXPECT_TRUE(isClosed(lineId));
}

TEST_F(LayerTest, EntityLayerRefusalsAreFailures) {
    const AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name ent;
    ASSERT_EQ(acdbGetAdsName(ent, lineId), Acad::eOk);
    // Regression (ChangeLayerRefusedLayerIsAFailure): a layer the host refuses is not success.
    EXPECT_EQ(ZUB_ChangeLayerForEntity(ent, L"NO_SUCH_LAYER"), 0);
    EXPECT_EQ(reportCount(), 1u);
    EXPECT_EQ(ZUB_ChangeLayerForEntity(ent, L""), 0);
    EXPECT_EQ(reportCount(), 2u);
    AcDbObject* open = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(open, lineId, AcDb::kForRead), Acad::eOk);
    // Layer "0" is in every drawing, so the refusal can only come from the reader that keeps the
    // line from being opened for write.
    EXPECT_EQ(ZUB_ChangeLayerForEntity(ent, L"0"), 0);  // open for read elsewhere
    open->close();
    EXPECT_EQ(reportCount(), 3u);
    wchar_t buffer[8];
    // An ads_name of zeros names no entity, so there is no layer to read and the buffer is not
    // looked at.
    const ads_name nothing = {0, 0};
    EXPECT_EQ(ZUB_GetLayerNameForEntity(nothing, buffer, 8), 0);
    EXPECT_EQ(reportCount(), 4u);
}

TEST_F(LayerTest, InsertIsScaledAboutItsInsertionPoint) {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* door = new AcDbBlockTableRecord();
    door->setName(L"DOOR");
    AcDbObjectId doorId;
    ASSERT_EQ(blocks->add(doorId, door), Acad::eOk);
    door->close();
    blocks->close();
    auto* insert = new AcDbBlockReference(AcGePoint3d(10, 5, 0), doorId);
    const AcDbObjectId insertId = addToModelSpace(insert);
    ads_name ent;
    ASSERT_EQ(acdbGetAdsName(ent, insertId), Acad::eOk);
    // Only the first factor takes effect: 2 is applied to all three axes, and 7 and 9 change
    // nothing. Scaling about the insertion point keeps the position at (10, 5, 0); about the
    // origin it would move to (20, 10, 0).
    EXPECT_EQ(ZUB_ChangeScaleForInsert(ent, 2.0, 7.0, 9.0), 1);
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, insertId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(ref->position().isEqualTo(AcGePoint3d(10, 5, 0)));
    EXPECT_NEAR(ref->scaleFactors().sx, 2.0, 1e-12);
    EXPECT_NEAR(ref->scaleFactors().sy, 2.0, 1e-12);
    EXPECT_NEAR(ref->scaleFactors().sz, 2.0, 1e-12);
    ref->close();

    const AcDbObjectId lineId = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ASSERT_EQ(acdbGetAdsName(ent, lineId), Acad::eOk);
    // A line is no insert, so the answer is 0, but unlike the failures of the layer helpers this
    // one is not reported.
    EXPECT_EQ(ZUB_ChangeScaleForInsert(ent, 2.0, 1.0, 1.0), 0);
    EXPECT_EQ(reportCount(), 0u);
}

}  // namespace
