// Block definitions brought in from drawing files found by the product's file lookup, block
// references inserted with scale and attribute values, and attribute values changed and written
// back into an existing reference.
#include "ZUB_CBlockRefInsert.h"

#include <gtest/gtest.h>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "ZUB_CBlockAttrib.h"
#include "ZubAnnotationFixture.h"
#include "ZubBindUI.h"
#include "ZubEnv.h"
#include "ZubResString.h"
#include "ZubTestLayer.h"
#include "adscodes.h"

namespace {

// Drawings are read through the user-interface module's reader. This program either stands in
// for the frame's forwarder (ZubAnnotationStandIns.cpp) or links the frame's own, which loads
// "DorvanUI.arx" from the module folders: the test reader module (modules/, built beside this
// program in "zub_reader") is copied into the product folder's "Support" for it. Without either
// no drawing can be read and the tests that insert from files cannot run.
#define ZUBTEST_SKIP_WITHOUT_READER()                                                              \
    do {                                                                                           \
        if (!drawingReaderReads())                                                                 \
            GTEST_SKIP() << "no drawing reader (user-interface module) in this test program";     \
    } while (false)

// Values copied out of an attribute, so that a test can check them after the database object is
// closed.
struct AttributeSeen {
    std::wstring tag, text;
    int fieldLength = 0;
    double height = 0.0;
    AcGePoint3d position;
};

// Copy of one block reference with its attributes in iterator order. It stays at its defaults when
// the reference cannot be opened.
struct ReferenceSeen {
    std::wstring block, layer;
    AcGeScale3d scale;
    AcGePoint3d position;
    std::vector<AttributeSeen> attributes;
};

// Adds to the annotation fixture a stamp drawing written on demand and helpers that copy database
// contents into plain values. The helpers close what they open, so tests can open the same objects
// again afterwards.
class ZubBlockInsertTest : public ZubAnnotationTest {
protected:
    // The base set-up has to run first, because the reader is copied into the folder it provides.
    // Errors go into ec and are not raised: without the module the set-up still succeeds, and the
    // tests that need a reader are skipped by their own probe.
    void SetUp() override {
        ZubAnnotationTest::SetUp();
        std::error_code ec;
        const auto reader = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "zub_reader" /
                            "DorvanUI.arx";
        if (!ec && std::filesystem::exists(reader))
            std::filesystem::copy_file(reader, folder.driveC() / "Holdrak" / "Support" / "DorvanUI.arx", ec);
    }

