/*
 * Turns a Windows-style connection text into one the SQLite driver accepts, and holds the
 * resulting connection. OpenEx is the common path: Open and runSqliteScript both lead there, and
 * it sends the text through driverText, which looks up the data source in the registry, maps the
 * DBQ path and inspects the file's first bytes before a connect is tried. Errors leave as a thrown
 * CDBException pointer that carries the caller's own text. ExecuteSQL needs a connection opened
 * this way first.
 */
#include <cstring>
#include <fstream>
#include <map>

#include "OdbcCore.h"
#include "afxdb.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"

CDBException::CDBException(RETCODE code, CString error, CString statement)
    : m_nRetCode(code), m_strError(std::move(error)), m_strStateNativeOrigin(std::move(statement)) {}

// Copies at most nMaxError - 1 characters and ends them with a zero: "No key" with nMaxError 4
// gives "No ". An empty error text still writes the zero but returns FALSE.
BOOL CDBException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0) return FALSE;
    const std::wstring text = m_strError.GetString();
    const size_t n = std::min<size_t>(text.size(), nMaxError - 1);
    std::wmemcpy(lpszError, text.data(), n);
    lpszError[n] = L'\0';
    return text.empty() ? FALSE : TRUE;
}

namespace {

using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

// "key=value;" pairs; a value in braces may hold ";".
Attributes parseAttributes(const std::wstring& text) {
    // Keys are kept as written, without trimming. "DSN=A;DBQ={C:\x;y.db};" gives DSN "A" and DBQ
    // "C:\x;y.db"; a tail without "=" is dropped, and a brace that is not closed takes the rest of
    // the text.
    Attributes out;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find(L'=', i);
        if (eq == std::wstring::npos) break;
        std::wstring key = text.substr(i, eq - i);
        std::wstring value;
        size_t j = eq + 1;
        if (j < text.size() && text[j] == L'{') {
            size_t close = text.find(L'}', j);
            if (close == std::wstring::npos) close = text.size();
            value = text.substr(j + 1, close - j - 1);
            j = text.find(L';', close);
        } else {
            size_t semi = text.find(L';', j);
            value = text.substr(j, semi == std::wstring::npos ? std::wstring::npos : semi - j);
            j = semi;
        }
        out.emplace_back(key, value);
        if (j == std::wstring::npos) break;
        i = j + 1;
    }
    return out;
}

// The first match wins when a key occurs twice. The result points into the list, so the list has
// to outlive it.
const std::wstring* attribute(const Attributes& attributes, const wchar_t* key) {
    for (const auto& [k, v] : attributes)
        if (win::equalNoCase(k, key)) return &v;
    return nullptr;
}

std::optional<std::wstring> registeredDriver(const std::wstring& dsn) {
    const std::wstring key = L"Software\\ODBC\\ODBC.INI\\" + dsn;
    // The user's entry goes before the machine's. A key without a readable string value "Driver"
    // does not end the search; the next root is still tried.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY h = nullptr;
        if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) continue;
        wchar_t buffer[260] = {};
        // The size offered leaves out the last element, so the zeroed buffer stays terminated even
        // if the stored string has no zero of its own.
        DWORD size = sizeof buffer - sizeof(wchar_t);
        DWORD type = 0;
        LSTATUS status = RegQueryValueExW(h, L"Driver", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
        RegCloseKey(h);
        if (status == ERROR_SUCCESS && type == REG_SZ) return std::wstring(buffer);
    }
    return std::nullopt;
}

enum class FileKind { Missing, Sqlite, Access, Other };

FileKind sniff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    char head[32] = {};
    in.read(head, sizeof head);
    // The 16 bytes are the 15 characters and the zero after them, which is part of the SQLite
    // header. An empty file therefore counts as Other and is refused.
    if (in.gcount() >= 16 && std::memcmp(head, "SQLite format 3", 16) == 0) return FileKind::Sqlite;
    // The Access mark starts at byte 4 and has 15 characters, hence at least 19 bytes.
    if (in.gcount() >= 19 && (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 ||
                              std::memcmp(head + 4, "Standard ACE DB", 15) == 0))
        return FileKind::Access;
    return FileKind::Other;
}

// The text that reaches the driver manager.
std::wstring driverText(const std::wstring& given) {
    // The prefix is cut from a copy, because the errors below report the text as the caller gave
    // it.
    std::wstring text = given;
    if (text.size() >= 5 && win::equalNoCase(std::wstring_view(text).substr(0, 5), L"ODBC;")) text.erase(0, 5);
    const Attributes attributes = parseAttributes(text);
    const std::wstring* dsn = attribute(attributes, L"DSN");
    if (!dsn) {
        // A text naming the driver directly goes through as it is.
        if (attribute(attributes, L"DRIVER")) return text;
        odbc::raiseText(L"Data source name not found and no default driver specified", given);
    }
    const std::optional<std::wstring> driver = registeredDriver(*dsn);
    if (!driver) odbc::raiseText(L"Data source name '" + *dsn + L"' not found and no default driver specified", given);
    if (!win::equalNoCase(*driver, L"SQLite3"))
        odbc::raiseText(L"The driver '" + *driver + L"' of the data source '" + *dsn + L"' is not installed", given);
    const std::wstring* dbq = attribute(attributes, L"DBQ");
    if (!dbq || dbq->empty()) odbc::raiseText(L"No database file given (DBQ)", given);
    const std::optional<std::string> native = win::paths::toNative(*dbq);
    const FileKind kind = native ? sniff(*native) : FileKind::Missing;
    // The cases that raise have no break: they rely on raiseText not returning, as do the
    // dereferences of driver, dbq and native around them.
    switch (kind) {
    case FileKind::Missing:
        odbc::raiseText(L"Could not find file '" + *dbq + L"'", given);
    case FileKind::Access:
        odbc::raiseText(L"The file '" + *dbq + L"' is an Access database; it must be converted to SQLite first", given);
    case FileKind::Other:
        odbc::raiseText(L"The file '" + *dbq + L"' is not a database file", given);
    case FileKind::Sqlite:
        break;
    }
    const std::wstring path = win::fromUtf8(*native);
    // The path goes into the new text without braces, so a ";" in it would end the Database value
    // early.
    if (path.find_first_of(L";{}") != std::wstring::npos)
        odbc::raiseText(L"The database path '" + path + L"' contains ';', '{' or '}'", given);
    // Of the given attributes just the file survives, as a native path: "DSN=MS Access
    // Database;DBQ=C:\a.db;" becomes "Driver=SQLite3;Database=" with the mapped path and
    // NoCreat=1, which keeps the driver from creating a file.
    return L"Driver=SQLite3;Database=" + path + L";NoCreat=1;";
}

}  // namespace

