// The headless programmable dialogs: loaded files, dialogs with their tiles, the modal loops and
// the "@dcl" events.
#include "adsdlg.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "dcl/definitions.h"
#include "dcl/dialogs.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace dcl {

namespace {

// Definition files larger than this are refused rather than read.
constexpr std::size_t kMaxFileBytes = 4u << 20;

// A tile at run time. The view is what tests get to see; its hasAction stays unset here and is
// filled in by topTile in the copy it hands out.
struct Tile {
    TileView view;
    CLIENTFUNC action = nullptr;
    bool isDefault = false;
    bool isCancel = false;
};

// The address of this object is the ads_hdlg the caller holds. The done flag is a request that the
// loop in ads_start_dialog tests between events. The tiles are filled once, in ads_new_dialog, and
// the vector is not resized afterwards, so a Tile pointer stays valid as long as its dialog.
struct Dialog {
    std::wstring name;
    int fileId = 0;
    std::vector<Tile> tiles;
    CLIENTFUNC defaultAction = nullptr;
    bool running = false;
    bool done = false;
    int status = 0;

    // Of several tiles with the same key the first in definition order answers; the later ones
    // cannot be reached by key.
    Tile* tile(std::wstring_view key) {
        for (auto& t : tiles)
            if (t.view.key == key) return &t;
        return nullptr;
    }
};

struct LoadedFile {
    int id = 0;
    std::vector<DialogDefinition> definitions;
};

// One instance for the whole process. The dialogs vector owns the dialogs, while running,
// imageDialog and listDialog merely point at them. Holding them through unique_ptr keeps their
// addresses fixed when an action makes another dialog and the vector grows.
struct State {
    int nextFileId = 1;
    std::vector<LoadedFile> files;
    std::vector<std::unique_ptr<Dialog>> dialogs;  // made and not yet ended
    std::vector<Dialog*> running;                  // loops, outermost first
    std::vector<std::wstring> started;
    // The open image or list: its dialog and tile key.
    Dialog* imageDialog = nullptr;
    std::wstring imageKey;
    Dialog* listDialog = nullptr;
    std::wstring listKey;
    int listOperation = 0;
    std::size_t listIndex = 0;
    TileView topView;  // the copy handed out by topTile
};

State& state() {
    static State s;
    return s;
}

// Compares the handle with the addresses of the existing dialogs and does not dereference it. A
// handle whose dialog was destroyed and whose address is not in use again therefore gives nullptr,
// which the ads_ functions report as RTERROR.
Dialog* dialogOf(ads_hdlg handle) {
    for (auto& d : state().dialogs)
        if (d.get() == handle) return d.get();
    return nullptr;
}

Tile* tileOf(ads_hdlg handle, const ACHAR* key) {
    Dialog* d = dialogOf(handle);
    return d && key ? d->tile(key) : nullptr;
}

// A width of 10.5 with factor 6 gives 63 pixels. A missing, unreadable, zero or negative number
// gives 0, and the limit of 32000 keeps the result within a short.
short pixels(const std::wstring* units, int factor) {
    if (!units) return 0;
    double v = std::wcstod(units->c_str(), nullptr);
    if (!(v > 0)) return 0;
    return static_cast<short>(std::min(v * factor, 32000.0));
}

// Walks the definition depth first and keeps the tiles that have a key. A row without a key leaves
// no tile itself, but its children are still visited, so the nesting is flattened into definition
// order. That order decides which tile wins for a duplicate key or a repeated is_default.
void collectTiles(const TileDefinition& def, std::vector<Tile>& out) {
    if (const std::wstring* key = def.attribute(L"key")) {
        Tile t;
        t.view.type = def.type;
        t.view.key = *key;
        if (const auto* label = def.attribute(L"label")) t.view.label = *label;
        if (const auto* value = def.attribute(L"value")) t.view.value = *value;
        t.view.width = pixels(def.attribute(L"width"), kPixelsPerWidth);
        t.view.height = pixels(def.attribute(L"height"), kPixelsPerHeight);
        const auto* isDefault = def.attribute(L"is_default");
        const auto* isCancel = def.attribute(L"is_cancel");
        t.isDefault = isDefault && *isDefault == L"true";
        t.isCancel = isCancel && *isCancel == L"true";
        // A toggle without a value starts as off, so ads_get_tile returns "0" rather than an empty
        // text.
        if (def.type == L"toggle" && t.view.value.empty()) t.view.value = L"0";
        out.push_back(std::move(t));
    }
    for (const auto& child : def.children) collectTiles(child, out);
}

std::optional<std::wstring> readFile(const ACHAR* path, std::wstring& error) {
    auto native = win::paths::toNative(path);
    if (!native) {
        error = L"no such file";
        return std::nullopt;
    }
    std::ifstream in(*native, std::ios::binary);
    if (!in) {
        error = L"no such file";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[8192];
    // The last read usually comes up short and sets the fail state, yet gcount still tells how
    // many bytes arrived; without that second test the tail of the file would be lost. Checking
    // the size after each block stops a huge file after at most one block beyond the limit.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxFileBytes) {
            error = L"the file is too large";
            return std::nullopt;
        }
    }
    return win::fromUtf8(bytes);
}