    // Writes a room stamp drawing: a line and the attribute definitions ROOMNR (field length 10,
    // height 0.25 at (1, 0, 0)) and AREA (default "0.00"), and a constant one FIRMA, on the layer
    // STEMPEL of colour 3. The platform reads the DXF form of a ".dwg" name.
    void writeStampDrawing(const std::filesystem::path& relative, int stampColor = 3) {
        // A database of its own, built with the default tables and tied to no document, so nothing
        // written here lands in the drawing under test.
        AcDbDatabase stamp(true, true);
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(stamp.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        // The layer must be in the table before the entities are made, since they are put on it by
        // name.
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(L"STEMPEL");
        AcCmColor color;
        color.setColorIndex(static_cast<Adesk::UInt16>(stampColor));
        layer->setColor(color);
        ASSERT_EQ(layers->add(layer), Acad::eOk);
        layer->close();
        layers->close();

        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, stamp.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        // A successful append hands the entity over to the database, so it is closed afterwards
        // and not deleted.
        auto append = [&](AcDbEntity* entity) {
            entity->setLayer(L"STEMPEL");
            ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
            entity->close();
        };
        // Together with the three definitions below this makes four entities in model space, the
        // number the redefinition test counts.
        append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
        auto* number = new AcDbAttributeDefinition(AcGePoint3d(1, 0, 0), L"?", L"ROOMNR", L"Number");
        number->setHeight(0.25);
        number->setFieldLength(10);
        append(number);
        append(new AcDbAttributeDefinition(AcGePoint3d(1, -1, 0), L"0.00", L"AREA", L"Area"));
        auto* constant = new AcDbAttributeDefinition(AcGePoint3d(1, -2, 0), L"Holdrak", L"FIRMA", L"");
        // A constant definition yields no attribute on a reference, so references to this stamp
        // carry two attributes although it has three definitions.
        constant->setConstant(true);
        append(constant);
        space->close();

        // The folder is made through the real path below driveC(), while saving uses the Windows
        // form of the same place: "Holdrak/Bib/ROOMSTAMP.dwg" becomes
        // "C:\Holdrak\Bib\ROOMSTAMP.dwg".
        std::filesystem::create_directories((folder.driveC() / relative).parent_path());
        const std::wstring windowsPath = L"C:\\" + relative.wstring();
        std::wstring path = windowsPath;
        for (auto& c : path)
            if (c == L'/') c = L'\\';
        ASSERT_EQ(stamp.saveAs(path.c_str()), Acad::eOk);
        // A .dwg name is written as DXF under the .dxf name, which serves the .dwg name.
        ASSERT_TRUE(std::filesystem::exists((folder.driveC() / relative).replace_extension(".dxf")));
    }

    // Whether the user-interface module's reader reads a drawing in this program.
    bool drawingReaderReads() {
        writeStampDrawing("Probe/PROBE.dwg");
        // Built without default contents, as a database that a drawing is to be read into must be.
        AcDbDatabase side(false, true);
        if (readDwgDbxAfterNew(&side, L"C:\\Probe\\PROBE.dwg") == 0) return false;
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, side.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
        // A non-zero result alone is not taken as proof: the probe counts as read only when its
        // entities have arrived in model space.
        const bool filled = !space->entityIds().empty();
        space->close();
        return filled;
    }

    // Opens the reference for reading, copies what the tests compare and closes it again. An id
    // that cannot be opened fails the test but still returns, with an empty result, so the caller
    // goes on to its own checks.
    ReferenceSeen readReference(AcDbObjectId id) {
        ReferenceSeen seen;
        AcDbBlockReference* ref = nullptr;
        EXPECT_EQ(acdbOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
        if (ref == nullptr) return seen;
        AcDbBlockTableRecord* block = nullptr;
        if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
            // The name pointer belongs to the block record, so the text is copied before the
            // record is closed.
            const ACHAR* name = nullptr;
            block->getName(name);
            seen.block = name;
            block->close();
        }
        // Unlike the block name, this text is allocated for the caller, who has to free it.
        ACHAR* layer = ref->layer();
        seen.layer = layer;
        std::free(layer);
        seen.scale = ref->scaleFactors();
        seen.position = ref->position();
        // The caller owns the iterator; the unique_ptr deletes it when the function returns.
        std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
        for (it->start(); !it->done(); it->step()) {
            AcDbAttribute* attr = nullptr;
            // An attribute that cannot be opened is left out, which shows up as a smaller
            // attribute count in the tests.
            if (acdbOpenObject(attr, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
            seen.attributes.push_back({attr->tagConst(), attr->textStringConst(), attr->fieldLength(),
                                       attr->height(), attr->position()});
            attr->close();
        }
        ref->close();
        return seen;
    }

    // The message boxes shown since the test began.
    static std::vector<std::wstring> boxesShown() { return zubtest::recordedBoxes(); }

    // Looks the name up in the drawing under test. A table that cannot be opened also gives false,
    // so a false result alone does not prove the name is missing.
    bool blockTableHas(const wchar_t* name) const {
        AcDbBlockTable* table = nullptr;
        if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
        const bool has = table->has(name);
        table->close();
        return has;
    }

    // Compares tags exactly, case included, and gives null when none matches. The pointer leads
    // into the passed ReferenceSeen and is valid only as long as that lives and its attribute list
    // is unchanged.
    static const AttributeSeen* attribute(const ReferenceSeen& seen, const wchar_t* tag) {
        for (const auto& a : seen.attributes)
            if (a.tag == tag) return &a;
        return nullptr;
    }
};

// Takes a bare block name through the whole path: lookup in the product's folders, import of the
// definition, then a reference with layer, scale and attribute values.
TEST_F(ZubBlockInsertTest, BlockNameIsFoundThroughTheLookupAndInsertedWithScaleAndAttributes) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    AcDbObjectId refId;
    {
        ZUB_CBlockRefInsert insert(L"ROOMSTAMP", 0);
        ASSERT_EQ(insert.m_iValid, 1);
        EXPECT_FALSE(insert.m_idBlockDef.isNull());
        // Given in lower case on purpose: the value must still reach the definition tagged ROOMNR,
        // as the check of its text below shows.
        EXPECT_EQ(insert.SetBlockAttrib(L"roomnr", L"1.07"), 1);
        insert.m_dScaleX = insert.m_dScaleY = insert.m_dScaleZ = 2.0;
        insert.m_InsPoint = AcGePoint3d(10, 5, 0);
        // The layer is requested first and must answer RTNORM, so that SetLayer is given a name
        // the drawing knows.
        ASSERT_EQ(test_layer(L"RAUMSTEMPEL", 0), RTNORM);
        EXPECT_EQ(insert.SetLayer(L"RAUMSTEMPEL"), 1);
        ASSERT_EQ(insert.InsertBlockReference(), 1);
        refId = insert.GetObjectIdBlockRef();
    }
    // The id was copied out of the inner block, so the reference is read back after the inserting
    // object has been destroyed.
    ASSERT_FALSE(refId.isNull());
    const ReferenceSeen seen = readReference(refId);
    EXPECT_EQ(seen.block, L"ROOMSTAMP");
    EXPECT_EQ(seen.layer, L"RAUMSTEMPEL");
    EXPECT_DOUBLE_EQ(seen.scale.sx, 2.0);
    EXPECT_DOUBLE_EQ(seen.scale.sy, 2.0);
    EXPECT_DOUBLE_EQ(seen.scale.sz, 2.0);
    EXPECT_TRUE(seen.position.isEqualTo(AcGePoint3d(10, 5, 0)));

    ASSERT_EQ(seen.attributes.size(), 2u) << "the constant definition makes no attribute";
    const AttributeSeen* number = attribute(seen, L"ROOMNR");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, L"1.07");
    // The definition has field length 10, so 10 + 25 = 35 is expected here.
    EXPECT_EQ(number->fieldLength, 35) << "25 more than the definition's";
    // The definition's height 0.25 times the factor 2 gives 0.5.
    EXPECT_DOUBLE_EQ(number->height, 0.5) << "scaled with the reference";
    // The definition sits at (1, 0, 0) in the block. Scaled by 2 that is (2, 0, 0), and moved by
    // the insertion point (10, 5, 0) it gives (12, 5, 0).
    EXPECT_TRUE(number->position.isEqualTo(AcGePoint3d(12, 5, 0)));
    const AttributeSeen* area = attribute(seen, L"AREA");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->text, L"") << "no record: the empty text, not the default";
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    EXPECT_TRUE(boxesShown().empty());
}

// Only the Y factor is set; X and Z must keep their starting value of 1.0, so one factor must not
// spread to the others.
TEST_F(ZubBlockInsertTest, UnequalFactorsAreSetOnTheReference) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    ZUB_CBlockRefInsert insert(L"ROOMSTAMP", 0);
    ASSERT_EQ(insert.m_iValid, 1);
    insert.m_dScaleY = 2.0;
    ASSERT_EQ(insert.InsertBlockReference(), 1);
    const ReferenceSeen seen = readReference(insert.GetObjectIdBlockRef());
    EXPECT_DOUBLE_EQ(seen.scale.sx, 1.0);
    EXPECT_DOUBLE_EQ(seen.scale.sy, 2.0);
    EXPECT_DOUBLE_EQ(seen.scale.sz, 1.0);
}

