// Layer-key styles and the drawing setup: keys in order, the layer of a key, and both kept
// through a DXF save and read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "arch_fixtures.h"

namespace {

AecDbLayerKey key(const wchar_t* name, const wchar_t* layer, Adesk::UInt16 color, const wchar_t* linetype = L"") {
    AecDbLayerKey k;
    k.name = name;
    k.layer = layer;
    k.color = color;
    k.linetype = linetype;
    return k;
}

// The style is still open after it has been added, so the keys can go in before close hands it
// over to the database. The helper returns void because ASSERT_EQ needs that; a failure there ends
// the helper and not the calling test.
void addStyle(AcDbDatabase* db, const wchar_t* name, std::initializer_list<AecDbLayerKey> keys) {
    auto* style = new AecDbLayerKeyStyle;
    AcDbObjectId id;
    ASSERT_EQ(aecAddLayerKeyStyle(db, name, style, id), Acad::eOk);
    for (const auto& k : keys) EXPECT_EQ(style->addKey(k), Acad::eOk);
    style->close();
}

// Plain copies of what the tests compare, so that the layer record can be closed before the checks
// run. The defaults stand for a layer that was not found.
struct LayerFacts {
    bool exists = false;
    int color = 0;
    AcDbObjectId linetype;
};

LayerFacts layerFacts(AcDbDatabase* db, const wchar_t* name) {
    LayerFacts facts;
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return facts;
    AcDbLayerTableRecord* layer = nullptr;
    // A missing layer is an expected answer and leaves exists false. The record is closed just
    // where it was opened, and the table in both cases.
    if (table->getAt(name, layer, AcDb::kForRead) == Acad::eOk) {
        facts.exists = true;
        facts.color = layer->color().colorIndex();
        facts.linetype = layer->linetypeObjectId();
        layer->close();
    }
    table->close();
    return facts;
}

TEST(AecLayerKeyStyle, KeysKeepTheirOrderAndAreFoundWithoutCase) {
    AcDbDatabase db(true, true);
    addStyle(&db, L"Standard", {key(L"ArchWALL100", L"A_WALL", 1), key(L"ArchDIM50", L"A_DIM", 2)});
    AecDbLayerKeyStyle* style = nullptr;
    // Opened for write because a key is added below. Names of styles and keys match without regard
    // to case, so ARCHWALL100 is refused as a duplicate of ArchWALL100 even with another layer and
    // colour. An index past the end gives null.
    ASSERT_EQ(aecOpenLayerKeyStyle(&db, L"STANDARD", style, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(style->keyCount(), 2);
    EXPECT_EQ(style->keyAt(0)->name, L"ArchWALL100");
    EXPECT_EQ(style->keyAt(1)->layer, L"A_DIM");
    EXPECT_EQ(style->keyAt(2), nullptr);
    EXPECT_EQ(style->findKey(L"archdim50")->layer, L"A_DIM");
    EXPECT_EQ(style->addKey(key(L"ARCHWALL100", L"X", 3)), Acad::eDuplicateKey);
    style->close();
    AecDbLayerKeyStyle* missing = nullptr;
    EXPECT_EQ(aecOpenLayerKeyStyle(&db, L"Other", missing, AcDb::kForRead), Acad::eKeyNotFound);
}

TEST(AecLayerKeyStyle, ProvidesTheLayerOfAKeyWithItsColourAndLinetype) {
    AcDbDatabase db(true, true);
    addStyle(&db, L"Standard", {key(L"ArchWALL100", L"A_WALL", 5, L"DASHED")});
    AecDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(aecOpenLayerKeyStyle(&db, L"Standard", style, AcDb::kForRead), Acad::eOk);
    AcDbObjectId layerId;
    // This call has to come before the plain one below, while A_WALL has not yet been provided.
    // With these arguments it reports eNotApplicable, whereas the defaults make the layer and fill
    // in its id.
    EXPECT_EQ(style->provideLayer(L"ArchWALL100", layerId, false, true), Acad::eNotApplicable);
    EXPECT_EQ(style->provideLayer(L"ArchWALL100", layerId), Acad::eOk);
    EXPECT_FALSE(layerId.isNull());
    EXPECT_EQ(style->provideLayer(L"NoSuchKey", layerId), Acad::eKeyNotFound);
    style->close();
    const LayerFacts facts = layerFacts(&db, L"A_WALL");
    EXPECT_TRUE(facts.exists);
    EXPECT_EQ(facts.color, 5);
    // The key asks for DASHED, so a layer left on the continuous linetype would mean that the
    // key's linetype was not applied.
    EXPECT_NE(facts.linetype, db.continuousLinetype());
}

TEST(AecLayerKeyStyle, StylesAndSetupSurviveADxfSaveAndRead) {
    const arch::testing::TempFolder temp("aec_layerkey");
    const auto& folder = temp.path();
    const std::wstring file = (folder / "keys.dxf").wstring();
    {
        // The block ends the life of the first database before the file is read, so the values
        // checked later can come from the file alone. Each one set here differs from that of a new
        // setup, for instance 25 against 2 and 50 against 100, so a lost field shows up.
        AcDbDatabase db(true, true);
        addStyle(&db, L"Velmora", {key(L"ArchWALL50", L"W50", 3), key(L"ArchWALL100", L"W100", 4, L"DASHED")});
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForWrite), Acad::eOk);
        setup->setLayerKeyStyleName(L"Velmora");
        setup->setDisplayConfigurationName(L"Plan 1-100");
        setup->setLengthUnit(25);
        setup->setDrawingScale(50.0);
        setup->setDeviation(0.5);
        setup->setFlag(true);
        setup->close();
        ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
    }
    // Built without a default drawing, as a database that is about to read a file should be.
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk);
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(&back, setup, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(setup->layerKeyStyleName(), L"Velmora");
    EXPECT_STREQ(setup->displayConfigurationName(), L"Plan 1-100");
    EXPECT_EQ(setup->lengthUnit(), 25);
    EXPECT_EQ(setup->drawingScale(), 50.0);
    EXPECT_EQ(setup->deviation(), 0.5);
    EXPECT_TRUE(setup->flag());
    // The test does not set an area unit itself; this is what the setup reports beside length unit
    // 25 after the reading.
    EXPECT_EQ(setup->areaUnit(), 55);
    setup->close();
    AecDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(aecOpenLayerKeyStyle(&back, L"Velmora", style, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(style->keyCount(), 2);
    EXPECT_EQ(style->keyAt(0)->name, L"ArchWALL50");
    EXPECT_EQ(style->keyAt(0)->layer, L"W50");
    EXPECT_EQ(style->keyAt(1)->color, 4);
    EXPECT_EQ(style->keyAt(1)->linetype, L"DASHED");
    style->close();
}

TEST(AecDrawingSetup, ReadingADrawingWithoutSetupFindsNone) {
    AcDbDatabase db(true, true);
    AecDbDrawingSetup* setup = nullptr;
    // The order matters: opening for read must not create a setup, and the later opening for write
    // does, so the checks for absence come first. The pointer stays null on failure.
    EXPECT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForRead), Acad::eKeyNotFound);
    EXPECT_EQ(setup, nullptr);
    EXPECT_EQ(aecLayerKeyStyleDictionary(&db, AcDb::kForRead), nullptr);
    // Made for write with the values of a new setup.
    ASSERT_EQ(aecOpenDrawingSetup(&db, setup, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(setup->lengthUnit(), 2);
    EXPECT_EQ(setup->drawingScale(), 100.0);
    EXPECT_EQ(setup->deviation(), 0.01);
    EXPECT_FALSE(setup->flag());
    // A deviation of 0 is refused, since no finite number of chords follows an arc exactly.
    EXPECT_EQ(setup->setDeviation(0.0), Acad::eInvalidInput);
    setup->close();
}

}  // namespace
