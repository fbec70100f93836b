// Least form of the vector image drawing that the toolkit's frame calls.
// Each answers what the frame needs and no more.
#include <cwchar>
#include <cwctype>

#include "PdbToolkit.h"
#include "ZubAtof.h"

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
