// The spaces module found late: a slot whose file was missing at start is bound at the next
// drawing-loaded message, and room names then take their room usages through it. (A process of
// its own: once bound, a spaces module stays for the process.)
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "KavrinDesignation.h"
#include "acrx/linker.h"
#include "kavrin_fixture.h"
#include "libloaderapi.h"

namespace {

using kavrintest::WorkingDrawing;

AcDbObjectId enterRoomName(const CString& name, AcDbDatabase* db) {
    return kavrin::createEntry<ArchCRaumbezeichnung>(name, db);
}

std::wstring usageOf(AcDbObjectId id) {
    ArchCRaumbezeichnung* entry = nullptr;
    if (acdbOpenObject(entry, id, AcDb::kForRead) != Acad::eOk) return L"<unopened>";
    const std::wstring usage = entry->getcStrVorgabeRaumart().GetString();
    entry->close();
    return usage;
}

TEST_F(WorkingDrawing, SpacesModuleFoundAtALaterDrawingLoadGivesRoomUsages) {
    const AcDbObjectId before = enterRoomName(L"Office", db.get());
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(usageOf(before), L"");
    EXPECT_EQ(GetModuleHandleW(L"Kavrin18.dbx"), nullptr);

    ::setenv("ARCH_SUPPORT_DIR", kavrintest::testModuleFolder().c_str(), 1);
    acrx::sendDrawingMessage(AcRx::kLoadDwgMsg);
    ::unsetenv("ARCH_SUPPORT_DIR");
    EXPECT_NE(GetModuleHandleW(L"Kavrin18.dbx"), nullptr);

    const AcDbObjectId kitchen = enterRoomName(L"Kitchen", db.get());
    EXPECT_EQ(usageOf(kitchen), L"Standard");
    AcDbObjectId standard;
    ASSERT_EQ(KavrinGetIdStandardRaumart(standard, db.get()), 1);
    AcDbObjectIdArray withStandard;
    EXPECT_EQ(ArchCRaumbezeichnung::findRaumbezeichnungenWithRaumart(standard, withStandard, db.get()), 1);
    ASSERT_EQ(withStandard.length(), 1);
    EXPECT_EQ(withStandard[0], kitchen);

    // A copy into another drawing finds the usage by name there; that drawing has none of that
    // name yet, so it gets its own standard usage.
    auto other = std::make_unique<AcDbDatabase>(true, true);
    ArchCRaumbezeichnung* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, kitchen, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(source->copyToOtherDrawing(other.get()), 1);
    source->close();
    AcDbObjectId copied, otherStandard;
    ArchCRaumbezeichnung::getIdFromUnicName(copied, L"Kitchen", other.get());
    ASSERT_FALSE(copied.isNull());
    ASSERT_EQ(KavrinGetIdStandardRaumart(otherStandard, other.get()), 1);
    ArchCRaumbezeichnung* copy = nullptr;
    ASSERT_EQ(acdbOpenObject(copy, copied, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(copy->getIdVorgabeRaumart(), otherStandard);
    copy->close();
}

}  // namespace
