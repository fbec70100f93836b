/*
 * Runs SQL through ODBC handles and turns failures into throwDbError calls that carry the driver's
 * own messages. A Connection must be opened with connect before a Statement is built on it, and
 * must outlive that Statement. Statement::run prepares, binds and executes; fetchAll then copies
 * the open result set into a RecordBuffer as typed values, and primaryKeys uses the same reader on
 * catalog results. Texts are wide on the caller's side and UTF-8 on the driver's. Statements that
 * run receives are also kept in a process-wide list until clearRecordings.
 */
#include "OdbcCore.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>

#include "win/text.h"

namespace odbc {

namespace {
std::vector<std::wstring>& connectTexts() {
    static std::vector<std::wstring> texts;
    return texts;
}
std::vector<std::wstring>& statements() {
    static std::vector<std::wstring> texts;
    return texts;
}
}  // namespace

// The reference is to the live list: a later recording may move its elements and clearRecordings
// empties it, so copy what must last.
const std::vector<std::wstring>& recordedConnectTexts() { return connectTexts(); }
const std::vector<std::wstring>& recordedStatements() { return statements(); }
void clearRecordings() {
    connectTexts().clear();
    statements().clear();
}
void recordConnect(const std::wstring& text) { connectTexts().push_back(text); }
void recordStatement(const std::wstring& text) { statements().push_back(text); }

std::string utf8(const std::wstring& text) { return win::toUtf8(text); }
std::wstring wide(const std::string& text) { return win::fromUtf8(text); }

// Example: a"b becomes "a""b"; an empty identifier gives just the two outer quotes.
std::wstring quoted(const std::wstring& identifier) {
    std::wstring out = L"\"";
    for (wchar_t c : identifier) {
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L"\"";
}

namespace {
// The static initializer runs once, on first use. A failed allocation is remembered as a null
// handle too, which connect checks for.
SQLHENV environment() {
    // The texts go to the driver as UTF-8 through the narrow calls; the driver takes them as they
    // are, so no code-set conversion depends on the process locale.
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h))) return static_cast<SQLHENV>(SQL_NULL_HENV);
        // The version has to be declared before a connection is allocated on the environment, or
        // the driver manager refuses the allocation. The attribute is an integer passed in the
        // pointer argument, hence the cast.
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    return env;
}
}  // namespace

namespace {
// Joins the diagnostic records of the handle, one per line, and throws. The type must match the
// handle, and the records must be read before another call on that handle replaces them.
[[noreturn]] void raise(SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN code, const std::wstring& statement) {
    std::string text;
    SQLCHAR state[8];
    SQLCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; handle != SQL_NULL_HANDLE; ++i) {
        // Records count from 1, and the call stops succeeding after the last one. A message too
        // long for the buffer is cut but still counts as success, so the loop goes on.
        if (!SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, i, state, &native, message, sizeof message, &length)))
            break;
        if (!text.empty()) text += "\n";
        text += reinterpret_cast<const char*>(message);
    }
    if (text.empty()) text = "ODBC error " + std::to_string(code);
    throwDbError(code, wide(text), statement);
}
}  // namespace

// A connected handle cannot be freed, so the disconnect comes first. The handle is null when
// connect did not succeed.
Connection::~Connection() {
    if (hdbc) {
        SQLDisconnect(hdbc);
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
    }
}

// Fills the Connection only after the driver has accepted the text, so a failed attempt leaves it
// unchanged. Pass one that is not open: an existing handle would be overwritten, not freed.
void connect(Connection& connection, const std::wstring& driverText, const std::wstring& given) {
    SQLHENV env = environment();
    if (env == SQL_NULL_HENV) raiseText(L"The ODBC environment could not be created", given);
    SQLHDBC hdbc = SQL_NULL_HDBC;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_DBC, env, &hdbc);
    // There is no connection handle yet, so the reason is recorded on the environment.
    if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_ENV, env, rc, given);
    std::string narrow = utf8(driverText);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With SQL_DRIVER_NOPROMPT the driver connects from the text alone or fails, without a dialog.
    rc = SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(narrow.data()), SQL_NTS, out, sizeof out,
                          &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // raise would throw with the handle still allocated, so the messages are gathered here,
        // the handle is freed, and only then is the error thrown.
        std::string text;
        SQLCHAR state[8];
        SQLCHAR message[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, hdbc, i, state, &native, message,
                                                             sizeof message, &length));
             ++i)
            text += (text.empty() ? "" : "\n") + std::string(reinterpret_cast<const char*>(message));
        SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        throwDbError(rc, text.empty() ? L"The connection could not be opened" : wide(text), given);
    }
    connection.hdbc = hdbc;
    connection.connectText = given;
}

