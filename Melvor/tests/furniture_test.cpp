// The furniture evaluation of Melvor in process: blocks collected from small drawings, ordered,
// assigned to area groups, written as meter CSV rows, pallet stores marked, and the protocol
// calls through the spaces application's service.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "MelvorFurniture.h"
#include "MelvorFurnitureAssign.h"
#include "MelvorFurnitureConfig.h"
#include "MelvorFurnitureCsv.h"
#include "MelvorFurnitureTable.h"
#include "MelvorApp.h"
#include "MelvorAreaTree.h"
#include "MelvorAreaTreeNodes.h"
#include "AcDbObjectPointer.h"
#include "QuorvelSpacePrefs.h"
#include "AcApDocManager.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "aced/documents.h"
#include "MelvorPalStore.h"
#include "MelvorProtocolService.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "acedss.h"
#include "acedstatus.h"
#include "arch_fixtures.h"
#include "arch_fuzz.h"
#include "arch_modules_loaded.h"
#include "arch_ui_session.h"
#include "arch_working_drawing.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxdlinker.h"
#include "rxservice.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The folder is a function-local static: it is made on the first call and shared by the tests of
// this process. The csv file, the support folder and the saved drawing lie in it, so a file left
// by one test is still there for the next.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-furniture-test"};
    return folder.path();
}

// The registration runs while globals are initialised, because googletest takes environments only
// before the tests start. It owns the object from then on, hence the plain new. What is passed is
// the function tempFolder, not its result.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"Melvor.arx"}));

using arch::testing::messageBoxes;

// An attribute definition of a block: tag and default text.
struct Attdef {
    const wchar_t* tag;
    const wchar_t* text;
};
// A line of a block from (x0, y0) to (x1, y1) on a layer.
struct BlockLine {
    double x0, y0, x1, y1;
    // A line is a meter line unless a test names another layer, as the collection test does with
    // layer 0 to show that such a line is not measured.
    const wchar_t* layer = L"METER_LINE";
};

// A drawing with multi-view block definitions of furniture and their references.
class FurnitureDrawing : public arch::testing::WorkingDrawing {
protected:
    // The standard content and the layer must be in the drawing before a test adds definitions or
    // meter lines. The block list is reached through a free function and outlives the fixture, so
    // it is cleared here as well as in TearDown: whatever ran before cannot add to the counts of
    // this test.
    void SetUp() override {
        WorkingDrawing::SetUp();
        aecEnsureStandardContent(db.get());
        addLayer(L"METER_LINE");
        clearFurnitureBlockLists();
        win::ui::clearTranscript();
    }
    void TearDown() override {
        // The list is emptied before the base class ends the drawing that its blocks were
        // collected from.
        clearFurnitureBlockLists();
        win::ui::inputQueue().clear();
        WorkingDrawing::TearDown();
    }

    // ASSERT leaves only this helper, not the test that called it. The layer has to be in the
    // table before addBlock sets it on a line by name.
    void addLayer(const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(name);
        table->add(layer);
        layer->close();
        table->close();
    }

    // Adds a block with attribute definitions and lines and returns its id. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value. The database owns the
    // block and its entities once they are added, so they are closed here and never deleted.
    AcDbObjectId addBlock(const wchar_t* name, std::vector<Attdef> attdefs, std::vector<BlockLine> lines = {}) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, block), Acad::eOk);
        table->close();
        for (const Attdef& a : attdefs) {
            auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), a.text, a.tag, L"");
            block->appendAcDbEntity(attdef);
            attdef->close();
        }
        for (const BlockLine& l : lines) {
            auto* line = new AcDbLine(AcGePoint3d(l.x0, l.y0, 0), AcGePoint3d(l.x1, l.y1, 0));
            block->appendAcDbEntity(line);
            // The layer is set after the append: only then does the line belong to this drawing,
            // in whose layer table the name is looked up.
            line->setLayer(l.layer);
            line->close();
        }
        block->close();
        return id;
    }

    // The definition has one view block, given by name, so several definitions can share a block.
    // The pallet tests rely on the definition name too, since width and depth are read from it.
    AcDbObjectId addDefinition(const wchar_t* name, const wchar_t* block) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddMvBlockDef(db.get(), name, {{AecDbDispRepMvBlockRef::desc(), block}}, id), Acad::eOk);
        return id;
    }

    // Inserts one reference. The texts replace the defaults of the attribute definitions for this
    // reference alone, and tags that are not listed keep their default. The scale is the same on
    // all three axes and the rotation is in radians.
    AcDbObjectId addReference(AcDbObjectId defId, AcGePoint3d at, std::map<std::wstring, std::wstring> texts = {},
                              double scale = 1.0, double rotation = 0.0) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddMvBlockRef(db.get(), defId, at, AcDbObjectId(), id), Acad::eOk);
        AecDbMvBlockRef* ref = nullptr;
        EXPECT_EQ(acdbOpenObject(ref, id, AcDb::kForWrite), Acad::eOk);
        for (const auto& [tag, text] : texts) EXPECT_EQ(ref->setAttributeText(tag.c_str(), text.c_str()), Acad::eOk);
        ref->setScale(AcGeScale3d(scale, scale, scale));
        ref->setRotation(rotation);
        ref->close();
        return id;
    }

    // The last point must not repeat the first, because setClosed adds the closing segment.
    AcDbObjectId addOutline(std::vector<AcGePoint2d> points) {
        auto* polyline = new AcDbPolyline();
        for (unsigned i = 0; i < points.size(); ++i) polyline->addVertexAt(i, points[i]);
        polyline->setClosed(true);
        return append(polyline);
    }

    // Takes over the entity: it belongs to model space after the append and is closed here, so
    // callers go on with the returned id and not with the pointer.
    AcDbObjectId append(AcDbEntity* entity) {
        AcDbBlockTableRecord* model = nullptr;
        EXPECT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        model->appendAcDbEntity(id, entity);
        entity->close();
        model->close();
        return id;
    }

    // The pointers are borrowed from the global list. They have to be used before the list is
    // cleared again.
    static std::vector<const CBlockObject*> collected() {
        std::vector<const CBlockObject*> blocks;
        const CBlockList& list = furnitureBlockList();
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            blocks.push_back(static_cast<const CBlockObject*>(list.GetNext(pos)));
        return blocks;
    }

    std::wstring attributeText(AcDbObjectId ref, const wchar_t* tag) {
        AecDbMvBlockRef* r = nullptr;
        if (acdbOpenObject(r, ref, AcDb::kForRead) != Acad::eOk) return L"<not open>";
        const AecMvBlockAttribute* a = r->attribute(0, tag);
        // The text is copied while the reference is still open. The two bracketed markers equal no
        // expected text, so a failed open or a missing attribute shows up as a mismatch instead of
        // a crash.
        const std::wstring text = a != nullptr ? a->text : L"<none>";
        r->close();
        return text;
    }
};

// A counted shelf. The cases below turn it into other kinds by giving a reference its own EVALUATE
// text instead of defining another block.
const std::vector<Attdef> kFurniture = {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"CT"}};

// ---- collection ---------------------------------------------------------------------------------

