// The list chooser in the host's screen menu.
#include <string>
#include <vector>

#include "PbAllgem.h"
#include "acedgraph.h"

namespace {

// The boxes of the chooser, numbered from 0.
constexpr int kTitleBox = 0;
constexpr int kStarsBox = 1;
constexpr int kFirstEntryBox = 3;
constexpr int kLastEntryBox = 20;
constexpr int kNewBox = 22;
constexpr int kNextBox = 24;
constexpr int kPreviousBox = 25;
constexpr int kLastBox = 26;
constexpr int kPerPage = kLastEntryBox - kFirstEntryBox + 1;  // 18
const ACHAR* const kBlank = L"                ";              // 16 blanks

void blankBoxes(int from) {
    for (int box = from; box <= kLastBox; ++box) acedGrText(box, kBlank, 0);
}

// Shows the entries of the page (from 1); the number of the last box filled.
int showPage(const std::vector<const ACHAR*>& entries, int page) {
    // Page 2 starts at index 18, so the nineteenth entry stands in box 3.
    const std::size_t first = static_cast<std::size_t>(page - 1) * kPerPage;
    int box = kFirstEntryBox - 1;
    for (std::size_t i = first; i < entries.size() && box < kLastEntryBox; ++i) acedGrText(++box, entries[i], 0);
    // Both labels appear under the same conditions on which pb_choose_from_list accepts their
    // boxes; the two places must change together.
    if (page > 1) acedGrText(kPreviousBox, L"vorige", 0);
    if (first + kPerPage < entries.size()) acedGrText(kNextBox, L"n„chste", 0);
    return box;
}

}  // namespace

// Input from anything but the screen menu gives box -1, which matches no box, so the chooser
// simply waits for the next input.
int pb_read_menu_box(int* box) {
    int type = 0;
    resbuf result{};
    if (acedGrRead(0, &type, &result) != RTNORM) return RTERROR;
    *box = type == kGrReadScreenMenu ? result.resval.rint : -1;
    return RTNORM;
}

// The choice counts from 1 across all pages: box 3 on page 2 gives 18 + 3 - 2 = 19. The box for a
// new entry gives -1, and a failed read leaves the choice untouched.
int pb_choose_from_list(const ACHAR* title, const LISTE_STRING* list, int* choice) {
    std::vector<const ACHAR*> entries;
    // A null text takes a place as an empty entry, so the numbers stay in step with the list. The
    // vector only borrows the texts.
    for (; list != nullptr; list = list->next) entries.push_back(list->text != nullptr ? list->text : L"");
    blankBoxes(kTitleBox);
    acedGrText(kTitleBox, title != nullptr ? title : L"", 0);
    acedGrText(kStarsBox, L"* * * *", 0);
    acedGrText(kNewBox, L"Neu", 0);
    int page = 1;
    for (;;) {
        const int lastFilled = showPage(entries, page);
        // With 36 entries page 1 has a successor (18 < 36) and page 2 has none (36 < 36 is false).
        const bool more = static_cast<std::size_t>(page) * kPerPage < entries.size();
        int box = -1;
        if (pb_read_menu_box(&box) != RTNORM) return RTERROR;
        if ((box == kPreviousBox && page > 1) || (box == kNextBox && more)) {
            // Title and stars stay; the rest is blanked so that a shorter page shows no leftovers,
            // which also wipes kNewBox and makes it necessary to write it again.
            blankBoxes(kStarsBox + 1);
            acedGrText(kNewBox, L"Neu", 0);
            page += box == kNextBox ? 1 : -1;
        } else if (box >= kFirstEntryBox && box <= lastFilled) {
            *choice = (page - 1) * kPerPage + box - 2;
            return RTNORM;
        } else if (box == kNewBox) {
            *choice = -1;
            return RTNORM;
        }
    }
}