void recordFileError(const ACHAR* path, const std::wstring& error) {
    win::ui::record({0, "dcl", path ? path : L"", error});
}

// A tile marked is_default wins over the conventional keys, and the first marked one wins over
// later ones. The result is nullptr when the dialog has none of them, as with "inner" in the
// tests.
Tile* defaultTile(Dialog& d) {
    for (auto& t : d.tiles)
        if (t.isDefault) return &t;
    if (Tile* t = d.tile(L"accept")) return t;
    return d.tile(L"ok_but");
}

Tile* cancelTile(Dialog& d) {
    for (auto& t : d.tiles)
        if (t.isCancel) return &t;
    if (Tile* t = d.tile(L"cancel")) return t;
    return d.tile(L"cn_but");
}

// Runs the tile's action as the host does for a user's action on it.
void act(Dialog& d, Tile& t, int reason, long x, long y) {
    std::wstring key = t.view.key;
    std::wstring value = t.view.value;
    void* client = t.view.clientData;
    CLIENTFUNC action = t.action ? t.action : d.defaultAction;
    if (!action) {
        // With no action to run, the tile is compared by address with the chosen default and
        // cancel tiles. The default is tested first, so a tile marked as both closes with DLGOK.
        if (&t == defaultTile(d)) ads_done_dialog(&d, DLGOK);
        else if (&t == cancelTile(d)) ads_done_dialog(&d, DLGCANCEL);
        return;
    }
    // Copies: the action may change the tile or open further dialogs.
    std::vector<ACHAR> valueBuffer(value.begin(), value.end());
    valueBuffer.push_back(0);
    // Both buffers live in this call, so an action that wants to keep the key or value after it
    // returns has to copy the text.
    std::vector<ACHAR> keyBuffer(key.begin(), key.end());
    keyBuffer.push_back(0);
    ads_callback_packet packet;
    packet.dialog = &d;
    packet.tile = keyBuffer.data();
    packet.value = valueBuffer.data();
    packet.client_data = client;
    packet.reason = reason;
    packet.x = x;
    packet.y = y;
    action(&packet);
}

// Guarantees that the dialog is done on return, which lets the loop end without further input. The
// cancel tile's action runs first, so its cleanup and its own status count: if it closes with 7,
// the 7 stays. DLGCANCEL is set here when there is no cancel tile or its action left the dialog
// open.
void cancelUnanswered(Dialog& d) {
    win::ui::record({0, "dcl", d.name, L"unanswered: cancelled"});
    if (Tile* t = cancelTile(d)) act(d, *t, CBR_SELECT, 0, 0);
    if (!d.done) ads_done_dialog(&d, DLGCANCEL);
}

