// Inside the ODBC classes: one ODBC 3 environment, a connection and statement handles held by
// scoped owners, row values and the buffer of a record set. The driver manager's headers declare
// Windows types of their own, so only OdbcCore.cpp includes them; this header uses the standard
// library alone.
#pragma once

#include <string>
#include <vector>

namespace odbc {

// A value as it comes from or goes to the driver; texts are UTF-8.
struct Value {
    enum Kind { Null, Int, Real, Text } kind = Null;
    long long i = 0;
    double d = 0.0;
    std::string text;

    bool operator==(const Value&) const = default;
};

struct Connection {
    void* hdbc = nullptr;
    std::wstring connectText;  // for the error messages
    ~Connection();
};

// Connects with the driver text; `given` is the caller's text for the error messages.
void connect(Connection& connection, const std::wstring& driverText, const std::wstring& given);
// The primary-key columns of the table (or the best row identifier when it declares none).
std::vector<std::string> primaryKeys(Connection& connection, const std::wstring& table);

// The rows of the last query and the scratch state of field exchange.
struct RecordBuffer {
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
    long long position = 0;
    bool currentDeleted = false;
    enum Mode { Idle, Adding, Editing } mode = Idle;
    std::vector<std::pair<std::string, Value>> collected;  // filled by the Collect operation
    std::vector<std::pair<std::string, Value>> beforeEdit;
    std::vector<std::string> keyColumns;
    bool keysKnown = false;

    bool hasCurrent() const {
        return !currentDeleted && position >= 0 && position < static_cast<long long>(rows.size());
    }
    // Index of the column named like the field (brackets and "[table]." removed), or -1.
    int columnOf(const std::string& fieldName) const;
};

// Throws CDBException* (made where the class library's types are known).
[[noreturn]] void throwDbError(short code, const std::wstring& error, const std::wstring& statement);
[[noreturn]] inline void raiseText(const std::wstring& error, const std::wstring& statement) {
    throwDbError(-1, error, statement);
}

// A statement handle on a connection, freed with its scope.
class Statement {
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares, binds the values as parameters and runs the statement.
    void run(const std::wstring& sql, const std::vector<Value>& parameters = {});
    // After a query: the column names and every row.
    void fetchAll(RecordBuffer& into);
    long long affectedRows();
    void* handle() const { return m_hstmt; }

private:
    void* m_hstmt = nullptr;
    std::wstring m_sql;
};

// Texts at the driver boundary.
std::string utf8(const std::wstring& text);
std::wstring wide(const std::string& text);
// An identifier in double quotes, inner quotes doubled.
std::wstring quoted(const std::wstring& identifier);

void recordConnect(const std::wstring& text);
void recordStatement(const std::wstring& text);

}  // namespace odbc
