// The information dialog behind the toolkit's information button, and the help call behind its
// Help buttons.
//
// INFO.INI names, per dialog and tile key, an information section with the title's message
// number ("Titel"), a slide of the slide library INFO.SLB ("Slide") and the message numbers of
// the terms ("Msg", separated by commas). The dialog "dlgPlvxBildInfo" of the toolkit's
// definition file lists the terms; choosing one shows its long text.
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "PdbToolkit.h"
#include "ZubEnv.h"
#include "rxmfcapi.h"
#include "winhelp.h"

namespace pdb {

namespace {

constexpr DWORD kIniBuffer = 520;  // 519 characters and the terminator
constexpr const wchar_t* kNeverInIni = L"_DieserEintragSollteNieAusIniSectionZurueckKommen";
constexpr const wchar_t* kTermList = L"key_lbListeBegriffe";
constexpr const wchar_t* kLongText = L"key_edtLangtextBegriffe";

std::optional<std::wstring> readIni(const wchar_t* section, const wchar_t* key, const wchar_t* file) {
    wchar_t buffer[kIniBuffer] = {};
    DWORD n = ZUB_GetPrivateProfileString(section, key, kNeverInIni, buffer, kIniBuffer, file);
    if (n == 0 || ::wcscasecmp(buffer, kNeverInIni) == 0) return std::nullopt;
    return std::wstring(buffer);
}

// The host's notation of a slide inside a library: the library's path up to its first point.
std::wstring libraryNotation(const std::wstring& library, const std::wstring& slide) {
    return library.substr(0, library.find(L'.')) + L"(" + slide + L")";
}

// Shows the dialog for the information section; false after an internal-error report.
bool showInfo(const std::wstring& section, const wchar_t* iniFile, PDB_LIST_EL*& terms) {
    Toolkit& t = toolkit();
    auto title = readIni(section.c_str(), L"Titel", iniFile);
    if (!title) return internalError(__LINE__), false;
    int titleNumber = static_cast<int>(std::wcstol(title->c_str(), nullptr, 10));
    std::wstring titleText;
    if (titleNumber == 0) internalError(__LINE__);
    else titleText = ZUB_GetMessage(static_cast<UINT>(titleNumber));
    auto slide = readIni(section.c_str(), L"Slide", iniFile);
    if (!slide) return internalError(__LINE__), false;
    auto msg = readIni(section.c_str(), L"Msg", iniFile);
    if (!msg) return internalError(__LINE__), false;

    std::vector<std::wstring> parts;
    PDB_SplitNumberList(msg->c_str(), &parts);
    std::wstring longText;
    int n = 1;
    for (const std::wstring& part : parts) {
        std::wstring text = ZUB_GetMessage(static_cast<UINT>(std::wcstol(part.c_str(), nullptr, 10)));
        if (n == 1) longText = text;
        std::wstring entry = std::to_wstring(n) + L"\t" + text;
        entry.resize(std::min<std::size_t>(entry.size(), kIniBuffer - 1));  // as the buffer holds it
        PDB_Cr_Liste(&terms, entry.c_str(), 0, PDB_ImageInfoTermSelected, n - 1);
        ++n;
    }
    if (!terms) PDB_Cr_Liste(&terms, L"", 0, nullptr, -1);

    if (!PDB_New_Begin(L"dlgPlvxBildInfo", 0, &t.infoChannel, nullptr)) return internalError(__LINE__), false;
    int16_t channel = t.infoChannel;
    bool shown = false;
    std::wstring library = ZUB_FindSld(L"INFO.SLB");
    if (library.empty()) {
        internalError(__LINE__);
    } else {
        PDB_Slide_Img(channel, 1, 5, libraryNotation(library, *slide).c_str(), L"key_imgInfoSlide", 0);
        PDB_Inp_Text(channel, titleText.c_str(), L"key_txtInfoTitel", 0);
        if (!PDB_Inp_List(channel, 0, kTermList, &terms, 0, 0)) {
            internalError(__LINE__);
        } else {
            PDB_Button_Edt(channel, nullptr, longText.c_str(), kLongText, 3, nullptr, 0);
            int status = 0;
            if (PDB_New_Start(channel, &status)) {
                t.infoReturn = true;
                shown = true;
            } else {
                internalError(__LINE__);
            }
        }
    }
    PDB_New_End(channel);
    return shown;
}

}  // namespace

}  // namespace pdb

using namespace pdb;

int PDB_SplitNumberList(const wchar_t* text, std::vector<std::wstring>* list) {
    if (!text || !list) return 0;
    std::wstring part;
    for (const wchar_t* p = text;; ++p) {
        if (*p == L',' || *p == 0) {
            if (!part.empty()) list->push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }
    return list->empty() ? 0 : 1;
}

extern "C" {

int PDB_ImageInfo(const wchar_t* dialogName, const wchar_t* key) {
    const wchar_t* found = ZUB_FindSld(L"INFO.INI");
    if (!found || !*found || !dialogName || !key) return 0;
    std::wstring iniFile = found;
    bool startedIni = !ZUB_IsIniActiv();
    if (startedIni) ZUB_InitIni();
    PDB_LIST_EL* terms = nullptr;
    int result = 0;
    if (auto section = readIni(dialogName, key, iniFile.c_str())) {
        result = showInfo(*section, iniFile.c_str(), terms) ? 1 : 0;
    } else {
        box(kInfoBox, 16);
    }
    if (startedIni) ZUB_CloseIni();
    PDB_Dl_Liste(&terms);
    return result;
}

void PDB_ImageInfoTermSelected() {
    int16_t channel = toolkit().infoChannel;
    if (PDB_ListReadSelectInt(channel, kTermList) < 0) {
        internalError(__LINE__);
        return;
    }
    const wchar_t* text = PDB_ListReadSelectStr(channel, kTermList);
    const wchar_t* tab = text ? std::wcschr(text, L'\t') : nullptr;
    PDB_Set__Tile(channel, kLongText, tab ? tab + 1 : L"");
}

int ZUB_Help(const wchar_t* helpFile, int32_t command, uintptr_t data) {
    HWND main = adsw_acadMainWnd();
    if (!main) return 0;
    return WinHelpW(main, helpFile, static_cast<UINT>(command), data);
}

}  // extern "C"
