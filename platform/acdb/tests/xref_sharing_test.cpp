// External references of a drawing (the reference graph, attaching a file) and the sharing rules
// of reading a drawing file.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrefGraph.h"
#include "arch_fixtures.h"
#include "win/text.h"

namespace {

// Checks the external references of a drawing across saving and reading, and which sharing modes
// let a drawing file be read while something else holds it. The first test attaches a reference,
// saves, reads the file into an empty database and compares the names in its reference graph. The
// second holds the file through a lock, then through an open document, and tries to read it in
// different modes.
std::vector<std::wstring> nodeNames(AcDbXrefGraph& graph) {
    std::vector<std::wstring> names;
    for (int i = 0; i < graph.numNodes(); ++i) names.emplace_back(graph.xrefNode(i)->name());
    return names;
}

TEST(XrefGraph, HostDrawingFirstThenItsReferencesAttachingTwiceIsRefused) {
    arch::testing::TempFolder dir("acdb-xref");
    const std::wstring file = win::fromUtf8(dir.file("Shell.dwg"));
    AcDbDatabase db(true, true);
    AcDbObjectId block;
    EXPECT_EQ(acdbAttachXref(&db, L"C:\\M\\Obst\\Shell_Obst.dwg", L"Shell_Obst", block), Acad::eOk);
    // The block name decides, in any case; the different path does not make it another reference.
    EXPECT_EQ(acdbAttachXref(&db, L"C:\\M\\x.dwg", L"SHELL_OBST", block), Acad::eDuplicateRecordName);
    EXPECT_EQ(acdbAttachXref(&db, L"", L"Leer", block), Acad::eInvalidInput);
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);

    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(file.c_str()), Acad::eOk);
    AcDbXrefGraph graph;
    ASSERT_EQ(acdbGetHostDwgXrefGraph(&again, graph), Acad::eOk);
    // The host comes first, named after its file without the extension.
    EXPECT_EQ(nodeNames(graph), (std::vector<std::wstring>{L"Shell", L"Shell_Obst"}));
    ASSERT_NE(graph.xrefNode(L"shell_obst"), nullptr);
    // The pointer object closes the record when it goes out of scope.
    AcDbObjectPointer<AcDbBlockTableRecord> record(graph.xrefNode(L"shell_obst")->btrId(), AcDb::kForRead);
    ACHAR* path = nullptr;
    ASSERT_EQ(record->pathName(path), Acad::eOk);
    EXPECT_EQ(std::wstring(path), L"C:\\M\\Obst\\Shell_Obst.dwg") << "the path survives the file";
    std::free(path);
    EXPECT_EQ(graph.xrefNode(L"Kasse"), nullptr);
    EXPECT_EQ(acdbGetHostDwgXrefGraph(nullptr, graph), Acad::eNullObjectPointer);
}

TEST(ReadSharing, ARefusedModeSaysSoAndAFreeFileReads) {
    arch::testing::TempFolder dir("acdb-share");
    const std::wstring file = win::fromUtf8(dir.file("Regale.dwg"));
    {
        AcDbDatabase db(true, true);
        ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
    }
    constexpr int kDenyReadWrite = 0x10, kDenyWrite = 0x20, kDenyRead = 0x30, kDenyNone = 0x40;
    // The database lives only for the call, so one read leaves no hold on the file for the next.
    auto read = [&](int mode) {
        AcDbDatabase side(false, true);
        return side.readDwgFile(file.c_str(), mode);
    };
    EXPECT_EQ(read(kDenyReadWrite), Acad::eOk);

    // Another reader that lets others read as well.
    const std::optional<std::string> stored = acdbDrawingFilePath(file.c_str());
    ASSERT_TRUE(stored);
    const int other = ::open(stored->c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // flock ties the lock to this open of the file, so it also counts against other opens in the
    // same process.
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    // The modes that deny reading to others fail while another reader holds the file; those that
    // deny only writing, or nothing, get through.
    EXPECT_EQ(read(kDenyReadWrite), Acad::eFileAccessErr);
    EXPECT_EQ(read(kDenyRead), Acad::eFileAccessErr);
    EXPECT_EQ(read(kDenyWrite), Acad::eOk);
    EXPECT_EQ(read(kDenyNone), Acad::eOk);
    ::close(other);
    EXPECT_EQ(read(kDenyReadWrite), Acad::eOk);

    // The drawing of an open document: readers may share it, not take it.
    AcDbDatabase document(false, false);
    // This database belongs to a document and stays alive, so it keeps its shared hold on the file
    // during the reads below.
    ASSERT_EQ(document.readDwgFile(file.c_str()), Acad::eOk);
    EXPECT_EQ(read(kDenyReadWrite), Acad::eFileAccessErr);
    EXPECT_EQ(read(kDenyWrite), Acad::eOk);
}

}  // namespace