namespace odbc {
// Throws a pointer, as the class library does, so handlers catch CDBException* and the object is
// theirs to delete.
void throwDbError(short code, const std::wstring& error, const std::wstring& statement) {
    throw new CDBException(code, CString(error.c_str()), CString(statement.c_str()));
}
}  // namespace odbc

// Constructor and destructor are defined here because the header merely declares odbc::Connection,
// and the unique_ptr needs the complete type to destroy it.
CDatabase::CDatabase() = default;
CDatabase::~CDatabase() { Close(); }

BOOL CDatabase::OpenEx(LPCWSTR lpszConnectString, DWORD /*dwOptions*/) {
    const std::wstring given = lpszConnectString ? lpszConnectString : L"";
    // Recorded before anything can throw, so refused texts are in the list as well.
    odbc::recordConnect(given);
    // The old connection goes first: after a failed OpenEx the database is closed, not still on
    // the former file.
    Close();
    const std::wstring text = driverText(given);
    // The member takes the connection over after connect has succeeded, so IsOpen does not report
    // a half-made one.
    auto connection = std::make_unique<odbc::Connection>();
    odbc::connect(*connection, text, given);
    m_connection = std::move(connection);
    m_strConnect = CString(L"ODBC;") + CString(given.c_str());
    return TRUE;
}

BOOL CDatabase::Open(LPCWSTR lpszDSN, BOOL /*bExclusive*/, BOOL /*bReadOnly*/, LPCWSTR lpszConnect,
                     BOOL /*bUseCursorLib*/) {
    std::wstring text = lpszConnect ? lpszConnect : L"";
    // The DSN is put in front, where the attribute search finds it first. With the default connect
    // text, "X" gives "DSN=X;ODBC;", whose tail has no "=" and is ignored.
    if (lpszDSN && *lpszDSN) text = L"DSN=" + std::wstring(lpszDSN) + L";" + text;
    return OpenEx(text.c_str());
}

// The connect text stays, so GetConnect still answers after Close.
void CDatabase::Close() { m_connection.reset(); }

BOOL CDatabase::IsOpen() const { return m_connection != nullptr; }

CString CDatabase::GetConnect() const { return m_strConnect; }

void CDatabase::ExecuteSQL(LPCWSTR lpszSQL) {
    if (!m_connection) odbc::raiseText(L"The database is not open", lpszSQL ? lpszSQL : L"");
    odbc::Statement statement(*m_connection);
    statement.run(lpszSQL ? lpszSQL : L"");
}

namespace odbc {

bool registerDataSources() {
    bool ok = true;
    for (const wchar_t* dsn : {L"MS Access Database", L"Microsoft Access-Datenbank"}) {
        const std::wstring key = L"Software\\ODBC\\ODBC.INI\\" + std::wstring(dsn);
        HKEY h = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &h, nullptr) != ERROR_SUCCESS) {
            ok = false;
            continue;
        }
        DWORD type = 0, size = 0;
        // Asks for the existence of the value without reading it; a driver somebody has already
        // entered is left alone.
        if (RegQueryValueExW(h, L"Driver", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
            const wchar_t driver[] = L"SQLite3";
            // The call stands before "&& ok" so that it runs even after an earlier failure, while
            // that failure still decides the result. The size includes the closing zero.
            ok = RegSetValueExW(h, L"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver), sizeof driver) ==
                     ERROR_SUCCESS && ok;
        }
        RegCloseKey(h);
    }
    return ok;
}

void runSqliteScript(const std::string& nativePath, const std::string& script) {
    CDatabase db;
    // Names the driver directly, so driverText passes the text on unchanged. Without NoCreat the
    // driver may create the file.
    db.OpenEx((L"Driver=SQLite3;Database=" + win::fromUtf8(nativePath) + L";").c_str());
    std::string statement;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (line.rfind("--", 0) == 0) continue;
        statement += line + "\n";
        // A statement ends where ";" is the last character of a line, so a ";" inside a line, as
        // in a trigger body or a string, does not split it.
        if (!line.empty() && line.back() == ';') {
            db.ExecuteSQL(win::fromUtf8(statement).c_str());
            statement.clear();
        }
    }
}

}  // namespace odbc
