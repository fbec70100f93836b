/*
 * Holds a query's whole result in a buffer, walks it by index and writes changes back one row at a
 * time. DoFieldExchange is the link to a derived class: the same RFX calls fill its members, empty
 * them or collect them, depending on the operation in the CFieldExchange. Open and Requery run the
 * query and load the first row; the Move calls change the position and load again. AddNew or Edit
 * must come before Update. An edited or deleted row is found by the key values in the buffer,
 * which is then adjusted without a new query.
 */
#include <cwctype>

#include "OdbcCore.h"
#include "afxdb.h"
#include "win/text.h"

namespace {

// One field through the operation of the exchange: `read` turns the field into a value,
// `write` the value into the field, `reset` gives the field its empty state.
template <typename Read, typename Write, typename Reset>
void exchange(CFieldExchange* pFX, LPCWSTR szName, Read read, Write write, Reset reset) {
    // Fields announced with another field type, such as parameters, are passed over.
    if (!pFX || !pFX->m_prs || pFX->m_nFieldType != CFieldExchange::outputColumn) return;
    odbc::RecordBuffer& buffer = pFX->m_prs->buffer();
    const std::string name = odbc::utf8(szName ? szName : L"");
    switch (pFX->m_nOperation) {
    case CFieldExchange::Fetch: {
        // Without a current row the member keeps its value; only a Reset empties it.
        if (!buffer.hasCurrent()) return;
        const int column = buffer.columnOf(name);
        if (column < 0) odbc::raiseText(L"The column " + std::wstring(szName) + L" is not in the result", L"");
        write(buffer.rows[buffer.position][column]);
        break;
    }
    case CFieldExchange::Collect:
        // Values are stored in the order of the RFX calls. Update compares them by index with
        // those Edit stored, so DoFieldExchange has to name its fields in the same order both
        // times.
        buffer.collected.emplace_back(name, read());
        break;
    case CFieldExchange::Reset:
        reset();
        break;
    case CFieldExchange::Compare:
        break;
    }
}

// A real loses its fraction toward zero, 2.9 to 2 and -2.9 to -2. Text is read up to the first
// character that does not fit: "12abc" gives 12, "abc" gives 0. NULL becomes 0.
long long asInteger(const odbc::Value& v) {
    switch (v.kind) {
    case odbc::Value::Int: return v.i;
    case odbc::Value::Real: return static_cast<long long>(v.d);
    case odbc::Value::Text: return std::atoll(v.text.c_str());
    case odbc::Value::Null: return 0;
    }
    return 0;
}

// atof follows the C locale's decimal point, so under the default locale the text "1,5" gives 1.
double asReal(const odbc::Value& v) {
    switch (v.kind) {
    case odbc::Value::Int: return static_cast<double>(v.i);
    case odbc::Value::Real: return v.d;
    case odbc::Value::Text: return std::atof(v.text.c_str());
    case odbc::Value::Null: return 0.0;
    }
    return 0.0;
}

// to_wstring writes a real with six decimals, so 1.5 appears as "1.500000". NULL and an empty text
// look the same to the caller.
std::wstring asText(const odbc::Value& v) {
    switch (v.kind) {
    case odbc::Value::Int: return std::to_wstring(v.i);
    case odbc::Value::Real: return std::to_wstring(v.d);
    case odbc::Value::Text: return odbc::wide(v.text);
    case odbc::Value::Null: return {};
    }
    return {};
}

odbc::Value intValue(long long i) {
    odbc::Value v;
    v.kind = odbc::Value::Int;
    v.i = i;
    return v;
}

}  // namespace

void RFX_Long(CFieldExchange* pFX, LPCWSTR szName, long& value) {
    exchange(pFX, szName, [&] { return intValue(value); },
             [&](const odbc::Value& v) { value = static_cast<long>(asInteger(v)); }, [&] { value = 0; });
}