TEST_F(FurnitureDrawing, CollectionReadsTypeEvaluationAndFactor) {
    struct Case {
        const char* desc;
        std::vector<Attdef> attdefs;
        std::map<std::wstring, std::wstring> texts;
        // The fields after collected are compared only when the block is collected, so cases that
        // expect no block leave them at their defaults.
        bool collected, metered = false, hasFactor = false;
        double factor = 1.0;
    };
    // m_hasFactor tells a given factor from the default. FACTOR 0 and abc are unusable and leave
    // false with 1.0, while FACTOR 1 gives true with the same value 1.0.
    const std::vector<Case> cases = {
        {"FURN_TYPE without an EVALUATE definition", {{L"FURN_TYPE", L"Shelf"}}, {}, false},
        {"EVALUATE X", kFurniture, {{L"EVALUATE", L"X"}}, false},
        {"EVALUATE ct in lower case counts", kFurniture, {{L"EVALUATE", L"ct"}}, true, false},
        {"EVALUATE M meters", kFurniture, {{L"EVALUATE", L"M"}}, true, true},
        {"FACTOR 0", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"CT"}, {L"FACTOR", L"0"}}, {}, true, false, false, 1.0},
        {"FACTOR abc", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"CT"}, {L"FACTOR", L"abc"}}, {}, true, false, false, 1.0},
        {"FACTOR 1", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"CT"}, {L"FACTOR", L"1"}}, {}, true, false, true, 1.0},
        {"FACTOR 2.5", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"CT"}, {L"FACTOR", L"2.5"}}, {}, true, false, true, 2.5},
    };
    // Blocks and definitions of earlier cases stay in the drawing, and names in a table must be
    // unique, so each case numbers its own: B1 with definition DB1, then B2 with DB2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const std::wstring name = L"B" + std::to_wstring(++n);
        addBlock(name.c_str(), c.attdefs);
        const AcDbObjectId def = addDefinition((L"D" + name).c_str(), name.c_str());
        addReference(def, {0, 0, 0}, c.texts);
        // Collecting appends to the list and returns the length of the whole list. Without this
        // clear the second collected case would return 2, and front() would still be the first
        // block.
        clearFurnitureBlockLists();
        CStringList types;
        CStringArray tags;
        // Passing the definition as filter limits the collection to this case, although the
        // references of the earlier cases are still in model space.
        EXPECT_EQ(collectFurnitureBlocks(types, tags, def, nullptr), c.collected ? 1 : 0);
        if (!c.collected) continue;
        const CBlockObject& b = *collected().front();
        EXPECT_EQ(b.m_furnType, CString(L"Shelf"));
        EXPECT_EQ(b.m_metered, c.metered);
        EXPECT_EQ(b.m_hasFactor, c.hasFactor);
        EXPECT_DOUBLE_EQ(b.m_factor, c.factor);
        // The collected name is that of the multi-view definition (DB1), not that of its view
        // block (B1).
        EXPECT_EQ(b.m_name, CString((L"D" + name).c_str()));
    }
}

TEST_F(FurnitureDrawing, CollectionMetersTypesSharedBlocksAndFilter) {
    // Meter lines of 2 and 3 inserted at scale 2, turned and moved: total 10.
    addBlock(L"RUN", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"M"}, {L"FURN_COMP", L"K1"}},
             {{0, 0, 2, 0}, {0, 1, 0, 4}, {0, 0, 9, 0, L"0"}});
    const AcDbObjectId run = addDefinition(L"RUN-1", L"RUN");
    addReference(run, {100, 50, 0}, {}, 2.0, M_PI / 2);
    // "Shelf" and "shelf" are two types; two definitions share one view block.
    addBlock(L"SHARED", kFurniture);
    // The attribute text shelf is set on the reference of FIRST alone. The reference of SECOND
    // keeps the default Shelf from the block they share.
    const AcDbObjectId first = addDefinition(L"FIRST", L"SHARED");
    const AcDbObjectId second = addDefinition(L"SECOND", L"SHARED");
    addReference(first, {0, 0, 0}, {{L"FURN_TYPE", L"shelf"}});
    addReference(second, {5, 0, 0});

    CStringList types;
    CStringArray tags;
    ASSERT_EQ(collectFurnitureBlocks(types, tags, run, nullptr), 1);
    const CBlockObject& metered = *collected().front();
    EXPECT_TRUE(metered.m_metered);
    // Three lines are in the block, but the one of length 9 lies on layer 0 and is left out. The
    // other two give 2 * 2 + 3 * 2 = 10 at scale 2.
    EXPECT_EQ(metered.m_meterLineCount, 2);
    EXPECT_NEAR(metered.m_totalMeterLength, 10.0, 1e-9);
    EXPECT_TRUE(metered.m_meterStarts[0].isEqualTo(AcGePoint3d(100, 50, 0)));
    // The end (2, 0) becomes (4, 0) by the scale, (0, 4) by the quarter turn and (100, 54) by the
    // insertion point. The meter points are therefore in drawing coordinates, ready to be compared
    // with area outlines.
    EXPECT_TRUE(metered.m_meterEnds[0].isEqualTo(AcGePoint3d(100, 54, 0)));
    // FURN_TYPE and EVALUATE steer the collection and do not appear among the tags. Only the
    // remaining attribute does.
    ASSERT_EQ(tags.GetSize(), 1);
    EXPECT_EQ(tags[0], CString(L"FURN_COMP"));

    // Without a filter the list grows by the other references and counts all of them.
    EXPECT_EQ(collectFurnitureBlocks(types, tags, AcDbObjectId(), nullptr), 4);
    // The 4 is made up of the one block from the filtered call and three from this one, so the
    // reference of RUN-1 is now in the list twice.
    std::vector<std::wstring> names, typeNames;
    for (const CBlockObject* b : collected()) names.push_back(b->m_name.GetString());
    for (POSITION pos = types.GetHeadPosition(); pos != nullptr;) typeNames.push_back(types.GetNext(pos).GetString());
    // The reference of SECOND appears under the name FIRST: definitions that share a view block go
    // by a single name.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"RUN-1", L"RUN-1", L"FIRST", L"FIRST"}));
    // The same two lists were passed to both calls, yet each type and each tag is in them once.
    // Type names are compared with case, so Shelf and shelf both stay.
    EXPECT_EQ(typeNames, (std::vector<std::wstring>{L"Shelf", L"shelf"}));
    EXPECT_EQ(tags.GetSize(), 1);
}

// ---- ordering -----------------------------------------------------------------------------------

std::unique_ptr<CBlockObject> block(const wchar_t* type, bool metered, std::vector<CString> values,
                                    std::vector<CString> tags = {}) {
    auto b = std::make_unique<CBlockObject>();
    b->m_furnType = type;
    b->m_metered = metered;
    // Tags and values are parallel arrays of equal length. With the same tag V everywhere, the
    // tags are equal and the values alone decide the order.
    if (tags.empty()) tags.assign(values.size(), CString(L"V"));
    b->m_attributeTags = tags;
    b->m_attributeValues = values;
    return b;
}

// Turns a list into text that can be compared: the group key of each block followed by its values.
// For type S the key reads SAN when metered and SBN when counted, so a block with the values 1 and
// 9 gives SBN 1 9.
std::vector<std::wstring> order(const CObList& list) {
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* b = static_cast<const CBlockObject*>(list.GetNext(pos));
        std::wstring text = furnitureGroupKey(*b).GetString();
        for (const CString& v : b->m_attributeValues) text += L" " + std::wstring(v.GetString());
        out.push_back(text);
    }
    return out;
}

