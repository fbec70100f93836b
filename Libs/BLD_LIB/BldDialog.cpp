// The chooser dialog: the page buttons, the picture tiles with their names, the enlarged view.
#include <algorithm>

#include "BldState.h"

namespace bld {

namespace {

constexpr const wchar_t* kPictureKeys[kMaxPage] = {L"vk_01", L"vk_02", L"vk_03", L"vk_04",
                                                   L"vk_05", L"vk_06", L"vk_07", L"vk_08"};
constexpr const wchar_t* kNameKeys[kMaxPage] = {L"tk_01", L"tk_02", L"tk_03", L"tk_04",
                                                L"tk_05", L"tk_06", L"tk_07", L"tk_08"};
constexpr int kFrameColour = -18;
constexpr int32_t kHelpContext = 2600;

uint32_t pictureKind() { return vectorMode() ? kVectorTile : kImageButtonTile; }

// The slide of place i of the page, null beyond the last entry.
const SlideEntry* slideAt(const PictureSet& set, int i) {
    const std::size_t entry = set.pageStart + static_cast<std::size_t>(i);
    return entry < set.slides.size() ? &set.slides[entry] : nullptr;
}

// Whether no picture follows the page.
bool atEnd(const PictureSet& set) {
    if (vectorMode()) return set.index.size - set.indexPosition < kRecordSize;
    return set.afterPage >= set.slides.size();
}

// The page buttons follow the page: first and previous off on the first page, next and last off
// at the end. A mode is sent only when it changes.
void updateButtons(PictureSet& set) {
    const int first = set.pagePosition == 0 ? 1 : 0, end = atEnd(set) ? 1 : 0;
    const struct {
        int& flag;
        int value;
        const wchar_t* key;
    } buttons[] = {{set.firstDisabled, first, L"vk_begn"},
                   {set.previousDisabled, first, L"vk_prev"},
                   {set.nextDisabled, end, L"vk_next"},
                   {set.lastDisabled, end, L"vk_ende"}};
    for (const auto& b : buttons) {
        if (b.flag == b.value) continue;
        b.flag = b.value;
        PDB_Mode_Tile(set.channel, b.key, b.value);
    }
}

// Shows the page that was read in the open dialog.
void refresh(PictureSet& set) {
    for (int i = 0; i < set.pageSize; ++i) {
        const Place& place = set.places[static_cast<std::size_t>(i)];
        PDB_Set__Tile(set.channel, kNameKeys[i], place.name.c_str());
        if (vectorMode()) {
            PDB_Chn_Vektor(set.channel, kPictureKeys[i], place.image);
        } else if (const SlideEntry* slide = slideAt(set, i); slide != nullptr) {
            PDB_Chn_Slide_Img(set.channel, kPictureKeys[i], slide->path.c_str());
            PDB_Mode_Tile(set.channel, kPictureKeys[i], place.disabled);
        } else {
            // Past the last slide the tile keeps its picture but cannot be chosen.
            PDB_Mode_Tile(set.channel, kPictureKeys[i], 1);
        }
        PDB_Mode_Tile(set.channel, kNameKeys[i], place.disabled);
    }
    updateButtons(set);
}

// Reads the page that starts at picture `target` of the set and shows it.
void showPageAt(int target) {
    PictureSet& set = pictureSet();
    target = std::max(target, 0);
    if (vectorMode()) set.indexPosition = static_cast<long>(target) * kRecordSize;
    else set.pageStart = static_cast<std::size_t>(target);
    if (!BLD_A_Read_1()) return;
    set.pagePosition = target;
    refresh(set);
}

void firstPage() { showPageAt(0); }

void nextPage() {
    PictureSet& set = pictureSet();
    if (atEnd(set)) return;
    showPageAt(set.pagePosition + set.recordsRead);
}

// One page back from the page's first picture, never below the first.
void previousPage() {
    PictureSet& set = pictureSet();
    showPageAt(set.pagePosition - set.pageSize);
}

// The last pictures of the set, a page of them.
void lastPage() {
    PictureSet& set = pictureSet();
    const long total = vectorMode() ? recordCount(set) : static_cast<long>(set.slides.size());
    showPageAt(static_cast<int>(total) - set.pageSize);
}

// The chosen picture enlarged, in the dialog "vk_zoom".
void zoomPicture() {
    PictureSet& set = pictureSet();
    const int place = chosenPlace(set, pictureKind());
    if (place < 0) return;
    const Place& chosen = set.places[static_cast<std::size_t>(place)];
    int16_t channel = -1;
    if (!PDB_New_Begin(L"vk_zoom", 0, &channel, nullptr)) return;
    int added = 0;
    if (vectorMode()) {
        added = PDB_Vektor_Img(channel, nullptr, 1, kFrameColour, L"vk_zm", chosen.image, 1, 0);
    } else if (const SlideEntry* slide = slideAt(set, place); slide != nullptr) {
        added = PDB_Button_Img(channel, nullptr, 1, kFrameColour, slide->path.c_str(), L"vk_zm", 1, 0);
    }
    added = added && PDB_Inp_Text(channel, chosen.name.c_str(), L"tk_zm", 0);
    int status = 0;
    if (added) PDB_New_Start(channel, &status);
    PDB_New_End(channel);
}

// The dialog's tiles; false at the first that cannot be added.
bool addTiles(PictureSet& set) {
    const int16_t ch = set.channel;
    const struct {
        PDB_ACTION action;
        const wchar_t* key;
        int mode;
    } buttons[] = {{firstPage, L"vk_begn", set.firstDisabled},
                   {nextPage, L"vk_next", set.nextDisabled},
                   {previousPage, L"vk_prev", set.previousDisabled},
                   {lastPage, L"vk_ende", set.lastDisabled}};
    for (const auto& b : buttons)
        if (!PDB_Inp_Push(ch, b.action, 0, nullptr, b.key, 0, b.mode)) return false;
    if (set.zoom == 1 && !PDB_Inp_Push(ch, zoomPicture, 0, nullptr, L"vk_zoom", 0, 0)) return false;
    if (set.action != nullptr && !PDB_Inp_Push(ch, set.action, 0, nullptr, L"vk_data", 0, 0)) return false;
    for (int i = 0; i < set.pageSize; ++i) {
        Place& place = set.places[static_cast<std::size_t>(i)];
        if (vectorMode()) {
            if (!PDB_Vektor_Img(ch, set.action, 1, kFrameColour, kPictureKeys[i], place.image, 1, place.disabled))
                return false;
        } else if (const SlideEntry* slide = slideAt(set, i); slide != nullptr) {
            if (!PDB_Button_Img(ch, set.action, 1, kFrameColour, slide->path.c_str(), kPictureKeys[i], 1,
                                place.disabled))
                return false;
        }
    }
    for (int i = 0; i < set.pageSize; ++i) {
        const Place& place = set.places[static_cast<std::size_t>(i)];
        if (!PDB_Inp_Text(ch, place.name.c_str(), kNameKeys[i], place.disabled)) return false;
    }
    return true;
}

}  // namespace

int chosenPlace(const PictureSet& set, uint32_t kind) {
    if (set.channel < 0) return -1;
    int place = 0;
    for (const PDB_WIDGET* w = PDB_Widg_Adr(set.channel); w != nullptr; w = w->next) {
        if (w->kind != kind) continue;
        if (w->value.integer == 1) return place;
        ++place;
    }
    return -1;
}

}  // namespace bld

using namespace bld;

extern "C" int BLD_A_Vekt_Vorb(int16_t* channel) {
    PictureSet& set = pictureSet();
    if (!set.started) {
        report(__LINE__);
        return 0;
    }
    int16_t ch = -1;
    if (!PDB_New_Begin(set.setName.c_str(), 0, &ch, nullptr)) {
        reportText(__LINE__, set.setName);
        return 0;
    }
    if (!PDB_HelpSetExtraContext(ch, L"Holdrak_BD", kHelpContext)) report(__LINE__);
    set.channel = ch;
    if (channel != nullptr) *channel = ch;
    set.choice = -1;
    // A first page that took the whole set leaves nothing to page to.
    set.nextDisabled = set.lastDisabled = atEnd(set) ? 1 : 0;
    if (!addTiles(set)) {
        PDB_New_End(ch);
        set.channel = -1;
        report(__LINE__);
        return 0;
    }
    int status = 0;
    PDB_New_Start(ch, &status);
    const int place = chosenPlace(set, kVectorTile);
    set.choice = place >= 0 ? set.pagePosition + place : -1;
    PDB_New_End(ch);
    set.channel = -1;
    return 1;
}
