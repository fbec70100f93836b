// Least forms of the toolkit's neighbours that its frame calls: the number checks and the
// dispatcher of edit boxes, the vector image drawing, the image information and the help call.
// Each answers what the frame needs and no more.
#include <cwchar>
#include <cwctype>

#include "PdbToolkit.h"
#include "ZubAtof.h"
#include "winhelp.h"
#include "rxmfcapi.h"

namespace {

// Counts a number text: sign, digits, point and exponent; false for any other character.
bool countNumber(const wchar_t* text, bool allowReal, int16_t& width, int32_t& exponent, int16_t& decimals) {
    width = 0;
    exponent = 0;
    decimals = 0;
    if (!text || !*text) return false;
    bool digits = false, point = false, afterPoint = false;
    for (const wchar_t* p = text; *p; ++p) {
        wchar_t c = *p;
        ++width;
        if (std::iswdigit(c)) {
            digits = true;
            if (afterPoint && !exponent) ++decimals;
        } else if ((c == L'-' || c == L'+') && (p == text || (allowReal && (p[-1] == L'E' || p[-1] == L'e')))) {
        } else if (allowReal && c == L'.' && !point && !exponent) {
            point = afterPoint = true;
        } else if (allowReal && (c == L'E' || c == L'e') && digits && !exponent) {
            exponent = 1;
        } else {
            return false;
        }
    }
    return digits;
}

}  // namespace

extern "C" {

int PDB_CheckReal(const wchar_t* text, int16_t* width, int32_t* exponent, int16_t* decimals) {
    int16_t w = 0, d = 0;
    int32_t e = 0;
    bool ok = countNumber(text, true, w, e, d);
    if (width) *width = w;
    if (exponent) *exponent = e;
    if (decimals) *decimals = d;
    return ok ? 1 : 0;
}

int PDB_CheckInt(const wchar_t* text, int16_t* width) {
    int16_t w = 0, d = 0;
    int32_t e = 0;
    bool ok = countNumber(text, false, w, e, d);
    if (width) *width = w;
    return ok ? 1 : 0;
}

int PDB_ImageInfo(const wchar_t*, const wchar_t*) { return 0; }

int ZUB_Help(const wchar_t* helpFile, int32_t command, uintptr_t data) {
    HWND main = adsw_acadMainWnd();
    if (!main) return 0;
    return WinHelpW(main, helpFile, static_cast<UINT>(command), data);
}

}  // extern "C"

namespace pdb {

void editDispatch(int slot, ads_callback_packet* packet) {
    Toolkit& t = toolkit();
    int channel = t.pools[kEdit][static_cast<std::size_t>(slot)];
    Channel& c = t.channels[static_cast<std::size_t>(channel)];
    PDB_WIDGET* w = findBySlot(channel, kEdit, slot);
    if (!w) return;
    c.lastClicked = w;
    const wchar_t* value = packet && packet->value ? packet->value : L"";
    switch (w->valueType) {
    case 1: w->value.real = ZUB_atof(value); break;
    case 2: w->value.integer = static_cast<int16_t>(std::wcstol(value, nullptr, 10)); break;
    case 3:
        if (w->value.string) {
            std::wcsncpy(w->value.string, value, kEditBuffer - 1);
            w->value.string[kEditBuffer - 1] = 0;
        }
        break;
    default: break;
    }
    setText(*w, value);
    w->state = 1;
    if (w->action) w->action();
}

int drawVectorTile(ads_hdlg dialog, PDB_WIDGET& record, PDB_VEKT_BILD* image) {
    short cx = 0, cy = 0;
    ads_dimensions_tile(dialog, record.key, &cx, &cy);
    if (cx < 1 || cy < 1) return 0;
    record.width = static_cast<uint16_t>(cx);
    record.height = static_cast<uint16_t>(cy);
    ads_start_image(dialog, record.key);
    ads_fill_image(0, 0, cx, cy, image ? image->colour : BGLCOLOR);
    if (record.frameFlag != 0) paintFrame(0, 0, cx, cy, record.frameColour);
    ads_end_image();
    return 1;
}

}  // namespace pdb
