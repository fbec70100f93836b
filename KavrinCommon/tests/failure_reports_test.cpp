// Failure paths of the designation lists: each failure shows in the call's result alone, and the
// error logs of the process (the core library's, where the helpers the lists call would report)
// gain no line.
#include <gtest/gtest.h>

#include <functional>

#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "KavrinDesignation.h"
#include "KavrinCommon18.h"
#include "PDB_Error.h"
#include "arch_error_logs.h"
#include "kavrin_fixture.h"

namespace {

std::size_t reportsSoFar() { return arch::testing::internalErrorLines(kavrintest::errorLogFolder()); }

using FailureReports = kavrintest::WorkingDrawing;

TEST_F(FailureReports, FailuresShowInTheResultAndAreNotLogged) {
    // The log is written in this process: a report of the core library lands there.
    const std::size_t start = reportsSoFar();
    ZubInternalError(0, L"failure_reports_test", __LINE__);
    ASSERT_EQ(reportsSoFar() - start, 1u) << "the core library's log is not being written";

    const AcDbObjectId kitchen = kavrin::createEntry<ArchCRaumbezeichnung>(L"Kitchen", db.get());
    ASSERT_FALSE(kitchen.isNull());
    struct Case {
        const char* desc;
        std::function<bool()> failed;
    };
    const Case cases[] = {
        {"a covering opened by a name the list lacks",
         [&] {
             ArchCBodenbelag* covering = nullptr;
             return ArchCBodenbelag::openForRead(covering, L"Tiles", db.get()) == 0 && covering == nullptr;
         }},
        {"the standard entry of a list the drawing lacks",
         [&] { return ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()).isNull(); }},
        {"a room name opened for write by a name the list lacks",
         [&] {
             ArchCRaumbezeichnung* name = nullptr;
             return ArchCRaumbezeichnung::openForWrite(name, L"Office", db.get()) == 0;
         }},
        {"a copy with no drawing to copy into",
         [&] {
             ArchCRaumbezeichnung* entry = nullptr;
             if (acdbOpenObject(entry, kitchen, AcDb::kForRead) != Acad::eOk) return false;
             const int copied = entry->copyToOtherDrawing(nullptr);
             entry->close();
             return copied == 0;
         }},
        {"a room-usage lookup without a spaces module",
         [&] {
             AcDbObjectId usage;
             return KavrinGetRaumartIdFromName(L"Office", usage, db.get()) == 0 && usage.isNull();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const std::size_t before = reportsSoFar();
        EXPECT_TRUE(c.failed());
        EXPECT_EQ(reportsSoFar() - before, 0u);
    }
}

}  // namespace
