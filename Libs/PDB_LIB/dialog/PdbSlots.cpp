// The slot pools with one host entry point per place, and the standard buttons' maps.
#include <utility>

#include "PdbToolkit.h"

namespace pdb {

namespace {

// Turns pool places into plain function pointers the host can call: kind and place are template
// arguments, so a callback knows its slot without a search. takeSlot books a place for a channel,
// bindSlot registers that place's function on the tile, and a click comes back through dispatch.
// The standard buttons work alike through three maps from place to channel, where -1 means free.
// resetSlots and resetStandardButtons have to run before the first booking, because the pools
// start without places and the maps start at 0, which is a valid channel. The release functions
// hand back what a closing channel holds.
template <uint32_t Kind, int Slot>
void slotEntry(ads_callback_packet* packet) {
    // Push buttons, check boxes and radio buttons take no packet.
    dispatch(Kind, Slot, Kind == kPush || Kind == kCheck || Kind == kRadio ? nullptr : packet);
}

template <uint32_t Kind, std::size_t... I>
std::vector<CLIENTFUNC> entries(std::index_sequence<I...>) {
    // The pack expands to one function per index, so element i is the entry for slot i. With a
    // pool size of 5 this gives the entries for slots 0 to 4.
    return {&slotEntry<Kind, static_cast<int>(I)>...};
}

const std::vector<CLIENTFUNC>& entryPoints(uint32_t kind) {
    // Built once, on first use. The rows must stay in the order of enum Kind, because the kind is
    // the index; the two empty rows are kText and kSlide, which have no pool.
    static const std::array<std::vector<CLIENTFUNC>, kKindCount> all = {
        std::vector<CLIENTFUNC>{},
        entries<kPush>(std::make_index_sequence<kPoolSizes[kPush]>()),
        entries<kCheck>(std::make_index_sequence<kPoolSizes[kCheck]>()),
        entries<kRadio>(std::make_index_sequence<kPoolSizes[kRadio]>()),
        entries<kList>(std::make_index_sequence<kPoolSizes[kList]>()),
        std::vector<CLIENTFUNC>{},
        entries<kImageButton>(std::make_index_sequence<kPoolSizes[kImageButton]>()),
        entries<kFill>(std::make_index_sequence<kPoolSizes[kFill]>()),
        entries<kEdit>(std::make_index_sequence<kPoolSizes[kEdit]>()),
        entries<kVector>(std::make_index_sequence<kPoolSizes[kVector]>()),
        entries<kSlider>(std::make_index_sequence<kPoolSizes[kSlider]>()),
    };
    // An unknown kind falls back to row 0, which is empty, so the range checks in bindSlot and
    // callSlot then reject whatever slot is asked for.
    return all[kind < kKindCount ? kind : 0];
}

// ---- Standard buttons -----------------------------------------------------------------------

enum class Button { Ok, Cancel, HelpIndex, HelpContext };

void okAction(int place);
void cancelAction(int place);
void helpAction(int place, bool context);

template <Button B, int Place>
void buttonEntry(ads_callback_packet*) {
    // The choice is made at compile time. Both help buttons share the last branch and differ only
    // in the context flag.
    if constexpr (B == Button::Ok) okAction(Place);
    else if constexpr (B == Button::Cancel) cancelAction(Place);
    else helpAction(Place, B == Button::HelpContext);
}

template <Button B, std::size_t... I>
std::array<CLIENTFUNC, kMapPlaces> buttonEntries(std::index_sequence<I...>) {
    return {&buttonEntry<B, static_cast<int>(I)>...};
}

CLIENTFUNC buttonEntryPoint(Button b, int place) {
    static const auto ok = buttonEntries<Button::Ok>(std::make_index_sequence<kMapPlaces>());
    static const auto cancel = buttonEntries<Button::Cancel>(std::make_index_sequence<kMapPlaces>());
    static const auto index = buttonEntries<Button::HelpIndex>(std::make_index_sequence<kMapPlaces>());
    static const auto context = buttonEntries<Button::HelpContext>(std::make_index_sequence<kMapPlaces>());
    const auto& table = b == Button::Ok ? ok : b == Button::Cancel ? cancel : b == Button::HelpIndex ? index : context;
    // Not range checked: place must lie in 0 to kMapPlaces - 1, which the loop in bindButton
    // ensures.
    return table[static_cast<std::size_t>(place)];
}

Channel& channelAt(int channel) { return toolkit().channels[static_cast<std::size_t>(channel)]; }

void okAction(int place) {
    Toolkit& t = toolkit();
    int channel = t.okMap[static_cast<std::size_t>(place)];
    if (channel < 0) return;
    // The first OK after an image information dialog only uses up infoReturn and is not recorded
    // as okPressed; the rest of the closing steps still run.
    if (t.infoReturn) {
        t.infoReturn = false;
    } else {
        t.okPressed = true;
        t.cancelPressed = t.helpPressed = false;
    }
    // Must come before the steps that close the dialog: an edit box in state 3 gets the focus and
    // the dialog stays open.
    if (focusUndoneEdit(channel)) return;
    Channel& c = channelAt(channel);
    // A channel with its own OK action closes with the restore status instead of 1. The action
    // waits in pending, and the channel's history entry is kept, unlike on the final close below.
    if (c.okAction) {
        t.restoring = true;
        t.pending = c.okAction;
        t.okActionPending = true;
        ads_done_dialog(c.handle, kStatusRestore);
        return;
    }
    removeHistory(channel);
    t.okActionPending = false;
    ads_done_dialog(c.handle, 1);
}

// Closes with status 0 and, unlike okAction, does not look for edit boxes in state 3, so an
// unfinished entry cannot hold the dialog open.
void cancelAction(int place) {
    Toolkit& t = toolkit();
    int channel = t.cancelMap[static_cast<std::size_t>(place)];
    if (channel < 0) return;
    t.cancelPressed = true;
    t.okPressed = t.helpPressed = false;
    removeHistory(channel);
    ads_done_dialog(channelAt(channel).handle, 0);
}

void helpAction(int place, bool context) {
    Toolkit& t = toolkit();
    int channel = t.helpMap[static_cast<std::size_t>(place)];
    if (channel < 0) return;
    // Only index help counts as a button press; context help leaves the three flags as they were.
    if (!context) {
        t.helpPressed = true;
        t.okPressed = t.cancelPressed = false;
    }
    const auto& help = channelAt(channel).help;
    if (!help) {
        internalError(__LINE__);
        return;
    }
    // A help list without a context number passes 0. The index call passes 0 in either case.
    uintptr_t data = context ? static_cast<uintptr_t>(help->context.value_or(0)) : 0;
    if (!ZUB_Help(help->path.c_str(), context ? 1 : 3, data)) internalError(__LINE__);
}

void infoAction(ads_callback_packet*) {
    Toolkit& t = toolkit();
    if (t.okPressed || t.cancelPressed || t.helpPressed) return;
    int top = -1;
    // Stops at the first free channel, so top is the end of the unbroken run from 0: with 0, 1 and
    // 2 in use and 3 free it is 2, whatever lies above.
    for (int i = 0; i < kChannels && t.channels[static_cast<std::size_t>(i)].inUse; ++i) top = i;
    if (top < 0) return;
    PDB_WIDGET* last = channelAt(top).lastClicked;
    if (!last) {
        box(kInfoBox, 17);
        return;
    }
    if (!last->key) return;
    // Only a nonzero result sets infoReturn, which okAction later reads, and puts the focus back
    // on the tile that was asked about.
    if (PDB_ImageInfo(channelAt(top).name.c_str(), last->key)) {
        t.infoReturn = true;
        PDB_Mode_Tile(static_cast<int16_t>(top), last->key, MODE_SETFOCUS);
    }
}

// Binds one standard button; false after its message when its map is full.
bool bindButton(std::array<int, kMapPlaces>& map, Button b, int channel, const wchar_t* key, int message) {
    for (int place = 0; place < kMapPlaces; ++place) {
        int& holder = map[static_cast<std::size_t>(place)];
        // Takes the first place that is free or already this channel's, so binding again does not
        // need a new one. With a map of 0, 1, -1, channel 1 gets place 1 again and channel 2 gets
        // place 2.
        if (holder != -1 && holder != channel) continue;
        holder = channel;
        ads_action_tile(channelAt(channel).handle, key, buttonEntryPoint(b, place));
        return true;
    }
    box(kErrorBox, message, kMapPlaces);
    return false;
}

}  // namespace

// A slot outside the pool, such as the -1 of a failed takeSlot, is ignored without a message and
// no action is registered.
void bindSlot(uint32_t kind, ads_hdlg dialog, const wchar_t* key, int slot) {
    const auto& points = entryPoints(kind);
    if (slot < 0 || slot >= static_cast<int>(points.size())) return;
    ads_action_tile(dialog, key, points[static_cast<std::size_t>(slot)]);
}

// Runs a slot's entry directly, on the same path as a host click. Only the five kinds listed are
// accepted; for others nothing happens.
void callSlot(uint32_t kind, int slot, ads_callback_packet* packet) {
    if (kind != kPush && kind != kList && kind != kImageButton && kind != kFill && kind != kVector) return;
    const auto& points = entryPoints(kind);
    if (slot < 0 || slot >= static_cast<int>(points.size())) return;
    points[static_cast<std::size_t>(slot)](packet);
}

// A record that already has a slot keeps it without a test for whether the place is free. On -1
// neither the pools nor the record have been changed.
int takeSlot(uint32_t kind, int channel, PDB_WIDGET& record) {
    Toolkit& t = toolkit();
    std::vector<int>& pool = t.pools[kind];
    int slot = record.slot;
    if (slot < 0 && kind == kEdit) {
        // The place of the check list made with the box, when the pool has it free.
        auto place = t.editPlaces.find(&record);
        if (place != t.editPlaces.end() && pool[static_cast<std::size_t>(place->second)] == -1) slot = place->second;
    }
    // A vector place must be free in both tables, since the pool and vectorSlots share the index.
    for (int i = 0; slot < 0 && i < static_cast<int>(pool.size()); ++i)
        if (pool[static_cast<std::size_t>(i)] == -1 && (kind != kVector || t.vectorSlots[static_cast<std::size_t>(i)].channel == -1))
            slot = i;
    if (slot < 0 || slot >= static_cast<int>(pool.size())) return -1;
    pool[static_cast<std::size_t>(slot)] = channel;
    if (kind == kVector) t.vectorSlots[static_cast<std::size_t>(slot)].channel = channel;
    if (kind == kEdit) {
        auto place = t.editPlaces.find(&record);
        if (place != t.editPlaces.end() && place->second != slot) {
            // The box's check list moves with it to its slot's place.
            t.checkLists[static_cast<std::size_t>(slot)] = std::move(t.checkLists[static_cast<std::size_t>(place->second)]);
            // A moved-from optional still counts as filled, so it has to be emptied. If the list
            // was made at place 4 and the box gets slot 2, the list ends at 2 and place 4 is
            // empty.
            t.checkLists[static_cast<std::size_t>(place->second)].reset();
        }
        // From here on the slot number alone finds the check list, and freeRecords no longer
        // treats the box as one that was not started.
        t.editPlaces.erase(&record);
    }
    record.slot = static_cast<int16_t>(slot);
    record.state = 0;
    return slot;
}

void releaseSlots(int channel) {
    Toolkit& t = toolkit();
    for (uint32_t kind = 0; kind < kKindCount; ++kind) {
        auto& pool = t.pools[kind];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (pool[i] != channel) continue;
            pool[i] = -1;
            // The edit pool and checkLists have the same 60 places, so i fits both. Without this
            // the next box in the place could meet old limits.
            if (kind == kEdit) t.checkLists[i].reset();
        }
    }
    for (auto& v : t.vectorSlots)
        if (v.channel == channel) v = {};
}