void RFX_Int(CFieldExchange* pFX, LPCWSTR szName, int& value) {
    exchange(pFX, szName, [&] { return intValue(value); },
             [&](const odbc::Value& v) { value = static_cast<int>(asInteger(v)); }, [&] { value = 0; });
}

// Any number but 0 reads as TRUE and is collected as 1. A stored -1 thus gives 1 both at Edit and
// at Update, counts as unchanged and stays -1 in the table.
void RFX_Bool(CFieldExchange* pFX, LPCWSTR szName, BOOL& value) {
    exchange(pFX, szName, [&] { return intValue(value ? 1 : 0); },
             [&](const odbc::Value& v) { value = asInteger(v) != 0 ? TRUE : FALSE; }, [&] { value = FALSE; });
}

void RFX_Double(CFieldExchange* pFX, LPCWSTR szName, double& value) {
    exchange(pFX, szName,
             [&] {
                 odbc::Value v;
                 v.kind = odbc::Value::Real;
                 v.d = value;
                 return v;
             },
             [&](const odbc::Value& v) { value = asReal(v); }, [&] { value = 0.0; });
}

void RFX_Text(CFieldExchange* pFX, LPCWSTR szName, CString& value, int nMaxLength, int /*nColumnType*/,
              short /*nScale*/) {
    exchange(pFX, szName,
             [&] {
                 odbc::Value v;
                 v.kind = odbc::Value::Text;
                 std::wstring text = value.GetString();
                 // The limit counts wide characters, before the conversion to UTF-8; 0 or less
                 // means no limit.
                 if (nMaxLength > 0 && text.size() > static_cast<size_t>(nMaxLength)) text.resize(nMaxLength);
                 v.text = odbc::utf8(text);
                 return v;
             },
             [&](const odbc::Value& v) {
                 std::wstring text = asText(v);
                 // Cut on reading too. A column of 300 characters arrives with 255 under the
                 // default limit, but an untouched member compares equal at Update, so the longer
                 // stored text is not overwritten.
                 if (nMaxLength > 0 && text.size() > static_cast<size_t>(nMaxLength)) text.resize(nMaxLength);
                 value = CString(text.c_str());
             },
             [&] { value.Empty(); });
}

// The buffer exists from the start, so IsBOF and IsEOF can be asked before Open. The database is a
// plain pointer that is not owned and must outlive its use here.
CRecordset::CRecordset(CDatabase* pDatabase)
    : m_pDatabase(pDatabase), m_buffer(std::make_unique<odbc::RecordBuffer>()) {}

CRecordset::~CRecordset() = default;

CString CRecordset::GetDefaultConnect() { return CString(L"ODBC;"); }
// A derived class returns its table name or a SELECT here, which Open takes when it gets no text.
CString CRecordset::GetDefaultSQL() { return CString(); }
void CRecordset::DoFieldExchange(CFieldExchange*) {}

namespace {

bool startsWithSelect(const std::wstring& sql) {
    size_t i = sql.find_first_not_of(L" \t\r\n");
    return i != std::wstring::npos && win::equalNoCase(std::wstring_view(sql).substr(i, 6), L"SELECT");
}

// The first identifier after FROM, without brackets or quotes.
std::wstring tableNameOf(const std::wstring& sql) {
    // Converted character by character, so a position found in the upper-case copy is valid in the
    // original, from which the name is cut in its own spelling.
    std::wstring upper;
    for (wchar_t c : sql) upper += win::upperChar(c);
    size_t at = 0;
    // Looks for FROM as a word of its own. In "SELECT FromDate FROM [Order Items]" the match at 7
    // fails because "D" follows; the one at 16 holds and gives "Order Items".
    while ((at = upper.find(L"FROM", at)) != std::wstring::npos) {
        bool before = at == 0 || std::iswspace(upper[at - 1]) || upper[at - 1] == L')';
        bool after = at + 4 < upper.size() && std::iswspace(upper[at + 4]);
        if (before && after) break;
        at += 4;
    }
    if (at == std::wstring::npos) return {};
    size_t i = sql.find_first_not_of(L" \t\r\n", at + 4);
    if (i == std::wstring::npos) return {};
    if (sql[i] == L'[' || sql[i] == L'"') {
        const wchar_t close = sql[i] == L'[' ? L']' : L'"';
        size_t end = sql.find(close, i + 1);
        return sql.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1);
    }
    size_t end = sql.find_first_of(L" \t\r\n,;)", i);
    return sql.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
}

}  // namespace

