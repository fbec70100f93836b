// The text of DXF files: line ends, blanks, code pages and escapes, numbers, header variables,
// handles, and the file names of drawings.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDbDxfFile.h"
#include "dbmain.h"
#include "dxf_support.h"
#include "win/paths.h"
#include "arch_fixtures.h"

namespace {

namespace fs = std::filesystem;

using dxftest::narrow;
using dxftest::save;

// A DXF text from alternating group code and value lines, joined with LF.
std::string lines(const std::vector<std::string>& codeValue) {
    // The last value gets a line end as well, so texts can be appended behind it as whole lines.
    std::string out;
    for (const std::string& line : codeValue) out += line + "\n";
    return out;
}

// An R12 file with one layer named by the given bytes, under the given code page and version.
std::string layerFile(const std::string& version, const std::string& codePage,
                      const std::string& layerName) {
    std::vector<std::string> g = {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", version};
    // An empty code page leaves the variable out altogether, which is how a case asks for the
    // reader's default.
    if (!codePage.empty()) {
        g.insert(g.end(), {"9", "$DWGCODEPAGE", "3", codePage});
    }
    // The layer has neither a handle nor subclass markers, as in R12 files. The same form is used
    // for the later versions in the cases, so the reader has to accept it there too.
    g.insert(g.end(), {"0", "ENDSEC", "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER",
                       "70", "1", "0", "LAYER", "2", layerName, "70", "0", "62", "7", "6",
                       "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2",
                       "ENTITIES", "0", "ENDSEC", "0", "EOF"});
    return lines(g);
}

std::vector<std::wstring> layerNames(AcDbDatabase& db) {
    std::vector<std::wstring> names;
    AcDbLayerTable* table = nullptr;
    // A database without a layer table gives an empty list, so hasLayer answers false for it.
    if (db.getLayerTable(table, AcDb::kForRead) != Acad::eOk) return names;
    for (AcDbObjectId id : table->recordIds()) {
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
        names.push_back(rec->nameText());
        rec->close();
    }
    table->close();
    return names;
}

bool hasLayer(AcDbDatabase& db, const std::wstring& name) {
    // The names are compared exactly, including case and trailing blanks, which one of the cases
    // below depends on.
    for (const std::wstring& n : layerNames(db))
        if (n == name) return true;
    return false;
}

struct TextCase {
    const char* desc;
    std::string file;
    std::wstring layer;
};

TEST(DxfText, LayerNamesDecodeByVersionCodePageAndEscapes) {
    const TextCase cases[] = {
        {"code page 1252 by default", layerFile("AC1009", "", "Gr\xF6\xDF" "e"), L"Größe"},
        {"ANSI_1252 named", layerFile("AC1009", "ANSI_1252", "\x80 \xE4"), L"€ ä"},
        {"dos850", layerFile("AC1009", "dos850", "\x84\x94\x81"), L"äöü"},
        {"dos932 (Shift-JIS)", layerFile("AC1015", "dos932", "\x93\xFA\x96\x7B"), L"日本"},
        {"\\U+ escapes in an old file", layerFile("AC1009", "ANSI_1252", "\\U+039B\\U+03a9x"), L"ΛΩx"},
        {"UTF-8 from AC1021 on", layerFile("AC1021", "ANSI_1252", "\xC3\xA4\xCE\xA9"), L"äΩ"},
        {"caret escapes", layerFile("AC1024", "", "a^Ib^ c"), L"a\tb^c"},
        {"trailing blanks of a value are kept", layerFile("AC1024", "", "name  "), L"name  "},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.desc);
        // Created without default tables, so a layer that is found comes from the text.
        AcDbDatabase db(false, true);
        std::wstring message;
        ASSERT_EQ(acdbReadDxfData(&db, c.file, &message), Acad::eOk) << narrow(message);
        EXPECT_TRUE(hasLayer(db, c.layer)) << narrow(layerNames(db).front());
    }
}

TEST(DxfText, LineEndsBlanksCommentsAndTextAfterEofDoNotMatter) {
    const std::string plain = layerFile("AC1009", "", "L1");
    std::string crlf;
    for (char c : plain) {
        if (c == '\n') crlf += "\r\n";
        else crlf += c;
    }
    // Group codes and numbers with blanks and tabs around them, a comment, trash after EOF.
    std::string loose = plain;
    // The first 70 with value 1 is the entry count of the layer table. The five characters, code
    // and value with their line ends, are replaced by the same two lines with blanks and a tab
    // around the numbers.
    loose.replace(loose.find("70\n1\n"), 5, "  70  \n\t1 \n");
    loose.insert(0, "999\nwritten by hand\n");
    // The first of these lines is no group code, so a reader that went on past EOF would fail on
    // it.
    loose += "this is not DXF\n  0\nLINE\n";
    AcDbDatabase a(false, true), b(false, true), c(false, true);
    std::wstring message;
    ASSERT_EQ(acdbReadDxfData(&a, plain, &message), Acad::eOk) << narrow(message);
    ASSERT_EQ(acdbReadDxfData(&b, crlf, &message), Acad::eOk) << narrow(message);
    ASSERT_EQ(acdbReadDxfData(&c, loose, &message), Acad::eOk) << narrow(message);
    // Databases cannot be compared directly, so the three are compared by what they save.
    EXPECT_EQ(save(a), save(b));
    EXPECT_EQ(save(a), save(c));
}

TEST(DxfText, RealsAreWrittenShortestAndReadBackExactly) {
    struct RealCase {
        const char* desc;
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {"a tenth", 0.1, 16, "0.1"},
        {"a third", 1.0 / 3.0, 16, "0.3333333333333333"},
        {"an integral value keeps its point", 5.0, 16, "5.0"},
        {"integral with trailing zeros", 10000.0, 16, "10000.0"},
        {"integral, the exponent form is shorter", 100000.0, 16, "1e+05"},
        {"negative integral", -705.0, 16, "-705.0"},
        {"negative zero", -0.0, 16, "-0.0"},
        {"integral, more digits than asked", 123456789.0, 6, "1.23457e+08"},
        {"zero", 0.0, 16, "0.0"},
        {"large", 1e20, 16, "1e+20"},
        {"small", -2.5e-12, 16, "-2.5e-12"},
        {"six digits asked", 1.0 / 3.0, 6, "0.333333"},
        {"needs seventeen digits: sixteen are written", 0.1 + 0.2, 16, "0.3"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDatabase db(true, true);
        // A header variable for free use carries the number, so the value passes through the
        // writer and the reader with nothing else depending on it.
        ASSERT_EQ(db.setUserr1(c.value), Acad::eOk);
        const std::string text = save(db, c.precision);
        // The variable's name and group code are part of the searched text, so the same number
        // elsewhere in the file does not count.
        const std::string expected = "$USERR1\r\n 40\r\n" + std::string(c.text) + "\r\n";
        EXPECT_NE(text.find(expected), std::string::npos);
        AcDbDatabase again(false, true);
        ASSERT_EQ(acdbReadDxfData(&again, text), Acad::eOk);
        // The exact value is expected only with sixteen digits, and not for 0.1 + 0.2: that is
        // 0.30000000000000004, which sixteen digits shorten to 0.3.
        if (c.precision == 16 && std::string(c.text) != "0.3") {
            EXPECT_EQ(again.userr1(), c.value);
        }
        const std::string read = save(again, c.precision);
        // Writing the value that was read gives the same digits again, even where some were
        // dropped: 1.23457e+08 reads as 123457000 and is written with six digits as before. This
        // also checks the sign of -0.0, which the comparison of doubles above does not see.
        EXPECT_NE(read.find(expected), std::string::npos);
        EXPECT_EQ(dxftest::settled(read, c.precision), read);
    }
}

TEST(DxfText, HeaderVariablesAreReadAndUnknownOnesKept) {
    const std::string file = lines({
        "0", "SECTION", "2", "HEADER",
        "9", "$ACADVER", "1", "AC1015",
        "9", "$TDCREATE", "40", "2458849.5",
        "9", "$INSUNITS", "70", "6",
        "9", "$USERI3", "70", "-7",
        "9", "$EXTMIN", "10", "1.5", "20", "2.5", "30", "0.0",
        "9", "$MYVENDORFLAG", "290", "1",
        "9", "$MYVENDORDATA", "40", "2.5", "310", "0A0B1C", "70", "3", "1", "note",
        "9", "$UCSORG", "10", "1.0", "20", "2.0", "30", "3.0",
        "9", "$UCSXDIR", "10", "0.0", "20", "1.0", "30", "0.0",
        "9", "$UCSYDIR", "10", "-1.0", "20", "0.0", "30", "0.0",
        "9", "$CLAYER", "8", "Walls",
        "0", "ENDSEC",
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "1",
        "0", "LAYER", "2", "Walls", "70", "0", "62", "1", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"});
    AcDbDatabase db(false, true);
    std::wstring message;
    ASSERT_EQ(acdbReadDxfData(&db, file, &message), Acad::eOk) << narrow(message);
    EXPECT_EQ(db.insunits(), AcDb::kUnitsMeters);
    EXPECT_EQ(db.useri3(), -7);
    EXPECT_EQ(db.extmin(), AcGePoint3d(1.5, 2.5, 0.0));
    EXPECT_EQ(db.ucsorg(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(db.ucsxdir(), AcGeVector3d(0, 1, 0));
    AcDbLayerTableRecord* layer = nullptr;
    // The file names the current layer in its header, before the table that defines it, so the
    // name can be resolved only after the tables have been read.
    ASSERT_EQ(acdbOpenObject(layer, db.clayer(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->nameText(), L"Walls");
    layer->close();
    const std::string text = save(db);
    // The creation date is the file's and not the time of reading or saving.
    EXPECT_NE(text.find("$TDCREATE\r\n 40\r\n2458849.5\r\n"), std::string::npos);
    EXPECT_NE(text.find("$MYVENDORFLAG\r\n290\r\n1\r\n"), std::string::npos);
    // A variable has one value: the groups past it would make other readers refuse the file.
    EXPECT_NE(text.find("$MYVENDORDATA\r\n 40\r\n2.5\r\n"), std::string::npos);
    EXPECT_EQ(text.find("0A0B1C"), std::string::npos);
    EXPECT_NE(text.find("$CLAYER\r\n  8\r\nWalls\r\n"), std::string::npos);
}

// Two layers share handle 10; two have none; one has a handle the database's own tables use.
// Every layer is kept, the later holders get new handles above the file's, references to 10 go
// to its first holder, references to the moved one follow it, and the handle seed is above
// everything.
TEST(DxfText, DuplicateAndEmptyHandlesGetNewOnes) {
    // Handles are hexadecimal. The seed of 20 lies below the handle 30 used in OBJECTS, so it
    // cannot be taken as it stands: new handles have to start above the highest one found.
    const std::string file = lines({
        "0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015",
        "9", "$HANDSEED", "5", "20", "9", "$CLAYER", "8", "B", "0", "ENDSEC",
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "5", "2", "70", "4",
        "0", "LAYER", "5", "10", "330", "2", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", "A", "70", "0", "62", "1",
        "0", "LAYER", "5", "10", "330", "2", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", "B", "70", "0", "62", "2",
        "0", "LAYER", "5", "", "330", "2", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", "C", "70", "0", "62", "3",
        "0", "LAYER", "330", "2", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", "D", "70", "0", "62", "4",
        // Handle 4 is the line type table's in a database of this program.
        "0", "LAYER", "5", "4", "330", "2", "100", "AcDbSymbolTableRecord", "100", "AcDbLayerTableRecord", "2", "M", "70", "0", "62", "5",
        "0", "ENDTAB", "0", "ENDSEC",
        "0", "SECTION", "2", "OBJECTS",
        "0", "DICTIONARY", "5", "C", "330", "0", "100", "AcDbDictionary", "3", "X", "350", "30",
        "0", "XRECORD", "5", "30", "330", "C", "100", "AcDbXrecord", "340", "10", "340", "4", "1", "points to A and M",
        "0", "ENDSEC", "0", "EOF"});
    AcDbDatabase db(false, true);
    std::wstring message;
    ASSERT_EQ(acdbReadDxfData(&db, file, &message), Acad::eOk) << narrow(message);
    for (const wchar_t* n : {L"A", L"B", L"C", L"D", L"M"}) EXPECT_TRUE(hasLayer(db, n)) << narrow(n);

    AcDbObjectId first;
    ASSERT_EQ(db.getAcDbObjectId(first, false, AcDbHandle(0x10)), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, first, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->nameText(), L"A");
    layer->close();
    // The header names layer B, the second holder of handle 10, so this reaches it by name
    // although its handle has changed.
    ASSERT_EQ(acdbOpenObject(layer, db.clayer(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->nameText(), L"B");
    EXPECT_GT(layer->objectId().handle(), AcDbHandle(0x30));
    layer->close();

    AcDbObjectId xrecId;
    ASSERT_EQ(db.getAcDbObjectId(xrecId, false, AcDbHandle(0x30)), Acad::eOk);
    AcDbXrecord* xrec = nullptr;
    ASSERT_EQ(acdbOpenObject(xrec, xrecId, AcDb::kForRead), Acad::eOk);
    ASSERT_FALSE(xrec->items().empty());
    EXPECT_EQ(xrec->items().front().id, first);
    ASSERT_GE(xrec->items().size(), 2u);
    // The file's reference to 4 must lead to layer M under its new handle and not to the table
    // that has handle 4 in the database.
    ASSERT_EQ(acdbOpenObject(layer, xrec->items()[1].id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->nameText(), L"M");
    layer->close();
    xrec->close();
    EXPECT_GT(db.handseed(), AcDbHandle(0x30));

    // New objects take handles nothing in the file uses.
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* e = new AcDbLayerTableRecord;
    e->setName(L"E");
    AcDbObjectId eId;
    // A layer added after reading shows that the seed is really used for new objects and was not
    // only raised as a value.
    ASSERT_EQ(table->add(eId, e), Acad::eOk);
    e->close();
    table->close();
    EXPECT_GT(eId.handle(), AcDbHandle(0x30));

    // The drawing saves and reads back as it is.
    const std::string text = save(db);
    AcDbDatabase again(false, true);
    ASSERT_EQ(acdbReadDxfData(&again, text, &message), Acad::eOk) << narrow(message);
    // This database was itself read from a file, so its text is already settled and can be
    // compared directly.
    EXPECT_EQ(save(again), text);
}

class DxfFiles : public ::testing::Test {
protected:
    // The drive mapping is set through a free function and not held by the fixture, so it has to
    // be reset here or it would still be there for later tests.
    void TearDown() override { win::paths::setDrive(L'T', ""); }
    // The host's names: a drive letter mapped to the test's folder, backslashes, any case.
    std::wstring name(const char* file) const {
        // The mapping is made on each call, so a test needs no other setup before it uses a name
        // on this drive.
        win::paths::setDrive(L'T', dir.string());
        return L"T:\\" + fs::path(file).wstring();
    }
    const arch::testing::TempFolder temp{"dxf-files"};
    // Initialized from temp, which therefore has to be declared before it.
    const fs::path dir = temp.path();
};

TEST_F(DxfFiles, DrawingNamesServeDwgAndDwtByDxf) {
    AcDbDatabase db(true, true);
    // USERI1 tells the two saved states apart: 11 is in the first file, 12 in the second.
    ASSERT_EQ(db.setUseri1(11), Acad::eOk);
    std::wstring message;
    // Saving keeps the old file as .bak.
    ASSERT_EQ(acdbSaveDrawingFile(&db, name("plan.dwg").c_str(), true, 16, &message), Acad::eOk) << narrow(message);
    ASSERT_EQ(db.setUseri1(12), Acad::eOk);
    // The second save moves the first file to plan.bak, so that one still holds 11, which the
    // template check below reads.
    ASSERT_EQ(acdbSaveDrawingFile(&db, name("plan.dwg").c_str(), true, 16, &message), Acad::eOk);
    EXPECT_TRUE(fs::exists(dir / "plan.bak"));
    // No file named .dwg holds DXF: the drawing is written under the .dxf name.
    EXPECT_TRUE(fs::exists(dir / "plan.dxf"));
    EXPECT_FALSE(fs::exists(dir / "plan.dwg"));
    const ACHAR* current = nullptr;
    db.getFilename(current);
    // The drawing keeps the name it was saved under, although the file on disk ends in .dxf.
    EXPECT_EQ(std::wstring(current), name("plan.dwg"));

    AcDbDatabase a(false, true);
    // The name is given in capitals and with .DWG, while the file is plan.dxf, so both the case
    // and the ending have to be resolved.
    ASSERT_EQ(acdbReadDrawingFile(&a, name("PLAN.DWG").c_str(), &message), Acad::eOk) << narrow(message);
    EXPECT_EQ(a.useri1(), 12);

    // A template name reads the DXF file beside it when there is no file of that name.
    fs::rename(dir / "plan.bak", dir / "template.dxf");
    AcDbDatabase t(false, true);
    ASSERT_EQ(acdbReadDrawingFile(&t, name("template.dwt").c_str(), &message), Acad::eOk) << narrow(message);
    EXPECT_EQ(t.useri1(), 11);

    AcDbDatabase missing(false, true);
    EXPECT_EQ(acdbReadDrawingFile(&missing, name("none.dwg").c_str(), &message), Acad::eFileNotFound);
    // The message has to name the .dxf file, the one that was looked for in place of the .dwg.
    EXPECT_NE(message.find(L"none.dxf"), std::wstring::npos);
    // No folder is mapped to this drive letter, so the write has to report an access error.
    EXPECT_EQ(acdbWriteDxfFile(&db, L"Q:\\no\\such\\drive.dxf", 16, &message), Acad::eFileAccessErr);
}

}  // namespace