TEST(FurnitureOrder, EqualBlocksLieTogetherMeteredFirst) {
    struct Case {
        const char* desc;
        std::vector<std::tuple<const wchar_t*, bool, std::vector<CString>>> blocks;
        std::vector<std::wstring> sorted;
    };
    // The type decides before the number of values: S with one value comes before T with none.
    // Within a type, fewer values come first. Comparing with case puts B before a, because capital
    // letters have the lower character codes.
    const std::vector<Case> cases = {
        {"values 1,9 before 2,5; the two 1,9 together",
         {{L"S", false, {L"1", L"9"}}, {L"S", false, {L"2", L"5"}}, {L"S", false, {L"1", L"9"}}},
         {L"SBN 1 9", L"SBN 1 9", L"SBN 2 5"}},
        {"metered before counted", {{L"S", false, {}}, {L"S", true, {}}}, {L"SAN", L"SBN"}},
        {"fewer values first, then the type", {{L"T", false, {}}, {L"S", false, {L"a"}}, {L"S", false, {}}},
         {L"SBN", L"SBN a", L"TBN"}},
        {"values compare with case", {{L"S", false, {L"a"}}, {L"S", false, {L"B"}}}, {L"SBN B", L"SBN a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        CBlockList list;
        // The list takes over each released block, and sorting only changes the order in which it
        // holds them.
        for (const auto& [type, metered, values] : c.blocks) list.AddTail(block(type, metered, values).release());
        sortFurnitureBlocks(list);
        EXPECT_EQ(order(list), c.sorted);
    }
    // The order is strict: neither of two equal blocks is less, and tags decide between equal values.
    const auto a = block(L"S", false, {L"1"}, {L"A"}), b = block(L"S", false, {L"1"}, {L"B"});
    EXPECT_FALSE(isFurnitureGroupLess(*a, *a));
    EXPECT_TRUE(isFurnitureGroupLess(*a, *b));
    EXPECT_FALSE(isFurnitureGroupLess(*b, *a));
}

TEST(FurnitureOrder, ProgressMeterRunsOnlyAboveNinetyBlocks) {
    // These are the two sides of the limit: 90 is the largest count that sorts without a meter and
    // 91 the smallest that shows one.
    for (const int count : {90, 91}) {
        SCOPED_TRACE(count);
        CBlockList list;
        // The types alternate A, B, A, so the list starts unsorted and the checks on front and
        // back show that the sort itself ran for both counts.
        for (int i = 0; i < count; ++i) list.AddTail(block(i % 2 ? L"B" : L"A", false, {}).release());
        // A meter shown before stays unless the sort ran its own and restored the status bar.
        acedSetStatusBarProgressMeter(L"other", 0, 1);
        sortFurnitureBlocks(list);
        EXPECT_EQ(aced::statusbar::meter().shown, count <= 90);
        // With 90 blocks the meter set above is still shown, so it is taken away here and the next
        // round starts without one.
        acedRestoreStatusBar();
        EXPECT_EQ(order(list).front(), L"ABN");
        EXPECT_EQ(order(list).back(), L"BBN");
    }
}

// ---- assignment ---------------------------------------------------------------------------------

struct Segment {
    double x0, y0, x1, y1;
};

// Builds a metered block from lines alone and leaves m_position unset, since the lines decide
// where its length goes. A factor of exactly 1.0 means that the block has none.
std::unique_ptr<CBlockObject> meteredBlock(std::vector<Segment> lines, double factor = 1.0) {
    auto b = std::make_unique<CBlockObject>();
    b->m_metered = true;
    b->m_hasFactor = factor != 1.0;
    b->m_factor = factor;
    for (const Segment& s : lines) {
        b->m_meterStarts.emplace_back(s.x0, s.y0, 0);
        b->m_meterEnds.emplace_back(s.x1, s.y1, 0);
        // The total is the plain drawn length without the factor. The shares are parts of this
        // total, which is why a factor does not change them.
        b->m_totalMeterLength += std::hypot(s.x1 - s.x0, s.y1 - s.y0);
    }
    b->m_meterLineCount = static_cast<int>(lines.size());
    return b;
}

// A counted block needs nothing but its position. It has no lines and no length.
std::unique_ptr<CBlockObject> countedBlock(double x, double y) {
    auto b = std::make_unique<CBlockObject>();
    b->m_position = AcGePoint3d(x, y, 0);
    return b;
}

// Area groups of axis-parallel rectangles (x0, y0, x1, y1), named A, B, ...
struct Groups {
    CObList list;
    // The groups live in this vector and the list only borrows them. Moving the unique_ptrs when
    // the vector grows leaves the groups at their addresses, so the pointers in the list stay
    // valid.
    std::vector<std::unique_ptr<CFlaechenGruppe>> owned;
    explicit Groups(std::vector<std::vector<AecGeRing>> rings) {
        char name = 'A';
        for (auto& r : rings) {
            auto g = std::make_unique<CFlaechenGruppe>();
            g->m_name = CString(std::wstring(1, wchar_t(name)).c_str());
            // The name is read here and then stepped on to the next letter, so this line must
            // follow the one that sets m_name. Group A gets colour 10, B gets 11.
            g->m_groupColor = 10 + (name++ - 'A');
            g->m_rings = r;
            g->m_ringCount = static_cast<int>(r.size());
            list.AddTail(g.get());
            owned.push_back(std::move(g));
        }
    }
};

AecGeRing rect(double x0, double y0, double x1, double y1) { return AecGeRing::rectangle({x0, y0}, {x1, y1}); }

TEST(FurnitureAssignment, BlocksGoToTheirGroups) {
    struct Case {
        const char* desc;
        std::unique_ptr<CBlockObject> block;
        std::vector<std::vector<AecGeRing>> groups;
        bool applyFactor;
        std::vector<std::pair<std::wstring, double>> lengths;  // per assignment: group, length
        std::vector<double> shares;
        std::wstring main;
    };
    // A Case holds a unique_ptr and can only be moved. An initialiser list would have to copy it,
    // so the cases are pushed one by one.
    std::vector<Case> cases;
    // The point (10, 5) lies exactly on the right edge x = 10. A block on the edge does not count
    // as inside, so it gets no assignment, an empty main group and colour 0.
    cases.push_back({"counted on an outline", countedBlock(10, 5), {{rect(0, 0, 10, 10)}}, false, {}, {}, L""});
    // The point is inside both rectangles, but a counted block goes to the first group in list
    // order that holds it. Its length is 0 and its share is 1.
    cases.push_back({"counted in two overlapping groups", countedBlock(5, 5),
                     {{rect(0, 0, 10, 10)}, {rect(2, 2, 8, 8)}}, false, {{L"A", 0.0}}, {1.0}, L"A"});
    // The lines are 3 and 5 long, so the shares are 3 / 8 = 0.375 and 5 / 8 = 0.625. The main
    // group is the one with the greater length, here the second.
    cases.push_back({"metered 3 in A and 5 in B", meteredBlock({{1, 1, 4, 1}, {11, 1, 16, 1}}),
                     {{rect(0, 0, 10, 10)}, {rect(10, 0, 20, 10)}}, false, {{L"A", 3}, {L"B", 5}}, {0.375, 0.625}, L"B"});
    // One line from x = 6 to x = 14 is split at the common edge x = 10 into 4 and 4. A later group
    // must be longer to become the main group, so A stays.
    cases.push_back({"metered 4 and 4: the first wins", meteredBlock({{6, 1, 14, 1}}),
                     {{rect(0, 0, 10, 10)}, {rect(10, 0, 20, 10)}}, false, {{L"A", 4}, {L"B", 4}}, {0.5, 0.5}, L"A"});
    // The factor turns 3 and 5 into 6 and 10. The shares stay at 0.375 and 0.625 because both
    // lengths grow alike.
    cases.push_back({"factor 2 doubles the lengths, not the shares", meteredBlock({{1, 1, 4, 1}, {11, 1, 16, 1}}, 2.0),
                     {{rect(0, 0, 10, 10)}, {rect(10, 0, 20, 10)}}, true, {{L"A", 6}, {L"B", 10}}, {0.375, 0.625}, L"B"});
    cases.push_back({"factor without applyFactor", meteredBlock({{1, 1, 4, 1}}, 2.0), {{rect(0, 0, 10, 10)}}, false,
                     {{L"A", 3}}, {1.0}, L"A"});
    // Both rectangles contain the whole line. A, which comes first in the list, takes all 3, and
    // nothing is left to give to B.
    cases.push_back({"the first group holds it all: later groups get nothing", meteredBlock({{1, 1, 4, 1}}),
                     {{rect(0, 0, 10, 10)}, {rect(0, 0, 20, 10)}}, false, {{L"A", 3}}, {1.0}, L"A"});
    // A U-shaped outline: the line leaves through the notch and comes back.
    const AecGeRing u({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}});
    // At y = 6 the arms of the U reach from x = 0 to 3 and from 7 to 10. Of the line from 1 to 9,
    // the parts 1 to 3 and 7 to 9 are inside: 4 of 8, a share of 0.5. Shares need not add up to 1.
    cases.push_back({"leaving a concave outline counts the inside parts", meteredBlock({{1, 6, 9, 6}}), {{u}}, false,
                     {{L"A", 4}}, {0.5}, L"A"});
    // The first line runs along the bottom of the notch and counts as outside, but its 4 units
    // stay in the total. The second adds 1 inside, so the share is 1 / 5 = 0.2.
    cases.push_back({"a stretch along the outline counts nothing", meteredBlock({{3, 4, 7, 4}, {1, 1, 2, 1}}), {{u}},
                     false, {{L"A", 1}}, {0.2}, L"A"});
    cases.push_back({"outside every group", meteredBlock({{30, 1, 34, 1}}), {{rect(0, 0, 10, 10)}}, false, {}, {}, L""});
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        Groups groups(c.groups);
        assignBlockToAreaGroups(*c.block, groups.list, c.applyFactor);
        // The count is a field of its own beside the vector, so both are checked. The ASSERT after
        // it guards the indexing in the loop.
        EXPECT_EQ(c.block->m_assignmentCount, static_cast<int>(c.lengths.size()));
        ASSERT_EQ(c.block->m_assignments.size(), c.lengths.size());
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_EQ(c.block->m_assignments[i].m_groupName, CString(c.lengths[i].first.c_str()));
            EXPECT_NEAR(c.block->m_assignments[i].m_length, c.lengths[i].second, 1e-9);
            EXPECT_NEAR(c.block->m_assignments[i].m_share, c.shares[i], 1e-9);
        }
        EXPECT_EQ(c.block->m_mainGroupName, CString(c.main.c_str()));
        // Groups numbers its colours from 10 for A, so the letter of the main group gives the
        // expected colour. Without a main group it is 0.
        EXPECT_EQ(c.block->m_mainGroupColor, c.main.empty() ? 0 : 10 + (c.main[0] - L'A'));
    }
}

