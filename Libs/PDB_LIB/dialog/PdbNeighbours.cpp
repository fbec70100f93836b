// Least forms of the toolkit's neighbours that its frame calls: the vector image drawing, the
// image information and the help call.
// Each answers what the frame needs and no more.
#include <cwchar>
#include <cwctype>

#include "PdbToolkit.h"
#include "ZubAtof.h"
#include "winhelp.h"
#include "rxmfcapi.h"

extern "C" {

int PDB_ImageInfo(const wchar_t*, const wchar_t*) { return 0; }

int ZUB_Help(const wchar_t* helpFile, int32_t command, uintptr_t data) {
    HWND main = adsw_acadMainWnd();
    if (!main) return 0;
    return WinHelpW(main, helpFile, static_cast<UINT>(command), data);
}

}  // extern "C"

namespace pdb {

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