TEST_F(ZubBlockInsertTest, ExistingDefinitionIsUsedUnchanged) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    ZUB_CBlockRefInsert first(L"ROOMSTAMP", 0);
    ASSERT_EQ(first.m_iValid, 1);
    std::filesystem::remove(folder.driveC() / "Holdrak/Bib/ROOMSTAMP.dwg");
    // The name differs from the first only in case and must lead to the same definition id, not to
    // a second definition.
    ZUB_CBlockRefInsert second(L"roomstamp", 0);
    EXPECT_EQ(second.m_iValid, 1);
    EXPECT_EQ(second.m_idBlockDef, first.m_idBlockDef);
}

// Needs no drawing reader, because no file is found that could be read.
TEST_F(ZubBlockInsertTest, MissingBlockFileIsShownAndReported) {
    ZUB_CBlockRefInsert insert(L"FEHLT", 0);
    EXPECT_EQ(insert.m_iValid, 0);
    const std::vector<std::wstring> boxes = boxesShown();
    // The box text comes from the language library, which may be absent where the tests run. With
    // it one box and one report are expected; without it no box and two reports, the second for
    // the box itself.
    if (*ZubLoadResString(16071) != 0) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(L"FEHLT.dwg"), std::wstring::npos);
        EXPECT_EQ(zubtest::recordedReportCount(), 1);
    } else {
        // Without the language library's text the box cannot be shown: that is reported too.
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(zubtest::recordedReportCount(), 2);
    }
    // An object that is not valid may still be asked to insert: it returns 0 and leaves model
    // space empty.
    EXPECT_EQ(insert.InsertBlockReference(), 0);
    EXPECT_TRUE(modelSpaceEntities().empty());
}

