// acedCommand and acedCmd: registered commands answered by the call's items, host commands fed
// over several calls, pauses, leftovers, unknown names, UNDO on the drawing's undo groups, and
// INSERT of blocks and drawing files.
#include <cstdlib>
#include <filesystem>

#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "aced/command_exec.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "arch_fixtures.h"
#include "editor_test_support.h"
#include "win/text.h"

namespace {

// Return codes start at 0, which is none of the codes the prompts return, so 0 means that the
// prompt was not reached. It is global because a command function takes no arguments.
struct Taken {
    int pointRc = 0, textRc = 0, realRc = 0;
    ads_point point = {0, 0, 0};
    std::wstring text;
    double real = 0;
} taken;

void takes() {
    // Cleared on each run, so nothing from an earlier test can pass for an answer.
    taken = Taken{};
    taken.pointRc = acedGetPoint(nullptr, L"\nWhere: ", taken.point);
    // The first prompt that fails ends the command, and the codes after it stay 0.
    if (taken.pointRc != RTNORM) return;
    // acedGetString is given no size and expects room for 132 characters and the terminator.
    // Starting empty keeps the copy below defined when the prompt fails.
    ACHAR buf[133] = L"";
    taken.textRc = acedGetString(0, L"\nName: ", buf);
    taken.text = buf;
    if (taken.textRc != RTNORM) return;
    taken.realRc = acedGetReal(L"\nHeight: ", &taken.real);
}

// Shared by the tests of this file, so SetUp puts it back to 0.
int runs = 0;
void counts() { ++runs; }

// What the outer command's calls of acedCommand gave.
std::vector<int> results;
// A plain function pointer, so the bodies passed to inOuter are lambdas without captures. They
// hand values over through results and static variables.
void (*outerBody)() = nullptr;
void outer() {
    results.clear();
    outerBody();
}

// USERI1 is stored in the drawing, so undo puts it back, and its value shows how many runs are
// still in effect. The sum is an int, hence the cast.
void bumpUseri1() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    db->setUseri1(static_cast<Adesk::Int16>(db->useri1() + 1));
}

class AcedCommand : public EditorTest {
protected:
    void SetUp() override {
        // The base sets up the editor and the drawing first; the commands are registered after
        // that.
        EditorTest::SetUp();
        addCommand(L"TAKES", takes);
        addCommand(L"COUNTS", counts);
        addCommand(L"OUTER", outer);
        addCommand(L"BUMP", bumpUseri1);
        runs = 0;
    }

    // Runs body inside the command OUTER, as the modules call acedCommand.
    void inOuter(void (*body)()) {
        // Must be set before OUTER runs, since outer calls it without a check.
        outerBody = body;
        aced::runTypedCommand(L"OUTER");
    }

    AcDbObjectId addLayer(const ACHAR* name, bool frozen) {
        AcDbLayerTable* table = nullptr;
        db()->getLayerTable(table, AcDb::kForWrite);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        // Set before the record joins the table, so the layer is frozen from the start.
        layer->setIsFrozen(frozen);
        AcDbObjectId id;
        table->add(id, layer);
        layer->close();
        table->close();
        return id;
    }

