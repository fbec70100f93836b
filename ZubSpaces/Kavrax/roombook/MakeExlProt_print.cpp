// Writing the room-book protocol: into a spreadsheet workbook through the spreadsheet library,
// or as a table into the drawing.
#include "MakeExlProt.h"

#include <algorithm>

#include "ZubEnv.h"
#include "ZubExcelRun.h"
#include "ZubReg.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "acedprint.h"

namespace {

// A protocol row or cell that is null cannot be written.
bool holdsNullEntry(const std::vector<ZUB_ExlZeile*>& rows) {
    for (const ZUB_ExlZeile* row : rows) {
        if (row == nullptr) return true;
        for (const ZUB_ExlZelle* cell : row->m_aZellen)
            if (cell == nullptr) return true;
    }
    return false;
}

// The cell's name, its column letters and row number ("B7"), as ZUB_ExlZelle::getName makes
// it, written into `name` without formatting; null when it does not fit (getName serves then).
const wchar_t* cellName(const ZUB_ExlZelle& cell, wchar_t (&name)[32]) {
    const int letters = cell.m_cStrSpalte.GetLength();
    if (letters > 16) return nullptr;
    wchar_t* out = std::copy_n(cell.m_cStrSpalte.GetString(), letters, name);
    long long row = cell.m_iZeile;
    if (row < 0) *out++ = L'-', row = -row;
    wchar_t digits[12];
    int count = 0;
    do digits[count++] = wchar_t(L'0' + row % 10), row /= 10;
    while (row > 0);
    while (count > 0) *out++ = digits[--count];
    *out = 0;
    return name;
}

}  // namespace

int ZUB_CExlProtokoll::printToExcel(const wchar_t* optimalWidthRange) {
    if (m_iReportKind == 1) return printToAcad();
    return printToSpreadsheet(optimalWidthRange);
}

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
            wchar_t buffer[32];
            CString formatted;
            const wchar_t* name = cellName(*cell, buffer);
            if (name == nullptr) name = formatted = cell->getName();
            run.AddValue(name, cell->m_cStrText, eZubExcelValue);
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
        result = run.RunExcel(1);
    }
    // The workbook holds the pictures now; their files go.
    entferneBilddateien();
    // A failed run has been reported by the library already.
    if (result) acutPrintf(zubspaces::kavraxText(5167));
    return result;
}
