// The changing tile operations: a tile and its record change together; the host hears of it only
// while the dialogs are not being restored.
#include <cwchar>

#include "PdbToolkit.h"
#include "ZubAtof.h"

using namespace pdb;

namespace {

// Indexes without a check of its own, so every caller runs checkChannel first.
Channel& channelAt(int channel) { return toolkit().channels[static_cast<std::size_t>(channel)]; }

// Sets tile, typed value and text together for check boxes, radio buttons and edit boxes. A value
// longer than kNameLimit - 1 characters changes nothing, and since there is no result,
// PDB_Set__Tile still answers 1.
void commonSet(int channel, PDB_WIDGET& w, const wchar_t* value) {
    if (std::wcslen(value) > kNameLimit - 1) return;
    w.state = 1;
    if (!toolkit().restoring) ads_set_tile(channelAt(channel).handle, w.key, value);
    switch (w.valueType) {
    case 1: w.value.real = ZUB_atof(value); break;
    case 2: w.value.integer = static_cast<int16_t>(std::wcstol(value, nullptr, 10)); break;
    case 3:
        if (w.value.string) {
            std::wcsncpy(w.value.string, value, kEditBuffer - 1);
            // wcsncpy writes no terminator when the value fills the whole count, so the last
            // element is set explicitly.
            w.value.string[kEditBuffer - 1] = 0;
        }
        break;
    default: break;
    }
    setText(w, value);
}

}  // namespace

