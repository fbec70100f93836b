// The market tables script that the ODBC tests seed their databases from. The build copies it
// into a folder beside each test program that uses it (odbc_fixtures, see platform/odbc/tests).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afxdb.h"
#include "arch_fixtures.h"

namespace odbctest {

inline std::string marketTablesScript() {
    std::ifstream in(arch::testing::programFolder() / "odbc_fixtures" / "market_tables.sql");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The IDs of a table of the market database in the project folder C:\Proj, in ID order.
inline std::vector<long> idsOf(const wchar_t* table) {
    class Ids : public CRecordset {
    public:
        explicit Ids(CDatabase* db) : CRecordset(db) {}
        void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, L"ID", id); }
        long id = 0;
    };
    CDatabase db;
    db.OpenEx(L"DSN=MS Access Database;DBQ=C:\\Proj\\Merchandising.mdb;");
    Ids set(&db);
    set.Open(CRecordset::snapshot, (std::wstring(L"SELECT ID FROM ") + table + L" ORDER BY ID").c_str());
    std::vector<long> ids;
    for (; !set.IsEOF(); set.MoveNext()) ids.push_back(set.id);
    return ids;
}

}  // namespace odbctest
