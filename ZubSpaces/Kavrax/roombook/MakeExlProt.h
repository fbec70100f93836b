// ZUB_CExlProtokoll: the room-book protocol, the in-memory form of every room book, attribute
// list and cross table of the spaces application. Evaluations and other modules fill it row by
// row with texts in named columns (A to Z or two letters); it is then written into a spreadsheet
// workbook (report kind 0) or drawn as a table into the drawing (report kind 1).
//
// Rows are kept in creation order, not sorted: one row number may occur twice, and every lookup
// by number takes the first row object of that number. Cells exist only in rows numbered 1 or
// more. Pictures are area sketches beside the rows, each covering 11 rows of column B from its
// anchor row. Row groups are derived from the row formats when the protocol is printed.
//
// The protocol owns its rows, pictures and groups (deleted in that order), a row owns its cells.
// It lives for one evaluation: created, configured, filled, printed once, destroyed. It runs on
// the host's main thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"
#include "afx.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbBlockTableRecord;
class AcGeMatrix3d;
class ArchCCheckableRoom;
class QuorvelSpace;
class QuorvelSpaceBase;
class ZubCMetaFile;

// One cell: its column letters, row, text, font flags (bit 0 bold, bit 1 italic), font size in
// points and horizontal alignment (0 left, 1 centred, 2 right). Size 10 without flags is the
// plain cell, written without a font.
class KAVRAX_EXPORT ZUB_ExlZelle : public CObject {
public:
    ZUB_ExlZelle(const wchar_t* column, int row, const wchar_t* text, int size, int flags);
    // Cells come and go by the ten thousand with their protocol: taken from shared blocks.
    static void* operator new(size_t size);
    static void operator delete(void* cell, size_t size);

    // The column letters followed by the row number, for example C12.
    CString getName() const;
    bool isPlain() const { return m_iFlags == 0 && m_iSize == 10; }

    CString m_cStrSpalte;
    int m_iZeile = 1;
    CString m_cStrText;
    int m_iFlags = 0;
    int m_iSize = 10;
    int m_iAusrichtung = 0;
};

// Row formats: a plain row, a row that opens an outline group, and the row that closes one.
enum eZubExlZeilenFormat : int { kZeilePlain = 0, kZeileGruppenStart = 1, kZeileGruppenEnde = 2 };

// One row: its number, its cells in creation order (owned), its format and, for a group-end row,
// the number of the row that opened the group.
class KAVRAX_EXPORT ZUB_ExlZeile : public CObject {
public:
    ZUB_ExlZeile(int row, int format);
    // Rows come and go by the ten thousand with their protocol: taken from shared blocks.
    static void* operator new(size_t size);
    static void operator delete(void* row, size_t size);
    ~ZUB_ExlZeile() override;
    ZUB_ExlZeile(const ZUB_ExlZeile&) = delete;
    ZUB_ExlZeile& operator=(const ZUB_ExlZeile&) = delete;

    // The cell of exactly that column (case-sensitive), null when there is none.
    ZUB_ExlZelle* findZelle(const wchar_t* column) const;

    int m_iZeile = 0;
    std::vector<ZUB_ExlZelle*> m_aZellen;  // owned
    int m_iFormat = kZeilePlain;
    int m_iGruppenStart = 0;
};

// An outline group of rows; both rows 0 until its start and end are known.
class KAVRAX_EXPORT ZUB_CExlGroup : public CObject {
public:
    int m_iErsteZeile = 0;
    int m_iLetzteZeile = 0;
};

// A picture beside the rows: a metafile path (report kind 0) or a block name (report kind 1),
// and its cells "B<anchor>:B<anchor + 10>".
class KAVRAX_EXPORT ZUB_CExlPicture : public CObject {
public:
    ZUB_CExlPicture(const CString& name, int anchorRow);

    CString m_cStrName;
    CString m_cStrBereich;
    int m_iAnkerZeile = 0;
};

class KAVRAX_EXPORT ZUB_CExlProtokoll {
public:
    // Report kind 0 spreadsheet, 1 table drawn into the drawing. Checks the template of the
    // traceable list, asking for another one when it is missing.
    explicit ZUB_CExlProtokoll(const int& kind);
    virtual ~ZUB_CExlProtokoll();
    ZUB_CExlProtokoll(const ZUB_CExlProtokoll&) = delete;
    ZUB_CExlProtokoll& operator=(const ZUB_CExlProtokoll&) = delete;

    // ---- options ----
    void setExcelUebersichtsskizze(int on) { m_bUebersichtsskizze = on; }
    // Also sets the module-wide traceable flag.
    void setExcelNachvollziehbareBerechnung(int on);
    void setNachvollziehbarVerfuegbar(int on) { m_bNachvollziehbarVerfuegbar = on; }
    void setExcelOptionsACA(bool noFactorRows, bool withNames, bool namesFromData, const CString& fmName,
                            const CString& propertySetName, const CString& propertyName);
    // The template of kind 0 (short list) or 1 (traceable list); when its file is missing, the
    // user is told and may choose another, which is stored as the template of that kind.
    void ladeVorlage(int templateKind);

