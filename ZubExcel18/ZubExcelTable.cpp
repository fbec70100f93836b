/*
 * Stores spreadsheet elements as a cell name plus a value text, and shifts the references in them
 * by whole columns and rows. Constructors pass their texts through SetName and SetValue, which
 * decide whether the element becomes valid; the table then owns the added elements and deletes
 * them at its end. Move rewrites the cell name and, for a formula, its parenthesised arguments,
 * through ZubMoveReferenceList. That function splits a list at its separators, turns column
 * letters into an index, adds the shift and turns the result back into letters.
 */
#include "ZubExcelTable.h"

#include <cwchar>

namespace {

// Stored when an interior or font element is built without a value. A null value would leave the
// element not valid, while this text passes SetValue and sets m_bInit.
const wchar_t kNull[] = L"Null";

}  // namespace

// ---- elements ----------------------------------------------------------------------------

void ZubCExcelElementTexts::Set(const wchar_t* name, int nameLength, const wchar_t* value, int valueLength) {
    // The texts may lie in this buffer: the new one is made before the old one goes.
    const size_t total = size_t(nameLength) + size_t(valueLength) + 2;
    wchar_t inPlace[kInPlace];
    // Total counts both terminators. "B5" with "Total" needs 2 + 5 + 2 = 9 places and stays in the
    // object; 18 characters need exactly 20 and still fit.
    wchar_t* texts = total <= size_t(kInPlace) ? inPlace : new wchar_t[total];
    std::wmemcpy(texts, name, size_t(nameLength));
    texts[nameLength] = 0;
    std::wmemcpy(texts + nameLength + 1, value, size_t(valueLength));
    texts[total - 1] = 0;
    delete[] m_pHeap;
    // Texts() prefers a heap pointer that is not null, so after a change to short texts the old
    // address must not remain here.
    m_pHeap = nullptr;
    if (texts == inPlace) std::wmemcpy(m_aInPlace, inPlace, total);
    else m_pHeap = texts;
    m_iNameLength = nameLength;
    m_iValueLength = valueLength;
}

ZubCExcelTableElement::ZubCExcelTableElement() = default;

ZubCExcelTableElement::ZubCExcelTableElement(const wchar_t* name, const wchar_t* value, eZubExcelValues kind) {
    // The name has to come first: SetValue drops its text while the name is empty.
    SetName(name);
    SetValue(value);
    m_eKind = kind;
}

ZubCExcelTableElement::~ZubCExcelTableElement() = default;

void ZubCExcelTableElement::SetName(const wchar_t* name) {
    if (!name) return;
    const size_t length = std::wcslen(name);
    // A name of 20 or more characters is ignored and the earlier one stays. In a constructor that
    // leaves the element without a name, so its value is dropped too and IsInit stays 0.
    if (length < 20) m_Texts.SetName(name, int(length));
}

void ZubCExcelTableElement::SetValue(const wchar_t* value) {
    // Only the text is emptied here. An element that was valid before stays valid.
    if (m_Texts.IsNameEmpty() || !value) return m_Texts.SetValue(L"", 0);
    m_Texts.SetValue(value, int(std::wcslen(value)));
    m_bInit = 1;
}

namespace {

// Writes straight into the buffer, past the length limit of the element's SetName, so a name that
// grows in a move is still stored.
void setName(ZubCExcelElementTexts& texts, const CString& name) { texts.SetName(name.GetString(), name.GetLength()); }
void setValue(ZubCExcelElementTexts& texts, const CString& value) { texts.SetValue(value.GetString(), value.GetLength()); }

}  // namespace

void ZubCExcelTableElement::Move(int columns, int rows) {
    setName(m_Texts, ZubMoveReferenceList(CString(m_Texts.Name()), columns, rows));
    if (!IsFormula() || m_Texts.IsValueEmpty()) return;
    // Each argument between the last opening parenthesis and a delimiter is a reference list.
    const CString formula(m_Texts.Value());
    CString moved;
    // Each delimiter redoes everything since the last opening parenthesis. Moving "=SUM(A1:B2)" by
    // 1 and 1, the colon first gives "=SUM(B2:"; the closing parenthesis then cuts back to "=SUM("
    // and moves the whole of "A1:B2", giving "=SUM(B2:C3)".
    int openedAt = -1;     // in the formula
    int movedOpen = 0;     // length of the new text just after that opening
    for (int i = 0; i < formula.GetLength(); ++i) {
        wchar_t c = formula[i];
        if (c == L'(') {
            openedAt = i;
            moved += c;
            movedOpen = moved.GetLength();
        } else if (c == L')' || c == L';' || c == L':' || c == L',') {
            int start = openedAt + 1;
            CString argument = formula.Mid(start, i - start);
            moved = moved.Left(openedAt < 0 ? 0 : movedOpen);
            moved += ZubMoveReferenceList(argument, columns, rows);
            moved += c;
        } else {
            moved += c;
        }
    }
    setValue(m_Texts, moved);
}

ZubCExcelStyleElement::ZubCExcelStyleElement() { SetToStyle(); }

ZubCExcelStyleElement::ZubCExcelStyleElement(const wchar_t* name, const wchar_t* value)
    : ZubCExcelTableElement(name, value, eZubExcelStyle) {}

ZubCExcelStElementBorder::ZubCExcelStElementBorder() = default;

ZubCExcelStElementBorder::ZubCExcelStElementBorder(const wchar_t* name, const wchar_t* value, int outsidesOnly,
                                                   eZubExcelStBrdDirects edges)
    : ZubCExcelStyleElement(name, value), m_eDirects(edges), m_bOutsidesOnly(outsidesOnly) {}

