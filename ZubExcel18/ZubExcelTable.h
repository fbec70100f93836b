// The table model of the spreadsheet automation: elements addressed by a cell name, each with a
// value text and a kind (value, formula, style, group, picture), held in insertion order by a
// table with a sheet name. Elements can be moved by whole columns and rows.
#pragma once

#include "afx.h"
#include "collList.h"
#include "wingdi.h"

#ifndef ZUBEXCEL18_EXPORT
#define ZUBEXCEL18_EXPORT
#endif

enum eZubExcelValues : int {
    eZubExcelValue = 0,
    eZubExcelFormula = 1,
    eZubExcelStyle = 2,
    eZubExcelGroup = 3,
    eZubExcelPicture = 4,
};

enum eZubExcelStBrdDirects : int {
    eZubExcelBrdBottom = 1,
    eZubExcelBrdLeft = 2,
    eZubExcelBrdRight = 4,
    eZubExcelBrdTop = 8,
    eZubExcelBrdAll = 15,
};

enum eZubExcelStBrdLineTypes : int {
    eZubExcelBrdLineSingle = 0,
    eZubExcelBrdLineDouble = 1,
};

enum eZubExcelStFontTypes : int {
    eZubExcelFontRegular = 0,
    eZubExcelFontBold = 1,
    eZubExcelFontItalic = 2,
};

// The name and the value of an element in one buffer, "name\0value\0": in place when both fit
// (18 characters together), on the heap beyond. A table holds an element per cell, and most
// names and values are that short.
class ZUBEXCEL18_EXPORT ZubCExcelElementTexts {
public:
    ZubCExcelElementTexts() { m_aInPlace[0] = m_aInPlace[1] = 0; }
    ZubCExcelElementTexts(const ZubCExcelElementTexts& other) : ZubCExcelElementTexts() { *this = other; }
    ZubCExcelElementTexts& operator=(const ZubCExcelElementTexts& other) {
        if (this != &other) Set(other.Name(), other.m_iNameLength, other.Value(), other.m_iValueLength);
        return *this;
    }
    ~ZubCExcelElementTexts() { delete[] m_pHeap; }

    const wchar_t* Name() const { return Texts(); }
    const wchar_t* Value() const { return Texts() + m_iNameLength + 1; }
    bool IsNameEmpty() const { return m_iNameLength == 0; }
    bool IsValueEmpty() const { return m_iValueLength == 0; }
    void SetName(const wchar_t* name, int length) { Set(name, length, Value(), m_iValueLength); }
    void SetValue(const wchar_t* value, int length) { Set(Name(), m_iNameLength, value, length); }

private:
    const wchar_t* Texts() const { return m_pHeap ? m_pHeap : m_aInPlace; }
    void Set(const wchar_t* name, int nameLength, const wchar_t* value, int valueLength);

    static constexpr int kInPlace = 20;
    wchar_t m_aInPlace[kInPlace];
    wchar_t* m_pHeap = nullptr;
    int m_iNameLength = 0;
    int m_iValueLength = 0;
};

class ZUBEXCEL18_EXPORT ZubCExcelTableElement {
public:
    ZubCExcelTableElement();
    ZubCExcelTableElement(const wchar_t* name, const wchar_t* value, eZubExcelValues kind);
    virtual ~ZubCExcelTableElement();

    const wchar_t* GetName() const { return m_Texts.Name(); }
    const wchar_t* GetValue() const { return m_Texts.Value(); }
    // A name is taken when given and shorter than 20 characters.
    void SetName(const wchar_t* name);
    // Empties the value; stores a given text (also "") when the element has a name, and then
    // marks the element valid.
    void SetValue(const wchar_t* value);
    int IsInit() const { return m_bInit; }

    int IsFormula() const { return m_eKind == eZubExcelFormula; }
    int IsStyle() const { return m_eKind == eZubExcelStyle; }
    int IsGroup() const { return m_eKind == eZubExcelGroup; }
    int IsPicture() const { return m_eKind == eZubExcelPicture; }
    void SetToFormula() { m_eKind = eZubExcelFormula; }
    void SetToStyle() { m_eKind = eZubExcelStyle; }
    void SetToGroup() { m_eKind = eZubExcelGroup; }
    void SetToPicture() { m_eKind = eZubExcelPicture; }

    // Shifts the cell name, and the references of a formula, by whole columns and rows.
    void Move(int columns, int rows);

private:
    ZubCExcelElementTexts m_Texts;  // the name, then the value
    int m_bInit = 0;
    eZubExcelValues m_eKind = eZubExcelValue;
};

class ZUBEXCEL18_EXPORT ZubCExcelStyleElement : public ZubCExcelTableElement {
public:
    ZubCExcelStyleElement();
    ZubCExcelStyleElement(const wchar_t* name, const wchar_t* value);

