// The per-kind dispatchers: a tile's use reaches its widget record through the pool place of its
// slot, updates the record and runs the caller's action.
//
// An action may open and close further dialogs before it returns, so every dispatcher takes its
// channel, handle and records at its entry and uses only those afterwards.
#include <cwchar>
#include <cwctype>

#include "PdbToolkit.h"

namespace pdb {

namespace {

// At most this many characters are read from a tile's value.
constexpr int kTileValueSize = 57;
// Positions after the twentieth are not read, and listDispatch then leaves their entries
// unselected.
constexpr int kMaxListPositions = 20;

Channel& channelAt(int channel) { return toolkit().channels[static_cast<std::size_t>(channel)]; }

// Whether the action of an image tile or list entry runs for this click.
bool chosen(uint32_t kind, uint32_t clickMode, int reason) {
    // Every reason other than a double click counts as a single click. Click mode 0 runs on single
    // clicks, 1 on double clicks and 2 on both, the last for image buttons and lists only, so a
    // vector tile in mode 2 runs nothing.
    bool dbl = reason == CBR_DOUBLE_CLICK;
    switch (clickMode) {
    case 0: return !dbl;
    case 1: return dbl;
    case 2: return kind == kImageButton || kind == kList;
    default: return false;
    }
}

// The tens of the frame flag record a double click, the units keep the flag itself. An old ten is
// taken off first, so repeated double clicks do not add up: 1 becomes 11, a second double click
// leaves 11, and a single click brings back 1.
int16_t tensFor(int16_t frameFlag, int reason) {
    if (frameFlag >= 10) frameFlag = static_cast<int16_t>(frameFlag - 10);
    if (reason == CBR_DOUBLE_CLICK) frameFlag = static_cast<int16_t>(frameFlag + 10);
    return frameFlag;
}

// The history entry is written first, so it already stands when the action itself reads the
// history or opens a dialog.
void runAction(int channel, uint32_t kind, int slot, int reason, PDB_ACTION action) {
    writeHistory(channel, kind, slot, reason);
    action();
}

// The buffer starts zeroed, so a read that delivers nothing gives an empty text, which the
// callers' wcstol turns into 0.
std::wstring readTile(ads_hdlg handle, const wchar_t* key) {
    wchar_t buffer[kTileValueSize] = {};
    ads_get_tile(handle, key, buffer, kTileValueSize);
    return buffer;
}

void pushDispatch(int channel, int slot) {
    Toolkit& t = toolkit();
    Channel& c = channelAt(channel);
    ads_hdlg handle = c.handle;
    PDB_WIDGET* w = findBySlot(channel, kPush, slot);
    // A button without a record still has to end its dialog: the error is reported, the history
    // entry dropped and the dialog closed with status 2, as for a button without an action.
    if (!w) {
        box(kErrorBox, 39055, channel);
        removeHistory(channel);
        ads_done_dialog(handle, 2);
        return;
    }
    c.lastClicked = w;
    w->state = 1;
    // Both flags are copied before the action runs, because the tests after it must not touch the
    // record again.
    bool editCheck = w->frameFlag == 1;
    bool hide = w->hideFlag == 1;
    bool acted = false;
    if (PDB_ACTION action = w->action) {
        acted = true;
        writeHistory(channel, kPush, slot, CBR_SELECT);
        // A button that hides its dialog does not run its action here. The action is left in
        // pending, and the dialog ends with kStatusRestore while restoring is already set, which
        // also keeps the list functions from setting selections in the tile.
        if (hide) {
            t.restoring = true;
            t.pending = action;
            ads_done_dialog(handle, kStatusRestore);
        } else {
            action();
        }
    }
    // When focusUndoneEdit reports an edit box, the dialog stays open, even for a button without
    // an action that would otherwise close it. A hiding button skips the test, as its dialog has
    // already been ended.
    if (editCheck && !hide && focusUndoneEdit(channel)) return;
    if (acted) return;
    removeHistory(channel);
    ads_done_dialog(handle, 2);
}

void checkDispatch(int channel, int slot) {
    Channel& c = channelAt(channel);
    PDB_WIDGET* w = findBySlot(channel, kCheck, slot);
    if (!w) return;
    c.lastClicked = w;
    setText(*w, readTile(c.handle, w->key).c_str());
    w->state = 1;
    // The number is read from the record's text, so it must follow setText; a tile value of "1"
    // gives 1.
    w->value.integer = static_cast<int16_t>(std::wcstol(w->text, nullptr, 10));
    if (w->action) w->action();
}

void radioDispatch(int channel, int slot) {
    Channel& c = channelAt(channel);
    ads_hdlg handle = c.handle;
    PDB_WIDGET* w = findBySlot(channel, kRadio, slot);
    if (!w) return;
    // For radio buttons frameColour holds the group number. The narrowing to 16 bits makes a
    // stored 0xFFFF compare equal to -1.
    int group = static_cast<int16_t>(w->frameColour);
    setText(*w, readTile(handle, w->key).c_str());
    int value = static_cast<int>(std::wcstol(w->text, nullptr, 10));
    w->value.integer = static_cast<int16_t>(value);
    w->state = static_cast<uint32_t>(value);
    c.lastClicked = w;
    // Group -1 means no group: the button's own record is up to date by now, but no other button
    // is cleared and the action does not run.
    if (group == -1) return;
    // Only switching a button on clears the others of its group. Record and host tile are reset
    // together, so a later read of either gives 0.
    if (value == 1) {
        for (PDB_WIDGET* o = c.records; o; o = o->next) {
            if (o->kind != kRadio || o->slot == slot || static_cast<int16_t>(o->frameColour) != group) continue;
            setText(*o, L"0");
            ads_set_tile(handle, o->key, L"0");
            o->state = 0;
            o->value.integer = 0;
        }
    }
    if (w->action) w->action();
}

void listDispatch(int channel, int slot, ads_callback_packet* packet) {
    if (!packet || !packet->value || !*packet->value) return;
    Channel& c = channelAt(channel);
    ads_hdlg handle = c.handle;
    PDB_WIDGET* w = findBySlot(channel, kList, slot);
    if (!w) return;
    c.lastClicked = w;
    // An integer of -1 marks a list whose clicks are not taken: the entries lose their selection,
    // the tile is refilled, which drops the highlight, and no action runs. The -1 stays, so the
    // next click goes the same way until other code sets a position.
    if (w->value.integer == -1) {
        ads_start_list(handle, w->key, LIST_NEW, 0);
        for (PDB_LIST_EL* e = w->list; e; e = e->next) {
            e->selected = 0;
            ads_add_list(e->text ? e->text : L"");
        }
        ads_end_list();
        return;
    }
    std::wstring value = packet->value;
    std::size_t first = value.find_first_not_of(L' ');
    std::size_t last = value.find_last_not_of(L' ');
    std::wstring trimmed = first == std::wstring::npos ? L"" : value.substr(first, last - first + 1);
    // A selection text too long for the record leaves the old text in place; the positions are
    // still read from the full text.
    if (trimmed.size() < kTextSize) setText(*w, trimmed.c_str());
    int positions[kMaxListPositions];
    int count = 0;
    const wchar_t* p = trimmed.c_str();
    // Positions are separated by blanks: "3 5 7" gives 3, 5 and 7. Reading stops at the first part
    // that is no number or is followed by anything but a blank, and keeps what was read before it.
    while (count < kMaxListPositions && *p) {
        wchar_t* end = nullptr;
        long n = std::wcstol(p, &end, 10);
        if (end == p) break;
        positions[count++] = static_cast<int>(n);
        if (*end != L' ') break;
        p = end + 1;
    }
    if (count == 0) return;
    PDB_ACTION action = nullptr;
    // Each entry is set anew, so those missing from the value become unselected. The match is
    // against the entry's number, not its place in the chain, so the numbers must equal the host's
    // row positions. An action is taken only when exactly one row is selected.
    for (PDB_LIST_EL* e = w->list; e; e = e->next) {
        e->selected = 0;
        for (int i = 0; i < count; ++i) {
            if (positions[i] != e->number) continue;
            e->selected = 1;
            if (count == 1 && chosen(kList, w->clickMode, packet->reason)) action = e->action;
        }
    }
    w->frameFlag = tensFor(w->frameFlag, packet->reason);
    // With several rows the last one counts: "2 5" stores 5. The record is complete before the
    // action runs, so the action can read it.
    w->value.integer = static_cast<int16_t>(positions[count - 1]);
    w->state = 1;
    if (action) runAction(channel, kList, slot, packet->reason, action);
}

void imageButtonDispatch(int channel, int slot, ads_callback_packet* packet) {
    Channel& c = channelAt(channel);
    int reason = packet ? packet->reason : CBR_SELECT;
    PDB_ACTION action = nullptr;
    // The loop goes through all image buttons of the channel, since the ones not clicked must fall
    // back to 0. The action is only noted here and runs after the loop, because it may release the
    // chain being walked.
    for (PDB_WIDGET* w = c.records; w; w = w->next) {
        if (w->kind != kImageButton) continue;
        bool selected = w->slot == slot;
        if (selected) {
            w->clickX = packet ? static_cast<int32_t>(packet->x) : 0;
            w->clickY = packet ? static_cast<int32_t>(packet->y) : 0;
            c.lastClicked = w;
            if (w->action && chosen(kImageButton, w->clickMode, reason)) action = w->action;
        }
        w->frameFlag = tensFor(w->frameFlag, reason);
        w->state = 1;
        w->value.integer = selected ? 1 : 0;
    }
    if (action) runAction(channel, kImageButton, slot, reason, action);
}

// The frame is drawn after the fill, which would otherwise cover it.
void paintFill(ads_hdlg handle, const PDB_WIDGET& w, int colour) {
    ads_start_image(handle, w.key);
    ads_fill_image(0, 0, w.width, w.height, colour);
    if (w.frameFlag != 0) paintFrame(0, 0, w.width, w.height, w.frameColour);
    ads_end_image();
}

void fillDispatch(int channel, int slot, ads_callback_packet* packet) {
    Toolkit& t = toolkit();
    Channel& c = channelAt(channel);
    ads_hdlg handle = c.handle;
    int reason = packet ? packet->reason : CBR_SELECT;
    PDB_ACTION action = nullptr;
    bool highlighted = false;
    for (PDB_WIDGET* w = c.records; w; w = w->next) {
        if (w->kind != kFill) continue;
        bool selected = w->slot == slot;
        if (selected) {
            w->clickX = packet ? static_cast<int32_t>(packet->x) : 0;
            w->clickY = packet ? static_cast<int32_t>(packet->y) : 0;
            c.lastClicked = w;
            // A double click neither repaints nor moves the highlight, and runs the action only in
            // click mode 1.
            if (reason == CBR_DOUBLE_CLICK) {
                if (w->clickMode == 1) action = w->action;
            } else {
                // The highlight is the tile's own colour number plus 4: a tile with text "1" is
                // painted in colour 5, and in 1 again when another tile is chosen.
                paintFill(handle, *w, static_cast<int>(std::wcstol(w->text, nullptr, 10)) + 4);
                // On the very first highlight the tile becomes its own predecessor, so the
                // comparison after the loop finds nothing to repaint. Clicking A and then B leaves
                // A as predecessor and B as highlighted, and A gets its own colour back.
                if (!t.highlightedFill) t.previousFill = w;
                t.highlightedFill = w;
                highlighted = true;
                if (w->clickMode == 0) action = w->action;
            }
        }
        w->state = 1;
        w->value.integer = selected ? 1 : 0;
    }
    if (highlighted && t.previousFill && t.previousFill != t.highlightedFill) {
        paintFill(handle, *t.previousFill, static_cast<int>(std::wcstol(t.previousFill->text, nullptr, 10)));
    }
    if (highlighted) t.previousFill = t.highlightedFill;
    if (action) runAction(channel, kFill, slot, reason, action);
}

void vectorDispatch(int channel, int slot, ads_callback_packet* packet) {
    Channel& c = channelAt(channel);
    int reason = packet ? packet->reason : CBR_SELECT;
    PDB_ACTION action = nullptr;
    for (PDB_WIDGET* w = c.records; w; w = w->next) {
        if (w->kind != kVector) continue;
        bool selected = w->slot == slot;
        if (selected) {
            w->clickX = packet ? static_cast<int32_t>(packet->x) : 0;
            w->clickY = packet ? static_cast<int32_t>(packet->y) : 0;
            c.lastClicked = w;
            if (w->action && chosen(kVector, w->clickMode, reason)) action = w->action;
        }
        // Unlike image buttons, vector tiles keep their frame flag unchanged, so a double click
        // leaves no trace in the record.
        w->state = 1;
        w->value.integer = selected ? 1 : 0;
    }
    if (action) runAction(channel, kVector, slot, reason, action);
}

void sliderDispatch(int channel, int slot, ads_callback_packet* packet) {
    Channel& c = channelAt(channel);
    PDB_WIDGET* w = findBySlot(channel, kSlider, slot);
    if (!w) return;
    w->state = 1;
    c.lastClicked = w;
    if (packet && packet->value) {
        std::wstring v(packet->value);
        // The text is cut to leave room for the terminator in the record. Without a packet value
        // the old text stays.
        v.resize(std::min(v.size(), kTextSize - 1));
        setText(*w, v.c_str());
    }
    // The packet's reason is not tested, so the action runs for every slider event that arrives.
    if (w->action) w->action();
}

}  // namespace

void dispatch(uint32_t kind, int slot, ads_callback_packet* packet) {
    Toolkit& t = toolkit();
    // An empty list event has to leave before the last-clicked record and the button flags are
    // touched.
    if (kind == kList && (!packet || !packet->value || !*packet->value)) return;
    if (kind >= kKindCount || slot < 0 || slot >= static_cast<int>(t.pools[kind].size())) return;
    // The pool place of a slot holds the number of the channel that owns it; a value outside the
    // channel range means no dialog to serve.
    int channel = t.pools[kind][static_cast<std::size_t>(slot)];
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = channelAt(channel);
    // This must come before the dispatcher runs, which overwrites lastClicked with the tile now
    // used.
    c.beforeClicked = c.lastClicked;
    clearButtonFlags();
    switch (kind) {
    case kPush: pushDispatch(channel, slot); break;
    case kCheck: checkDispatch(channel, slot); break;
    case kRadio: radioDispatch(channel, slot); break;
    case kList: listDispatch(channel, slot, packet); break;
    case kImageButton: imageButtonDispatch(channel, slot, packet); break;
    case kFill: fillDispatch(channel, slot, packet); break;
    // The edit dispatcher gets no channel and reads it from the same pool place, relying on the
    // range checks made above.
    case kEdit: editDispatch(slot, packet); break;
    case kVector: vectorDispatch(channel, slot, packet); break;
    case kSlider: sliderDispatch(channel, slot, packet); break;
    default: break;
    }
}

}  // namespace pdb