    // A layer that cannot be opened counts as not frozen.
    static bool frozen(AcDbObjectId id) {
        AcDbLayerTableRecord* layer = nullptr;
        if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) return false;
        bool f = layer->isFrozen();
        layer->close();
        return f;
    }

    // The entities of model space, in order.
    std::vector<AcDbObjectId> modelSpace() {
        AcDbBlockTableRecord* ms = nullptr;
        std::vector<AcDbObjectId> ids;
        // Gives an empty list when model space cannot be opened.
        if (acdbOpenObject(ms, db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
        ids = ms->entityIds();
        ms->close();
        return ids;
    }

    bool hasBlock(const ACHAR* name) {
        AcDbBlockTable* table = nullptr;
        db()->getBlockTable(table, AcDb::kForRead);
        bool has = table->has(name);
        table->close();
        return has;
    }
};

TEST_F(AcedCommand, RegisteredCommandsPromptsTakeTheItems) {
    // AFTER stands for what the user typed next. The prompts must take the call's items and leave
    // it in the queue.
    script(L"AFTER");
    inOuter([] {
        const ads_point where = {1.5, 2.0, 0.0};
        // The first string names the command, and each later pair of type and value answers one
        // prompt: the point, the name, then the height. RTNONE ends the argument list and must not
        // be left out, since a variadic call has no other end.
        results.push_back(acedCommand(RTSTR, L"TAKES", RTPOINT, where, RTSTR, L"Office", RTREAL, 2.75, RTNONE));
    });
    EXPECT_EQ(results, std::vector<int>{RTNORM});
    EXPECT_EQ(taken.pointRc, RTNORM);
    EXPECT_DOUBLE_EQ(taken.point[0], 1.5);
    EXPECT_DOUBLE_EQ(taken.point[1], 2.0);
    EXPECT_EQ(taken.text, L"Office");
    EXPECT_DOUBLE_EQ(taken.real, 2.75);
    // The called command starts and ends inside OUTER, so its two events lie between those of
    // OUTER.
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart OUTER", "commandWillStart TAKES",
                                                                "commandEnded TAKES", "commandEnded OUTER"}));
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"AFTER"});
}

TEST_F(AcedCommand, PromptBeyondTheItemsCancelsOnlyTheCalledCommand) {
    script(L"AFTER");
    inOuter([] {
        const ads_point where = {1, 1, 0};
        // The items stop after the point. The name prompt then returns RTCAN instead of reading
        // AFTER from the script, and takes stops there.
        results.push_back(acedCommand(RTSTR, L"TAKES", RT3DPOINT, where, RTNONE));
    });
    EXPECT_EQ(results, std::vector<int>{RTCAN});
    EXPECT_EQ(taken.textRc, RTCAN);
    // The cancel stays with TAKES: OUTER gets RTCAN as a return value and still ends normally.
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart OUTER", "commandWillStart TAKES",
                                                                "commandCancelled TAKES", "commandEnded OUTER"}));
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"AFTER"});
}

TEST_F(AcedCommand, PauseTakesOneAnswerFromTheScript) {
    script(L"3,4 AFTER");
    // PAUSE hands the point prompt to the script, which gives 3,4; a space ends that answer, so
    // AFTER stays. The other prompts go back to the items. The short 3 is accepted by the prompt
    // for a real and arrives as 3.0.
    inOuter([] { results.push_back(acedCommand(RTSTR, L"TAKES", RTSTR, PAUSE, RTSTR, L"Hall", RTSHORT, 3, RTNONE)); });
    EXPECT_EQ(results, std::vector<int>{RTNORM});
    EXPECT_DOUBLE_EQ(taken.point[0], 3.0);
    EXPECT_DOUBLE_EQ(taken.point[1], 4.0);
    EXPECT_EQ(taken.text, L"Hall");
    EXPECT_DOUBLE_EQ(taken.real, 3.0);
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"AFTER"});
}

TEST_F(AcedCommand, ItemsLeftStartTheNextCommand) {
    // COUNTS asks for nothing, so every item left over is read as the next command. Three names
    // run it three times, with or without the underscore and in either case; the blank between
    // them adds no run.
    EXPECT_EQ(acedCommand(RTSTR, L"COUNTS", RTSTR, L"_COUNTS", RTSTR, L"", RTSTR, L"counts", RTNONE), RTNORM);
    EXPECT_EQ(runs, 3);
}

TEST_F(AcedCommand, UnknownNamesAndBadItemsAreRefused) {
    // An unknown name ends the call, so the COUNTS after it is not run and runs stays 0.
    EXPECT_EQ(acedCommand(RTSTR, L"NOSUCH", RTSTR, L"COUNTS", RTNONE), RTREJ);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(log_.only({"unknownCommand"}), std::vector<std::string>{"unknownCommand NOSUCH"});
    // None of these lists begins with a command name: one is empty, one starts with a number, one
    // with a list marker, and the last is null.
    EXPECT_EQ(acedCommand(RTNONE), RTERROR);
    EXPECT_EQ(acedCommand(RTSHORT, 1, RTNONE), RTERROR);
    EXPECT_EQ(acedCommand(RTLB, RTNONE), RTERROR);
    EXPECT_EQ(acedCmd(nullptr), RTERROR);
}