// ---- CSV rows -----------------------------------------------------------------------------------

std::unique_ptr<CBlockObject> shelf(std::vector<std::pair<CString, CString>> attributes) {
    auto b = std::make_unique<CBlockObject>();
    b->m_furnType = L"SHELF";
    for (const auto& [tag, value] : attributes) {
        // The tag and its value go in at the same index, which is how the two arrays belong
        // together.
        b->m_attributeTags.push_back(tag);
        b->m_attributeValues.push_back(value);
    }
    return b;
}

// Fills in by hand what assignBlockToAreaGroups would leave on a block, so the csv and table tests
// need no geometry. The shares are not set.
void assign(CBlockObject& b, std::vector<std::pair<const wchar_t*, double>> parts) {
    double longest = 0.0;
    for (const auto& [group, length] : parts) {
        CFlaechenZuordnung z;
        z.m_groupName = group;
        z.m_length = length;
        b.m_assignments.push_back(z);
        // The comparison is strict: of equal lengths the first stays the main group, and a length
        // of 0, as counted blocks have here, never makes one.
        if (length > longest) {
            longest = length;
            b.m_mainGroupName = group;
        }
    }
    b.m_assignmentCount = static_cast<int>(parts.size());
}

// Writes the rows to a file and gives back its bytes. The same file is used for every case, and
// modeCreate empties it each time.
std::string csvOf(CObList& blocks) {
    const fs::path file = tempFolder() / "meter.csv";
    {
        CStdioFile out;
        EXPECT_TRUE(out.Open(file.wstring().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        writeFurnitureCsvRows(blocks, out, 1.0);
        // The file is closed before it is read back, so that no buffered text is still missing
        // from it.
        out.Close();
    }
    // Read in binary mode so that the line ends arrive as they were written and \r\n can be
    // compared.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FurnitureCsv, OneLinePerKindAndGroup) {
    const std::pair<CString, CString> number{L"FURN_NUMBER", L"100"}, comp{L"FURN_COMP", L"K1"};
    struct Case {
        const char* desc;
        std::vector<std::unique_ptr<CBlockObject>> blocks;
        // The fields of a row are FURN_NUMBER, the type, FURN_COMP, the sum of PAL_STORE, CT or M,
        // the group, and then the number of blocks or the metres with three decimals.
        std::string csv;
    };
    std::vector<Case> cases;
    {
        // The shelf in no group gets a row with an empty group name, and that row comes before the
        // one for A although the first block of the list is in A.
        Case c{"three shelves, two in A, one outside", {}, "\"100\";\"SHELF\";\"K1\";0;\"CT\";\"\";1\r\n"
                                                            "\"100\";\"SHELF\";\"K1\";0;\"CT\";\"A\";2\r\n"};
        for (int i = 0; i < 3; ++i) c.blocks.push_back(shelf({number, comp}));
        assign(*c.blocks[0], {{L"A", 0.0}});
        assign(*c.blocks[2], {{L"A", 0.0}});
        cases.push_back(std::move(c));
    }
    {
        // A adds up 1.5 and 2.0 from the two blocks to 3.500, while B has the 1.25 of the first
        // block alone.
        Case c{"metres in A and B, in the order the groups occur", {},
               "\"100\";\"SHELF\";\"K1\";0;\"M\";\"A\";3.500\r\n\"100\";\"SHELF\";\"K1\";0;\"M\";\"B\";1.250\r\n"};
        for (int i = 0; i < 2; ++i) {
            c.blocks.push_back(shelf({number, comp}));
            c.blocks.back()->m_metered = true;
        }
        assign(*c.blocks[0], {{L"A", 1.5}, {L"B", 1.25}});
        assign(*c.blocks[1], {{L"A", 2.0}});
        cases.push_back(std::move(c));
    }
    {
        // The metres go to every group a block touches: A gets 3 + 2 + 2 = 7, C gets 1 and B gets
        // 3. The 4 pallets of a block count once, in its main group: the first two blocks bring A
        // to 8, the third gives its 4 to B, and C stays at 0.
        Case c{"pallets go to the main group only", {},
               "\"\";\"SHELF\";\"\";8;\"M\";\"A\";7.000\r\n\"\";\"SHELF\";\"\";0;\"M\";\"C\";1.000\r\n"
               "\"\";\"SHELF\";\"\";4;\"M\";\"B\";3.000\r\n"};
        for (int i = 0; i < 3; ++i) {
            c.blocks.push_back(shelf({{L"PAL_STORE", L"4"}}));
            c.blocks.back()->m_metered = true;
        }
        assign(*c.blocks[0], {{L"A", 3.0}, {L"C", 1.0}});
        assign(*c.blocks[1], {{L"A", 2.0}});
        assign(*c.blocks[2], {{L"A", 2.0}, {L"B", 3.0}});
        cases.push_back(std::move(c));
    }
    {
        // FURN_COMP is part of the kind, so K1 and K2 get separate rows although number and type
        // agree. The quote inside the number is written once and is not doubled.
        Case c{"other components are other kinds; quotes stay as they are", {},
               "\"1\"0\";\"SHELF\";\"K1\";0;\"CT\";\"\";1\r\n\"1\"0\";\"SHELF\";\"K2\";0;\"CT\";\"\";1\r\n"};
        c.blocks.push_back(shelf({{L"FURN_NUMBER", L"1\"0"}, comp}));
        c.blocks.push_back(shelf({{L"FURN_NUMBER", L"1\"0"}, {L"FURN_COMP", L"K2"}}));
        cases.push_back(std::move(c));
    }
    {
        // A counted block in no group still gets a row, but a metered one without any assigned
        // length has nothing to report.
        Case c{"metered blocks without length write nothing", {}, ""};
        c.blocks.push_back(shelf({number}));
        c.blocks.back()->m_metered = true;
        cases.push_back(std::move(c));
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        CBlockList list;
        for (auto& b : c.blocks) list.AddTail(b.release());
        EXPECT_EQ(csvOf(list), c.csv);
        // Writing the rows leaves one more block at the end of the caller's list, with this type.
        // The list owns it like the others. A list that was empty stays empty, as the last check
        // shows.
        EXPECT_EQ(static_cast<const CBlockObject*>(list.GetTail())->m_furnType, CString(L"99999999999999999999"));
    }
    CBlockList empty;
    EXPECT_EQ(csvOf(empty), "");
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- pallet stores ------------------------------------------------------------------------------

// Counts the objects modified (written and closed) while it is attached.
class ModifiedObjects : public AcDbDatabaseReactor {
public:
    // A set of ids is kept, so a reference counts once however often it is modified.
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override { ids.insert(object->objectId()); }
    std::set<AcDbObjectId> ids;
};

class PalStores : public FurnitureDrawing {
protected:
    void SetUp() override {
        FurnitureDrawing::SetUp();
        addBlock(L"PARKBLK", {{L"FURN_TYPE", L"Park"}, {L"EVALUATE", L"CT"}, {L"PAL_STORE", L"0"}});
        // The definition name carries the size: width 250 and depth 500. A reference without
        // rotation covers that rectangle to the right of and above its insertion point.
        park = addDefinition(L"PARK-250-500", L"PARKBLK");
    }
    AcDbObjectId park;
};

TEST_F(PalStores, MarkedByTheOutlinesThatHoldTheirFootprint) {
    // The left outline has its upper right corner cut off along x + y = 1900.
    const AcDbObjectId left = addOutline({{0, 0}, {1000, 0}, {1000, 900}, {900, 1000}, {0, 1000}});
    const AcDbObjectId right = addOutline({{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}});
    // The circle reaches from x = 3000 to 7000 and wholly contains the footprint of the last case.
    // It still marks nothing, although its id is passed along with the two polylines.
    const AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(5000, 500, 0), AcGeVector3d::kZAxis, 2000));
    struct Case {
        const char* desc;
        AcGePoint3d at;
        const wchar_t* before;
        const wchar_t* after;
        // States whether the reference may be modified at all. A text that is already right must
        // not be written again, even with the same value.
        bool written;
        double rotation = 0.0;
    };
    // The footprint at (710, 460) ends at (960, 960), and 1920 lies beyond the cut at 1900, so one
    // corner is enough to give 0. At (950, 100) a quarter turn makes it cover x from 450 to 950,
    // inside the left outline, while unturned it would reach 1200. Outside, only the text 1 is set
    // to 0, and 1.0 stays as it is.
    const std::vector<Case> cases = {
        {"inside", {100, 100, 0}, L"0", L"1", true},
        {"touching the outline from inside", {0, 100, 0}, L"0", L"1", true},
        {"inside already 1: not written", {300, 100, 0}, L"1", L"1", false},
        {"one corner outside, most inside", {710, 460, 0}, L"1", L"0", true},
        {"across two outlines", {900, 100, 0}, L"1", L"0", true},
        {"turned into the outline", {950, 100, 0}, L"0", L"1", true, M_PI / 2},
        {"1.0 inside becomes 1", {100, 400, 0}, L"1.0", L"1", true},
        {"1.0 outside stays", {3000, 100, 0}, L"1.0", L"1.0", false},
        {"inside a circle only", {4900, 100, 0}, L"1", L"0", true},
    };
    std::vector<AcDbObjectId> refs;
    // The references are made before the reactor is attached, so that setting their first texts
    // does not count as a modification.
    for (const Case& c : cases) refs.push_back(addReference(park, c.at, {{L"PAL_STORE", c.before}}, 1.0, c.rotation));
    AcDbObjectIdArray outlines;
    for (AcDbObjectId id : {left, right, circle}) outlines.append(id);
    ModifiedObjects modified;
    db->addReactor(&modified);
    // One reference serves as the sample, yet the loop below checks them all: the call works on
    // every reference of the sample's definition.
    updatePalStoreFlags(refs.front(), outlines);
    // The database holds a plain pointer to the reactor, which lives on the stack, so it has to be
    // removed before the test ends.
    db->removeReactor(&modified);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].desc);
        EXPECT_EQ(attributeText(refs[i], L"PAL_STORE"), cases[i].after);
        EXPECT_EQ(modified.ids.count(refs[i]) == 1, cases[i].written);
    }
    EXPECT_TRUE(messageBoxes().empty());
    // The call leaves no collected blocks behind in the global list.
    EXPECT_TRUE(furnitureBlockList().IsEmpty());
}

