// The host's block commands typed from the script.
#include <filesystem>

#include "AcDbAttribute.h"
#include "AcDbSequenceEnd.h"
#include "edit_fixture.h"

class BlockCommands : public EditCommandTest {
protected:
    // The table is closed before the result is returned, because the next command may need to open
    // it for write.
    bool hasBlock(const ACHAR* name) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        const bool found = table->has(name);
        table->close();
        return found;
    }
};

TEST_F(BlockCommands, BlockConvertsTheObjectsAndOneUndoTakesItBack) {
    const AcDbObjectId a = line(10, 10, 12, 10), b = circle(11, 11, 1);
    const std::string before = entities();
    // The answers in order: the name, the base point 10,10, the two objects, Enter to end the
    // selection, and C to convert them into a reference.
    EXPECT_EQ(run(L"-BLOCK", L"DOOR 10,10 " + token(a) + L" " + token(b) + L" <Enter> C"), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(hasBlock(L"DOOR"));
    EXPECT_TRUE(a.isErased() && b.isErased());
    // Both originals are erased and one reference stands in their place, so a single id is left.
    const auto ids = modelSpace();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(className(ids[0]), "AcDbBlockReference");
    // The block's line starts at its origin, so that the reference at 10,10 shows it in place.
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(ref->position().isEqualTo(AcGePoint3d(10, 10, 0)));
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    ref->close();
    AcDbLine* first = nullptr;
    // The line was picked first, so it is the block's first entity. Its start at (10,10) less the
    // base point (10,10) gives (0,0).
    ASSERT_EQ(acdbOpenObject(first, block->entityIds().front(), AcDb::kForRead), Acad::eOk);
    block->close();
    EXPECT_TRUE(first->startPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
    first->close();
    // One U has to take back the erased objects, the reference and the block definition together.
    run(L"U");
    EXPECT_EQ(entities(), before);
    EXPECT_FALSE(hasBlock(L"DOOR"));
}

TEST_F(BlockCommands, WblockWritesADrawingThatInsertReads) {
    const arch::testing::TempFolder dir("wblock");
    const AcDbObjectId a = line(0, 0, 2, 0);
    const std::wstring file = win::fromUtf8(dir.file("part.dwg"));
    // The path ends with a line break, since a space could be part of it. The Enter after it
    // leaves the block name blank, so the command goes on to ask for a base point and objects.
    EXPECT_EQ(run(L"-WBLOCK", file + L"\n<Enter> 0,0 " + token(a) + L" <Enter>"), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(std::filesystem::exists(dir.file("part.dxf"))) << "a .dwg name is written as DXF under .dxf";
    EXPECT_TRUE(a.isErased());  // the objects written go, as the host does; OOPS brings them back
    // Only the erased line comes back; the file written stays, and the INSERT below reads it.
    run(L"OOPS");
    EXPECT_FALSE(a.isErased());
    // PART= names the block and the path after it tells where to read it. The path still ends in
    // .dwg, so INSERT has to find the .dxf beside it. The rest is the point, both scales and the
    // rotation.
    EXPECT_EQ(run(L"-INSERT", L"PART=" + file + L" 5,5 1 1 0"), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(hasBlock(L"PART"));
}

TEST_F(BlockCommands, PurgeRemovesWhatNothingUses) {
    // A reference keeps USED in use; the two blocks below have none.
    insertWithAttribute(blockWithAttribute(L"USED"), AcGePoint3d(0, 0, 0));
    blockWithAttribute(L"UNUSED1");
    blockWithAttribute(L"UNUSED2");
    layer(L"EMPTY");
    line(0, 0, 1, 1, L"WALLS");
    // Verify: yes for one, no for the other.
    run(L"-PURGE", L"B * Y Y N");
    EXPECT_FALSE(hasBlock(L"UNUSED1"));
    EXPECT_TRUE(hasBlock(L"UNUSED2"));
    EXPECT_TRUE(hasBlock(L"USED"));
    // A covers all kinds of objects and N drops the check of each name, so the block kept above
    // goes now together with the layer EMPTY.
    run(L"-PURGE", L"A * N");
    EXPECT_FALSE(hasBlock(L"UNUSED2"));
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    EXPECT_FALSE(layers->has(L"EMPTY"));
    // The line drawn above keeps WALLS; layer 0 stays because it can't be purged.
    EXPECT_TRUE(layers->has(L"WALLS"));
    EXPECT_TRUE(layers->has(L"0"));
    layers->close();
    // An empty queue shows that the commands asked for as many answers as the scripts gave.
    EXPECT_TRUE(win::ui::inputQueue().empty());
}

TEST_F(BlockCommands, AtteditSetsOneAttributeByTag) {
    const AcDbObjectId ref = insertWithAttribute(blockWithAttribute(L"ROOM"), AcGePoint3d(0, 0, 0));
    // Y edits attributes one at a time, and ROOM, TAG and * filter by block, tag and value. V
    // picks the value and R replaces it; the space in Kitchen 2 belongs to the text.
    EXPECT_EQ(run(L"-ATTEDIT", L"Y ROOM TAG * " + token(ref) + L" <Enter> V R\nKitchen 2"), aced::CommandResult::Status::Ended);
    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    // The caller owns the iterator. It starts at the first attribute, and this reference has just
    // one, so no step is needed.
    std::unique_ptr<AcDbObjectIterator> it(r->attributeIterator());
    AcDbAttribute* att = nullptr;
    ASSERT_EQ(acdbOpenObject(att, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::wstring(att->textStringConst()), L"Kitchen 2");
    att->close();
    r->close();
}

TEST_F(BlockCommands, XrefAttachReloadBindAndDetach) {
    const arch::testing::TempFolder dir("xref");
    const std::string file = dir.file("site.dxf");
    // The file is written from this drawing, so site.dxf starts with one line, and the drawing
    // keeps that line too.
    line(0, 0, 1, 0);
    ASSERT_EQ(db()->dxfOut(win::fromUtf8(file).c_str()), Acad::eOk);
    // A missing block gives false as well as an ordinary one, which is why the check after the
    // bind also asks hasBlock.
    auto isXref = [&](const ACHAR* name) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecord* rec = nullptr;
        bool xref = false;
        if (table->getAt(name, rec, AcDb::kForRead) == Acad::eOk) {
            xref = rec->isFromExternalReference();
            rec->close();
        }
        table->close();
        return xref;
    };
    // A attaches; the path and the point 5,5 follow, and the three Enters take the defaults. The
    // line and the new reference make two entities.
    EXPECT_EQ(run(L"-XREF", L"A\n" + win::fromUtf8(file) + L"\n5,5 <Enter> <Enter> <Enter>"), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(isXref(L"site"));
    EXPECT_EQ(modelSpace().size(), 2u);

    // The file gains a line; Reload brings it into the block the reference shows.
    line(0, 1, 1, 1);
    // A database of its own, without a document, replaces the file while the test drawing stays
    // open. It holds three lines, at y 0, 1 and 2, where the file had one.
    AcDbDatabase site(true, true);
    {
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, site.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        for (int i = 0; i < 3; ++i) {
            auto* l = new AcDbLine(AcGePoint3d(0, i, 0), AcGePoint3d(1, i, 0));
            ms->appendAcDbEntity(l);
            l->close();
        }
        ms->close();
    }
    ASSERT_EQ(site.dxfOut(win::fromUtf8(file).c_str()), Acad::eOk);
    run(L"-XREF", L"R site");
    AcDbBlockReference* ref = nullptr;
    // Model space now holds the line, the reference and the second line in that order, so index 1
    // is still the reference.
    ASSERT_EQ(acdbOpenObject(ref, modelSpace()[1], AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    ref->close();
    EXPECT_EQ(block->entityIds().size(), 3u);
    block->close();
    EXPECT_TRUE(isXref(L"site"));

    // Binding keeps the block and its name but ends its link to the file.
    run(L"-XREF", L"B site");
    EXPECT_TRUE(hasBlock(L"site"));
    EXPECT_FALSE(isXref(L"site"));
    run(L"-XREF", L"A\n" + win::fromUtf8(file) + L"\n0,0 <Enter> <Enter> <Enter>");  // the bound block is placed again
    // After the bind, site is an ordinary block, so Detach finds no xref of that name and says so;
    // the command still ends normally.
    EXPECT_EQ(run(L"-XREF", L"D site"), aced::CommandResult::Status::Ended);
    EXPECT_NE(aced::output::captured().find(L"No matching xref names found."), std::wstring::npos);
}
