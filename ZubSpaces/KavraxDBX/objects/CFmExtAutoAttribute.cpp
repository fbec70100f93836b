/*
 * Computes the text of fields that draw on another field, a unique number or a reference-list
 * file. getcStrValue chooses by the type code; for 61, 62 and 64 it reads the file anew, finds the
 * key and value columns by their heads and takes the cell of the first matching row. checkIfList
 * makes the same lookup for code 62 and sets m_bVariable and the choices. Stored or typed text is
 * kept only while m_bVariable is set, so checkIfList or setbVariable has to come before
 * setDwgFileValue.
 */
#include <deque>

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "ZubDrawingLanguage.h"
#include "ZubFileUtils.h"
#include "ZubFmComputing.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "ZubUniqueNumber.h"
#include "detail/ZubCheck.h"

namespace {

// Code 61 has no constant: getcStrValue reaches it through the range test 61 to 64, after 63 has
// taken its own branch.
constexpr int kReference = 60, kVariableList = 62, kUnique = 63, kTranslation = 64;
constexpr UINT kMsgFileError = 5337;

// A reference-list file: its column heads and data lines, each split at ";" (comment lines left
// out). Empty when the file is missing or holds no line.
struct ReferenceList {
    // Kept apart from read, because getcStrValue shows a message for an unreadable file but leaves
    // the value empty without a folder.
    bool noFolder = false;
    bool read = false;
    CStringArray head;
    std::deque<CStringArray> rows;
};

// The file named by the field's LISTFILE in the FM folder; nothing without an FM folder (reported).
void readReferenceList(const CFmExtensionElement& field, ReferenceList& list) {
    CString folder;
    if (!ZUB_CHECK_AS(L"FmExtension", CFmExtensionList::getPath(folder))) {
        list.noFolder = true;
        return;
    }
    CStringList lines;
    // One line of any kind counts as read. With comment lines alone the head stays empty, no
    // column is found and the field falls back to its default.
    list.read = ZubReadTextFile(folder + L"\\" + field.m_listFile, lines) != 0 && !lines.IsEmpty();
    bool headRead = false;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = lines.GetNext(pos);
        if (line.Left(1) == L"#") continue;
        CStringArray fields;
        getStringArray(fields, line, L';');
        if (!headRead) {
            list.head.Copy(fields);
            headRead = true;
        } else {
            list.rows.emplace_back();
            list.rows.back().Copy(fields);
        }
    }
}

// The column whose head is `name`, without regard to case; -1 when there is none.
int columnOf(const CStringArray& head, const CString& name) {
    int at = -1;
    return ZUB_strArrayHas(name, head, at, 1) ? at : -1;
}

// The first row whose key column holds the key exactly and that has a value column; null.
const CStringArray* rowOf(const ReferenceList& list, int keyColumn, int valueColumn, const CString& key) {
    if (keyColumn < 0 || valueColumn < 0) return nullptr;
    for (const CStringArray& row : list.rows) {
        // A row may be shorter than the head: with value column 2, a row of two fields is passed
        // over, and a later row with the same key can still match.
        if (keyColumn >= row.GetSize() || valueColumn >= row.GetSize()) continue;
        if (row[keyColumn] == key) return &row;
    }
    return nullptr;
}

// The value column of the field's kind: NAME, or for translations MIN + "_" + the drawing's
// language postfix; `baseLanguage` tells whether the drawing is in its base language.
CString valueColumnName(const CFmExtensionElement& field, bool& baseLanguage) {
    baseLanguage = false;
    if (field.m_type != kTranslation) return field.m_name;
    int base = 0;
    const int language = getCurLangIndex(base, nullptr);
    baseLanguage = language == base;
    CString postfix, name;
    getLangPostfix(language, postfix);
    // MIN "KEY" with the postfix "en" looks for the column "KEY_en".
    name.Format(L"%s_%s", field.getMin().GetString(), postfix.GetString());
    return name;
}

CString uniqueNumberText(const CFmExtensionElement& field, const CString& prefix, QuorvelSpaceBase* space) {
    const int number = getUniqueNumberFromString(prefix, space);
    if (number < 1) return CString();
    CString format, text;
    // m_nFloating serves as the minimum width here: 3 builds "%03d", so 7 becomes "007", while
    // 1234 keeps its four digits.
    if (field.m_nFloating >= 1) format.Format(L"%%0%dd", field.m_nFloating);
    else format = L"%d";
    text.Format(format, number);
    return text;
}

}  // namespace