TEST_F(AcedCommand, LayerIsFedOverSeveralCalls) {
    // Static so that the lambda and the test can both use them without a capture; the values are
    // assigned anew below.
    static AcDbObjectId a1, a2, b;
    a1 = addLayer(L"A1", false);
    a2 = addLayer(L"A2", false);
    b = addLayer(L"B", true);
    inOuter([] {
        // A name without answers leaves LAYER waiting for its first option, and that counts as
        // RTNORM. The leading dot and underscore are not part of the name in the log.
        results.push_back(acedCommand(RTSTR, L"._layer", RTNONE));
        // The wildcard freezes A1 and A2 in one step.
        results.push_back(acedCommand(RTSTR, L"_freeze", RTSTR, L"A*", RTNONE));
        results.push_back(acedCommand(RTSTR, L"_thaw", RTSTR, L"b", RTNONE));
        // The blank item answers the option prompt and ends the command.
        results.push_back(acedCommand(RTSTR, L"", RTNONE));
    });
    EXPECT_EQ(results, (std::vector<int>{RTNORM, RTNORM, RTNORM, RTNORM}));
    EXPECT_TRUE(frozen(a1));
    EXPECT_TRUE(frozen(a2));
    EXPECT_FALSE(frozen(b));
    // Four calls make one run of LAYER, with one start and one end.
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart OUTER", "commandWillStart LAYER",
                                                                "commandEnded LAYER", "commandEnded OUTER"}));
}

TEST_F(AcedCommand, WaitingLayerIsCancelledWhenItsCallerEnds) {
    static AcDbObjectId a1;
    a1 = addLayer(L"A1", false);
    // No blank item follows, so LAYER is still waiting at its option prompt when the body of OUTER
    // returns.
    inOuter([] { results.push_back(acedCommand(RTSTR, L"._layer", RTSTR, L"_freeze", RTSTR, L"A1", RTNONE)); });
    EXPECT_EQ(results, std::vector<int>{RTNORM});
    EXPECT_TRUE(frozen(a1));  // each option takes effect when its answers are complete
    // LAYER is cancelled before OUTER ends, so the nesting of the events stays whole.
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart OUTER", "commandWillStart LAYER",
                                                                "commandCancelled LAYER", "commandEnded OUTER"}));
    // The cancelled command must give back its lock on the document, or later commands would find
    // it still held.
    EXPECT_EQ(aced::documents::lockCount(doc()), 0);
}

TEST_F(AcedCommand, CommandLeftWaitingOutsideACommandTakesTypedAnswers) {
    // Called outside any command, so no caller's end cancels LAYER; it waits for a layer name
    // after _M.
    ASSERT_EQ(acedCommand(RTSTR, L"._layer", RTSTR, L"_M", RTNONE), RTNORM);
    script(L"ROOMS <Enter>\nNEXT");
    // Feeds the script to LAYER: ROOMS is the name and Enter ends the command. The second call
    // finds nothing waiting, returns false and leaves NEXT alone.
    EXPECT_TRUE(aced::continueWaitingCommand());
    EXPECT_FALSE(aced::continueWaitingCommand());
    AcDbLayerTableRecord* layer = nullptr;
    // Make also sets the current layer, so the name is checked through clayer.
    ASSERT_EQ(acdbOpenObject(layer, db()->clayer(), AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    layer->getName(name);
    EXPECT_STREQ(name, L"ROOMS");
    layer->close();
    EXPECT_EQ(drainInput(), std::vector<std::wstring>{L"NEXT"});
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart LAYER", "commandEnded LAYER"}));
}

TEST_F(AcedCommand, LayerMakeColorAndCurrentLayerRules) {
    // _M makes WALLS and sets it current. _C takes colour 3, and the blank after it accepts the
    // current layer for that colour. _F then names the same layer and is refused, and the last
    // blank ends the command.
    EXPECT_EQ(acedCommand(RTSTR, L"-LAYER", RTSTR, L"_M", RTSTR, L"WALLS", RTSTR, L"_C", RTSHORT, 3, RTSTR, L"",
                          RTSTR, L"_F", RTSTR, L"WALLS", RTSTR, L"", RTNONE),
              RTNORM);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, db()->clayer(), AcDb::kForRead), Acad::eOk);
    const ACHAR* name = nullptr;
    layer->getName(name);
    EXPECT_STREQ(name, L"WALLS");
    EXPECT_EQ(layer->color().colorIndex(), 3);
    EXPECT_FALSE(layer->isFrozen());  // the current layer cannot be frozen
    layer->close();
    EXPECT_NE(aced::output::captured().find(L"It is the CURRENT layer."), std::wstring::npos);
    // An answer that fits no keyword ends the command as failed.
    EXPECT_EQ(acedCommand(RTSTR, L"-LAYER", RTSTR, L"BOGUS", RTNONE), RTERROR);
}