BOOL CRecordset::Open(UINT nOpenType, LPCWSTR lpszSQL, DWORD /*dwOptions*/) {
    if (nOpenType == AFX_DB_USE_DEFAULT_TYPE) nOpenType = m_nDefaultType;
    std::wstring sql = lpszSQL ? lpszSQL : GetDefaultSQL().GetString();
    if (!startsWithSelect(sql)) sql = L"SELECT * FROM " + sql;
    // Kept without filter and sort, so that Requery can append whatever these members hold by
    // then.
    m_strSQL = CString(sql.c_str());
    m_strTableName = CString(tableNameOf(sql).c_str());
    if (!m_pDatabase || !m_pDatabase->IsOpen()) odbc::raiseText(L"The database is not open", sql);
    runQuery();
    // Set after the query has run: if that throws, a record set that was closed stays closed.
    m_open = true;
    return TRUE;
}

// "Artikel" with the filter "Nr > 5" and the sort "Name" runs as "SELECT * FROM Artikel WHERE Nr >
// 5 ORDER BY Name". Both are pasted in as SQL text, so the base text must not have a WHERE or
// ORDER BY of its own when they are set.
void CRecordset::runQuery() {
    std::wstring sql = m_strSQL.GetString();
    if (!m_strFilter.IsEmpty()) sql += L" WHERE " + std::wstring(m_strFilter.GetString());
    if (!m_strSort.IsEmpty()) sql += L" ORDER BY " + std::wstring(m_strSort.GetString());
    odbc::Statement statement(*m_pDatabase->connection());
    statement.run(sql);
    statement.fetchAll(*m_buffer);
    // The new rows have nothing to do with the old position, deletion mark or pending edit, so
    // these are reset before the first row is loaded. An empty result leaves both IsBOF and IsEOF
    // true.
    m_buffer->position = 0;
    m_buffer->currentDeleted = false;
    m_buffer->mode = odbc::RecordBuffer::Idle;
    fetchCurrent();
}

void CRecordset::fetchCurrent() {
    if (!m_buffer->hasCurrent()) return;
    CFieldExchange fx(CFieldExchange::Fetch, this);
    DoFieldExchange(&fx);
}

void CRecordset::Close() {
    m_open = false;
    m_buffer->rows.clear();
    m_buffer->columns.clear();
    // The keys belong to the table just closed; forgetting them makes the next Update or Delete
    // after a new Open look them up again.
    m_buffer->keysKnown = false;
    m_buffer->keyColumns.clear();
}

BOOL CRecordset::IsOpen() const { return m_open; }

BOOL CRecordset::IsBOF() const { return m_buffer->rows.empty() || m_buffer->position < 0; }

BOOL CRecordset::IsEOF() const {
    // The position runs from -1 (before the first row) to the row count (after the last). The
    // count is cast to a signed type because -1 compared as unsigned would be huge.
    return m_buffer->rows.empty() || m_buffer->position >= static_cast<long long>(m_buffer->rows.size());
}

void CRecordset::MoveFirst() {
    m_buffer->position = 0;
    m_buffer->currentDeleted = false;
    fetchCurrent();
}

void CRecordset::MoveNext() {
    // After a Delete the position already names the following row. With A, B, C and B deleted at
    // 1, C moves to 1, and one more step would skip it.
    if (m_buffer->currentDeleted) m_buffer->currentDeleted = false;  // the deleted row is gone already
    else if (!IsEOF()) ++m_buffer->position;
    fetchCurrent();
}

