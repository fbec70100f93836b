// The picture chooser's state and the helpers its parts share. Internal to the chooser.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BLD_Bild.h"

namespace bld {

inline constexpr int kMaxPage = 8;
inline constexpr long kRecordSize = 172;
inline constexpr std::size_t kNameUnits = 80;       // of the index record's name field
inline constexpr uint32_t kMaxDataBytes = 262136;
inline constexpr int kMaxPoints = 100;
inline constexpr std::size_t kPathLimit = 79;       // vector files and the family folder
inline constexpr std::size_t kSlidePathLimit = 103;
inline constexpr std::size_t kSetNameLimit = 8;

// Record kinds of the toolkit's picture tiles.
inline constexpr uint32_t kImageButtonTile = 6;
inline constexpr uint32_t kVectorTile = 9;

enum Mode { kTypeSlides = 0, kInstallationSlides = 1, kVectorFiles = 2 };

struct SlideEntry {
    std::wstring name;  // the member's name without the kind letter
    std::wstring path;  // its slide, "keinbild" or " "
};

struct Place {
    PDB_VEKT_BILD* image = nullptr;  // vector mode; owned
    std::wstring name;
    int disabled = 1;
};

// One file of the vector pair, open for reading, with its size.
struct OpenFile {
    std::FILE* file = nullptr;
    long size = 0;
};

struct PictureSet {
    bool started = false;
    int pageSize = 0;
    std::wstring setName;
    int mode = kVectorFiles;
    int zoom = 0;
    PDB_ACTION action = nullptr;
    int16_t channel = -1;
    std::array<Place, kMaxPage> places;
    int count = 0;         // pictures shown on the page
    int recordsRead = 0;   // index records (or slides) the page took, shown or not
    int pagePosition = 0;  // number of the page's first picture in the set
    int firstDisabled = 1, nextDisabled = 0, previousDisabled = 1, lastDisabled = 0;
    int result = 0;
    int choice = -1;  // the number chosen in the dialog that ended last; -1 none

    // Vector mode.
    std::wstring dataPath, indexPath;
    OpenFile data, index;
    long indexPosition = 0;  // byte offset of the next index record

    // Slide mode.
    std::wstring familyFolder;
    std::vector<SlideEntry> slides;
    std::size_t pageStart = 0;   // entry of the page's first place
    std::size_t afterPage = 0;   // entry after the page
};

PictureSet& pictureSet();
bool vectorMode();

void report(int line);
void reportText(int line, const std::wstring& text);

// ---- Vector image files -----------------------------------------------------------------------

// The elements of a picture from its data: pairs of floats (x[i], y[i]) as stored. Null when no
// element is complete, an element has more than 100 points or a kind or colour is no number of
// 16 bits. The caller owns the list.
PDB_VEKT_EL* elementsFromPairs(const std::vector<float>& first, const std::vector<float>& second);
// Reads the record at the index position and its picture; the position moves on by one record
// whenever a whole record could be read. False when none was there (end of the index) — `image`
// stays null also when the record's picture cannot be read.
bool readPicture(PictureSet& set, PDB_VEKT_BILD*& image, std::wstring& name);
// Opens and closes the vector pair.
bool openFiles(PictureSet& set);
void closeFiles(PictureSet& set);
// The number of index records.
long recordCount(const PictureSet& set);

// ---- Slide families ----------------------------------------------------------------------------

// The family folder of the product variable; empty after a report when it cannot be read, is
// too long or names no existing path.
std::wstring familyFolder(int family);
// The members of the folder named in `names` with their slides, in the folder listing's order;
// false (reported, except for a missing name list) when none is found or the listing fails.
bool buildSlideList(const std::wstring& folder, int mode, const PDB_LIST_EL* names, std::vector<SlideEntry>& out);

// ---- The dialog --------------------------------------------------------------------------------

// The place (from 0) of the chosen picture tile of the kind (vector images 9, image buttons 6) in
// the open dialog, -1 when none is chosen.
int chosenPlace(const PictureSet& set, uint32_t kind);
// Frees the page's images.
void freePage(PictureSet& set);

}  // namespace bld
