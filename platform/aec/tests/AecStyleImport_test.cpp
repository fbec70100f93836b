// Definitions copied from a side drawing: new ones arrive with their blocks, existing ones stay.
#include <gtest/gtest.h>

#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecStyleImport.h"

namespace {

TEST(AecStyleImport, CopiesMissingDefinitionsAndKeepsExistingOnesUnderOptionZero) {
    AcDbDatabase source(true, true), target(true, true);
    AcDbObjectId sourceMid, sourceCost, kept, imported;
    ASSERT_EQ(aecAddMvBlockDef(&source, L"SpaceMid", {}, sourceMid), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockDef(&source, L"SpaceMidCostCenter", {}, sourceCost), Acad::eOk);
    // The target's own SpaceMid; its id later tells whether the import replaced it.
    ASSERT_EQ(aecAddMvBlockDef(&target, L"SpaceMid", {}, kept), Acad::eOk);

    // One name the source lacks fails the call, even though the other name is valid, and the
    // target's names stay as they were.
    EXPECT_EQ(aecImportStyles(&target, &source, kAecMvBlockDefs, {L"SpaceMid", L"Nowhere"}, 0), Acad::eKeyNotFound);
    EXPECT_EQ(aecMvBlockDefNames(&target), (std::vector<std::wstring>{L"SpaceMid"}));
    // A drawing cannot be imported into itself.
    EXPECT_EQ(aecImportStyles(&target, &target, kAecMvBlockDefs, {L"SpaceMid"}, 0), Acad::eInvalidInput);

    ASSERT_EQ(aecImportStyles(&target, &source, kAecMvBlockDefs, {L"SpaceMid", L"SpaceMidCostCenter"}, 0), Acad::eOk);
    AcDbObjectId mid;
    ASSERT_EQ(aecFindMvBlockDef(&target, L"SpaceMid", mid), Acad::eOk);
    // The same id as before the import, so the existing definition was neither replaced nor
    // duplicated under its name.
    EXPECT_EQ(mid, kept);
    ASSERT_EQ(aecFindMvBlockDef(&target, L"SpaceMidCostCenter", imported), Acad::eOk);
    // The new id must belong to the target; an id still pointing into the source would depend on
    // that drawing staying alive.
    EXPECT_EQ(imported.database(), &target);
    AcDbObjectPointer<AecDbMvBlockDef> def(imported, AcDb::kForRead);
    EXPECT_EQ(def.openStatus(), Acad::eOk);
    // The source is not changed.
    EXPECT_EQ(aecMvBlockDefNames(&source), (std::vector<std::wstring>{L"SpaceMid", L"SpaceMidCostCenter"}));
}

}  // namespace