extern "C" {

// Finds the record by key and lets its kind decide what a new value means. A null key or unknown
// key gives an info box and 0; values that are too long for a text, toggle, edit or slider are
// ignored with the answer 1.
int PDB_Set__Tile(int16_t channel, const wchar_t* key, const wchar_t* value) {
    if (!checkChannel(channel, L"PDB_Set__Tile")) return 0;
    if (!key) {
        box(kInfoBox, 39019, L"PDB_Set__Tile");
        return 0;
    }
    PDB_WIDGET* w = findRecord(channel, key);
    if (!w) {
        box(kInfoBox, 39020, key);
        return 0;
    }
    // A null value is treated as empty text, which must happen before the length is taken. For a
    // check box it reads as 0.
    if (!value) value = L"";
    Toolkit& t = toolkit();
    ads_hdlg handle = channelAt(channel).handle;
    std::size_t length = std::wcslen(value);
    switch (w->kind) {
    case kText:
        if (length > kNameLimit) return 1;
        if (!t.restoring) ads_set_tile(handle, w->key, value);
        setText(*w, value);
        return 1;
    case kCheck:
    case kRadio:
        // A toggle takes at most one character, so "1" is applied while "10" is ignored.
        if (length > 1) return 1;
        w->value.integer = static_cast<int16_t>(std::wcstol(value, nullptr, 10));
        commonSet(channel, *w, value);
        return 1;
    // Sends all entries again and replaces the text of each selected one by the value. The highest
    // selected position, counted from 0, is then selected in the tile: with entries 1 and 3
    // selected the tile gets "3", and with none it gets "0".
    case kList: {
        ads_start_list(handle, w->key, LIST_CHANGE, 0);
        int position = 0;
        int selected = -1;
        for (PDB_LIST_EL* e = w->list; e; e = e->next, ++position) {
            if (e->selected) {
                std::size_t n = length + 1;
                auto* copy = new (std::nothrow) wchar_t[n];
                // The copy is made before the old text is freed, so if this allocation fails the
                // entry keeps its text.
                if (!copy) {
                    // The list opened above has to be closed on this early exit as well, before
                    // the box appears.
                    ads_end_list();
                    box(kErrorBox, 39003, L"Liste modifizieren (Zeile speichern");
                    return 0;
                }
                std::wmemcpy(copy, value, n);
                // Entry texts come from the run-time heap of the list operations.
                std::free(e->text);
                e->text = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
                if (e->text) std::wmemcpy(e->text, copy, n);
                delete[] copy;
                selected = position;
            }
            // An entry whose text is null is sent as an empty row, so the rows keep the same
            // positions as the records.
            ads_add_list(e->text ? e->text : L"");
        }
        ads_end_list();
        std::wstring selection = selected < 0 ? L"0" : std::to_wstring(selected);
        if (!t.restoring) ads_set_tile(handle, w->key, selection.c_str());
        return 1;
    }
    case kFill: {
        int colour = static_cast<int>(std::wcstol(value, nullptr, 10));
        // A colour above 255 is reported and painted as 1 instead.
        if (colour > 255) {
            box(kInfoBox, 39025, colour);
            colour = 1;
        }
        setText(*w, value);
        if (!t.restoring) {
            ads_start_image(handle, w->key);
            ads_fill_image(0, 0, w->width, w->height, colour);
            // The frame goes on after the fill, which would otherwise cover it.
            if (w->frameFlag != 0) paintFrame(0, 0, w->width, w->height, w->frameColour);
            ads_end_image();
        }
        return 1;
    }
    case kEdit: commonSet(channel, *w, value); return 1;
    case kSlider:
        if (length > kNameLimit) return 1;
        w->state = 1;
        if (!t.restoring) ads_set_tile(handle, w->key, value);
        return 1;
    // Push buttons, slides, image buttons and vector images take no value here; the call succeeds
    // without changing them.
    default: return 1;
    }
}

int PDB_Mode_Tile(int16_t channel, const wchar_t* key, int mode) {
    if (!checkChannel(channel, L"PDB_Mode_Tile")) return 0;
    if (!key) {
        box(kErrorBox, 39019, L"PDB_Mode_Tile");
        return 0;
    }
    if (mode < 0 || mode > 100) {
        box(kErrorBox, 39047, mode);
        return 0;
    }
    PDB_WIDGET* w = findRecord(channel, key);
    // These three keys are accepted even without a record in the channel's list. Any other key
    // without a record ends the call with 0.
    bool standard = sameKey(key, L"ok_but") || sameKey(key, L"cn_but") || sameKey(key, L"hl_but");
    if (!w && !standard) return 0;
    if (!toolkit().restoring) {
        // Mode 100 on a tile with a record goes to makeFocusTile and not to the host's mode call.
        if (mode == 100 && w) {
            makeFocusTile(channel, *w);
        } else if (ads_mode_tile(channelAt(channel).handle, key, static_cast<short>(mode)) != RTNORM) {
            internalErrorText(__LINE__, key);
        }
    }
    // The mode is remembered even if the host refused it or the dialogs are being restored.
    if (w) w->mode = static_cast<uint16_t>(mode);
    return 1;
}

// Replaces check list, value type and optionally the action of an existing edit box. The place of
// the list comes from the record's slot once the box is started, otherwise from editPlaces,
// otherwise from the first free place.
int PDB_EditChangeType(int16_t channel, PDB_ACTION action, const wchar_t* key, int valueType, const wchar_t** checks) {
    if (!checkChannel(channel, L"PDB_EditChangeType")) return 0;
    if (!key) {
        box(kInfoBox, 39019, L"PDB_EditChangeType");
        return 0;
    }
    PDB_WIDGET* w = findRecord(channel, kEdit, key);
    if (!w) return 0;
    Toolkit& t = toolkit();
    int place = w->slot;
    if (place < 0) {
        // Not started yet: the list stays with the record's own place until the start.
        auto it = t.editPlaces.find(w);
        if (it != t.editPlaces.end()) {
            place = it->second;
        } else {
            for (int i = 0; i < kCheckLists && place < 0; ++i)
                if (!t.checkLists[static_cast<std::size_t>(i)] && t.pools[kEdit][static_cast<std::size_t>(i)] == -1)
                    place = i;
            if (place < 0) {
                box(kErrorBox, 39036, kCheckLists);
                return 0;
            }
        }
    }
    bool any = false;
    CheckList list = makeCheckList(checks, static_cast<uint32_t>(valueType), any);
    auto& stored = t.checkLists[static_cast<std::size_t>(place)];
    // The old checks go in every case, so passing none removes them.
    stored.reset();
    if (any) stored = std::move(list);
    // Only a box that is not started needs the map. Its entry must follow the list: kept while
    // there are checks, erased when there are none, so that no stale place is found later.
    if (w->slot < 0) {
        if (any) t.editPlaces[w] = place;
        else t.editPlaces.erase(w);
    }
    // The string buffer follows the type: made with the box's text, freed when it leaves.
    bool wasString = w->valueType == 3;
    bool isString = valueType == 3;
    if (isString && !wasString) {
        auto* buffer = new (std::nothrow) wchar_t[kEditBuffer]{};
        if (!buffer) {
            box(kErrorBox, 39003, L"den Editinhalt");
            return 0;
        }
        std::wcsncpy(buffer, w->text, kEditBuffer - 1);
        w->value.string = buffer;
    } else if (wasString && !isString) {
        delete[] w->value.string;
        // The value is cleared once the buffer is gone and then read anew from the text: going
        // from type 3 to 2 with the text "42" gives the integer 42.
        w->value.real = 0;
        if (valueType == 1) w->value.real = ZUB_atof(w->text);
        else if (valueType == 2) w->value.integer = static_cast<int16_t>(std::wcstol(w->text, nullptr, 10));
    }
    w->valueType = static_cast<uint32_t>(valueType);
    // A null action keeps the one already set.
    if (action) w->action = action;
    return 1;
}

int PDB_EditSetNoDone(int16_t channel, const wchar_t* key) {
    if (!checkChannel(channel, L"PDB_EditSetNoDone")) return 0;
    if (!key) {
        box(kInfoBox, 39019, L"PDB_EditSetNoDone");
        return 0;
    }
    PDB_WIDGET* w = findRecord(channel, kEdit, key);
    if (!w) {
        internalError(__LINE__);
        return 0;
    }
    // The mark lasts until the next value accepted by commonSet, which puts the state back to 1.
    w->state = 3;
    return 1;
}

// Returns the head of the channel's own list, not a copy. Null means either a refused channel or a
// channel without records.
PDB_WIDGET* PDB_Widg_Adr(int16_t channel) {
    if (!checkChannel(channel, L"PDB_Widg_Adr")) return nullptr;
    return channelAt(channel).records;
}

int PDB_Chn_Slide_Img(int16_t channel, const wchar_t* key, const wchar_t* slide) {
    if (!checkChannel(channel, L"PDB_Chn_Slide_Img")) return 0;
    PDB_WIDGET* w = nullptr;
    // The kinds are tried in this order and the first match wins, so a key used by both a slide
    // and a fill changes the slide.
    for (uint32_t kind : {kSlide, kImageButton, kFill, kVector})
        if (!w) w = findRecord(channel, kind, key);
    if (!w) return 0;
    std::wstring resolved = resolveSlide(slide);
    if (resolved.empty()) w->text[0] = 0;
    else setText(*w, resolved.c_str());
    ads_hdlg handle = channelAt(channel).handle;
    short cx = 0, cy = 0;
    ads_dimensions_tile(handle, w->key, &cx, &cy);
    // A tile without a usable size cannot be drawn. The record already carries the new slide text
    // at this point; only the painting is left out.
    if (cx < 1 || cy < 1) {
        box(kInfoBox, 39021, static_cast<int>(cx), static_cast<int>(cy));
        return 0;
    }
    int background = BGLCOLOR;
    // Only a slide without an action keeps a background in clickMode, so for other kinds the
    // number must not be read as a colour. A stored 5 fills with colour 5, while kNoBackground
    // falls back to BGLCOLOR.
    if (w->kind == kSlide && !w->action && static_cast<int32_t>(w->clickMode) != kNoBackground)
        background = static_cast<int32_t>(w->clickMode);
    ads_start_image(handle, w->key);
    // The fill wipes the previous picture, the slide is drawn over it and the frame comes last.
    // With an empty slide name only the background and frame remain.
    ads_fill_image(0, 0, cx, cy, background);
    if (!resolved.empty()) ads_slide_image(0, 0, cx, cy, resolved.c_str());
    if (w->frameFlag != 0) paintFrame(0, 0, cx, cy, w->frameColour);
    ads_end_image();
    return 1;
}

}  // extern "C"