// Splits an event's text at blanks; a part in double quotes keeps its blanks.
std::vector<std::wstring> words(std::wstring_view text, std::vector<bool>& quoted) {
    std::vector<std::wstring> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == L' ') ++i;
        if (i >= text.size()) break;
        if (text[i] == L'"') {
            std::size_t end = text.find(L'"', i + 1);
            // Without a closing quote the part runs to the end of the event.
            if (end == std::wstring_view::npos) end = text.size();
            out.emplace_back(text.substr(i + 1, end - i - 1));
            quoted.push_back(true);
            i = end + 1;
        } else {
            std::size_t end = text.find(L' ', i);
            if (end == std::wstring_view::npos) end = text.size();
            out.emplace_back(text.substr(i, end - i));
            quoted.push_back(false);
            i = end;
        }
    }
    return out;
}

// Carries out one event on this dialog. False means the event was refused, with the reason in
// error; the loop reports it and the dialog keeps waiting.
bool handleEvent(Dialog& d, std::wstring_view rest, std::wstring& error) {
    std::vector<bool> quoted;
    std::vector<std::wstring> w = words(rest, quoted);
    if (w.empty()) {
        error = L"@dcl without a tile";
        return false;
    }
    Tile* t = nullptr;
    std::size_t at = 1;
    std::wstring verb;
    // The short forms apply when the word stands alone. In "ok action" the first word is looked up
    // as an ordinary tile key.
    if (w.size() == 1 && (win::equalNoCase(w[0], L"ok") || win::equalNoCase(w[0], L"cancel"))) {
        t = win::equalNoCase(w[0], L"ok") ? defaultTile(d) : cancelTile(d);
        verb = L"action";
    } else {
        t = d.tile(w[0]);
        verb = w.size() > 1 ? w[1] : L"";
        at = 2;
    }
    if (!t) {
        error = L"@dcl: dialog \"" + d.name + L"\" has no tile \"" + w[0] + L"\"";
        return false;
    }
    if (!t->view.enabled) {
        error = L"@dcl: tile \"" + t->view.key + L"\" is disabled";
        return false;
    }
    if (win::equalNoCase(verb, L"action")) {
        int reason = CBR_SELECT;
        long x = 0, y = 0;
        for (std::size_t i = at; i < w.size(); ++i) {
            // A keyword that comes last, without its argument, falls through to the "unknown part"
            // error below.
            bool hasArgument = i + 1 < w.size();
            if (win::equalNoCase(w[i], L"value") && hasArgument) {
                t->view.value = w[++i];
            } else if (win::equalNoCase(w[i], L"reason") && hasArgument) {
                reason = static_cast<int>(std::wcstol(w[++i].c_str(), nullptr, 10));
            } else if (win::equalNoCase(w[i], L"at") && hasArgument) {
                const std::wstring& p = w[++i];
                wchar_t* end = nullptr;
                x = std::wcstol(p.c_str(), &end, 10);
                // For "7,3" the first conversion stops at the comma, and the second starts right
                // after it. If the first number is followed by anything but a comma, the event is
                // refused.
                if (!end || *end != L',') {
                    error = L"@dcl: \"at\" needs x,y";
                    return false;
                }
                y = std::wcstol(end + 1, nullptr, 10);
            } else {
                error = L"@dcl: unknown part \"" + w[i] + L"\"";
                return false;
            }
        }
        act(d, *t, reason, x, y);
        return true;
    }
    // The event has exactly four words, as in name type "x y" leave, and the value has to be
    // quoted. An unquoted value is refused as an unknown event.
    if (win::equalNoCase(verb, L"type") && w.size() == at + 2 && quoted[at]) {
        bool enter = win::equalNoCase(w[at + 1], L"enter");
        if (!enter && !win::equalNoCase(w[at + 1], L"leave")) {
            error = L"@dcl: type ends with enter or leave";
            return false;
        }
        t->view.value = w[at];
        act(d, *t, enter ? CBR_SELECT : CBR_LOST_FOCUS, 0, 0);
        return true;
    }
    error = L"@dcl: unknown event \"" + std::wstring(rest) + L"\"";
    return false;
}

// Frees the dialog, so the open image and list are cleared first, or they would keep pointing at
// freed memory. The running list is not touched: a dialog has to be out of it before it comes
// here.
void destroy(Dialog* d) {
    State& s = state();
    if (s.imageDialog == d) s.imageDialog = nullptr;
    if (s.listDialog == d) s.listDialog = nullptr;
    std::erase_if(s.dialogs, [d](const std::unique_ptr<Dialog>& p) { return p.get() == d; });
}