// A block name from drawing data must not lead the lookup out of the product's folders: the
// stamp drawing lies right there, yet a name with "..", a drive or a leading separator is
// refused and treated as not found.
TEST_F(ZubBlockInsertTest, BlockNameThatIsNoPlainFileNameIsRefused) {
    // The drawing exists, so an empty answer below comes from refusing the name and not from a
    // missing file.
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    for (const wchar_t* name : {L"..\\Holdrak\\Bib\\ROOMSTAMP", L"Bib\\..\\Bib\\ROOMSTAMP",
                                L"C:\\Holdrak\\Bib\\ROOMSTAMP", L"\\Holdrak\\Bib\\ROOMSTAMP",
                                L"/Holdrak/Bib/ROOMSTAMP"}) {
        SCOPED_TRACE(std::filesystem::path(name).string());
        const std::wstring file = std::wstring(name) + L".dwg";
        // The counter is returned by reference and set back for each name. The constructor further
        // down can add reports of its own, which would otherwise spoil the count of the next
        // round.
        zubtest::recordedReportCount() = 0;
        EXPECT_STREQ(plvx_findfile(file.c_str()), L"");
        EXPECT_EQ(zubtest::recordedReportCount(), 1);
        ZUB_CBlockRefInsert insert(name, 0);
        EXPECT_EQ(insert.m_iValid, 0);
        // The object being invalid is not enough: the definition must not have entered the drawing
        // either.
        EXPECT_FALSE(blockTableHas(L"ROOMSTAMP"));
    }
    // Below a searched folder and with dots inside a name the lookup still answers.
    EXPECT_STRNE(plvx_findfile(L"Bib\\ROOMSTAMP.dwg"), L"");
    // Here the two dots are part of a longer file name and not a path step of their own, so a
    // check that merely searched for ".." would wrongly refuse it.
    writeStampDrawing("Holdrak/Bib/ROOM..STAMP.dwg");
    EXPECT_STRNE(plvx_findfile(L"ROOM..STAMP.dwg"), L"");
}