TEST_F(PalStores, DefinitionsThatCannotBeMarked) {
    // Without an EVALUATE definition the block is no furniture block, so its name PLAIN-1-2, which
    // does hold two numbers, does not help.
    addBlock(L"PLAIN", {{L"FURN_TYPE", L"Park"}, {L"PAL_STORE", L"0"}});
    // Width and depth are the two parts after the dashes. Both must be there, be greater than 0
    // and be numbers to their last character, which 0, a single dash and 250x each fail.
    const AcDbObjectId zero = addDefinition(L"SPACE-0-500", L"PARKBLK");
    const AcDbObjectId oneDash = addDefinition(L"SPACE-500", L"PARKBLK");
    const AcDbObjectId trailing = addDefinition(L"PARK-250x-500", L"PARKBLK");
    const AcDbObjectId plain = addDefinition(L"PLAIN-1-2", L"PLAIN");
    const AcDbObjectId outline = addOutline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* desc;
        AcDbObjectId sample;
        std::wstring message;
    };
    // The references are all added while this list is built, before the first call runs.
    const std::vector<Case> cases = {
        {"a width of 0", addReference(zero, {0, 0, 0}), L"gives no width and depth"},
        {"one dash only", addReference(oneDash, {0, 0, 0}), L"gives no width and depth"},
        {"a width with letters behind the number", addReference(trailing, {0, 0, 0}), L"gives no width and depth"},
        {"no reference is a furniture block", addReference(plain, {0, 0, 0}), L"There is no furniture block"},
        {"the sample is no reference", outline, L"sample block reference cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        // No outlines are passed, so the sample is the only input that differs between the cases.
        updatePalStoreFlags(c.sample, AcDbObjectIdArray());
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.message), std::wstring::npos) << std::string(boxes[0].begin(), boxes[0].end());
    }
}

// ---- configured evaluation ----------------------------------------------------------------------

TEST(FurnitureConfig, PrefixesMatchWithoutRegardToCase) {
    CStringArray prefixes;
    for (const wchar_t* p : {L"REG-", L"GON-", L""}) prefixes.Add(p);
    EXPECT_EQ(findConfigPrefix(L"reg-a1-120", prefixes), 0);
    EXPECT_EQ(findConfigPrefix(L"GON-1", prefixes), 1);
    EXPECT_EQ(findConfigPrefix(L"RE", prefixes), 2);
    prefixes.RemoveAt(2);
    EXPECT_EQ(findConfigPrefix(L"RE", prefixes), -1);
}

TEST_F(FurnitureDrawing, ConfiguredEvaluationSaysWhyItMakesNoSheet) {
    // The support folder is named by an environment variable for the length of this test, so that
    // eval_blocks.cfg is looked for here.
    const fs::path support = tempFolder() / "support";
    fs::create_directories(support);
    ::setenv("ARCH_SUPPORT_DIR", support.string().c_str(), 1);
    addBlock(L"RUN", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"M"}}, {{0, 0, 2, 0}});
    addBlock(L"RACK", kFurniture);
    // The service dictionary is needed for the last case, which takes the spaces application's
    // service out while the evaluation runs.
    AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
    struct Case {
        const char* desc;
        const char* cfg;  // null: no file
        std::vector<const wchar_t*> definitions;  // one reference each, of RUN or RACK by their names
        int mode;
        bool service;
        std::wstring message;
    };
    // A usable line is a prefix, a semicolon and a count greater than 0, and 256 is already too
    // large. Other lines are skipped, and a file with none left counts as unusable. RACK matches
    // its prefix in the counted case but is not metered, so it does not qualify.
    const std::vector<Case> cases = {
        {"no file", nullptr, {L"REG-1"}, 1, true, L"eval_blocks.cfg was not found"},
        {"only lines without ; or with 0", "REG-\nREG-;0\nREG-;x\n", {L"REG-1"}, 1, true, L"has no usable line"},
        // 4294967302 is 2^32 + 6: read in 32 bits it would come back as 6.
        {"only counts past any block name", "REG-;4294967302\nREG-;256\n", {L"REG-1"}, 1, true, L"has no usable line"},
        {"no furniture", "REG-;4\n", {}, 1, true, L"no furniture blocks"},
        {"only counted blocks", "RACK;4\n", {L"RACK-1"}, 2, true, L"None of the furniture blocks"},
        {"no prefix matches", "GON-;4\n", {L"REG-1"}, 2, true, L"None of the furniture blocks"},
        {"the area group cannot be opened", "REG-;4\n", {L"REG-1"}, 2, true, L"area group cannot be opened"},
        {"without the spaces application", "REG-;4\n", {L"REG-1"}, 1, false, L"spaces application is not loaded"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Takes away the file of the case before. If there is none, remove just returns false, so
        // the case without a file needs no special treatment.
        fs::remove(support / "eval_blocks.cfg");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the evaluation reads it.
        if (c.cfg != nullptr) std::ofstream(support / "eval_blocks.cfg") << c.cfg;
        AcDbObjectIdArray selection;
        for (const wchar_t* name : c.definitions) {
            // The number goes at the end, as in REG-1-1, so that the name is unique in the drawing
            // and still starts with the configured prefix.
            const std::wstring unique = std::wstring(name) + L"-" + std::to_wstring(++n);
            const wchar_t* block = std::wstring(name).rfind(L"RACK", 0) == 0 ? L"RACK" : L"RUN";
            selection.append(addReference(addDefinition(unique.c_str(), block), {0, 0, 0}));
        }
        AcRxObject* service = c.service ? nullptr : services->remove(L"KavrinUIArxService");
        win::ui::clearTranscript();
        // The null id stands for an area group that cannot be opened. The cases that end earlier
        // never get as far as this message.
        evaluateBlocksWithConfig(c.mode, selection, AcDbObjectId());
        // The service goes back before the first ASSERT, which could otherwise end the test while
        // it is missing and make later tests fail as well.
        if (service != nullptr) services->atPut(L"KavrinUIArxService", service);
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.message), std::wstring::npos) << std::string(boxes[0].begin(), boxes[0].end());
        // A refused evaluation must also leave the global list empty, or its blocks would turn up
        // in the next one.
        EXPECT_TRUE(furnitureBlockList().IsEmpty());
        // The references of this case are not those of the next.
        for (const AcDbObjectId& id : selection) {
            AcDbEntity* e = nullptr;
            if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
                e->erase();
                e->close();
            }
        }
    }
    ::unsetenv("ARCH_SUPPORT_DIR");
}