    // ---- rows and cells ----
    void setAktZeile(int row) { m_iAktZeile = row; }
    // Row -1: the next row, always a new row object. Another row: that row becomes current, its
    // first row object gets the format, or a new one is appended. The current row.
    int setZeile(int row, int format);
    int neueZeile(int format) { return setZeile(-1, format); }
    // The number of the current row object, 0 when the current row has none.
    int getAktZeile() const;
    // 0 without column or text or without a row object for the current row (also for rows
    // below 1); else the cell of that column gets text, size and flags, or is appended. 1.
    int setZelle(const wchar_t* column, const wchar_t* text, int size, int flags);
    int setZelleDouble(const wchar_t* column, double value, int size, int flags);
    int setZelleInt(const wchar_t* column, int value, int size, int flags);
    CString getZelle(const wchar_t* column) const;
    // Row -1 is the current row. 0 when no row object has that number; else the first cell of
    // a matching column (ignoring case) gets the alignment, and 1 whether or not one matched.
    int setZellenAusrichtung(const int& alignment, const wchar_t* column, const int& row);
    // Goes `delta` rows on from the current row object and makes that row a group end that
    // closes the group opened at `startRow`. 0 when there is no current row object.
    int schliesseGruppe(int startRow, const int& delta);
    // Appends plain rows until the current row lies 12 rows below the last picture's anchor, so
    // that no text is written beside a picture.
    void ueberspringeBild();
    // The table starts at the selected cell of the open workbook, moved by row and column.
    void setStartZelle(int row, int column);

    // ---- pictures ----
    // A spreadsheet picture anchored at `row`: a free metafile path, returned.
    CString addBild(const int& row);
    // A drawing-table picture anchored at `row`: the block name of the object's handle with
    // "-P" (picture kind 1, the traceable sketch) or "-O" (the overview sketch), returned.
    CString addBildBlock(const int& row, AcDbObjectId object, const int& pictureKind);

    // ---- collection, pictures of the room book, output ----
    // Fills the protocol from room hierarchies and rooms (with `withBlocks`: block references
    // and rooms or AEC spaces) by the drawing's evaluation kind. 1 for the room book, else the
    // result of the attribute list or the cross table.
    int startProtokollierung(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms, bool withBlocks);
    int protokolliereGruppe(AcDbObjectId hierarchy);
    int protokolliereRaum(AcDbObjectId room, AcDbObjectIdArray& blocks, bool withBlocks);
    void protokolliereTeilflaechen(QuorvelSpace* room, ArchCCheckableRoom* node);
    // Sorts by room-book name, ascending, case-sensitive, stable; an id that is no room or
    // hierarchy counts as the empty name.
    static void sortiereNachRaumbuchName(AcDbObjectIdArray& ids);
    // The room-book name of a room or hierarchy; empty for anything else.
    static CString getRaumbuchName(const AcDbObjectId& id);
    // The overview sketch of a room or AEC space: its rows and picture place. 0 for another
    // object or when the picture block cannot be opened, else 1.
    int zeichneUebersicht(AcDbObjectId id, bool withBlocks, AcDbObjectIdArray& blocks);
    // Writes the protocol: report kind 0 into a spreadsheet (optimal widths over the column
    // range when given), report kind 1 as a table into the drawing.
    int printToExcel(const wchar_t* optimalWidthRange);
    // The attribute list: one row per room and hierarchy, one column per chosen attribute. 0
    // when no columns are chosen.
    int AttributListeAuswertung(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms);
    // The row of one room or hierarchy (none without a stamp) and, for a hierarchy, the group of
    // its children: 0 without chosen columns or for another object.
    int protokolliereAttribute(AcDbObjectId id);
    // The value of one column from the standard stamp tags or the FM data: 1 when found.
    int getAttributWert(QuorvelSpaceBase* base, CString& value, const CString& name);
    // The tags (upper case) and values of every attribute of the stamp reference.
    static void leseStempelAttribute(CStringArray& tags, CStringArray& values, AcDbObjectId stamp);