void CRecordset::MovePrev() {
    m_buffer->currentDeleted = false;
    // Needs no special case after a Delete: the row before the deleted one is still at position -
    // 1.
    if (m_buffer->position >= 0) --m_buffer->position;
    fetchCurrent();
}

void CRecordset::MoveLast() {
    // With no rows this gives -1.
    m_buffer->position = static_cast<long long>(m_buffer->rows.size()) - 1;
    m_buffer->currentDeleted = false;
    fetchCurrent();
}

BOOL CRecordset::Requery() {
    if (!m_open) return FALSE;
    runQuery();
    return TRUE;
}

// Empties the bound members for the caller to fill. The position stays, so CancelUpdate can load
// the row that was current before.
void CRecordset::AddNew() {
    CFieldExchange reset(CFieldExchange::Reset, this);
    DoFieldExchange(&reset);
    m_buffer->mode = odbc::RecordBuffer::Adding;
}

// Stores the members as they are now for Update to compare with, so the caller has to call this
// before assigning new values.
void CRecordset::Edit() {
    if (!m_buffer->hasCurrent()) odbc::raiseText(L"No current record to edit", m_strSQL.GetString());
    m_buffer->collected.clear();
    CFieldExchange collect(CFieldExchange::Collect, this);
    DoFieldExchange(&collect);
    m_buffer->beforeEdit = std::move(m_buffer->collected);
    // A vector that has been moved from has no guaranteed content, so it is cleared before its
    // next use.
    m_buffer->collected.clear();
    m_buffer->mode = odbc::RecordBuffer::Editing;
}

void CRecordset::CancelUpdate() {
    m_buffer->mode = odbc::RecordBuffer::Idle;
    fetchCurrent();
}

namespace {

// Ignores case because the query may spell a column differently from the table's definition.
bool isKey(const std::vector<std::string>& keys, const std::string& column) {
    for (const auto& k : keys)
        if (win::equalNoCase(odbc::wide(k), odbc::wide(column))) return true;
    return false;
}

}  // namespace

