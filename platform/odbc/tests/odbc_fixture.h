// The market tables script that the ODBC tests seed their databases from. The build copies it
// into a folder beside each test program that uses it (odbc_fixtures, see platform/odbc/tests).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afxdb.h"

namespace odbctest {

inline std::string marketTablesScript() {
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "odbc_fixtures";
    std::ifstream in(folder / "market_tables.sql");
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