// Mutants of the configuration file: each evaluation ends with one message, none crashes.
TEST_F(FurnitureDrawing, SurvivesMutatedConfigurationFiles) {
    const fs::path support = tempFolder() / "support";
    fs::create_directories(support);
    ::setenv("ARCH_SUPPORT_DIR", support.string().c_str(), 1);
    // The sample mixes \n and \r\n, spaces before a count, an empty prefix and a count that is no
    // number, so the mutants start from good and bad lines alike.
    const std::string sample = "REG-;4\nGON-;12\r\nRACK;  7\n;3\nPAL;x\n";
    const int mutants = arch::testing::fuzzMutants(100);
    for (int i = 0; i < mutants; ++i) {
        // Binary mode keeps each byte of the mutant as it is, and trunc removes what a longer one
        // before it left behind.
        std::ofstream(support / "eval_blocks.cfg", std::ios::binary | std::ios::trunc)
            << arch::testing::mutate(sample, i, {";", "4294967302", "\n"});
        win::ui::clearTranscript();
        // The selection is empty, so a mutant that is still a usable configuration ends with a
        // message as well. That makes exactly one box the right result for every mutant.
        evaluateBlocksWithConfig(1, AcDbObjectIdArray(), AcDbObjectId());
        EXPECT_EQ(messageBoxes().size(), 1u) << "mutant " << i;
        EXPECT_TRUE(furnitureBlockList().IsEmpty());
    }
    ::unsetenv("ARCH_SUPPORT_DIR");
}

// ---- the commands -------------------------------------------------------------------------------

// Without eval_blocks.cfg an evaluation that starts says so (message 29): it shows whether the
// selection reached it.
TEST_F(FurnitureDrawing, EvaluationOfSelectedBlocksTakesThePickFirstSetOrAsks) {
    addBlock(L"RUN", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"M"}}, {{0, 0, 2, 0}});
    const AcDbObjectId ref = addReference(addDefinition(L"RUN-1", L"RUN"), {0, 0, 0});
    const AcDbObjectId outline = addOutline({{50, 50}, {60, 50}, {60, 60}});
    // Gives the text to type at a selection prompt to pick this entity: a # and the handle in
    // hexadecimal. A handle has at most 16 digits, so the buffer of 20 holds it with its end mark.
    auto handle = [](AcDbObjectId id) {
        ACHAR text[20];
        id.handle().getIntoAsciiBuffer(text);
        return L"#" + std::wstring(text);
    };
    auto pickFirst = [](std::vector<AcDbObjectId> ids) {
        ads_name set = {0, 0};
        for (AcDbObjectId id : ids) {
            ads_name entity;
            acdbGetAdsName(entity, id);
            // The name {0, 0} means that there is no set yet. The first call then passes null,
            // which creates a set holding the entity, and later calls add to that set.
            acedSSAdd(entity, set[0] == 0 && set[1] == 0 ? nullptr : set, set);
        }
        // Without ids a null set is passed, which clears the pick-first selection. The loop below
        // uses this to reset the state after each case.
        acedSSSetFirst(ids.empty() ? nullptr : set, nullptr);
    };
    struct Case {
        const char* desc;
        std::vector<AcDbObjectId> preselected;
        std::vector<std::wstring> typed;
        bool asked;
        // An empty text means that no message box may appear. Choosing nothing is a normal end,
        // while a cancelled selection is reported.
        std::wstring message;
    };
    const std::vector<Case> cases = {
        {"pick-first blocks are taken without asking", {ref}, {}, false, L"eval_blocks.cfg was not found"},
        {"without pick-first the user selects", {}, {handle(ref), L""}, true, L"eval_blocks.cfg was not found"},
        {"pick-first of other entities: asked, none selected", {outline}, {handle(outline), L""}, true, L""},
        {"nothing selected", {}, {L""}, true, L""},
        {"a cancelled selection", {}, {L"<Esc>"}, true, L"The selection failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        aced::output::clearCaptured();
        pickFirst(c.preselected);
        // The answers are queued before the command starts because it reads them as it prompts. An
        // empty token is the Enter that ends a selection.
        for (const std::wstring& t : c.typed) win::ui::inputQueue().pushToken(t);
        aced::runTypedCommand(L"_ARCH_EVAL_SEL");
        EXPECT_EQ(aced::output::captured().find(L"Select the blocks to evaluate") != std::wstring::npos, c.asked);
        const auto boxes = messageBoxes();
        EXPECT_EQ(boxes.size(), c.message.empty() ? 0u : 1u);
        if (!boxes.empty()) {
            EXPECT_NE(boxes[0].find(c.message), std::wstring::npos);
        }
        // Tokens that the command did not read would otherwise answer the prompts of the next
        // case.
        win::ui::inputQueue().clear();
        pickFirst({});
    }
}