TEST_F(AcedCommand, SystemVariableByNameThroughAcedCmd) {
    // A variable's name works as a command whose one answer is the new value, so the list holds
    // two such pairs. The 0 ends acutBuildList.
    resbuf* items = acutBuildList(RTSTR, L"pdmode", RTSHORT, 3, RTSTR, L"_pdsize", RTREAL, 0.5, 0);
    EXPECT_EQ(acedCmd(items), RTNORM);
    // acedCmd does not take over the list, so the caller releases it.
    acutRelRb(items);
    EXPECT_EQ(db()->pdmode(), 3);
    EXPECT_DOUBLE_EQ(db()->pdsize(), 0.5);
}

TEST_F(AcedCommand, UndoWorksOnTheCommandsUndoGroups) {
    aced::runTypedCommand(L"BUMP");
    aced::runTypedCommand(L"BUMP");
    ASSERT_EQ(db()->useri1(), 2);
    // Each typed BUMP is an undo group of its own, so U goes from 2 to 1.
    EXPECT_EQ(acedCommand(RTSTR, L"_U", RTNONE), RTNORM);
    EXPECT_EQ(db()->useri1(), 1);

    // Begin and End join the two runs between them: the value goes from 1 to 3, and the single U
    // below goes back to 1.
    acedCommand(RTSTR, L"_.UNDO", RTSTR, L"_BEgin", RTNONE);
    aced::runTypedCommand(L"BUMP");
    aced::runTypedCommand(L"BUMP");
    acedCommand(RTSTR, L"_.UNDO", RTSTR, L"_End", RTNONE);
    ASSERT_EQ(db()->useri1(), 3);
    acedCommand(RTSTR, L"_U", RTNONE);
    EXPECT_EQ(db()->useri1(), 1);

    // The mark is set at 1 and three runs lead to 4. UNDO with the number 1 takes back one of them
    // and gives 3; Back then undoes the rest down to the mark, to 1.
    acedCommand(RTSTR, L"UNDO", RTSTR, L"_Mark", RTNONE);
    aced::runTypedCommand(L"BUMP");
    aced::runTypedCommand(L"BUMP");
    aced::runTypedCommand(L"BUMP");
    acedCommand(RTSTR, L"UNDO", RTSHORT, 1, RTNONE);
    EXPECT_EQ(db()->useri1(), 3);
    acedCommand(RTSTR, L"UNDO", RTSTR, L"_Back", RTNONE);
    EXPECT_EQ(db()->useri1(), 1);
}

// A command that marks, changes the drawing and goes back takes back only what followed the mark;
// what it did before the mark stays, and stays one more step of U after it.
TEST_F(AcedCommand, MarkAndBackInsideACommand) {
    // The value goes to 1 before the mark, then to 2 and, through the nested BUMP, to 3. Back
    // returns it to 1, and the last change makes it 2.
    addCommand(L"MARKBACK", [] {
        bumpUseri1();
        acedCommand(RTSTR, L"_UNDO", RTSTR, L"_MARK", RTNONE);
        bumpUseri1();
        acedCommand(RTSTR, L"BUMP", RTNONE);
        acedCommand(RTSTR, L"_UNDO", RTSTR, L"_BACK", RTNONE);
        bumpUseri1();
    });
    ASSERT_EQ(db()->useri1(), 0);
    EXPECT_EQ(aced::runTypedCommand(L"MARKBACK").status, aced::CommandResult::Status::Ended);
    EXPECT_EQ(db()->useri1(), 2);
    acedCommand(RTSTR, L"_U", RTNONE);
    acedCommand(RTSTR, L"_U", RTNONE);
    EXPECT_EQ(db()->useri1(), 0);
}