// Asks for the declared primary key first and for the best row identifier only if that gave no
// names. A catalog call that fails counts as no names; an error while reading its rows is still
// thrown. The result may be empty.
std::vector<std::string> primaryKeys(Connection& connection, const std::wstring& table) {
    std::vector<std::string> keys;
    std::string name = utf8(table);
    // Both catalog results have a COLUMN_NAME column, so one reader serves both. No SQL was run
    // here, so an error from fetchAll carries an empty statement text.
    auto collect = [&](Statement& statement) {
        RecordBuffer rows;
        statement.fetchAll(rows);
        const int column = rows.columnOf("COLUMN_NAME");
        for (const auto& row : rows.rows)
            if (column >= 0 && row[column].kind == Value::Text) keys.push_back(row[column].text);
    };
    {
        Statement statement(connection);
        if (SQL_SUCCEEDED(SQLPrimaryKeys(statement.handle(), nullptr, 0, nullptr, 0,
                                         reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS)))
            collect(statement);
    }
    if (!keys.empty()) return keys;
    Statement statement(connection);
    if (SQL_SUCCEEDED(SQLSpecialColumns(statement.handle(), SQL_BEST_ROWID, nullptr, 0, nullptr, 0,
                                        reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, SQL_SCOPE_SESSION,
                                        SQL_NULLABLE)))
        collect(statement);
    return keys;
}

int RecordBuffer::columnOf(const std::string& fieldName) const {
    std::string name = fieldName;
    // "]." is looked for first so that a dot inside a bracketed column name survives: [T].[a.b]
    // gives a.b, while T.ID gives ID through the plain dot.
    if (auto dot = name.rfind("]."); dot != std::string::npos) name = name.substr(dot + 2);
    else if (auto point = name.rfind('.'); point != std::string::npos) name = name.substr(point + 1);
    if (!name.empty() && name.front() == '[') name.erase(0, 1);
    if (!name.empty() && name.back() == ']') name.pop_back();
    const std::wstring wanted = wide(name);
    // Compared as wide text because a letter such as ä takes two bytes in UTF-8. With duplicate
    // column names the first one wins.
    for (size_t i = 0; i < columns.size(); ++i)
        if (win::equalNoCase(wide(columns[i]), wanted)) return static_cast<int>(i);
    return -1;
}

Statement::Statement(Connection& connection) {
    SQLHSTMT h = SQL_NULL_HSTMT;
    SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection.hdbc, &h);
    m_hstmt = h;
    // The destructor does not run when a constructor throws, but a failed allocation leaves a null
    // handle, so nothing is left to free.
    if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_DBC, connection.hdbc, rc, connection.connectText);
}

Statement::~Statement() {
    if (m_hstmt) SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
}

void Statement::run(const std::wstring& sql, const std::vector<Value>& parameters) {
    m_sql = sql;
    // Recorded before the prepare, so a statement that fails is listed too. The parameter values
    // are not part of the record.
    recordStatement(sql);
    std::string text = utf8(sql);
    SQLRETURN rc = SQLPrepare(m_hstmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, sql);
    // The bound buffers must stay put until the statement has run.
    std::vector<SQLLEN> indicators(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Value& v = parameters[i];
        auto number = static_cast<SQLUSMALLINT>(i + 1);
        auto* data = const_cast<Value*>(&v);
        switch (v.kind) {
        case Value::Null:
            // The indicator marks the null, so no data pointer is needed. The column size is 1
            // because drivers may reject 0.
            indicators[i] = SQL_NULL_DATA;
            rc = SQLBindParameter(m_hstmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                  &indicators[i]);
            break;
        case Value::Int:
            indicators[i] = 0;
            rc = SQLBindParameter(m_hstmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &data->i, 0,
                                  &indicators[i]);
            break;
        case Value::Real:
            indicators[i] = 0;
            rc = SQLBindParameter(m_hstmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &data->d, 0,
                                  &indicators[i]);
            break;
        case Value::Text:
            // The length is in bytes, not letters: "Groß" is 5. Empty text keeps length 0 but
            // declares column size 1.
            indicators[i] = static_cast<SQLLEN>(v.text.size());
            rc = SQLBindParameter(m_hstmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                  v.text.empty() ? 1 : v.text.size(), 0, data->text.data(),
                                  static_cast<SQLLEN>(v.text.size()), &indicators[i]);
            break;
        }
        if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, sql);
    }
    rc = SQLExecute(m_hstmt);
    // SQL_NO_DATA is the ODBC 3 answer to an UPDATE or DELETE that matched no row, which is not an
    // error here.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) raise(SQL_HANDLE_STMT, m_hstmt, rc, sql);
}

