// The ODBC classes against the SQLite3 driver, on a file seeded from the market tables script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ZubRegTestFolder.h"
#include "afxdb.h"
#include "odbc_fixture.h"

namespace {

using odbctest::marketTablesScript;

class Markets : public CRecordset {
public:
    // Must equal the number of RFX calls in DoFieldExchange.
    explicit Markets(CDatabase* db) : CRecordset(db) { m_nFields = 4; }
    void DoFieldExchange(CFieldExchange* pFX) override {
        // Has to come before the RFX calls, which apply to the field type set last.
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, L"[Märkte].[ID]", id);
        RFX_Text(pFX, L"[Märkte].[Bezeichnung]", name);
        RFX_Text(pFX, L"[Märkte].[Typ]", type);
        RFX_Text(pFX, L"[Märkte].[DWG_CRE]", source);
    }
    long id = 0;
    CString name, type, source;
};

class OdbcTest : public ::testing::Test {
protected:
    // The folder must exist before the script creates the database file in it. Recordings are
    // cleared last, so that a test sees only its own connects and statements.
    void SetUp() override {
        ASSERT_TRUE(odbc::registerDataSources());
        std::filesystem::create_directories(reg.driveC() / "Proj");
        odbc::runSqliteScript((reg.driveC() / "Proj" / "Merchandising.mdb").string(), marketTablesScript());
        odbc::clearRecordings();
    }
    static constexpr const wchar_t* kConnect =
        L"DSN=MS Access Database;DBQ=C:\\Proj\\Merchandising.mdb;DefaultDir=C:\\Proj;FIL=MS Access;"
        L"MaxBufferSize=2048;PageTimeout=5;";
    ZubRegTestFolder reg;
};

// Returns the message of a failed open. An unexpected success gives "(opened)", which then shows
// up as a mismatch in the caller's comparison.
std::wstring failureOf(const wchar_t* connect) {
    CDatabase db;
    try {
        db.OpenEx(connect);
    } catch (CDBException* e) {
        // The text is copied first because Delete destroys the exception, which MFC throws by
        // pointer and leaves to the catcher.
        std::wstring text = e->m_strError.GetString();
        e->Delete();
        return text;
    }
    return L"(opened)";
}

}  // namespace

TEST_F(OdbcTest, ConnectTextIsRecordedAsGivenAndTheDatabaseReadsUmlauts) {
    CDatabase db;
    db.OpenEx(kConnect, CDatabase::useCursorLib);
    ASSERT_EQ(odbc::recordedConnectTexts().size(), 1u);
    EXPECT_EQ(odbc::recordedConnectTexts()[0], kConnect);
    // The recorded text is exactly what the caller gave, while GetConnect puts "ODBC;" in front of
    // it.
    EXPECT_EQ(std::wstring(db.GetConnect().GetString()), std::wstring(L"ODBC;") + kConnect);

    Markets set(&db);
    set.Open(CRecordset::snapshot, L"SELECT * FROM Märkte ORDER BY Bezeichnung");
    EXPECT_EQ(std::wstring(set.m_strTableName.GetString()), L"Märkte");
    std::vector<std::wstring> names;
    for (; !set.IsEOF(); set.MoveNext()) names.emplace_back(set.name.GetString());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Markt A", L"Markt B"}));
    set.Close();

    CRecordset groups(&db);
    groups.Open(CRecordset::snapshot, L"SELECT Bezeichnung FROM Gruppen WHERE \"Baukörper\" = 1");
    EXPECT_FALSE(groups.IsEOF());
}

