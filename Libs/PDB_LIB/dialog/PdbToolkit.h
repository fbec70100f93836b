// The toolkit's library-wide state and the helpers its parts share. Internal to the toolkit.
//
// One set of tables serves every nesting level: the channel table (one entry per open dialog),
// the standard-button maps, the slot pools of the tile kinds, the check lists of edit boxes, the
// vector slots and the restore state.
#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "PDB_Error.h"
#include "adsdlg.h"

extern "C" LPCWSTR ZUB_GetMessage(UINT number);

namespace pdb {

enum Kind : uint32_t {
    kText = 0, kPush, kCheck, kRadio, kList, kSlide, kImageButton, kFill, kEdit, kVector, kSlider, kKindCount
};

inline constexpr int kChannels = 10;
inline constexpr int kMapPlaces = 10;
inline constexpr int kCheckLists = 60;
inline constexpr std::size_t kTextSize = 80;     // record text: at most 79 characters
inline constexpr std::size_t kNameLimit = 2035;  // dialog names and help names: fewer characters
inline constexpr std::size_t kEditBuffer = 2035;
inline constexpr int kStatusFree = 2;
inline constexpr int kStatusRestore = 12;
inline constexpr int kNoBackground = -1111;

// Places of each kind's slot pool (slide images and texts take none).
inline constexpr std::array<int, kKindCount> kPoolSizes = {0, 40, 40, 40, 20, 0, 120, 120, 60, 10, 5};

struct HelpList {
    std::wstring path;
    std::optional<int32_t> context;
};

struct Channel {
    bool inUse = false;
    std::wstring name;
    int buttonMode = 0;
    PDB_ACTION okAction = nullptr;
    ads_hdlg handle = nullptr;
    int status = kStatusFree;
    PDB_WIDGET* records = nullptr;
    PDB_WIDGET* lastClicked = nullptr;
    PDB_WIDGET* beforeClicked = nullptr;
    std::optional<HelpList> help;
};

// Which tile's action ran last in a channel's dialog, with the click's reason and, for list
// boxes, the selection, so that a restore cycle can present the same click again.
struct HistoryNode {
    int16_t channel = 0;
    uint32_t kind = 0;
    uint16_t slot = 0;
    int reason = CBR_SELECT;
};

using CheckList = std::vector<std::wstring>;

struct VectorSlot {
    int channel = -1;
    PDB_VEKT_BILD* image = nullptr;
};

struct Toolkit {
    bool started = false;
    int fileId = -1;
    std::array<Channel, kChannels> channels;
    std::array<int, kMapPlaces> okMap{}, cancelMap{}, helpMap{};
    std::array<std::vector<int>, kKindCount> pools;  // the channel holding each place, -1 free
    std::array<std::optional<CheckList>, kCheckLists> checkLists;
    std::array<VectorSlot, 10> vectorSlots;
    // The check-list place an edit box took when it was made; its slot when its dialog starts.
    std::map<const PDB_WIDGET*, int> editPlaces;

    bool restoring = false;
    std::vector<HistoryNode> history;
    int cursor = -1;  // index into history, -1 none
    PDB_ACTION pending = nullptr;
    bool okActionPending = false;
    int phase = 0;
    int firstClosed = -1;
    bool doneRequested = false;

    bool okPressed = false, cancelPressed = false, helpPressed = false;
    bool infoReturn = false;
    int16_t infoChannel = -1;  // the channel of the image information dialog
    bool extraContext = false;
    PDB_WIDGET* current = nullptr;
    PDB_WIDGET* highlightedFill = nullptr;
    PDB_WIDGET* previousFill = nullptr;
};

Toolkit& toolkit();

// The message's text by number, shown in an error box (kind 0) or an information box (kind 1).
template <class... A>
void box(int kind, int number, const A&... args) {
    PDB_Error(kind, ZUB_GetMessage(static_cast<UINT>(number)), args...);
}
inline constexpr int kErrorBox = 0;
inline constexpr int kInfoBox = 1;

void internalError(int line);
void internalErrorText(int line, const std::wstring& text);

// Channel check: the toolkit started (39006) and the channel in use (39018 with the operation).
[[nodiscard]] bool checkChannel(int channel, const wchar_t* operation);
bool sameKey(const wchar_t* a, const wchar_t* b);
PDB_WIDGET* findRecord(int channel, const wchar_t* key);            // any kind
PDB_WIDGET* findRecord(int channel, uint32_t kind, const wchar_t* key);
PDB_WIDGET* findBySlot(int channel, uint32_t kind, int slot);
void clearButtonFlags();

// Record lists.
void freeRecords(Channel& channel);
void setText(PDB_WIDGET& record, const wchar_t* text);  // kept only when shorter than 80
// Gives the first edit box in state 3 the focus and selects its text; whether there was one.
bool focusUndoneEdit(int channel);
// Focus-tile step of mode 100.
void makeFocusTile(int channel, PDB_WIDGET& record);
// Four lines around the rectangle in the image that is open.
void paintFrame(int x, int y, int width, int height, int colour);
std::wstring resolveSlide(const wchar_t* name);

// Restore history.
HistoryNode* historyNode(int channel);
void writeHistory(int channel, uint32_t kind, int slot, int reason);
void removeHistory(int channel);
bool isLastHistory(int channel);
int channelBefore(int channel);

// Slots.
void bindSlot(uint32_t kind, ads_hdlg dialog, const wchar_t* key, int slot);
void callSlot(uint32_t kind, int slot, ads_callback_packet* packet);
void releaseSlots(int channel);
void resetSlots();
// The record's slot, else the lowest free place; -1 when the pool is full.
int takeSlot(uint32_t kind, int channel, PDB_WIDGET& record);
void bindStandardButtons(int channel, bool& failed);
void bindInfoButton(ads_hdlg dialog);
void releaseStandardButtons(int channel);
void resetStandardButtons();

// Dispatchers.
void dispatch(uint32_t kind, int slot, ads_callback_packet* packet);

// Check lists (the edit boxes' limits).
CheckList makeCheckList(const wchar_t** checks, uint32_t valueType, bool& any);

// Frame steps that the other parts run.
int endChannel(int channel);
int PDB_Akt_Make(int channel, uint32_t kind, int slot);
PDB_WIDGET* PDB_Out_Widg(int channel, const wchar_t* key);
// Draws a vector image tile (background and elements); 1 drawn.
int drawVectorTile(ads_hdlg dialog, PDB_WIDGET& record, PDB_VEKT_BILD* image);
void editDispatch(int slot, ads_callback_packet* packet);
// An accepted number text printed in the format its check gave.
std::wstring printReal(const wchar_t* text, int16_t width, int32_t exponent, int16_t decimals);
std::wstring printInt(const wchar_t* text, int16_t width);

}  // namespace pdb