TEST_F(FurnitureDrawing, PalletStoreCommandEndsOnFailedInput) {
    addOutline({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        const char* desc;
        std::vector<std::wstring> typed;
        size_t boxes;
    };
    // Enter without an outline ends the command silently, while Esc gives a message. In the last
    // case ALL and Enter finish the outline selection, so the Esc reaches the second prompt, the
    // one for the sample.
    const std::vector<Case> cases = {
        {"no outline selected", {L""}, 0},
        {"the outline selection cancelled", {L"<Esc>"}, 1},
        {"the sample pick cancelled", {L"ALL", L"", L"<Esc>"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        for (const std::wstring& t : c.typed) win::ui::inputQueue().pushToken(t);
        aced::runTypedCommand(L"_ARCH_COUNT_PARK");
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes == 1) {
            EXPECT_EQ(boxes[0], L"Nothing was selected.");
        }
        win::ui::inputQueue().clear();
    }
}

// ---- table rows ---------------------------------------------------------------------------------

std::unique_ptr<CBlockObject> furniture(const wchar_t* type, bool metered, std::vector<std::pair<const wchar_t*, double>> parts,
                                        std::vector<std::pair<CString, CString>> attributes = {}) {
    // shelf sets its own type, so the type is set again here. assign then adds the groups and the
    // main group.
    auto b = shelf(std::move(attributes));
    b->m_furnType = type;
    b->m_metered = metered;
    assign(*b, std::move(parts));
    return b;
}

// The blocks of a list, owned by it: the list and what the builders append are deleted at the end.
struct OwnedBlocks {
    CBlockList list;
    explicit OwnedBlocks(std::vector<std::unique_ptr<CBlockObject>> blocks) {
        for (auto& b : blocks) list.AddTail(b.release());
    }
};

TEST(FurnitureTable, SummaryRowsSumPerKindAndGroupColumn) {
    std::vector<std::unique_ptr<CBlockObject>> blocks;
    blocks.push_back(furniture(L"Rack", false, {}));  // in no group: skipped
    blocks.push_back(furniture(L"Shelf", true, {{L"A", 1.5}, {L"B", 0.5}}));
    blocks.push_back(furniture(L"Shelf", true, {{L"B", 2.0}}));
    blocks.push_back(furniture(L"Gondola", false, {{L"B", 0.0}}));
    blocks.push_back(furniture(L"Gondola", false, {{L"B", 0.0}}));
    blocks.push_back(furniture(L"Gondola", false, {{L"C", 0.0}}));  // C is no column
    OwnedBlocks owned(std::move(blocks));
    CStringArray columns;
    // The names come in the order in which the blocks first mention them: A and B from the first
    // shelf, C from the last gondola. The Rack adds none.
    EXPECT_EQ(collectAssignedGroupNames(owned.list, columns), 3);
    EXPECT_EQ(columns[0], CString(L"A"));
    EXPECT_EQ(columns[2], CString(L"C"));
    // C is dropped as a column, so the third Gondola has no place in the table and must not be
    // counted.
    columns.RemoveAt(2);
    CObList rows;
    buildSummaryRows(owned.list, columns, rows);
    ASSERT_EQ(rows.GetCount(), 2);
    const auto* first = static_cast<const CTabellenZeileSummarisch*>(rows.GetHead());
    const auto* second = static_cast<const CTabellenZeileSummarisch*>(rows.GetTail());
    EXPECT_EQ(first->m_furnType, CString(L"Shelf"));
    EXPECT_TRUE(first->m_metered);
    // The first shelf gives 1.5 in A and 0.5 in B, the second 2.0 in B, which makes 1.5 and 2.5.
    EXPECT_EQ(first->m_values, (std::vector<double>{1.5, 2.5}));
    EXPECT_EQ(second->m_furnType, CString(L"Gondola"));
    EXPECT_EQ(second->m_valueCount, 2);
    // Counted blocks add 1 each instead of their length of 0, so the two in B give 2.0.
    EXPECT_EQ(second->m_values, (std::vector<double>{0.0, 2.0}));
    // A CObList does not delete the objects it points to, so the rows have to be freed with this
    // call. It also empties the list, which is filled again below.
    deleteTableRows(rows);

    // Without any assigned block there are no rows.
    OwnedBlocks unassigned([] {
        std::vector<std::unique_ptr<CBlockObject>> v;
        v.push_back(furniture(L"Rack", false, {}));
        return v;
    }());
    buildSummaryRows(unassigned.list, columns, rows);
    EXPECT_TRUE(rows.IsEmpty());
}

TEST(FurnitureTable, SingleRowsCloseEachTypeWithACountAndAnEmptyRow) {
    const std::pair<CString, CString> colour{L"COLOUR", L"red"}, size{L"SIZE", L"2"};
    std::vector<std::unique_ptr<CBlockObject>> blocks;
    // SIZE stands before COLOUR here and is not among the columns, so the value has to be found by
    // its tag and not by its position.
    blocks.push_back(furniture(L"Shelf", true, {{L"A", 1.0}}, {size, colour}));
    blocks.push_back(furniture(L"Shelf", true, {}, {colour}));
    blocks.push_back(furniture(L"Gondola", false, {{L"B", 1.0}}));
    OwnedBlocks owned(std::move(blocks));
    CStringArray columns;
    columns.Add(L"COLOUR");
    CObList rows;
    buildSingleRows(owned.list, columns, rows);
    std::vector<std::wstring> seen;
    for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
        const auto* row = static_cast<const CTabellenZeileEinzeln*>(rows.GetNext(pos));
        // Count rows and empty rows also have one value per column, so the index 0 below is valid
        // for each row.
        ASSERT_EQ(row->m_values.GetSize(), 1);
        seen.push_back(std::wstring(row->m_columnA) + L"|" + std::wstring(row->m_columnB) + L"|" +
                       std::wstring(row->m_values[0]));
    }
    // The label is fetched from the program's texts instead of being spelled out, so the test does
    // not depend on its wording.
    const std::wstring count = std::wstring(melvorText(24));
    // A block in no group still gets a row, with column B empty. The count row comes after the
    // last block of a type, 2 for Shelf and 1 for Gondola, and an empty row follows it, at the end
    // of the table as well.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Shelf|A|red", L"Shelf||red", count + L"|2|", L"||", L"Gondola|B|",
                                               count + L"|1|", L"||"}));
    deleteTableRows(rows);
}

TEST(FurnitureTable, RemovalsAndColumnNames) {
    std::vector<std::unique_ptr<CBlockObject>> blocks;
    blocks.push_back(furniture(L"Shelf", true, {}));
    blocks.push_back(furniture(L"Shelf", false, {}));
    blocks.push_back(furniture(L"shelf", true, {}));
    blocks.push_back(furniture(L"Gondola", false, {}));
    OwnedBlocks owned(std::move(blocks));
    CFurnType meteredShelf;
    meteredShelf.m_name = L"Shelf";
    meteredShelf.m_metered = true;
    CObList kinds;
    // The list borrows the address of a local object. That works because a CObList never deletes
    // its elements.
    kinds.AddTail(&meteredShelf);
    // A kind is the name together with the way of evaluation, compared with case. The counted
    // Shelf and the metered shelf therefore stay.
    removeBlocksOfFurnTypes(owned.list, kinds);
    ASSERT_EQ(owned.list.GetCount(), 3) << "only the metered Shelf without factor goes";
    CStringArray names;
    names.Add(L"Gondola");
    names.Add(L"shelf");
    // Here the name alone decides, so Gondola and shelf go whatever their evaluation. The counted
    // Shelf is left because its capital letter differs.
    removeBlocksOfTypeNames(owned.list, names);
    ASSERT_EQ(owned.list.GetCount(), 1);
    EXPECT_FALSE(static_cast<const CBlockObject*>(owned.list.GetHead())->m_metered);
    EXPECT_EQ(columnIndexOf(names, L"shelf"), 1);
    EXPECT_EQ(columnIndexOf(names, L"SHELF"), -1);

    // The second argument is added to the starting column. D is the 4th letter, so 22 more gives
    // the 26th, Z, and 23 more gives AA. From C, 3 + 50 = 53 is 26 + 26 + 1, which is BA.
    EXPECT_EQ(naechsteSpalte(L'D', 0), CString(L"D"));
    EXPECT_EQ(naechsteSpalte(L'D', 22), CString(L"Z"));
    EXPECT_EQ(naechsteSpalte(L'D', 23), CString(L"AA"));
    EXPECT_EQ(naechsteSpalte(L'C', 24), CString(L"AA"));
    EXPECT_EQ(naechsteSpalte(L'C', 50), CString(L"BA"));
}

// ---- commands on a document --------------------------------------------------------------------

// A saved document with the zones Root > A, B, a space in each, a metered "Shelf" in A and a
// counted "Gondola" in B.
class FurnitureDocument : public FurnitureDrawing {
protected:
    // Replaces the base SetUp instead of calling it, because the commands need an open document.
    // The content, the layer and the cleared list that the base would give are set up here on the
    // document's database.
    void SetUp() override {
        ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
        acDocManager->activateDocument(doc);
        // The document owns its database: the fixture's pointer is released before it closes.
        db.reset(doc->database());
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        QuorvelSpacePrefs::initStandard(db.get());
        aecEnsureStandardContent(db.get());
        aecEnsureZoneContent(db.get());
        addLayer(L"METER_LINE");
        clearFurnitureBlockLists();
        const wchar_t* names[] = {L"Root", L"A", L"B"};
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(aecAddZone(db.get(), names[i], AcDbObjectId(), AcGePoint3d(0, -i, 0), zones[i]), Acad::eOk);
        int added = 0;
        // Zones A and B are attached below Root and each gets a room of 5 by 4: A from x = 0 to 5,
        // B from 6 to 11. The gap between them keeps the two from touching.
        for (int i = 1; i < 3; ++i) {
            ASSERT_EQ(aecAttachToZone(zones[0], zones[i], added), Acad::eOk);
            const double x = (i - 1) * 6.0;
            AcDbObjectId space;
            ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile({AecGeRing::rectangle({x, 0}, {x + 5, 4})}), L"Room", 2.5,
                                  false, space),
                      Acad::eOk);
            ASSERT_EQ(aecAttachToZone(zones[i], space, added), Acad::eOk);
        }
        addBlock(L"SHELF_V", {{L"FURN_TYPE", L"Shelf"}, {L"EVALUATE", L"M"}}, {{0, 0, 1.2, 0}});
        addBlock(L"GONDOLA_V", {{L"FURN_TYPE", L"Gondola"}, {L"EVALUATE", L"CT"}});
        // The shelf's meter line runs from (1, 1) to (2.2, 1), wholly inside the room of A. The
        // gondola at (7, 1) is inside the room of B.
        shelfRef = addReference(addDefinition(L"Shelf", L"SHELF_V"), AcGePoint3d(1, 1, 0));
        gondolaRef = addReference(addDefinition(L"Gondola", L"GONDOLA_V"), AcGePoint3d(7, 1, 0));
        drawing = tempFolder() / "Markt 12.dwg";
        // The drawing is saved so that it has a path, from which the export takes the folder and
        // the name of its csv file.
        ASSERT_EQ(aced::documents::saveDrawing(doc, drawing.wstring()), Acad::eOk);
        win::ui::clearTranscript();
    }
    // The order matters: the tree is ended by a command and so needs the document still open. The
    // fixture then gives up its pointer without deleting the database, and closing the document
    // frees it.
    void TearDown() override {
        clearFurnitureBlockLists();
        win::ui::inputQueue().clear();
        aced::runTypedCommand(L"ARCH_END_TREE");
        db.release();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        aced::documents::closeAll(true);
    }

    std::string exportedCsv() {
        aced::runTypedCommand(L"ARCH_EXPFURN");
        // The export file is named after the drawing, without its extension and with _meter.csv
        // added.
        std::ifstream in(tempFolder() / "Markt 12_meter.csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int colourOf(AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        // No colour index is negative, so -1 cannot be taken for the colour of an entity that was
        // opened.
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return -1;
        const int colour = entity->colorIndex();
        entity->close();
        return colour;
    }

    AcApDocument* doc = nullptr;
    AcDbObjectId zones[3];
    AcDbObjectId shelfRef, gondolaRef;
    fs::path drawing;
};