TEST_F(OdbcTest, ConnectionFailuresGiveOneMessageEach) {
    // The length is given because the literal starts with a zero byte, where a plain conversion
    // would stop: 4 bytes and the 15 letters of the name make 19. The zeros after it bring the
    // file to 119 bytes.
    std::ofstream(reg.driveC() / "Proj" / "Access.mdb", std::ios::binary)
        << std::string("\0\1\0\0Standard Jet DB\0", 19) << std::string(100, '\0');
    struct Case {
        const wchar_t* connect;
        const wchar_t* message;
    } cases[] = {
        {L"DSN=MS Access Database;DBQ=C:\\Proj\\Missing.mdb;", L"Could not find file 'C:\\Proj\\Missing.mdb'"},
        {L"DSN=No Such Source;DBQ=C:\\Proj\\Merchandising.mdb;",
         L"Data source name 'No Such Source' not found and no default driver specified"},
        {L"DSN=Microsoft Access-Datenbank;DBQ=C:\\Proj\\Access.mdb;",
         L"The file 'C:\\Proj\\Access.mdb' is an Access database; it must be converted to SQLite first"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the check below shows that this failed open ran no SQL.
        odbc::clearRecordings();
        EXPECT_EQ(failureOf(c.connect), c.message) << std::filesystem::path(c.connect).string();
        EXPECT_TRUE(odbc::recordedStatements().empty());
    }
}

// Covers a name with an umlaut, one in brackets, lower-case keywords with a WHERE clause after the
// name, and a bare table name instead of a query.
TEST_F(OdbcTest, TableNameComesFromTheFromClause) {
    struct Case {
        const wchar_t* sql;
        const wchar_t* table;
    } cases[] = {
        {L"SELECT * FROM Märkte ORDER BY Bezeichnung", L"Märkte"},
        {L"SELECT * FROM [Zeichnungen]", L"Zeichnungen"},
        {L"select ID from Gruppen where ID=1", L"Gruppen"},
        {L"Zuordnungen", L"Zuordnungen"},
    };
    CDatabase db;
    db.OpenEx(kConnect);
    for (const Case& c : cases) {
        CRecordset set(&db);
        set.Open(CRecordset::snapshot, c.sql);
        EXPECT_EQ(std::wstring(set.m_strTableName.GetString()), c.table);
    }
}

// Starts from two markets, where ID 1 is Markt B. The insert becomes ID 3, the edit changes the
// type of ID 1 and the delete removes ID 2, so IDs 1 and 3 remain.
TEST_F(OdbcTest, AddEditDeleteWriteBoundValuesByKey) {
    CDatabase db;
    db.OpenEx(kConnect);
    Markets set(&db);
    set.Open(CRecordset::dynaset, L"SELECT * FROM Märkte");
    set.AddNew();
    // The quote would end a text literal if the name were pasted into the SQL. As a bound value it
    // must come back unchanged.
    set.name = L"Markt Ö'); DROP TABLE Gruppen;--";
    set.type = L"SB";
    set.source = L"C:\\Quelle\\Ö.dwg";
    EXPECT_TRUE(set.Update());

    // A changed filter or sort takes effect at the next Requery, not on the rows already read.
    set.m_strFilter = L"Bezeichnung = 'Markt B'";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    set.Edit();
    set.type = L"Groß";
    EXPECT_TRUE(set.Update());
    set.m_strFilter = L"ID=2";
    set.Requery();
    ASSERT_FALSE(set.IsEOF());
    set.Delete();
    // The deleted record stays current until the set is moved. The filter matched one row, so this
    // move reaches the end.
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    // The last filter names the deleted row and would find nothing. Sorting by ID fixes which row
    // is rows[0] and which is rows[1].
    set.m_strFilter.Empty();
    set.m_strSort = L"ID";
    set.Requery();

    std::vector<std::tuple<long, std::wstring, std::wstring>> rows;
    for (; !set.IsEOF(); set.MoveNext()) rows.emplace_back(set.id, set.name.GetString(), set.type.GetString());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::make_tuple(1L, std::wstring(L"Markt B"), std::wstring(L"Groß")));
    EXPECT_EQ(rows[1], std::make_tuple(3L, std::wstring(L"Markt Ö'); DROP TABLE Gruppen;--"), std::wstring(L"SB")));
    CRecordset groups(&db);
    groups.Open(CRecordset::snapshot, L"SELECT * FROM Gruppen");
    EXPECT_FALSE(groups.IsEOF());
    // The recorded SQL must not contain the word from the name, which shows that the value
    // travelled as a parameter.
    for (const auto& statement : odbc::recordedStatements())
        EXPECT_EQ(statement.find(L"DROP"), std::wstring::npos) << std::filesystem::path(statement).string();
}