BOOL CRecordset::Update() {
    odbc::RecordBuffer& b = *m_buffer;
    if (b.mode == odbc::RecordBuffer::Idle) odbc::raiseText(L"Update without AddNew or Edit", m_strSQL.GetString());
    // Looked up at the first write and kept, so record sets that are just read do not pay for it.
    if (!b.keysKnown) {
        b.keyColumns = odbc::primaryKeys(*m_pDatabase->connection(), m_strTableName.GetString());
        b.keysKnown = true;
    }
    b.collected.clear();
    CFieldExchange collect(CFieldExchange::Collect, this);
    DoFieldExchange(&collect);
    auto fields = std::move(b.collected);
    b.collected.clear();
    const std::wstring table = odbc::quoted(std::wstring(m_strTableName.GetString()));
    std::wstring sql;
    std::vector<odbc::Value> parameters;
    // Takes the column's name from the result, since the RFX name may carry a table and brackets;
    // a field the result does not have keeps its own name.
    auto columnName = [&](const std::string& field) {
        int index = b.columnOf(field);
        return index >= 0 ? b.columns[index] : field;
    };
    if (b.mode == odbc::RecordBuffer::Adding) {
        std::wstring names, marks;
        for (const auto& [field, value] : fields) {
            const std::string column = columnName(field);
            // The key is left out so that the database assigns it. The new row, with its key,
            // appears in the buffer after a Requery.
            if (isKey(b.keyColumns, column)) continue;
            if (!names.empty()) {
                names += L", ";
                marks += L", ";
            }
            names += odbc::quoted(odbc::wide(column));
            marks += L"?";
            parameters.push_back(value);
        }
        sql = L"INSERT INTO " + table + L" (" + names + L") VALUES (" + marks + L")";
    } else {
        std::wstring assignments;
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string column = columnName(fields[i].first);
            if (isKey(b.keyColumns, column)) continue;
            // Unchanged fields are not written. A NULL read into a long as 0 is collected as 0
            // both times and so remains NULL.
            if (i < b.beforeEdit.size() && b.beforeEdit[i].second == fields[i].second) continue;
            if (!assignments.empty()) assignments += L", ";
            assignments += odbc::quoted(odbc::wide(column)) + L" = ?";
            parameters.push_back(fields[i].second);
        }
        // Nothing to write: the edit ends without a statement, and FALSE tells the caller so.
        if (assignments.empty()) {
            b.mode = odbc::RecordBuffer::Idle;
            return FALSE;
        }
        if (b.keyColumns.empty() || !b.hasCurrent())
            odbc::raiseText(L"The table " + std::wstring(m_strTableName.GetString()) + L" has no key to update by",
                            m_strSQL.GetString());
        std::wstring where;
        for (const auto& key : b.keyColumns) {
            const int index = b.columnOf(key);
            if (index < 0) odbc::raiseText(L"The key column is not in the result", m_strSQL.GetString());
            where += (where.empty() ? L"" : L" AND ") + odbc::quoted(odbc::wide(key)) + L" = ?";
            // The markers are filled by position, so the key values must follow the SET values.
            // They come from the buffered row, not the members: a row with key 7 is updated as 7
            // even if the key member was changed. Several key columns are joined with AND.
            parameters.push_back(b.rows[b.position][index]);
        }
        sql = L"UPDATE " + table + L" SET " + assignments + L" WHERE " + where;
    }
    odbc::Statement statement(*m_pDatabase->connection());
    statement.run(sql, parameters);
    // A row that has vanished from the table gives 0 and throws. The mode is not yet Idle then, so
    // the caller can still call CancelUpdate.
    if (statement.affectedRows() != 1)
        odbc::raiseText(L"The statement changed " + std::to_wstring(statement.affectedRows()) + L" rows instead of one",
                        sql);
    if (b.mode == odbc::RecordBuffer::Editing) {
        // Keeps the buffered row in step with the written one, so moving away and back shows the
        // new values. Filter and sort are not applied again before Requery.
        for (const auto& [field, value] : fields)
            if (int index = b.columnOf(field); index >= 0) b.rows[b.position][index] = value;
    }
    b.mode = odbc::RecordBuffer::Idle;
    return TRUE;
}

void CRecordset::Delete() {
    odbc::RecordBuffer& b = *m_buffer;
    if (!b.hasCurrent()) odbc::raiseText(L"No current record to delete", m_strSQL.GetString());
    if (!b.keysKnown) {
        b.keyColumns = odbc::primaryKeys(*m_pDatabase->connection(), m_strTableName.GetString());
        b.keysKnown = true;
    }
    // Without a key there is no condition that singles out one row, so the delete is refused
    // before a statement is built.
    if (b.keyColumns.empty())
        odbc::raiseText(L"The table " + std::wstring(m_strTableName.GetString()) + L" has no key to delete by",
                        m_strSQL.GetString());
    std::wstring where;
    std::vector<odbc::Value> parameters;
    for (const auto& key : b.keyColumns) {
        const int index = b.columnOf(key);
        if (index < 0) odbc::raiseText(L"The key column is not in the result", m_strSQL.GetString());
        where += (where.empty() ? L"" : L" AND ") + odbc::quoted(odbc::wide(key)) + L" = ?";
        parameters.push_back(b.rows[b.position][index]);
    }
    const std::wstring sql = L"DELETE FROM " + odbc::quoted(std::wstring(m_strTableName.GetString())) + L" WHERE " + where;
    odbc::Statement statement(*m_pDatabase->connection());
    statement.run(sql, parameters);
    if (statement.affectedRows() != 1)
        odbc::raiseText(L"The statement changed " + std::to_wstring(statement.affectedRows()) + L" rows instead of one",
                        sql);
    // Erased after the database has confirmed one row. The position now names the next row, and
    // the mark tells MoveNext not to step over it; the members keep the deleted row's values until
    // a move loads others.
    b.rows.erase(b.rows.begin() + b.position);
    b.currentDeleted = true;
}
