// Writing the room-book protocol: into a spreadsheet workbook through the spreadsheet library,
// or as a table into the drawing.
#include "MakeExlProt.h"

#include "ZubEnv.h"
#include "ZubExcelRun.h"
#include "ZubReg.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedprint.h"

namespace {

// A protocol row or cell that is null cannot be written.
bool holdsNullEntry(const std::vector<ZUB_ExlZeile*>& rows) {
    // Runs before anything is written, because the writing loops use each row and cell pointer
    // without testing it. An empty list of rows passes.
    for (const ZUB_ExlZeile* row : rows) {
        if (row == nullptr) return true;
        for (const ZUB_ExlZelle* cell : row->m_aZellen)
            if (cell == nullptr) return true;
    }
    return false;
}

}  // namespace

// Report kind 1 goes into the drawing, where the width range has no use; every other kind goes to
// the spreadsheet library.
int ZUB_CExlProtokoll::printToExcel(const wchar_t* optimalWidthRange) {
    if (m_iReportKind == 1) return printToDrawing();
    return printToSpreadsheet(optimalWidthRange);
}

// Pairs the group marker rows into ranges. A start row opens a group at its own row number, and an
// end row names its group by the start's number in m_iGruppenStart: a start at row 5 and an end at
// row 9 holding 5 give the group 5 to 9. The start must come before its end in m_aZeilen,
// otherwise the end finds no group to close.
void ZUB_CExlProtokoll::sammleGruppen() {
    for (const ZUB_ExlZeile* row : m_aZeilen) {
        if (row->m_iFormat == kZeileGruppenStart) {
            auto* group = new ZUB_CExlGroup();
            group->m_iErsteZeile = row->m_iZeile;
            m_aGruppen.push_back(group);
        } else if (row->m_iFormat == kZeileGruppenEnde) {
            for (ZUB_CExlGroup* group : m_aGruppen)
                if (group->m_iErsteZeile == row->m_iGruppenStart) group->m_iLetzteZeile = row->m_iZeile;
        }
    }
}

int ZUB_CExlProtokoll::printToSpreadsheet(const wchar_t* optimalWidthRange) {
    if (holdsNullEntry(m_aZeilen)) return 0;
    ZubCExcelRun run;
    CZubSetRegistry registry;
    theSpacesAppUI.initSpacesRegistry(registry);
    run.SetTableName(zubspaces::kavraxText(5251));
    run.SetFileName(ZubGetCurrDwgName());
    run.SetTemplateName(m_cStrVorlage);

    for (const ZUB_ExlZeile* row : m_aZeilen) {
        for (const ZUB_ExlZelle* cell : row->m_aZellen) {
            const CString name = cell->getName();
            run.AddValue(name, cell->m_cStrText, eZubExcelValue);
            // A plain cell is done with its value. Any other gets a second entry under the same
            // cell name that carries its font size and style flags.
            if (cell->isPlain()) continue;
            auto* font = new ZubCExcelStElementFont(name, nullptr);
            font->SetSize(static_cast<unsigned short>(cell->m_iSize));
            font->SetFonType(static_cast<eZubExcelStFontTypes>(cell->m_iFlags));
            run.AddValue(font);
        }
    }

    for (const ZUB_CExlPicture* picture : m_aBilder) {
        auto* element = new ZubCExcelPictureElement(picture->m_cStrBereich, L"Null");
        element->SetFileName(picture->m_cStrName);
        run.AddValue(element);
    }

    sammleGruppen();
    for (const ZUB_CExlGroup* group : m_aGruppen) {
        // Spreadsheet rows count from 1, so a group with an end at 0 or below has no valid range
        // and is left out. Rows 5 to 9 go out as "5:9".
        if (group->m_iErsteZeile <= 0 || group->m_iLetzteZeile <= 0) continue;
        CString rows;
        rows.Format(L"%d:%d", group->m_iErsteZeile, group->m_iLetzteZeile);
        run.AddValue(rows, L"", eZubExcelGroup);
    }

    run.SetProgressText(zubspaces::kavraxText(5196));
    if (optimalWidthRange != nullptr) run.SetToOptWidth(optimalWidthRange);

    int result = 0;
    if (m_bStartFromSelectedCell) {
        run.SetToStartFromSelectedCell(m_bStartFromSelectedCell);
        // The library takes the column first: the protocol's (row, column) lands on the
        // selected cell that way.
        if (m_iStartRow > 0 && m_iStartColumn > 0) run.SetStartCell(m_iStartColumn, m_iStartRow);
        result = run.RunExcelFileOpenied();
    } else {
        // Without a selected cell as its start, the run takes this way and neither the start row
        // nor the start column is handed over.
        result = run.RunExcel(1);
    }
    // A failed run has been reported by the library already.
    if (result) acutPrintf(zubspaces::kavraxText(5167));
    return result;
}
