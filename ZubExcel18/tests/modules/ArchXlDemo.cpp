// A module for the end-to-end run of the spreadsheet library. It starts the library as the spaces
// application does (InitZubExcel by ordinal) and registers XLDEMO, which writes a small room
// table with a font, an outline, a row group and a picture it draws, into a new workbook, and
// prints "[xl] run <result>".
#include <unistd.h>

#include <string>

#include "accmd.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "ZubExcelRun.h"
#include "ZubMetaFile.h"

namespace {

constexpr const ACHAR* kGroup = L"ARCH_XL_DEMO";

// A floor plan of two rooms with their names, as the room book draws its sketches.
CString drawPicture() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    CString file;
    file.Format(L"%sArchXlDemo-%d.Emf", folder, int(::getpid()));
    ZubCMetaFile writer(file);
    COLORREF white = 0xFFFFFF;
    writer.SetBackColor(white);
    auto* outline = new ZubCPLineMF;
    for (CPoint p : {CPoint(0, 0), CPoint(8000, 0), CPoint(8000, 4000), CPoint(0, 4000)}) outline->AddPoint(p);
    outline->SetClosed(1);
    writer.AddElement(outline);
    writer.AddElement(new ZubCLineMF(CPoint(5000, 0), CPoint(5000, 4000)));
    writer.AddElement(new ZubCTextMF(CPoint(1000, 2000), CString(L"Office"), nullptr, 10, eZubExcelFontRegular));
    writer.AddElement(new ZubCTextMF(CPoint(6000, 2000), CString(L"Bath"), nullptr, 10, eZubExcelFontRegular));
    if (!(ZubCMetaFile::IsOffice95Alone() ? writer.CreatePictWMF(0) : writer.CreatePicture(0))) return CString();
    return file;
}

void demo() {
    ZubCExcelRun run;
    run.SetTableName(L"Rooms");
    const wchar_t* const values[][2] = {{L"A1", L"Room"}, {L"B1", L"Area"}, {L"A2", L"Office"},
                                        {L"B2", L"12.5"}, {L"A3", L"Bath"},  {L"B3", L"7.5"}};
    for (auto& v : values) run.AddValue(v[0], v[1], eZubExcelValue);
    run.AddValue(L"B4", L"=SUM(B2:B3)", eZubExcelFormula);
    auto* font = new ZubCExcelStElementFont(L"A1");
    font->SetSize(12);
    font->SetFonType(eZubExcelFontBold);
    run.AddValue(font);
    auto* border = new ZubCExcelStElementBorder(L"B2:D5", L"Null", 1, eZubExcelBrdAll);
    border->SetLineType(eZubExcelBrdLineDouble);
    run.AddValue(border);
    CString picture = drawPicture();
    auto* element = new ZubCExcelPictureElement(L"B5", L"Null");
    element->SetFileName(picture);
    run.AddValue(element);
    run.AddValue(L"5:9", L"", eZubExcelGroup);
    run.SetToOptWidth(L"B:F");
    acutPrintf(L"\n[xl] run %d", run.RunExcel(1));
    if (!picture.IsEmpty()) DeleteFileW(picture);  // the workbook keeps its own copy
}

}  // namespace

extern "C" ARCHXLDEMO_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        if (HMODULE library = GetModuleHandleW(L"ZubExcel18.dll"))
            if (auto init = reinterpret_cast<void (*)()>(GetProcAddress(library, MAKEINTRESOURCEA(101)))) init();
        acedRegCmds->addCommand(kGroup, L"XLDEMO", L"XLDEMO", ACRX_CMD_MODAL, demo);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