// Looks the tile up again by key for each drawing call. A result has at least one painting, so the
// callers may use paintings.back() directly.
Tile* openImage() {
    State& s = state();
    if (!s.imageDialog) return nullptr;
    Tile* t = s.imageDialog->tile(s.imageKey);
    return t && !t->view.paintings.empty() ? t : nullptr;
}

}  // namespace

std::vector<std::wstring> runningDialogs() {
    std::vector<std::wstring> names;
    for (Dialog* d : state().running) names.push_back(d->name);
    return names;
}

// Copies the tile into one shared buffer, so a second call overwrites what the first pointer
// shows. hasAction reflects the tile's own action and not the dialog's default action.
const TileView* topTile(std::wstring_view key) {
    State& s = state();
    if (s.running.empty()) return nullptr;
    Tile* t = s.running.back()->tile(key);
    if (!t) return nullptr;
    s.topView = t->view;
    s.topView.hasAction = t->action != nullptr;
    return &s.topView;
}

const std::vector<std::wstring>& startedDialogs() { return state().started; }

void clearStartedDialogs() { state().started.clear(); }

}  // namespace dcl

using dcl::state;

// The id is set to -1 before anything else can fail, so a caller that ignores the return value
// does not go on with an old id. Faults in reading or parsing are recorded under the path; a
// missing or empty path just returns RTERROR.
int ads_load_dialog(const ACHAR* dclfile, int* dcl_id) {
    if (!dcl_id) return RTERROR;
    *dcl_id = -1;
    if (!dclfile || !*dclfile) return RTERROR;
    std::wstring error;
    auto text = dcl::readFile(dclfile, error);
    if (!text) {
        dcl::recordFileError(dclfile, error);
        return RTERROR;
    }
    auto definitions = dcl::readDefinitions(*text, error);
    if (!definitions) {
        dcl::recordFileError(dclfile, error);
        return RTERROR;
    }
    dcl::LoadedFile file;
    file.id = state().nextFileId++;
    file.definitions = std::move(*definitions);
    *dcl_id = file.id;
    state().files.push_back(std::move(file));
    return RTNORM;
}

// Dialogs of this file whose loop is running stay, since they hold their own copies of name and
// tiles and do not need the definitions any more.
int ads_unload_dialog(int dcl_id) {
    auto& files = state().files;
    auto it = std::find_if(files.begin(), files.end(), [dcl_id](const dcl::LoadedFile& f) { return f.id == dcl_id; });
    if (it == files.end()) return RTERROR;
    files.erase(it);
    // Dialogs of the file that were made but never started go with it.
    std::vector<dcl::Dialog*> idle;
    // Collected first and destroyed afterwards, because destroy() erases from the very vector this
    // loop walks.
    for (auto& d : state().dialogs)
        if (d->fileId == dcl_id && !d->running) idle.push_back(d.get());
    for (dcl::Dialog* d : idle) dcl::destroy(d);
    return RTNORM;
}

// Names are compared exactly, including case, and the first matching definition is used. The new
// dialog gets its own tiles, so two dialogs made from one definition do not share values. It takes
// no events until ads_start_dialog.
int ads_new_dialog(const ACHAR* dlgname, int dcl_id, CLIENTFUNC def_callback, ads_hdlg* hdlg) {
    if (!hdlg) return RTERROR;
    *hdlg = nullptr;
    if (!dlgname) return RTERROR;
    for (const auto& file : state().files) {
        if (file.id != dcl_id) continue;
        for (const auto& def : file.definitions) {
            if (def.name != dlgname || def.root.type != L"dialog") continue;
            auto d = std::make_unique<dcl::Dialog>();
            d->name = def.name;
            d->fileId = dcl_id;
            d->defaultAction = def_callback;
            dcl::collectTiles(def.root, d->tiles);
            *hdlg = d.get();
            state().dialogs.push_back(std::move(d));
            return RTNORM;
        }
    }
    return RTERROR;
}