ZubCExcelStElementInterior::ZubCExcelStElementInterior() { SetToInterior(); }

ZubCExcelStElementInterior::ZubCExcelStElementInterior(const wchar_t* name, const wchar_t* value)
    : ZubCExcelStyleElement(name, value ? value : kNull) {
    // The base constructor leaves the style kind at 0, which reads as a border, so each derived
    // style sets its own kind in the body.
    SetToInterior();
}

ZubCExcelStElementInterior::ZubCExcelStElementInterior(const wchar_t* name, const COLORREF& colour, const wchar_t* value)
    : ZubCExcelStyleElement(name, value ? value : kNull), m_Color(colour) {
    SetToInterior();
}

ZubCExcelStElementFont::ZubCExcelStElementFont() { SetToFont(); }

ZubCExcelStElementFont::ZubCExcelStElementFont(const wchar_t* name, const wchar_t* value)
    : ZubCExcelStyleElement(name, value ? value : kNull) {
    SetToFont();
}

ZubCExcelStElementFont::ZubCExcelStElementFont(const wchar_t* name, const COLORREF& colour, const wchar_t* value)
    : ZubCExcelStyleElement(name, value ? value : kNull), m_Color(colour) {
    SetToFont();
}

ZubCExcelPictureElement::ZubCExcelPictureElement() { SetToPicture(); }

ZubCExcelPictureElement::ZubCExcelPictureElement(const wchar_t* name, const wchar_t* value)
    : ZubCExcelTableElement(name, value, eZubExcelPicture) {}

// ---- table -------------------------------------------------------------------------------

ZubCExcelTable::ZubCExcelTable() = default;

ZubCExcelTable::~ZubCExcelTable() { RemoveAllValues(); }

int ZubCExcelTable::AddValue(ZubCExcelTableElement* element) {
    // A null pointer is refused, so RemoveAllValues and other walks of the list meet real
    // elements.
    if (!element) return 0;
    m_ListValues.AddTail(element);
    return 1;
}

void ZubCExcelTable::SetTableName(const wchar_t* name) {
    if (name && *name) m_strTableName = name;
}

void ZubCExcelTable::RemoveAllValues() {
    // GetNext moves pos on before the element is deleted. The list holds plain pointers, so
    // RemoveAll afterwards clears the nodes and not the objects.
    for (POSITION pos = m_ListValues.GetHeadPosition(); pos != nullptr;)
        delete static_cast<ZubCExcelTableElement*>(m_ListValues.GetNext(pos));
    m_ListValues.RemoveAll();
}

// ---- moving references ---------------------------------------------------------------------

int ZubColumnIndex(const CString& letters) {
    // Nine letters at most keep the powers of 26 and their sum well inside a long long; the result
    // is held against the int range at the end.
    if (letters.GetLength() > 9) return -1;
    long long index = 0, power = 1;
    for (int k = 0, i = letters.GetLength() - 1; i >= 0; --i, ++k) {
        wchar_t c = letters[i];
        if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
        if (c < L'A' || c > L'Z') return -1;
        long long position = c - L'A';
        // Letters left of the last count from 1, not 0, as there is no letter for "nothing". "BC"
        // gives 2 for C plus (1 + 1) * 26 for B, so 54.
        index += k == 0 ? position : (position + 1) * power;
        power *= 26;
    }
    return index > 0x7FFFFFFF ? -1 : int(index);
}

CString ZubColumnLetters(int index) {
    if (index < 0) return CString();
    CString letters;
    long long n = index;
    do {
        letters.Insert(0, wchar_t(L'A' + n % 26));
        // The minus one undoes that count from 1. Index 26 gives A, then 26 / 26 - 1 = 0 gives
        // another A, so "AA"; index 25 gives Z and then -1, which ends the loop.
        n = n / 26 - 1;
    } while (n >= 0 && letters.GetLength() <= 8);
    return letters.GetLength() > 8 ? CString() : letters;
}

CString ZubMoveReferenceList(const CString& references, int columns, int rows) {
    int separator = references.FindOneOf(L":;,");
    CString first = references, rest;
    // A separator in the first place does not split. The text then fails the letter test and comes
    // back unchanged.
    bool split = separator > 0;
    if (split) {
        first = references.Left(separator);
        rest = references.Mid(separator + 1);
    }
    // Every character that is not a digit goes to the letters. "$A$1" yields "$A$", which is no
    // column, so a reference with dollar signs stays where it is.
    CString digits, letters;
    for (int i = 0; i < first.GetLength(); ++i) {
        wchar_t c = first[i];
        if (c >= L'0' && c <= L'9') digits += c;
        else letters += c;
    }
    CString moved = first;
    int index = ZubColumnIndex(letters);
    // A shift to the left of column A gives no letters, and the reference then stays unmoved in
    // its row as well.
    CString newLetters = index >= 0 && long(index) + columns >= 0 ? ZubColumnLetters(index + columns) : CString();
    if (!first.IsEmpty() && !newLetters.IsEmpty()) {
        long long n = 0;
        // Stopping at 100000000 keeps n below a thousand million, far from overflow.
        for (int i = 0; i < digits.GetLength() && n < 100000000; ++i) n = n * 10 + (digits[i] - L'0');
        // Without a row number there is nothing to shift, so "B:C" moved by one column becomes
        // "C:D" whatever the rows.
        if (n > 0) digits.Format(L"%lld", n + rows);
        moved = newLetters + digits;
    }
    // The rest goes through the same function and the separator is kept: "A1:B2" by 1 column and 2
    // rows becomes "B3:C4".
    if (split) moved += CString(references[separator]) + ZubMoveReferenceList(rest, columns, rows);
    return moved;
}