    int IsBorder() const { return m_iStyleKind == 0; }
    int IsFont() const { return m_iStyleKind == 1; }
    int IsInterior() const { return m_iStyleKind == 2; }
    void SetToBorder() { m_iStyleKind = 0; }
    void SetToFont() { m_iStyleKind = 1; }
    void SetToInterior() { m_iStyleKind = 2; }

private:
    int m_iStyleKind = 0;
};

class ZUBEXCEL18_EXPORT ZubCExcelStElementBorder : public ZubCExcelStyleElement {
public:
    ZubCExcelStElementBorder();
    ZubCExcelStElementBorder(const wchar_t* name, const wchar_t* value, int outsidesOnly, eZubExcelStBrdDirects edges);

    void SetColor(const COLORREF& colour) { m_Color = colour; }
    const COLORREF& GetColor() const { return m_Color; }
    void SetBorderDirs(eZubExcelStBrdDirects edges) { m_eDirects = edges; }
    eZubExcelStBrdDirects GetBorderDirs() const { return m_eDirects; }
    void SetLineType(eZubExcelStBrdLineTypes type) { m_eLineType = type; }
    eZubExcelStBrdLineTypes GetLineType() const { return m_eLineType; }
    void SetOutsidesOnly(int on) { m_bOutsidesOnly = on; }
    int GetOutsidesOnly() const { return m_bOutsidesOnly; }

private:
    eZubExcelStBrdDirects m_eDirects = eZubExcelBrdAll;
    COLORREF m_Color = 0;
    int m_bOutsidesOnly = 1;
    eZubExcelStBrdLineTypes m_eLineType = eZubExcelBrdLineSingle;
};

class ZUBEXCEL18_EXPORT ZubCExcelStElementInterior : public ZubCExcelStyleElement {
public:
    ZubCExcelStElementInterior();
    ZubCExcelStElementInterior(const wchar_t* name, const wchar_t* value = nullptr);
    ZubCExcelStElementInterior(const wchar_t* name, const COLORREF& colour, const wchar_t* value = nullptr);

    void SetColor(const COLORREF& colour) { m_Color = colour; }
    const COLORREF& GetColor() const { return m_Color; }

private:
    COLORREF m_Color = 0xFF0000;
};

class ZUBEXCEL18_EXPORT ZubCExcelStElementFont : public ZubCExcelStyleElement {
public:
    ZubCExcelStElementFont();
    ZubCExcelStElementFont(const wchar_t* name, const wchar_t* value = nullptr);
    ZubCExcelStElementFont(const wchar_t* name, const COLORREF& colour, const wchar_t* value = nullptr);

    void SetColor(const COLORREF& colour) { m_Color = colour; }
    const COLORREF& GetColor() const { return m_Color; }
    void SetSize(unsigned short size) { m_nSize = size; }
    unsigned short GetSize() const { return m_nSize; }
    void SetFonType(eZubExcelStFontTypes type) { m_eFontType = type; }
    eZubExcelStFontTypes GetFonType() const { return m_eFontType; }

private:
    COLORREF m_Color = 0;
    unsigned short m_nSize = 0;
    eZubExcelStFontTypes m_eFontType = eZubExcelFontRegular;
};

class ZUBEXCEL18_EXPORT ZubCExcelPictureElement : public ZubCExcelTableElement {
public:
    ZubCExcelPictureElement();
    ZubCExcelPictureElement(const wchar_t* name, const wchar_t* value);

    void SetFileName(const CString& file) { m_strFileName = file; }
    CString GetFileName() const { return m_strFileName; }
    COLORREF GetFillColor() const { return m_FillColor; }

private:
    COLORREF m_FillColor = 0xFFFFFF;
    CString m_strFileName;
};

class ZUBEXCEL18_EXPORT ZubCExcelTable {
public:
    ZubCExcelTable();
    virtual ~ZubCExcelTable();
    ZubCExcelTable(const ZubCExcelTable&) = delete;
    ZubCExcelTable& operator=(const ZubCExcelTable&) = delete;

    // Takes the element over: 1, or 0 for a null pointer.
    int AddValue(ZubCExcelTableElement* element);
    void SetTableName(const wchar_t* name);
    const wchar_t* GetTableName() const { return m_strTableName; }

    // The elements in insertion order (ZubCExcelTableElement pointers), owned by the table.
    CPtrList m_ListValues;

private:
    void RemoveAllValues();
    CString m_strTableName;
};

// Moves a list of references ("B5:C7", "A1;B2,C3", "5:9") by whole columns and rows. A
// reference whose column letters cannot be read stays as it is.
ZUBEXCEL18_EXPORT CString ZubMoveReferenceList(const CString& references, int columns, int rows);
// Column letters to their index (A 0, Z 25, AA 26) and back; -1 and "" when not possible.
ZUBEXCEL18_EXPORT int ZubColumnIndex(const CString& letters);
ZUBEXCEL18_EXPORT CString ZubColumnLetters(int index);