// Runs the modal loop and returns when the dialog is done. An action may start another dialog,
// whose loop then runs inside this one and takes the events until it ends. A dialog marked done
// before its start opens and closes without taking input. The status pointer may be null.
int ads_start_dialog(ads_hdlg hdlg, int* status) {
    dcl::Dialog* d = dcl::dialogOf(hdlg);
    if (!d || d->running) return RTERROR;
    auto& s = state();
    d->running = true;
    s.running.push_back(d);
    s.started.push_back(d->name);
    win::ui::record({0, "open", d->name, L"dcl \"" + d->name + L"\""});
    auto& queue = win::ui::inputQueue();
    while (!d->done) {
        // Once the run has failed, the dialog closes without running its cancel action and without
        // taking further input.
        if (win::ui::runFailed()) {
            ads_done_dialog(d, DLGCANCEL);
            break;
        }
        const win::ui::ScriptItem* front = queue.peek();
        if (!front) {
            dcl::cancelUnanswered(*d);
            continue;
        }
        // A token is an answer meant for something other than a dialog. This loop reports it and
        // cancels the dialog rather than waiting forever, and does not take the token from the
        // queue itself.
        if (front->kind == win::ui::ScriptItem::Kind::Token) {
            win::ui::reportError(L"the answer \"" + front->text + L"\"" +
                                 (front->line > 0 ? L" (script " + std::to_wstring(front->line) + L")" : L"") +
                                 L" came while dialog \"" + d->name + L"\" waits");
            dcl::cancelUnanswered(*d);
            continue;
        }
        std::wstring rest;
        std::wstring error;
        if (auto event = win::ui::takeEvent(L"dcl", &rest)) {
            if (!dcl::handleEvent(*d, rest, error)) win::ui::reportError(error);
        } else {
            // The item is moved into a local before it is handled, since the handler may itself
            // use the queue.
            win::ui::ScriptItem other = *queue.take();
            if (!win::ui::handleTopLevelEvent(other, error)) win::ui::reportError(error);
        }
    }
    // Removing the last entry removes this dialog, because a loop started by an action has removed
    // its own entry before returning here.
    s.running.pop_back();
    // Read before destroy(), which frees the dialog and makes the caller's handle invalid.
    int result = d->status;
    win::ui::record({0, "close", d->name, L"dcl \"" + d->name + L"\" " + std::to_wstring(result)});
    dcl::destroy(d);
    if (status) *status = result;
    return RTNORM;
}

// Only marks the dialog. Its loop ends when control comes back to it, so the rest of the calling
// action still runs and the handle stays usable until then. It works for a dialog below the top
// one as well, and a second call replaces the status of the first.
int ads_done_dialog(ads_hdlg hdlg, int status) {
    dcl::Dialog* d = dcl::dialogOf(hdlg);
    if (!d) return RTERROR;
    d->done = true;
    d->status = status;
    return RTNORM;
}

// Marks the running dialogs as cancelled, replacing a status set earlier. The loops then end one
// after another, innermost first, as control returns to them.
int ads_term_dialog() {
    for (dcl::Dialog* d : state().running) ads_done_dialog(d, DLGCANCEL);
    return RTNORM;
}

int ads_action_tile(ads_hdlg hdlg, const ACHAR* key, CLIENTFUNC action) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t) return RTERROR;
    t->action = action;
    return RTNORM;
}

int ads_set_tile(ads_hdlg hdlg, const ACHAR* key, const ACHAR* value) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t || !value) return RTERROR;
    t->view.value = value;
    return RTNORM;
}

// maxlen counts the terminating zero: with 3, the value "abc" arrives as "ab", and with 1 the
// result is empty. A value that is cut still returns RTNORM.
int ads_get_tile(ads_hdlg hdlg, const ACHAR* key, ACHAR* value, int maxlen) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t || !value || maxlen < 1) return RTERROR;
    std::size_t n = std::min(t->view.value.size(), static_cast<std::size_t>(maxlen - 1));
    std::copy_n(t->view.value.begin(), n, value);
    value[n] = 0;
    return RTNORM;
}