TEST_F(FurnitureDocument, ExportWritesTheMeterFileBesideTheDrawing) {
    EXPECT_EQ(exportedCsv(), "") << "without a gross-floor-area root the file stays empty";
    // The export finds its area groups below the zone stored here. Setting it is the only
    // difference from the first run.
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db.get());
    // The rows are in sorted order, Gondola before Shelf, not in the order of insertion. An EOF
    // line closes the file, and the shelf's 1.2 is written with three decimals.
    const std::string expected =
        "\"\";\"Gondola\";\"\";0;\"CT\";\"B\";1\r\n\"\";\"Shelf\";\"\";0;\"M\";\"A\";1.200\r\nEOF\r\n";
    EXPECT_EQ(exportedCsv(), expected);
    EXPECT_EQ(exportedCsv(), expected) << "a second run empties the file first";
    {
        // The block ends the life of the pointer, which closes the zone. The export that follows
        // has to be able to open it again.
        AcDbObjectPointer<AecDbZone> root(zones[0], AcDb::kForWrite);
        ASSERT_EQ(root.openStatus(), Acad::eOk);
        root->setName(L"Total Area");
    }
    // With the root renamed, the rows and their amounts stay the same, but no block is assigned to
    // a group any more.
    EXPECT_EQ(exportedCsv(), "\"\";\"Gondola\";\"\";0;\"CT\";\"\";1\r\n\"\";\"Shelf\";\"\";0;\"M\";\"\";1.200\r\nEOF\r\n");
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(FurnitureDocument, ColouringAndSingleEvaluationNeedATreeSelection) {
    for (const wchar_t* command : {L"ARCH_BLOCKCOL", L"ARCH_EVAL_SINGLE"}) {
        win::ui::clearTranscript();
        aced::runTypedCommand(command);
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(124))}) << command;
    }
    // The root has to be set before the tree is started, since the tree is built from it.
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db.get());
    aced::runTypedCommand(L"ARCH_START_TREE");
    win::ui::inputQueue().clear();
    ASSERT_NE(currentAreaTree(), nullptr);
    // A block gets the number of its zone's tree node as its colour. The checks for greater than 0
    // make sure that both zones really are in the tree.
    const int colourA = getTreeNodeNumber(zones[1]), colourB = getTreeNodeNumber(zones[2]);
    ASSERT_GT(colourA, 0);
    ASSERT_GT(colourB, 0);
    win::ui::clearTranscript();
    aced::runTypedCommand(L"ARCH_BLOCKCOL");
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(colourOf(shelfRef), colourA);
    EXPECT_EQ(colourOf(gondolaRef), colourB);
}

TEST_F(FurnitureDocument, EvaluationDialogStaysOpenWhileNothingIsChosen) {
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db.get());
    aced::runTypedCommand(L"ARCH_START_TREE");
    win::ui::inputQueue().clear();
    struct Case {
        const char* desc;
        // A line of the script drives the dialog once. The ok in each script is refused because
        // nothing is checked, so the dialog is still open for the cancel after it.
        const wchar_t* script;
    };
    const std::vector<Case> cases = {
        {"summarised, every kind unchecked", L"@dialog 203 click 1017\n@dialog 203 ok\n@dialog 203 cancel\n"},
        {"single rows, every type unchecked",
         L"@dialog 203 check 2008 on\n@dialog 203 itemcheck 2009 0 off\n@dialog 203 itemcheck 2009 1 off\n"
         L"@dialog 203 ok\n@dialog 203 cancel\n"},
        {"both modes off: the single-row choice, still nothing checked",
         L"@dialog 203 check 2007 off\n@dialog 203 click 1017\n@dialog 203 ok\n@dialog 203 cancel\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        win::ui::inputQueue().loadScript(c.script);
        aced::runTypedCommand(L"ARCH_PA_DO_TABLE");
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(128))});
        // An empty queue shows that the cancel was read. Had the ok closed the dialog, that line
        // would still be waiting here.
        EXPECT_TRUE(win::ui::inputQueue().empty());
        // 256 is the colour index for ByLayer, which the reference has had since it was inserted.
        EXPECT_EQ(colourOf(shelfRef), 256) << "a cancelled evaluation colours nothing";
    }
    win::ui::inputQueue().clear();
    aced::runTypedCommand(L"ARCH_END_TREE");
    win::ui::clearTranscript();
    // With the tree ended the command stops before any dialog, so no script is loaded for it.
    aced::runTypedCommand(L"ARCH_PA_DO_TABLE");
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(124))});
}

// ---- protocol calls through the service ------------------------------------------------------------

TEST(FurnitureProtocolService, WithoutTheSpacesApplicationEveryCallGivesZero) {
    AcRxDictionary* services = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY));
    // A call needs both entries, the service object and its class, which are kept under the same
    // name in two dictionaries. The test takes them out one after the other.
    AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    ASSERT_TRUE(acrxServiceIsRegistered(L"KavrinUIArxService"));
    win::ui::clearTranscript();

    // The service gone: nothing is made, nothing is shown.
    AcRxObject* service = services->remove(L"KavrinUIArxService");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(svcCreateExlProtokoll(0), 0);
    EXPECT_EQ(svcNeueZeile(0), 0);
    EXPECT_EQ(svcSetZelle(L"A", L"x", 10, 0), 0);
    EXPECT_EQ(svcSetZelleDouble(L"A", 1.0, 10, 0), 0);
    EXPECT_EQ(svcPrintToExcel(nullptr), 0);
    // These two return nothing, so all that can be checked is that they come back without the
    // service and show no message.
    svcSetStartZelle(1, 1);
    svcDeleteExlProtokoll();
    EXPECT_TRUE(messageBoxes().empty());

    // The service back but its class not (yet) registered: the lookup fails ...
    services->atPut(L"KavrinUIArxService", service);
    AcRxObject* cls = classes->remove(L"KavrinUIArxService");
    ASSERT_NE(cls, nullptr);
    // This failure must not be remembered, or the call that gives 1 further down would fail too.
    EXPECT_EQ(svcCreateExlProtokoll(0), 0);
    // ... and the next call after the class came finds it.
    classes->atPut(L"KavrinUIArxService", cls);
    EXPECT_EQ(svcCreateExlProtokoll(0), 1);
    svcSetStartZelle(1, 1);
    EXPECT_EQ(svcNeueZeile(0), 1);
    EXPECT_EQ(svcSetZelle(L"A", L"x", 10, 0), 1);
    svcDeleteExlProtokoll();
    // Once the protocol is deleted there is nothing to add a row to, so the call gives 0 although
    // the service and its class are both present.
    EXPECT_EQ(svcNeueZeile(0), 0);
}

}  // namespace
