/*
 * Parses room-number texts, counts them up and finds free ones among siblings. read() classifies a
 * text and stores the parts from which increment() later rebuilds it, so a number has to be read
 * before it can be advanced. The manager's queries work on m_children, whose size has to match
 * m_count. checkChildsForNonUnicNumbers() picks a child to renumber and findNextAvailableNumber()
 * supplies its new text: the lowest gap when all texts are digits, otherwise the successor of the
 * greatest number.
 */
#include "CRnummer.h"

#include <algorithm>
#include <climits>

#include "PDB_Error.h"
#include "acedprint.h"
#include "detail/ZubCheck.h"

namespace {

// Accepts ASCII digits only; other Unicode digits count as ordinary characters, which keeps the
// subtraction in digitValue() within 0 to 9.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The decimal value of a run of digits; saturates instead of overflowing.
int digitValue(const CString& digits) {
    long long value = 0;
    for (int i = 0; i < digits.GetLength(); ++i) {
        value = value * 10 + (digits[i] - L'0');
        // Checked after each digit, so value is at most INT_MAX before the next multiplication and
        // long long cannot overflow.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// The value of a digits-only text (an empty text counts 0), else the marker.
constexpr int kNoDigits = -999999;
int digitsOnlyValue(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (!isDigit(text[i])) return kNoDigits;
    // A digit run gives 0 or more, so no real value can equal the negative marker.
    return digitValue(text);
}

CString printed(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

}  // namespace

// ---- CRnummer ------------------------------------------------------------------------------------

CRnummer& CRnummer::operator=(const CRnummer& other) {
    // clear() assigns a default object through this operator, so a new field has to be copied here
    // or clear() would leave its old value.
    m_readOk = other.m_readOk;
    m_raumnummer = other.m_raumnummer;
    m_nummer = other.m_nummer;
    m_prefix = other.m_prefix;
    m_suffix = other.m_suffix;
    m_numType = other.m_numType;
    return *this;
}

void CRnummer::clear() { *this = CRnummer(); }

int CRnummer::read(const CString& text) {
    m_raumnummer = text.IsEmpty() ? CString(L"1") : text;
    // Emptied up front because the two unmixed kinds do not set them and the mixed kind appends to
    // them.
    m_prefix.Empty();
    m_suffix.Empty();
    bool digits = false, others = false;
    for (int i = 0; i < m_raumnummer.GetLength(); ++i) (isDigit(m_raumnummer[i]) ? digits : others) = true;
    if (!others) {
        m_numType = kZiffern;
        m_nummer = digitValue(m_raumnummer);
    } else if (!digits) {
        m_numType = kKeineZiffer;
        // The code of the first character serves as the value ("A" gives 65), so getRnumMax() can
        // rank letters.
        m_nummer = static_cast<int>(m_raumnummer[0]);
    } else {
        m_numType = kGemischt;
        // The state moves forward only, so digits after the first run stay in the suffix: "EG01b2"
        // gives prefix "EG", run "01", suffix "b2" and value 1.
        enum { kPrefix, kDigits, kSuffix } state = kPrefix;
        CString run;
        for (int i = 0; i < m_raumnummer.GetLength(); ++i) {
            const wchar_t c = m_raumnummer[i];
            if (state == kDigits && !isDigit(c)) state = kSuffix;
            if (state == kSuffix) {
                m_suffix += c;
            } else if (isDigit(c)) {
                run += c;
                state = kDigits;
            } else {
                m_prefix += c;
            }
        }
        m_nummer = digitValue(run);
    }
    m_readOk = 1;
    return 1;
}

void CRnummer::setRaumnummer(const CString& text) {
    // The text must not be this object's own raumnummer(), because clear() empties that before
    // read() sees it.
    clear();
    read(text);
}

int CRnummer::increment() {
    switch (m_numType) {
        case kZiffern:
            m_nummer = m_nummer < INT_MAX ? m_nummer + 1 : m_nummer;
            m_raumnummer = printed(m_nummer);
            break;
        case kKeineZiffer: {
            if (!ZUB_CHECK(!m_raumnummer.IsEmpty())) return 0;
            const wchar_t c = m_raumnummer[0];
            if ((c >= L'A' && c <= L'Y') || (c >= L'a' && c <= L'y')) {
                m_raumnummer = CString(static_cast<wchar_t>(c + 1)) + m_raumnummer.Mid(1);
                m_nummer = c + 1;
            } else {
                // This also changes the kind to kZiffern, so after "Z" became "1" the next call
                // gives "2".
                setRaumnummer(L"1");
            }
            break;
        }
        case kGemischt:
            m_nummer = m_nummer < INT_MAX ? m_nummer + 1 : m_nummer;
            m_raumnummer = m_prefix + printed(m_nummer) + m_suffix;
            break;
        default:
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
    }
    return m_nummer;
}

void CRnummer::printRbNummer() const { acutPrintf(L"\n%s", static_cast<LPCWSTR>(m_raumnummer)); }

// ---- CRnumManager --------------------------------------------------------------------------------

void CRnumManager::init() {
    m_readOk = 0;
    m_blockTyp = kNichtGesetzt;
    m_own = CRnummer();
    m_count = 0;
    m_children.clear();
    m_ownId = AcDbObjectId::kNull;
    m_childIds.setLogicalLength(0);
    m_modified.clear();
}

CString CRnumManager::getRaumnummerChildAt(int i) const {
    if (i < 0 || i >= m_count) return CString();
    return m_children[i].raumnummer();
}

int CRnumManager::isUnicNumber(const CString& text) const {
    // A number that no child has counts 0 here, just as a duplicate does.
    const auto same = std::count_if(m_children.begin(), m_children.end(),
                                    [&](const CRnummer& n) { return n.raumnummer() == text; });
    return same == 1 ? 1 : 0;
}

std::vector<int> CRnumManager::getArrayNumberInfo() const {
    std::vector<int> info;
    info.reserve(m_children.size());
    for (const CRnummer& n : m_children) info.push_back(isUnicNumber(n.raumnummer()));
    return info;
}

bool CRnumManager::allDigit(std::vector<int>& values) const {
    values.clear();
    for (const CRnummer& n : m_children) {
        const int value = digitsOnlyValue(n.raumnummer());
        // On this exit values holds just the children before this one, so it is usable only after
        // a true result.
        if (value == kNoDigits) return false;
        values.push_back(value);
    }
    return true;
}

int CRnumManager::allNonDigit() const {
    for (const CRnummer& n : m_children)
        if (digitsOnlyValue(n.raumnummer()) != kNoDigits) return 0;
    return 1;
}

const CRnummer* CRnumManager::getMaxDigit() const {
    // The result points into m_children and is valid until that vector changes.
    const CRnummer* best = nullptr;
    for (const CRnummer& n : m_children)
        if (n.numType() == CRnummer::kZiffern && n.nummer() > 0 && (best == nullptr || n.nummer() > best->nummer()))
            best = &n;
    return best;
}

const CRnummer* CRnumManager::getRnumMax() const {
    // A digits-only number wins even over a greater mixed one: among "5" and "EG20" it is "5", so
    // the next free number is "6".
    if (const CRnummer* digits = getMaxDigit()) return digits;
    const CRnummer* best = nullptr;
    for (const CRnummer& n : m_children)
        if (n.nummer() > 0 && (best == nullptr || n.nummer() > best->nummer())) best = &n;
    return best;
}

CString CRnumManager::findNextAvailableNumber() const {
    std::vector<int> values;
    if (allDigit(values)) {
        // Values 1, 2 and 4 give "3"; 1, 1 and 2 have no gap below the maximum and give "3" as
        // well; no children give "1".
        const int max = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
        for (int k = 1; k < max; ++k)
            if (std::find(values.begin(), values.end(), k) == values.end()) return printed(k);
        return printed(max < INT_MAX ? max + 1 : max);
    }
    const CRnummer* greatest = getRnumMax();
    // Fails when no child has a value above 0, as with "EG0" twice.
    if (!ZUB_CHECK(greatest != nullptr)) return CString();
    CRnummer next(*greatest);
    next.increment();
    return next.raumnummer();
}

bool CRnumManager::checkChildsForNonUnicNumbers(int& index) const {
    for (int i = 0; i < m_count; ++i) {
        const CString& text = m_children[i].raumnummer();
        // A child that could not be read has an empty text and is reported even without a
        // duplicate.
        if (text.IsEmpty()) {
            index = i;
            return true;
        }
        for (int j = 0; j < m_count; ++j) {
            if (j != i && m_children[j].raumnummer() == text) {
                // Because i is the first child with a twin, j lies behind it: "1", "2", "1" gives
                // index 2, and the earlier child keeps its number.
                index = j;
                return true;
            }
        }
    }
    return false;
}

void CRnumManager::printRbNummer() const {
    acutPrintf(L"\n****");
    m_own.printRbNummer();
    for (const CRnummer& n : m_children) n.printRbNummer();
}
