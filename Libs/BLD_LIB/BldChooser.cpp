// The picture set's life: begin, open, read a page, the chosen number, end.
#include <cwchar>

#include "BldState.h"
#include "PDB_Error.h"
#include "ZubEnv.h"

namespace bld {

// Keeps the one open picture set in a static object that the calls here share with the dialog
// code. BLD_A_Beginn clears it and fills in the mode with either the file paths or the slide list,
// BLD_A_Open rewinds it, BLD_A_Read_1 fills the page places from the current position, and
// BLD_A_Ende returns the stored result and clears it again. Opening and reading are refused until
// a begin has succeeded, since it sets the started flag last.
PictureSet& pictureSet() {
    static PictureSet set;
    return set;
}

bool vectorMode() { return pictureSet().mode == kVectorFiles; }

void report(int line) { ZubInternalError(0, L"BLD_VCT", line); }

void reportText(int line, const std::wstring& text) { ZubInternalErrorText(0, L"BLD_VCT", line, text.c_str()); }

void freePage(PictureSet& set) {
    for (Place& place : set.places) {
        PDB_Vc_Delet_Bld(place.image);
        place.image = nullptr;
    }
}

namespace {

// Everything an earlier set left: its page, its files, its slides.
void forget(PictureSet& set) {
    // Images and files go first: the assignment below overwrites the pointers needed to release
    // them.
    freePage(set);
    closeFiles(set);
    set = PictureSet{};
}

// The path of a vector file in the temporary folder (else the current one); empty when it does
// not fit.
std::wstring vectorPath(const std::wstring& setName, const wchar_t* extension) {
    const std::wstring temp = temp_findfile();
    std::wstring path = (temp.empty() ? L"" : temp + L"\\") + setName + extension;
    return path.size() <= kPathLimit ? path : L"";
}

}  // namespace

}  // namespace bld

using namespace bld;

extern "C" {

int BLD_A_Beginn(int pageSize, const wchar_t* setName, int zoom, PDB_ACTION action, int mode, PDB_LIST_EL* names,
                 int family) {
    PictureSet& set = pictureSet();
    // The earlier set is dropped before the arguments are checked, so a refused begin also ends
    // it.
    forget(set);
    if (!PDB_IsPDBStart() || setName == nullptr || *setName == 0 || std::wcslen(setName) > kSetNameLimit ||
        pageSize < 1 || pageSize > kMaxPage) {
        report(__LINE__);
        return 0;
    }
    // A mode that is neither of the two named here, such as 7, is taken as type slides and not
    // refused.
    set.mode = mode == kVectorFiles ? kVectorFiles : (mode == kInstallationSlides ? kInstallationSlides : kTypeSlides);
    if (set.mode == kVectorFiles) {
        set.dataPath = vectorPath(setName, L".inf");
        set.indexPath = vectorPath(setName, L".ind");
        if (set.dataPath.empty() || set.indexPath.empty()) {
            reportText(__LINE__, setName);
            return 0;
        }
    } else {
        set.familyFolder = familyFolder(family);
        if (set.familyFolder.empty()) return 0;  // reported there
        if (!buildSlideList(set.familyFolder, set.mode, names, set.slides)) return 0;
    }
    set.setName = setName;
    set.pageSize = pageSize;
    set.zoom = zoom;
    set.action = action;
    set.started = true;
    return 1;
}

int BLD_A_Open() {
    PictureSet& set = pictureSet();
    if (!set.started) {
        report(__LINE__);
        return 0;
    }
    // Files that are already open are kept, so a second open only rewinds to the first record.
    if (set.mode == kVectorFiles && set.data.file == nullptr && !openFiles(set)) return 0;
    set.indexPosition = 0;
    set.count = 0;
    return 1;
}

int BLD_A_Read_1() {
    PictureSet& set = pictureSet();
    if (!set.started) {
        report(__LINE__);
        return 0;
    }
    // Places the loops below do not fill, past the page size or the last picture, stay disabled.
    for (Place& place : set.places) place.disabled = 1;
    set.count = 0;
    set.recordsRead = 0;
    if (set.mode == kVectorFiles) {
        for (int i = 0; i < set.pageSize; ++i) {
            Place& place = set.places[static_cast<std::size_t>(i)];
            PDB_Vc_Delet_Bld(place.image);
            place.image = nullptr;
            place.name.clear();
            PDB_VEKT_BILD* image = nullptr;
            std::wstring name;
            if (!readPicture(set, image, name)) continue;
            // Page positions count records, also those whose picture cannot be shown.
            ++set.recordsRead;
            if (image == nullptr) continue;
            // If one record in a page of 8 has no usable picture, recordsRead ends at 8 and count
            // at 7; the next page then starts 8 records on.
            ++set.count;
            place.image = image;
            place.name = name;
            place.disabled = 0;
        }
        return 1;
    }
    std::size_t entry = set.pageStart;
    for (int i = 0; i < set.pageSize && entry < set.slides.size(); ++i, ++entry) {
        Place& place = set.places[static_cast<std::size_t>(i)];
        ++set.count;
        ++set.recordsRead;
        place.disabled = 0;
        place.name = set.slides[entry].name;
    }
    // With 10 slides and a page of 8 starting at 8, two places are filled and this becomes 10,
    // which the dialog takes as the end.
    set.afterPage = entry;
    return 1;
}

int BLD_A_Vekt_Numm(int* number) {
    PictureSet& set = pictureSet();
    int chosen = set.choice;
    // While the dialog is open the choice is read from its tiles: place 2 on a page starting at 8
    // gives 10. Afterwards the number stored when it ended answers.
    if (set.channel >= 0) {
        const int place = chosenPlace(set, kVectorTile);
        chosen = place >= 0 ? set.pagePosition + place : -1;
    }
    if (chosen < 0) return 0;
    if (number != nullptr) *number = chosen;
    return 1;
}

int BLD_Set_BLD_Ok_Ende(int value) {
    pictureSet().result = value;
    return value;
}

int BLD_A_Ende() {
    if (!PDB_IsPDBStart()) {
        report(__LINE__);
        return 0;
    }
    PictureSet& set = pictureSet();
    // Copied out first, because forget resets the result with the rest of the set.
    const int result = set.result;
    forget(set);
    return result;
}

}  // extern "C"