void resetSlots() {
    Toolkit& t = toolkit();
    // This also gives the pools their size. Kinds of size 0 stay empty, so takeSlot returns -1 for
    // them.
    for (uint32_t kind = 0; kind < kKindCount; ++kind) t.pools[kind].assign(static_cast<std::size_t>(kPoolSizes[kind]), -1);
}

void bindStandardButtons(int channel, bool& failed) {
    Toolkit& t = toolkit();
    auto ok = [&] { return bindButton(t.okMap, Button::Ok, channel, L"ok_but", 39027); };
    auto cancel = [&] { return bindButton(t.cancelMap, Button::Cancel, channel, L"cn_but", 39028); };
    auto help = [&] {
        return bindButton(t.helpMap, t.extraContext ? Button::HelpContext : Button::HelpIndex, channel, L"hl_but", 39029);
    };
    // The && chains stop at the first full map. Places bound before that stay with the channel
    // until releaseStandardButtons runs.
    switch (channelAt(channel).buttonMode) {
    case 0: failed = !ok(); break;
    case 1: failed = !(cancel() && ok()); break;
    case 2: failed = !(help() && ok()); break;
    case 3: failed = !(help() && cancel() && ok()); break;
    default: failed = true; break;
    }
}

void bindInfoButton(ads_hdlg dialog) { ads_action_tile(dialog, L"info_but", infoAction); }

void releaseStandardButtons(int channel) {
    Toolkit& t = toolkit();
    for (auto* map : {&t.okMap, &t.cancelMap, &t.helpMap})
        for (int& holder : *map)
            if (holder == channel) holder = -1;
}

void resetStandardButtons() {
    Toolkit& t = toolkit();
    t.okMap.fill(-1);
    t.cancelMap.fill(-1);
    t.helpMap.fill(-1);
}

}  // namespace pdb