long long Statement::affectedRows() {
    // Stays -1 if the driver does not write a count.
    SQLLEN count = -1;
    SQLRowCount(m_hstmt, &count);
    return count;
}

namespace {
bool isIntegerType(SQLSMALLINT type) {
    return type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_TINYINT || type == SQL_BIGINT ||
           type == SQL_BIT;
}
// Decimal types are read as double, so digits beyond its precision are rounded. Types in neither
// list, such as dates, are read as text.
bool isRealType(SQLSMALLINT type) {
    return type == SQL_DOUBLE || type == SQL_FLOAT || type == SQL_REAL || type == SQL_NUMERIC ||
           type == SQL_DECIMAL;
}
}  // namespace

// Needs an open result set. Only columns and rows are replaced; the buffer's position, mode and
// keys are left to the caller.
void Statement::fetchAll(RecordBuffer& into) {
    into.columns.clear();
    into.rows.clear();
    SQLSMALLINT count = 0;
    SQLRETURN rc = SQLNumResultCols(m_hstmt, &count);
    if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, m_sql);
    std::vector<SQLSMALLINT> types(count);
    for (SQLSMALLINT c = 1; c <= count; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, nullable = 0, digits = 0;
        SQLULEN size = 0;
        rc = SQLDescribeCol(m_hstmt, c, name, sizeof name, &nameLength, &types[c - 1], &size, &digits, &nullable);
        if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, m_sql);
        into.columns.emplace_back(reinterpret_cast<const char*>(name));
    }
    while (true) {
        rc = SQLFetch(m_hstmt);
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, m_sql);
        std::vector<Value> row(count);
        // Ascending order matters: a driver need not support SQLGetData going back to an earlier
        // column.
        for (SQLSMALLINT c = 1; c <= count; ++c) {
            Value& v = row[c - 1];
            SQLLEN indicator = 0;
            if (isIntegerType(types[c - 1])) {
                SQLBIGINT number = 0;
                rc = SQLGetData(m_hstmt, c, SQL_C_SBIGINT, &number, sizeof number, &indicator);
                v.kind = Value::Int;
                v.i = number;
            } else if (isRealType(types[c - 1])) {
                double number = 0;
                rc = SQLGetData(m_hstmt, c, SQL_C_DOUBLE, &number, sizeof number, &indicator);
                v.kind = Value::Real;
                v.d = number;
            } else {
                v.kind = Value::Text;
                char chunk[1024];
                while (true) {
                    rc = SQLGetData(m_hstmt, c, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
                    if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) break;
                    // The indicator is the length still to come, and a full chunk holds 1023 bytes
                    // plus the terminator. A text of 2500 bytes reports 2500, 1477 and 454, and
                    // appends 1023, 1023 and 454.
                    size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk))
                                     ? sizeof chunk - 1
                                     : static_cast<size_t>(indicator);
                    v.text.append(chunk, got);
                    if (rc != SQL_SUCCESS_WITH_INFO) break;
                }
                // SQL_NO_DATA here means that the text was already read to its end.
                if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;
            }
            if (!SQL_SUCCEEDED(rc)) raise(SQL_HANDLE_STMT, m_hstmt, rc, m_sql);
            // Drops the zero or empty text set above, so that a null differs from a real 0.
            if (indicator == SQL_NULL_DATA) v = Value{};
        }
        into.rows.push_back(std::move(row));
    }
}

}  // namespace odbc
