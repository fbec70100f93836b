// The cross table of the room book: rooms in rows, space styles in columns, each cell the net
// area of the room's parts of that style; it writes and prints a protocol of its own.
#pragma once

#include <memory>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class ZUB_CExlProtokoll;

// The table's three switches, set by the options sheet's "Evaluation" page, 1 at load
// (not stored in the drawing): sum rows of hierarchies and the rooms block, a percentage row after
// each sum row, and row groups around the rows of each block.
extern KAVRAX_EXPORT int g_bSummenBilden;
extern KAVRAX_EXPORT int g_bProzentWerte;
extern KAVRAX_EXPORT int g_bGruppenBilden;

// One style column: the style, its name, its column letters and its index (from 0, in order of
// registration).
class CExcelSpaceStyle {
public:
    AcDbObjectId m_idStyle;
    CString m_cStrName;
    CString m_cStrSpalte;
    int m_iIndex = 0;
};

// One sum level: a value per style column; indexes outside read 0 and add nothing.
class CSumObject {
public:
    explicit CSumObject(int columns) : m_values(size_t(columns > 0 ? columns : 0), 0.0) {}
    double getAt(int index) const;
    void addAt(int index, double value);

private:
    std::vector<double> m_values;
};

// The style columns in registration order (the first in column C) and the stack of sum levels,
// the last the innermost. Owns both.
class CListSpaceStyles {
public:
    CListSpaceStyles() = default;
    ~CListSpaceStyles();
    CListSpaceStyles(const CListSpaceStyles&) = delete;
    CListSpaceStyles& operator=(const CListSpaceStyles&) = delete;

    const std::vector<CExcelSpaceStyle*>& columns() const { return m_styles; }
    CExcelSpaceStyle* find(const AcDbObjectId& style) const;
    // Registers the style in the next column.
    CExcelSpaceStyle* add(const AcDbObjectId& style, const CString& name);
    // The column after the last style's: the sum column.
    CString columnAfterLast() const;
    void pushLevel();
    CSumObject* innermost() const;
    std::unique_ptr<CSumObject> popLevel();

private:
    std::vector<CExcelSpaceStyle*> m_styles;  // owned
    std::vector<CSumObject*> m_levels;        // owned
    int m_iNextIndex = 0;
    CString m_cStrLastColumn = L"B";
};

// Builds and prints the table for the hierarchies and rooms of `ids` as report kind `kind`
// (0 spreadsheet, 1 drawing table). 1 unless a step failed.
KAVRAX_EXPORT int KreuztabellenAuswertung(AcDbObjectIdArray& ids, int kind);
// The table's rows written into `protocol` (its template and first row already set): the style
// columns, printed from column A to `sumColumn`, the column after the last style (empty without
// styles). 1 unless a step failed.
KAVRAX_EXPORT int KreuztabelleSchreiben(AcDbObjectIdArray& ids, ZUB_CExlProtokoll& protocol, CString& sumColumn);
// Every hierarchy and room below `id` (itself included) and the distinct part styles of the
// rooms, in order of first appearance.
int sammleKreuztabelle(AcDbObjectId id, AcDbObjectIdArray& styles, AcDbObjectIdArray& hierarchies,
                       AcDbObjectIdArray& rooms);
// Sorts style ids by style name (ordinal, case-sensitive, stable).
void sortiereStile(AcDbObjectIdArray& styles);
// The name of the part's style (a space style, or the area style of a partial space); empty when
// it cannot be opened or is no style.
CString getStilName(AcDbObjectId style);
// The style's column, registering a new style (one without a name is not registered): 0 when
// there is none.
int getStilSpalte(CListSpaceStyles& styles, AcDbObjectId style, CString& column, int& index);
// The rows of a hierarchy (with its sums) and of a room.
int KreuztabelleGruppe(AcDbObjectId hierarchy, ZUB_CExlProtokoll& protocol, CListSpaceStyles& styles,
                       AcDbObjectIdArray& rooms, AcDbObjectIdArray& hierarchies);
int KreuztabelleRaum(AcDbObjectId room, ZUB_CExlProtokoll& protocol, CListSpaceStyles& styles);
// Writes and pops the innermost sum level, with the percentage row when that is on (told through
// `percentRow`); its values count in the enclosing level. 0 without a level (reported).
int schreibeSummen(CListSpaceStyles& styles, ZUB_CExlProtokoll& protocol, bool* percentRow = nullptr);

// The column after `column`: the last letter goes one on, Z becomes AA and a second letter
// carries into the first (AZ becomes BA); only one- and two-letter columns are formed, so ZZ
// stays ZZ.
KAVRAX_EXPORT void naechsteSpalte(CString& column);
