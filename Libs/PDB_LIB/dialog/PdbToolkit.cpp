// The toolkit's shared helpers: state, channel check, record lookup, frames, slides and the
// restore history.
#include "PdbToolkit.h"

#include <cwchar>

#include "ZubEnv.h"
#include "win/text.h"

namespace pdb {

// Holds the single Toolkit instance and the helpers that work on it. Records hang off their
// channel as a linked list: the find functions walk it and return the first match, and freeRecords
// takes it down along with the shared pointers into it. The history is a stack with one entry per
// channel, written by writeHistory and popped from the top by removeHistory. The record helpers
// that take a channel number index the table unchecked, so checkChannel belongs before them when
// the number comes from a caller.
Toolkit& toolkit() {
    static Toolkit t;
    return t;
}

void internalError(int line) { ZubInternalError(0, L"PDB_INP", line); }

void internalErrorText(int line, const std::wstring& text) { ZubInternalErrorText(0, L"PDB_INP", line, text.c_str()); }

bool checkChannel(int channel, const wchar_t* operation) {
    Toolkit& t = toolkit();
    if (!t.started) {
        box(kErrorBox, 39006);
        return false;
    }
    // The range tests must stand before the table access; only 0 to 9 may reach it.
    if (channel < 0 || channel >= kChannels || !t.channels[static_cast<std::size_t>(channel)].inUse) {
        box(kErrorBox, 39018, channel, operation);
        return false;
    }
    return true;
}

// A null key matches nothing, not even another null, so records without a key are not found by
// key.
bool sameKey(const wchar_t* a, const wchar_t* b) { return a && b && win::equalNoCase(a, b); }

PDB_WIDGET* findRecord(int channel, const wchar_t* key) {
    for (PDB_WIDGET* w = toolkit().channels[static_cast<std::size_t>(channel)].records; w; w = w->next)
        if (sameKey(w->key, key)) return w;
    return nullptr;
}

PDB_WIDGET* findRecord(int channel, uint32_t kind, const wchar_t* key) {
    for (PDB_WIDGET* w = toolkit().channels[static_cast<std::size_t>(channel)].records; w; w = w->next)
        if (w->kind == kind && sameKey(w->key, key)) return w;
    return nullptr;
}

PDB_WIDGET* findBySlot(int channel, uint32_t kind, int slot) {
    for (PDB_WIDGET* w = toolkit().channels[static_cast<std::size_t>(channel)].records; w; w = w->next)
        if (w->kind == kind && w->slot == slot) return w;
    return nullptr;
}

void clearButtonFlags() {
    Toolkit& t = toolkit();
    t.okPressed = t.cancelPressed = t.helpPressed = false;
}

void freeRecords(Channel& channel) {
    Toolkit& t = toolkit();
    for (PDB_WIDGET* w = channel.records; w;) {
        // Read before the record is deleted. The shared pointers to it are cleared first as well,
        // so none is left pointing at freed memory.
        PDB_WIDGET* next = w->next;
        if (t.current == w) t.current = nullptr;
        if (t.highlightedFill == w) t.highlightedFill = nullptr;
        if (t.previousFill == w) t.previousFill = nullptr;
        if (auto place = t.editPlaces.find(w); place != t.editPlaces.end()) {
            // A box whose dialog never started still holds the place of its check list.
            if (w->slot < 0) t.checkLists[static_cast<std::size_t>(place->second)].reset();
            t.editPlaces.erase(place);
        }
        delete[] w->key;
        // Only value type 3 owns a string here; for other types the value is not a pointer to
        // free.
        if (w->valueType == 3) delete[] w->value.string;
        delete w;
        w = next;
    }
    channel.records = nullptr;
    channel.lastClicked = nullptr;
    channel.beforeClicked = nullptr;
}

void setText(PDB_WIDGET& record, const wchar_t* text) {
    if (!text) return;
    std::size_t n = std::wcslen(text);
    // Text that is too long is dropped whole, not cut: 79 characters fit with the terminator,
    // while with 80 the old text stays.
    if (n >= kTextSize) return;
    std::wmemcpy(record.text, text, n + 1);
}

bool focusUndoneEdit(int channel) {
    Channel& c = toolkit().channels[static_cast<std::size_t>(channel)];
    for (PDB_WIDGET* w = c.records; w; w = w->next) {
        if (w->kind != kEdit || w->state != 3) continue;
        ads_mode_tile(c.handle, w->key, MODE_SETFOCUS);
        ads_mode_tile(c.handle, w->key, MODE_SETSEL);
        return true;
    }
    return false;
}

void makeFocusTile(int channel, PDB_WIDGET& record) {
    Channel& c = toolkit().channels[static_cast<std::size_t>(channel)];
    // Enabled first, because a disabled tile cannot take the focus.
    ads_mode_tile(c.handle, record.key, MODE_ENABLE);
    ads_mode_tile(c.handle, record.key, MODE_SETFOCUS);
    c.beforeClicked = c.lastClicked;
    c.lastClicked = &record;
    clearButtonFlags();
    // Leaves at most this record with mode 100, so two tiles do not both claim the focus.
    for (PDB_WIDGET* w = c.records; w; w = w->next)
        if (w != &record && w->mode == 100) w->mode = 0;
}

void paintFrame(int x, int y, int width, int height, int colour) {
    // The last pixel is at start plus size minus 1: a 10 by 5 frame at 0, 0 has its far corner at
    // 9, 4.
    ads_vector_image(x, y, x, y + height - 1, colour);
    ads_vector_image(x, y + height - 1, x + width - 1, y + height - 1, colour);
    ads_vector_image(x + width - 1, y + height - 1, x + width - 1, y, colour);
    ads_vector_image(x + width - 1, y, x, y, colour);
}

std::wstring resolveSlide(const wchar_t* name) {
    if (!name || !*name) return {};
    // Names with a drive or a leading backslash are used as they are; others go through the slide
    // search. An empty name gives an empty path.
    if ((name[0] != 0 && name[1] == L':') || name[0] == L'\\') return name;
    return ZUB_FindSld(name);
}

// ---- Restore history ------------------------------------------------------------------------

HistoryNode* historyNode(int channel) {
    // The result points into the vector, so it must not be kept across a push or pop.
    for (auto& n : toolkit().history)
        if (n.channel == channel) return &n;
    return nullptr;
}

// An existing entry is overwritten in place and keeps its position, which channelBefore relies on
// for the nesting order.
void writeHistory(int channel, uint32_t kind, int slot, int reason) {
    if (HistoryNode* n = historyNode(channel)) {
        n->kind = kind;
        n->slot = static_cast<uint16_t>(slot);
        n->reason = reason;
        return;
    }
    toolkit().history.push_back({static_cast<int16_t>(channel), kind, static_cast<uint16_t>(slot), reason});
}

void removeHistory(int channel) {
    auto& h = toolkit().history;
    // Only the top entry can go; a channel further down keeps its entry.
    if (!h.empty() && h.back().channel == channel) h.pop_back();
}

bool isLastHistory(int channel) {
    auto& h = toolkit().history;
    return !h.empty() && h.back().channel == channel;
}

int channelBefore(int channel) {
    auto& h = toolkit().history;
    if (h.empty()) return channel;
    // With a history of 0, 2, 5, channel 2 gives 0, channel 0 gives itself, and channel 7, which
    // has no entry, gives 5.
    for (std::size_t i = 0; i < h.size(); ++i)
        if (h[i].channel == channel) return i == 0 ? channel : h[i - 1].channel;
    return h.back().channel;
}

// ---- Check lists ----------------------------------------------------------------------------

CheckList makeCheckList(const wchar_t** checks, uint32_t valueType, bool& any) {
    CheckList list;
    // The caller's array ends with a null pointer and replaces the defaults entirely. Without it
    // the value type picks them, and an unlisted type leaves the list empty and any false.
    if (checks && checks[0]) {
        for (const wchar_t** s = checks; *s; ++s) list.emplace_back(*s);
    } else if (valueType == 1) {
        list = {L"-100000.", L"100000."};
    } else if (valueType == 2) {
        list = {L"-32768", L"32767"};
    } else if (valueType == 3) {
        list = {L"PDB_Leer"};
    }
    any = !list.empty();
    return list;
}

}  // namespace pdb