int ads_mode_tile(ads_hdlg hdlg, const ACHAR* key, short mode) {
    dcl::Dialog* d = dcl::dialogOf(hdlg);
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t) return RTERROR;
    switch (mode) {
    case MODE_ENABLE: t->view.enabled = true; break;
    case MODE_DISABLE: t->view.enabled = false; break;
    case MODE_SETFOCUS:
        // Focus belongs to one tile of a dialog at a time, so the others lose it first.
        for (auto& other : d->tiles) other.view.focused = false;
        t->view.focused = true;
        break;
    case MODE_SETSEL: t->view.textSelected = true; break;
    case MODE_FLIP: t->view.flipped = !t->view.flipped; break;
    default: return RTERROR;
    }
    return RTNORM;
}

int ads_client_data_tile(ads_hdlg hdlg, const ACHAR* key, void* clientdata) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t) return RTERROR;
    t->view.clientData = clientdata;
    return RTNORM;
}

int ads_dimensions_tile(ads_hdlg hdlg, const ACHAR* key, short* cx, short* cy) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t || !cx || !cy) return RTERROR;
    *cx = t->view.width;
    *cy = t->view.height;
    return RTNORM;
}

// Begins a new, empty painting and keeps the earlier ones, so a test can see how often an image
// was redrawn. Just one image is open at a time across the dialogs: starting another redirects the
// drawing calls to it.
int ads_start_image(ads_hdlg hdlg, const ACHAR* key) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t) return RTERROR;
    state().imageDialog = dcl::dialogOf(hdlg);
    state().imageKey = key;
    t->view.paintings.emplace_back();
    return RTNORM;
}

int ads_fill_image(int x1, int y1, int width, int height, int color) {
    dcl::Tile* t = dcl::openImage();
    if (!t) return RTERROR;
    t->view.paintings.back().push_back({dcl::ImageOp::Kind::Fill, x1, y1, width, height, color, {}});
    return RTNORM;
}

int ads_vector_image(int x1, int y1, int x2, int y2, int color) {
    dcl::Tile* t = dcl::openImage();
    if (!t) return RTERROR;
    t->view.paintings.back().push_back({dcl::ImageOp::Kind::Vector, x1, y1, x2, y2, color, {}});
    return RTNORM;
}

int ads_slide_image(int x1, int y1, int width, int height, const ACHAR* slide) {
    dcl::Tile* t = dcl::openImage();
    if (!t || !slide) return RTERROR;
    t->view.paintings.back().push_back({dcl::ImageOp::Kind::Slide, x1, y1, width, height, 0, slide});
    return RTNORM;
}

int ads_end_image() {
    if (!state().imageDialog) return RTERROR;
    state().imageDialog = nullptr;
    return RTNORM;
}

// The index matters for LIST_CHANGE alone, where a negative one counts as 0. The other operations
// start at the end of the list, which is 0 for LIST_NEW because the items were just cleared.
int ads_start_list(ads_hdlg hdlg, const ACHAR* key, short operation, short index) {
    dcl::Tile* t = dcl::tileOf(hdlg, key);
    if (!t || operation < LIST_CHANGE || operation > LIST_NEW) return RTERROR;
    auto& s = state();
    s.listDialog = dcl::dialogOf(hdlg);
    s.listKey = key;
    s.listOperation = operation;
    if (operation == LIST_NEW) t->view.items.clear();
    s.listIndex = operation == LIST_CHANGE ? static_cast<std::size_t>(std::max<short>(index, 0)) : t->view.items.size();
    return RTNORM;
}

int ads_add_list(const ACHAR* item) {
    auto& s = state();
    dcl::Tile* t = s.listDialog ? s.listDialog->tile(s.listKey) : nullptr;
    if (!t || !item) return RTERROR;
    // With the items a, b, c and a change starting at 1, the first call replaces b and the next
    // one c; a third appends. An index beyond the end also appends and leaves no gap.
    if (s.listIndex < t->view.items.size()) t->view.items[s.listIndex] = item;
    else t->view.items.push_back(item);
    ++s.listIndex;
    return RTNORM;
}

int ads_end_list() {
    if (!state().listDialog) return RTERROR;
    state().listDialog = nullptr;
    return RTNORM;
}
