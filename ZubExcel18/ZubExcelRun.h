// The run object: a table written into a spreadsheet workbook through COM automation.
#pragma once

#include "ZubExcelTable.h"

class ZubCExcelConnection;

// Elements gather in m_Table, and the run methods write that table into a workbook. The
// version-numbered methods come in pairs for paths 10 and 9, which share the Run... filling
// methods below and differ in the ProgID passed to them. Copying is deleted, as it is for the
// table inside: a copied list of element pointers would be deleted twice.
class ZUBEXCEL18_EXPORT ZubCExcelRun {
public:
    ZubCExcelRun();
    virtual ~ZubCExcelRun();
    ZubCExcelRun(const ZubCExcelRun&) = delete;
    ZubCExcelRun& operator=(const ZubCExcelRun&) = delete;

    void SetFileName(const wchar_t* name);
    // The pointer leads into the CString member, so it holds until the name next changes or the
    // run object goes. A caller that needs it longer must copy the text. The same goes for the
    // other getters that return text.
    const wchar_t* GetFileName() const { return m_strFileName; }
    void SetTemplateName(const wchar_t* name);
    const wchar_t* GetTemplateName() const { return m_strTemplateName; }
    // The table ignores a null or empty name, so the earlier sheet name stays in that case.
    void SetTableName(const wchar_t* name) { m_Table.SetTableName(name); }
    const wchar_t* GetTableName() const { return m_Table.GetTableName(); }
    void SetProgressText(const wchar_t* text);
    const wchar_t* GetProgressText() const { return m_strProgressText; }
    void SetStartCell(int column, int row);
    void GetStartCell(int& column, int& row) const;
    void SetToStartFromSelectedCell(int on) { m_bStartFromSelectedCell = on; }
    int IsStartFromSelectedCell() const { return m_bStartFromSelectedCell; }
    void SetToOptWidth(const wchar_t* range);

    void SetToExcel10();
    void SetToExcel9();
    void SetToExcel8();
    void SetToExcel5();

    int AddValue(ZubCExcelTableElement* element);
    int AddValue(const wchar_t* cellName, const wchar_t* text, eZubExcelValues kind);

    // One run: 1 a new workbook filled with the table, 0 the file opened.
    int RunExcel(int newWorkbook);
    // One run into the workbook open in a running spreadsheet program.
    int RunExcelFileOpenied();

    // "name.ext" stays; anything else gets "." and the extension.
    static void AppendDefaultExtension(CString& name, const wchar_t* extension);

protected:
    void SetToStyleBorder(ZubCExcelStElementBorder* element);
    void SetToStyleInterior(ZubCExcelStElementInterior* element);
    void SetToStyleFont(ZubCExcelStElementFont* element);
    void MakeBordersForAll(const CString& range, ZubCExcelStElementBorder* element);
    void MakeBordersOutsides(const CString& range, ZubCExcelStElementBorder* element);

private:
    int RunExcel10ToNew();
    int RunExcel10ToOpen();
    int RunExcel10Opened();
    int RunExcel9ToNew();
    int RunExcel9ToOpen();
    int RunExcel9Opened();
    void SetToStyleInterior10(ZubCExcelStElementInterior* element);
    void SetToStyleInterior9(ZubCExcelStElementInterior* element);
    void SetToStyleFont10(ZubCExcelStElementFont* element);
    void SetToStyleFont9(ZubCExcelStElementFont* element);
    void MakeBordersForAll10(const CString& range, ZubCExcelStElementBorder* element);
    void MakeBordersForAll9(const CString& range, ZubCExcelStElementBorder* element);
    void MakeBordersOutsides10(const CString& range, ZubCExcelStElementBorder* element);
    void MakeBordersOutsides9(const CString& range, ZubCExcelStElementBorder* element);

    // 10 or 9: the path a run takes now; 0 for none.
    int ChoosePath() const;
    // The filling shared by both paths (they differ only in the ProgID).
    int RunToNew(const wchar_t* progId);
    // The ProgID is the registered name by which COM finds the program to start or attach to, so
    // it must be one known on the machine.
    int RunToOpen(const wchar_t* progId);
    int RunOpened(const wchar_t* progId);
    int RunFilling(const wchar_t* progId, int opened);
    int WalkElements(ZubCExcelConnection& connection, int moveToSelection);
    // Takes the connection by reference, like the other steps of a run, so they work on one and
    // the same connection.
    void FinishRun(ZubCExcelConnection& connection);
    void PlacePicture(ZubCExcelConnection& connection, ZubCExcelPictureElement* element);
    void SetInterior(ZubCExcelStElementInterior* element);
    void SetFont(ZubCExcelStElementFont* element);
    void BordersForAll(const CString& range, ZubCExcelStElementBorder* element);
    void BordersOutsides(const CString& range, ZubCExcelStElementBorder* element);

    CString m_strFileName;
    CString m_strTemplateName;
    // Held by value, so its destructor deletes the added elements when the run object goes.
    // Elements must therefore come from new and belong to one table.
    ZubCExcelTable m_Table;
    CString m_strProgressText;
    int m_bExcel5 = 0;
    int m_bExcel9 = 0;
    int m_bExcel10 = 0;
    CString m_strOptWidth;
    // Column and row begin at -1, because 0 is a usable column index: ZubColumnIndex gives 0 for
    // A.
    int m_iStartColumn = -1;
    int m_iStartRow = -1;
    int m_bUserChoice = 0;
    int m_bStartFromSelectedCell = 0;
};