void CFmExtAutoAttribute::init() {
    // The choices and m_bListPrepared stay; with m_bVariable at 0, new text is ignored until the
    // flag is set again.
    m_value.Empty();
    m_bVariable = 0;
}

void CFmExtAutoAttribute::setDwgFileValue(const CString& text) {
    if (m_bVariable) m_value = text;
}

CString CFmExtAutoAttribute::getcStrValue(const int& mode) const {
    CString raw;
    CFmExtensionList* list = m_pElement != nullptr ? m_pElement->getpList() : nullptr;
    // A field whose MIN leads back to itself would ask for its own value without end; this test
    // stops that with an empty text. It must come before the guard, which marks the field until
    // the function returns.
    if (list == nullptr || zubfm::isComputing(m_pElement)) return finalize(raw, mode);
    const zubfm::Computing guard(m_pElement);
    QuorvelSpaceBase* space = m_pElement->getCurSpace();
    const int type = m_pElement->m_type;
    const CString tag = m_pElement->getMin();
    bool found = false;
    if (space != nullptr && type == kReference) {
        raw = list->getValueFromTag(tag, nullptr, 1);
    } else if (space != nullptr && type == kUnique) {
        raw = uniqueNumberText(*m_pElement, list->getValueFromTag(tag, nullptr, 1), space);
    } else if (space != nullptr && type >= 61 && type <= kTranslation) {
        ReferenceList file;
        readReferenceList(*m_pElement, file);
        if (!file.read) {
            // Without an FM folder (reported) the value stays empty.
            if (!file.noFolder) raw = KavrinGetMessage(kMsgFileError);
        } else {
            const CString key = list->getValueFromTag(tag, nullptr, 1);
            bool baseLanguage = false;
            const int keyColumn = columnOf(file.head, tag);
            const int valueColumn = columnOf(file.head, valueColumnName(*m_pElement, baseLanguage));
            if (type == kTranslation && baseLanguage) {
                // In the base language the key already is the text, so it is not looked up; the
                // file only needs one data row, else the default applies.
                found = !file.rows.empty();
                if (found) raw = key;
            } else if (const CStringArray* row = rowOf(file, keyColumn, valueColumn, key)) {
                found = true;
                raw = (*row)[valueColumn];
            }
            if (!found) raw = getDefault();
        }
    }
    // An empty entry in a matching row hands the value to the user's choice. A missing row does
    // not come here, since found is false and the default stands.
    if (type == kVariableList && found && raw.IsEmpty()) raw = m_value;
    return finalize(raw, mode);
}

void CFmExtAutoAttribute::checkIfList() {
    CFmExtensionList* list = m_pElement != nullptr ? m_pElement->getpList() : nullptr;
    if (list == nullptr) {
        m_bListPrepared = 1;
        return;
    }
    if (m_pElement->m_type != kVariableList) return;
    if (m_pElement->getCurSpace() == nullptr) {
        m_bListPrepared = 1;
        return;
    }
    // If the file cannot be read or no row matches, the choices end up empty while m_bVariable and
    // m_value keep their earlier state.
    m_choices.RemoveAll();
    ReferenceList file;
    readReferenceList(*m_pElement, file);
    if (file.read) {
        const CString key = list->getValueFromTag(m_pElement->getMin(), nullptr, 1);
        const int valueColumn = columnOf(file.head, m_pElement->m_name);
        if (const CStringArray* row = rowOf(file, columnOf(file.head, m_pElement->getMin()), valueColumn, key)) {
            if ((*row)[valueColumn].IsEmpty()) {
                m_bVariable = 1;
                // Choices start at the third column, wherever the key and value columns lie:
                // "A;;x;y" with value column 1 offers x and y, and an empty m_value becomes x.
                for (INT_PTR i = 2; i < row->GetSize(); ++i) m_choices.Add((*row)[i]);
                if (m_value.IsEmpty() && m_choices.GetSize() > 0) m_value = m_choices[0];
            } else {
                m_bVariable = 0;
            }
        }
    }
    m_bListPrepared = 1;
}