TEST_F(AcedCommand, InsertPlacesABlockWithItsAttributes) {
    {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        // Stored in upper case, while the call below asks for door, so the lookup has to ignore
        // case.
        block->setName(L"DOOR");
        AcDbObjectId blockId;
        ASSERT_EQ(table->add(blockId, block), Acad::eOk);
        table->close();
        block->appendAcDbEntity(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
        // The text 101 is the default value and NR the tag; the reference's attribute is checked
        // against both.
        auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), L"101", L"NR", L"Number");
        block->appendAcDbEntity(def);
        def->close();
        block->close();
    }
    const std::size_t before = modelSpace().size();
    const ads_point at = {5, 6, 0};
    // The items answer the name, the point, the two scales and the rotation. None is meant for the
    // attribute, which therefore takes the default text of its definition.
    ASSERT_EQ(acedCommand(RTSTR, L"_INSERT", RTSTR, L"door", RT3DPOINT, at, RTSHORT, 2, RTSHORT, 2, RTSHORT, 0, RTNONE), RTNORM);
    const std::vector<AcDbObjectId> after = modelSpace();
    ASSERT_EQ(after.size(), before + 1);
    AcDbBlockReference* ref = nullptr;
    // Model space keeps the order in which entities were added, so the new reference is the last
    // one.
    ASSERT_EQ(acdbOpenObject(ref, after.back(), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(ref->position().isEqualTo(AcGePoint3d(5, 6, 0)));
    EXPECT_DOUBLE_EQ(ref->scaleFactors().sx, 2.0);
    std::unique_ptr<AcDbObjectIterator> atts(ref->attributeIterator());
    std::vector<std::wstring> texts;
    // Each attribute is noted as tag and text, so one comparison checks both and also their
    // number.
    for (; !atts->done(); atts->step()) {
        AcDbAttribute* att = nullptr;
        if (acdbOpenObject(att, atts->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        texts.push_back(std::wstring(att->tagConst()) + L"=" + att->textStringConst());
        att->close();
    }
    ref->close();
    EXPECT_EQ(texts, std::vector<std::wstring>{L"NR=101"});
}

TEST_F(AcedCommand, InsertOfADrawingFileCancelledAtThePointKeepsTheBlock) {
    const arch::testing::TempFolder tmp{"aced-test"};
    {
        // A database without a document serves only to write the file. The block scope ends it
        // before INSERT reads that file.
        AcDbDatabase side(true, true);
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0.9, 0, 0));
        ms->appendAcDbEntity(line);
        line->close();
        ms->close();
        ASSERT_EQ(acdbSaveDrawingFile(&side, win::fromUtf8(tmp.file("LUECKE.dxf")).c_str(), false), Acad::eOk);
    }
    ::setenv("ARCH_SUPPORT_DIR", tmp.path().c_str(), 1);
    const std::size_t before = modelSpace().size();
    // LUECKE is no block of the drawing yet, so INSERT finds the file in the folder that
    // ARCH_SUPPORT_DIR names and defines the block from it. The blank gives no point and the items
    // end there, so the command is cancelled.
    EXPECT_EQ(acedCommand(RTSTR, L"-INSERT", RTSTR, L"LUECKE", RTSTR, L"", RTNONE), RTCAN);
    EXPECT_TRUE(hasBlock(L"LUECKE")) << win::toUtf8(aced::output::captured());
    // The definition stays although the command was cancelled, but no reference was placed.
    EXPECT_EQ(modelSpace().size(), before);
    // Neither a block nor a file has this name, so no block is defined and the call is cancelled
    // as well.
    EXPECT_EQ(acedCommand(RTSTR, L"-INSERT", RTSTR, L"NOWHERE", RTNONE), RTCAN);
    EXPECT_FALSE(hasBlock(L"NOWHERE"));
    ::unsetenv("ARCH_SUPPORT_DIR");
}

}  // namespace
