// What the headless programmable dialogs show, for tests, and the script lines that drive them.
//
// Script lines (UI events of the input queue), always for the dialog on top:
//   @dcl <key> action [value "v"] [reason n] [at x,y]
//       the tile's value becomes v (when given), then its action runs with reason n (1 when not
//       given) and the click point x,y (0,0 when not given); a tile without action runs the
//       dialog's default action; without one "accept" (and "ok_but") closes with 1, "cancel"
//       (and "cn_but") with 0, other tiles do nothing.
//   @dcl <key> type "v" enter|leave
//       the edit box's value becomes v, then its action runs with reason 1 (enter) or 2 (leave).
//   @dcl ok, @dcl cancel
//       the default tile (is_default, else "accept", else "ok_but") or the cancel tile
//       (is_cancel, else "cancel", else "cn_but") is used as by "action".
// A disabled or unknown tile fails the event (reported as a UI error). Any other UI event that
// reaches a waiting dialog goes to the driver's top-level handlers.
//
// Transcript: "open" with `dcl "<name>"` when a loop starts, "close" with `dcl "<name>" <status>`
// when it ends, "dcl" for a file that cannot be read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dcl {

// Pixels of one width and one height unit of the definition (ads_dimensions_tile).
inline constexpr int kPixelsPerWidth = 6;
inline constexpr int kPixelsPerHeight = 13;

struct ImageOp {
    enum class Kind { Fill, Vector, Slide };
    Kind kind = Kind::Fill;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // fill and slide: x, y, width, height
    int colour = 0;
    std::wstring slide;
};

struct TileView {
    std::wstring type;
    std::wstring key;
    std::wstring label;
    std::wstring value;
    bool enabled = true;
    bool focused = false;
    bool textSelected = false;  // mode 3
    bool flipped = false;       // mode 4 toggles it
    bool hasAction = false;
    void* clientData = nullptr;
    short width = 0;   // pixels
    short height = 0;
    std::vector<std::wstring> items;                 // list boxes
    std::vector<std::vector<ImageOp>> paintings;     // one per ads_start_image
};

// Dialogs whose loop runs, outermost first.
std::vector<std::wstring> runningDialogs();
// A tile of the dialog on top (nullptr when none runs or it has no tile of that key). The view
// stays valid until the next call into the dialogs.
const TileView* topTile(std::wstring_view key);
// Every loop start since the last clear, by dialog name.
const std::vector<std::wstring>& startedDialogs();
void clearStartedDialogs();

}  // namespace dcl
