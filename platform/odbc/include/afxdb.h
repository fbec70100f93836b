// The class library's ODBC classes: a connection (CDatabase), a record set with field exchange
// (CRecordset, CFieldExchange, RFX_*) and the database exception (CDBException).
//
// Connection texts keep the Windows form ("DSN=...;DBQ=C:\...;"). The data source is looked up in
// the registry (HKCU, then HKLM "Software\ODBC\ODBC.INI\<DSN>", value "Driver"), the DBQ path goes
// through the drive table, and a SQLite file is opened by the "SQLite3" driver without creating
// it. An Access (Jet/ACE) file is refused: it has to be converted to SQLite first.
//
// Record sets read all rows at Open and Requery; the Move calls walk that buffer. Columns bind by
// name (the RFX name without "[table]." and brackets), so "SELECT *" binds whatever the column
// order. Written values are always bound parameters and identifiers are quoted: no row value
// ever becomes part of an SQL text. Edit, Update and Delete address the row by its primary key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CException.h"
#include "CObject.h"
#include "CString.h"

using RETCODE = short;

class CDBException : public CException {
public:
    CDBException(RETCODE code, CString error, CString statement);

    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    RETCODE m_nRetCode;
    CString m_strError;               // the driver's (or the mapping's) error text
    CString m_strStateNativeOrigin;   // the statement or connection text that failed
};

namespace odbc {
struct Connection;
struct RecordBuffer;
}  // namespace odbc

class CDatabase : public CObject {
public:
    enum { openExclusive = 0x1, openReadOnly = 0x2, useCursorLib = 0x4, noOdbcDialog = 0x8 };

    CDatabase();
    ~CDatabase() override;
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Opens the connection; a failure throws CDBException*. A leading "ODBC;" is ignored.
    virtual BOOL OpenEx(LPCWSTR lpszConnectString, DWORD dwOptions = 0);
    virtual BOOL Open(LPCWSTR lpszDSN, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE,
                      LPCWSTR lpszConnect = L"ODBC;", BOOL bUseCursorLib = TRUE);
    virtual void Close();
    BOOL IsOpen() const;
    // "ODBC;" followed by the text given to OpenEx.
    CString GetConnect() const;
    // Runs one statement without parameters (schema and fixture scripts); throws on failure.
    void ExecuteSQL(LPCWSTR lpszSQL);

    odbc::Connection* connection() const { return m_connection.get(); }

private:
    std::unique_ptr<odbc::Connection> m_connection;
    CString m_strConnect;
};

class CRecordset;

class CFieldExchange {
public:
    enum RFX_Operation { Fetch, Collect, Reset, Compare };
    enum FieldType { noFieldType = -1, outputColumn = 0 };

    CFieldExchange(RFX_Operation op, CRecordset* set) : m_nOperation(op), m_prs(set) {}
    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }

    RFX_Operation m_nOperation;
    CRecordset* m_prs;
    UINT m_nFieldType = outputColumn;
};

void RFX_Long(CFieldExchange* pFX, LPCWSTR szName, long& value);
void RFX_Int(CFieldExchange* pFX, LPCWSTR szName, int& value);
void RFX_Text(CFieldExchange* pFX, LPCWSTR szName, CString& value, int nMaxLength = 255,
              int nColumnType = 12 /* SQL_VARCHAR */, short nScale = 0);
void RFX_Bool(CFieldExchange* pFX, LPCWSTR szName, BOOL& value);
void RFX_Double(CFieldExchange* pFX, LPCWSTR szName, double& value);

class CRecordset : public CObject {
public:
    enum OpenType { dynaset = 0, snapshot = 1, forwardOnly = 3, dynamic = 2 };
    enum OpenOptions { none = 0, readOnly = 0x4, appendOnly = 0x8 };

    explicit CRecordset(CDatabase* pDatabase = nullptr);
    ~CRecordset() override;
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // A text starting with SELECT is used as given, otherwise "SELECT * FROM " precedes it;
    // m_strFilter and m_strSort are appended. AFX_DB_USE_DEFAULT_TYPE (-1) means
    // m_nDefaultType; a null text means GetDefaultSQL(). Throws CDBException*.
    virtual BOOL Open(UINT nOpenType = static_cast<UINT>(-1), LPCWSTR lpszSQL = nullptr, DWORD dwOptions = none);
    virtual void Close();
    BOOL IsOpen() const;
    BOOL IsBOF() const;
    BOOL IsEOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrev();
    void MoveLast();
    // Runs the query again with the current filter and sort.
    virtual BOOL Requery();

    void AddNew();
    void Edit();
    // Inserts (after AddNew: every bound column except the key) or updates (after Edit: the
    // columns whose value changed) the current row; a count of affected rows other than one throws.
    virtual BOOL Update();
    void Delete();
    void CancelUpdate();

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    CString m_strFilter;
    CString m_strSort;
    CString m_strTableName;   // first identifier after FROM, without brackets
    UINT m_nFields = 0;
    UINT m_nParams = 0;
    UINT m_nDefaultType = snapshot;
    CDatabase* m_pDatabase;

    // The field exchange's access to the current row and to the values being written.
    odbc::RecordBuffer& buffer() { return *m_buffer; }

private:
    void runQuery();
    void fetchCurrent();
    std::unique_ptr<odbc::RecordBuffer> m_buffer;
    CString m_strSQL;
    bool m_open = false;
};

#define AFX_DB_USE_DEFAULT_TYPE (static_cast<UINT>(-1))

namespace odbc {

// The connection texts given to CDatabase::OpenEx, in order, exactly as they were passed; and the
// statements prepared since the last clear. For tests.
const std::vector<std::wstring>& recordedConnectTexts();
const std::vector<std::wstring>& recordedStatements();
void clearRecordings();

// Registers the data sources "MS Access Database" and "Microsoft Access-Datenbank" with the
// driver "SQLite3" in HKLM "Software\ODBC\ODBC.INI" where they are missing; false when the
// registry refuses a missing one.
bool registerDataSources();

// Creates (or extends) the SQLite file at the Linux path and runs the script's statements, each
// ended by ";" at the end of a line; "--" lines are skipped. Throws CDBException* on failure.
void runSqliteScript(const std::string& nativePath, const std::string& script);

}  // namespace odbc