    // ---- read access, for the output and the evaluations ----
    int getReportKind() const { return m_iReportKind; }
    int getAktZeileNummer() const { return m_iAktZeile; }
    CString getVorlage() const { return m_cStrVorlage; }
    const std::vector<ZUB_ExlZeile*>& getZeilen() const { return m_aZeilen; }
    const std::vector<ZUB_CExlPicture*>& getBilder() const { return m_aBilder; }
    const std::vector<ZUB_CExlGroup*>& getGruppen() const { return m_aGruppen; }
    int getNachvollziehbarVerfuegbar() const { return m_bNachvollziehbarVerfuegbar; }
    int getExcelUebersichtsskizze() const { return m_bUebersichtsskizze; }
    int getExcelNachvollziehbareBerechnung() const { return m_bNachvollziehbareBerechnung; }
    int getRaumFlag() const { return m_bRaum; }
    int getZeilenSeitReset() const { return m_iZeilenSeitReset; }

private:
    // The first row object of that number, null when there is none.
    ZUB_ExlZeile* findZeile(int row) const;
    // ---- the overview sketch (MakeExlProt_sketch.cpp) ----
    // A room or AEC space with zeichneRaum; a room hierarchy as its children, without blocks: 0
    // when the object cannot be opened or is none of these.
    int zeichneObjekt(int* metafileFlag, void* target, AcDbObjectId id, int isCurrent, bool withBlocks,
                      AcDbObjectIdArray& blocks, int depth = 0);
    // The outlines, blocks (metafiles only) and, for the current object of a room's rows, the
    // label of one room or AEC space: 0 for anything else.
    int zeichneRaum(int* metafileFlag, void* target, AcDbObjectId id, int isCurrent, bool withBlocks,
                    AcDbObjectIdArray& blocks);
    // The outline rings of one AEC space, each closed, with pen width 2: 1; 0 when it cannot be read.
    static int zeichneKontur(int* metafileFlag, void* target, AcDbObjectId space, int colour);
    // The lines and lightweight polylines of the block definition, transformed, into the metafile.
    static int zeichneBlock(void* target, AcDbObjectId blockDefinition, const AcGeMatrix3d& transform, int colour);
    int writeAttributeRows(AcDbObjectId id, int depth);
    // The value text of the room's FM data element `element`; false when it has none.
    static bool fmValueOf(QuorvelSpace* room, const CString& element, CString& value);

    // The traceable section of a room: its rows, its sketch and the figure rows of the node.
    void protokolliereNachvollziehbar(AcDbObjectId room, ArchCCheckableRoom* node, double factor);
    // Report kind 0: the spreadsheet run; report kind 1: the drawing table.
    int printToSpreadsheet(const wchar_t* optimalWidthRange);
    // The table drawn into the drawing (dialog 150 for its block, layers and text size): 1 when
    // it was built; 0 when the dialog was cancelled, the block name was empty or the block could
    // not be opened.
    int printToAcad();
    // The width of each column's widest text at that text size (0 for a column without text).
    void ermittleSpaltenbreiten(AcArray<double>& widths, const double& textSize);
    // Groups from the row formats: a start row opens one, an end row closes those it names.
    void sammleGruppen();
    // Removes the metafiles this protocol wrote and their folders once empty; the workbook has
    // taken the pictures by then.
    void entferneBilddateien();

    int m_iReportKind = 0;
    int m_iAktZeile = 6;
    int m_iBildAnkerZeile = 0;
    CString m_cStrVorlage;
    std::vector<ZUB_ExlZeile*> m_aZeilen;      // owned
    // The first row object of each number, so that lookups stay fast on long protocols: the
    // numbers of a sheet (0 to kDichteZeilen - 1) by index, as rows mostly come in order; others
    // in a map.
    static constexpr int kDichteZeilen = 1 << 20;
    std::vector<ZUB_ExlZeile*> m_ersteZeile;
    std::unordered_map<int, ZUB_ExlZeile*> m_ersteZeileSonst;
    // Notes `row` as the first row object of its number unless one is noted.
    void merkeErsteZeile(ZUB_ExlZeile* row);
    std::vector<ZUB_CExlPicture*> m_aBilder;   // owned
    std::vector<ZUB_CExlGroup*> m_aGruppen;    // owned
    int m_bNachvollziehbarVerfuegbar = 0;
    int m_bUebersichtsskizze = 0;
    int m_bNachvollziehbareBerechnung = 0;
    int m_bNoFactorRows = 0;
    int m_bWithNames = 0;
    int m_bNamesFromData = 0;
    CString m_cStrPropertyName;      // the property that names an AEC space
    CString m_cStrFmName;            // the FM data element that names a room
    CString m_cStrPropertySetName;   // the property-set definition
    CString m_cStrLastReadName;      // the name last read from a property set
    AcDbObjectId m_idPropertySetDef;
    unsigned char m_bPropertySetDefFound = 0;
    AcDbObjectIdArray m_aPartialGeometryStyles;
    int m_iBildZaehler = 1;
    // The folder of this protocol's metafiles (empty until the first): PLVXTEMP's, else one of
    // its own in the temporary folder, never the program folder.
    CString m_cStrBildOrdner;
    CString m_cStrEigenerOrdner;  // the folder made in the temporary folder for it, if any
    int m_iZeilenSeitReset = 0;
    AcDbObjectId m_idSpaceType;
    int m_iStartRow = -1;
    int m_iStartColumn = -1;
    int m_bStartFromSelectedCell = 0;
    int m_bRaum = 0;
};

// The module-wide traceable flag: the last value given to any protocol's traceable switch
// (1 before the first protocol).
KAVRAX_EXPORT int ZUB_getExlNachvollziehbar();
// The module-wide area unit factor to square metres, set by every room-book collection
// (1.0 before the first).
KAVRAX_EXPORT double ZUB_getAreaUnitFactor();

namespace zubroombook {
// Set by each room-book collection from the drawing's units.
void setAreaUnitFactor(double factor);
}  // namespace zubroombook