// Covers the constructor that takes a full path instead of a block name, and so does not depend on
// the product's search folders.
TEST_F(ZubBlockInsertTest, PathConstructorNamesTheBlockAfterTheFileAndTakesLayerColours) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Projekt/Stempel/RAUM_A.dwg", 5);
    {
        // The drawing gets a STEMPEL layer with colour 1 beforehand, while the file's has colour
        // 5. Only this clash can show that the import overrides the colour of a layer already
        // there.
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(L"STEMPEL");
        AcCmColor red;
        red.setColorIndex(1);
        layer->setColor(red);
        ASSERT_EQ(layers->add(layer), Acad::eOk);
        layer->close();
        layers->close();
    }
    ZUB_CBlockRefInsert insert(CString(L"C:\\Projekt\\Stempel\\RAUM_A.dwg"));
    ASSERT_EQ(insert.m_iValid, 1);
    // The block name is the file name without folder and extension.
    EXPECT_STREQ(insert.m_cStrBlockName, L"RAUM_A");
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(layers->getAt(L"STEMPEL", layer, AcDb::kForRead), Acad::eOk);
    // Colour 5 from the file has replaced the 1 set above.
    EXPECT_EQ(layer->color().colorIndex(), 5);
    layer->close();
    layers->close();

    // Again from a changed file: the definition is redefined in place.
    writeStampDrawing("Projekt/Stempel/RAUM_A.dwg", 6);
    ZUB_CBlockRefInsert again(CString(L"C:\\Projekt\\Stempel\\RAUM_A.dwg"));
    ASSERT_EQ(again.m_iValid, 1);
    // The id must stay the same, because existing references point to their definition by id and
    // would otherwise keep the old contents.
    EXPECT_EQ(again.m_idBlockDef, insert.m_idBlockDef);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, insert.m_idBlockDef, AcDb::kForRead), Acad::eOk);
    int live = 0;
    // By default the iterator skips erased entities, so only the live ones are counted: the line
    // and three definitions make 4. Had the old contents stayed, it would be 8.
    AcDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Acad::eOk);
    for (; !it->done(); it->step()) ++live;
    delete it;
    block->close();
    EXPECT_EQ(live, 4) << "the old entities are gone, the new ones in";
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // The count was still 0 just before, so the one report expected below comes from this missing
    // file.
    ZUB_CBlockRefInsert missing(CString(L"C:\\Projekt\\Stempel\\FEHLT.dwg"));
    EXPECT_EQ(missing.m_iValid, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

// Makes a reference, opens it again through its id, changes one value and reads the reference once
// more.
TEST_F(ZubBlockInsertTest, ExistingReferenceIsReadAndChangedValuesAreWrittenBack) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    AcDbObjectId refId;
    {
        ZUB_CBlockRefInsert insert(L"ROOMSTAMP", 0);
        insert.SetBlockAttrib(L"ROOMNR", L"1.07");
        insert.SetBlockAttrib(L"AREA", L"12.50");
        insert.m_dRotation = 0.5;
        ASSERT_EQ(insert.InsertBlockReference(), 1);
        refId = insert.GetObjectIdBlockRef();
    }
    {
        ZUB_CBlockRefInsert existing(refId);
        ASSERT_EQ(existing.m_iValid, 1);
        EXPECT_STREQ(existing.m_cStrBlockName, L"ROOMSTAMP");
        EXPECT_NEAR(existing.m_dRotation, 0.5, 1e-12);
        CObList list;
        EXPECT_EQ(existing.GetAttributListe(list), 1);
        // The two values set above; the constant FIRMA has no record here.
        ASSERT_EQ(list.GetCount(), 2);
        CString tag, value;
        // The head is ROOMNR, which also comes first among the definitions of the stamp drawing.
        static_cast<ZUB_CBlockAttrib*>(list.GetHead())->GetAttrib(tag, value);
        EXPECT_STREQ(tag, L"ROOMNR");
        EXPECT_STREQ(value, L"1.07");
        // The caller releases the records it was handed, and the list is empty afterwards. The
        // object goes on to change ROOMNR below, so it does not depend on the released records.
        FreeObList_ZUB_CAttrib(list);
        EXPECT_EQ(list.GetCount(), 0);

        // A tag no record has changes nothing; tags are compared exactly.
        EXPECT_EQ(existing.ChangeOneAttribut(L"roomnr", L"9.99"), Acad::eOk);
        // The call answers eOk even when no tag matched, so m_iChanged is what tells whether a
        // value was changed.
        EXPECT_EQ(existing.m_iChanged, 0);
        EXPECT_EQ(existing.ChangeOneAttribut(L"ROOMNR", L"2.01"), Acad::eOk);
        EXPECT_EQ(existing.m_iChanged, 1);
    }
    // Read only after the block has ended and the object that made the change is destroyed. AREA
    // is checked as well, since changing one value must leave the other alone.
    const ReferenceSeen seen = readReference(refId);
    EXPECT_EQ(attribute(seen, L"ROOMNR")->text, L"2.01");
    EXPECT_EQ(attribute(seen, L"AREA")->text, L"12.50");
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// A record without a tag ends the walk over the records instead of being passed over, both when a
// value is changed and when a reference is inserted.
TEST_F(ZubBlockInsertTest, RecordWithEmptyTagStopsTheWork) {
    ZUBTEST_SKIP_WITHOUT_READER();
    writeStampDrawing("Holdrak/Bib/ROOMSTAMP.dwg");
    ZUB_CBlockRefInsert insert(L"ROOMSTAMP", 0);
    ASSERT_EQ(insert.m_iValid, 1);
    // Appended directly to the list, because SetBlockAttrib refuses a null tag.
    auto* tagless = new ZUB_CBlockAttrib();
    insert.m_AttribList.AddTail(tagless);
    EXPECT_EQ(insert.ChangeOneAttribut(L"ROOMNR", L"1"), Acad::eKeyNotFound);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    // The reference stays in model space, without the attribute whose walk stopped.
    EXPECT_EQ(insert.InsertBlockReference(), 0);
    // The report count runs on through this test: one from the change, one from the insertion, and
    // two more from the refused calls at the end.
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
    // A result of 0 therefore does not mean that nothing was created: the reference exists and its
    // id can be fetched.
    EXPECT_FALSE(insert.GetObjectIdBlockRef().isNull());
    EXPECT_TRUE(readReference(insert.GetObjectIdBlockRef()).attributes.empty());

    EXPECT_EQ(insert.SetBlockAttrib(nullptr, L"x"), 0);
    EXPECT_EQ(insert.SetBlockAttrib(L"x", nullptr), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 4);
}

// Uses no fixture, since a record on its own needs no drawing.
TEST(ZubBlockAttribTest, TagIsUpperCasedOnlyThroughSetAttrib) {
    ZUB_CBlockAttrib record;
    EXPECT_DOUBLE_EQ(record.GetWidthFactor(), 1.0);
    EXPECT_EQ(record.SetAttrib(nullptr, L"x"), 0);
    // A null text is accepted and stored as empty, whereas a null tag is refused. SetBlockAttrib
    // is stricter and refuses both.
    EXPECT_EQ(record.SetAttrib(L"RaumNr", nullptr), 1);
    // Filled beforehand so that the check proves GetAttrib overwrites the output even with an
    // empty text.
    CString tag, value = L"old";
    record.GetAttrib(tag, value);
    EXPECT_STREQ(tag, L"RAUMNR");
    EXPECT_STREQ(value, L"");
    // SetTag keeps the spelling it is given. As ChangeOneAttribut compares tags exactly, a record
    // tagged this way answers to "RaumNr" and not to "RAUMNR".
    EXPECT_EQ(record.SetTag(L"RaumNr"), 1);
    EXPECT_STREQ(record.GetTag(), L"RaumNr");
    EXPECT_EQ(record.SetTag(nullptr), 0);
}

}  // namespace
