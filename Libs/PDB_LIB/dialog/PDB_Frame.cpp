// The toolkit's start and end, the dialog life cycle with its restore cycle, and help.
#include "PDB_Dialog.h"

#include <cwchar>

#include "PdbToolkit.h"
#include "ZubAtof.h"
#include "ZubEnv.h"
#include "win/text.h"

using namespace pdb;

namespace {

// No range check is made here, so the index must already be known to lie in 0..kChannels - 1, from
// checkChannel or a bounded loop.
Channel& channelAt(int channel) { return toolkit().channels[static_cast<std::size_t>(channel)]; }

// Ends a channel for good, also while restoring.
void endForGood(int channel) {
    // PDB_New_End returns at once while restoring is set, to keep the records for the reopening.
    // Lowering the flag for the call makes it really free the channel, and putting it back lets
    // the cycle go on for the other dialogs.
    Toolkit& t = toolkit();
    bool restoring = t.restoring;
    t.restoring = false;
    PDB_New_End(static_cast<int16_t>(channel));
    t.restoring = restoring;
}

// A restore cycle that cannot go on: the channels of the history after `keep` (all when -1) are
// ended, their nodes dropped, and restoring, cursor and phase cleared.
void abandonRestore(int keep) {
    Toolkit& t = toolkit();
    // Works from the innermost dialog outwards and leaves the node of keep itself in place. With
    // history channels 0, 1, 2 and keep 0, channels 2 and 1 are ended and 0 stays; a keep that is
    // not in the history empties it like -1.
    while (!t.history.empty() && t.history.back().channel != keep) {
        int channel = t.history.back().channel;
        t.history.pop_back();
        if (channel >= 0 && channel < kChannels && channelAt(channel).inUse) endForGood(channel);
    }
    t.restoring = false;
    t.cursor = -1;
    t.phase = 0;
    t.pending = nullptr;
    t.okActionPending = false;
    t.firstClosed = -1;
}

// Looks for "<name>.hlp" and attaches it to the channel without a context number. During a restore
// cycle it answers 1 and changes nothing, so help set through PDB_HelpSetExtraContext survives the
// reopening. Otherwise the channel's earlier help is dropped first, and a 0 leaves the channel
// without help.
int helpSetUp(const wchar_t* name, int channel) {
    Toolkit& t = toolkit();
    if (t.restoring) return 1;
    t.extraContext = false;
    channelAt(channel).help.reset();
    if (std::wcslen(name) >= kNameLimit) {
        box(kInfoBox, 39014, name, static_cast<int>(kNameLimit));
        return 0;
    }
    std::wstring file = std::wstring(name) + L".hlp";
    std::wstring found = ZUB_FindDcl(file.c_str());
    if (found.empty()) return 0;
    channelAt(channel).name = name;
    channelAt(channel).help = HelpList{found, std::nullopt};
    return 1;
}

// Start-up of one record when its dialog starts; false when it failed.
bool startRecord(int channel, PDB_WIDGET& w);

}  // namespace

extern "C" {

int PDB_Init(const wchar_t* dclFile) {
    Toolkit& t = toolkit();
    if (t.started) {
        box(kErrorBox, 39000);
        return 0;
    }
    // At most 19 characters are accepted, counted before ".dcl" is added; a name that already
    // contains a dot is used as given.
    if (!dclFile || std::wcslen(dclFile) >= 20) {
        internalError(__LINE__);
        return 0;
    }
    // Owner and title must be ready before the boxes below. The failing ways out clear the flag
    // again, so that the next attempt prepares them afresh.
    PDB_Er_Init();
    std::wstring name = dclFile;
    if (name.find(L'.') == std::wstring::npos) name += L".dcl";
    std::wstring found = ZUB_FindDcl(name.c_str());
    if (found.empty()) {
        box(kErrorBox, 39002, dclFile, L"(PDB_Init)");
        SetPDB_ErrorInit(0);
        return 0;
    }
    t.current = nullptr;
    t.fileId = -1;
    t.history.clear();
    t.cursor = -1;
    int id = -1;
    // A negative id counts as a failed load even when the host answers RTNORM, because -1 stands
    // for "no file" in fileId.
    if (ads_load_dialog(found.c_str(), &id) != RTNORM || id < 0) {
        box(kErrorBox, 39005, found.c_str());
        SetPDB_ErrorInit(0);
        return 0;
    }
    t.fileId = id;
    for (auto& c : t.channels) {
        c.status = kStatusFree;
        c.inUse = false;
        c.records = nullptr;
        c.lastClicked = c.beforeClicked = nullptr;
        c.okAction = nullptr;
        c.handle = nullptr;
        c.help.reset();
    }
    resetStandardButtons();
    resetSlots();
    for (auto& list : t.checkLists) list.reset();
    t.editPlaces.clear();
    for (auto& v : t.vectorSlots) v = {};
    t.highlightedFill = t.previousFill = nullptr;
    // Set only after the file is loaded and the tables are reset, so a failed PDB_Init can simply
    // be called again.
    t.started = true;
    t.okActionPending = false;
    t.restoring = false;
    t.phase = 0;
    t.firstClosed = -1;
    t.doneRequested = false;
    return 1;
}

int PDB_Ende() {
    Toolkit& t = toolkit();
    if (!t.started) {
        box(kErrorBox, 39006);
        return 0;
    }
    for (auto& c : t.channels) {
        c.okAction = nullptr;
        c.status = kStatusFree;
        // Frees the records directly instead of through PDB_New_End, which would keep them if a
        // restore cycle were still marked as running.
        freeRecords(c);
        c.inUse = false;
    }
    for (auto& list : t.checkLists) list.reset();
    t.editPlaces.clear();
    for (auto& v : t.vectorSlots) v = {};
    ads_unload_dialog(t.fileId);
    t.fileId = -1;
    t.current = nullptr;
    t.started = false;
    t.history.clear();
    t.cursor = -1;
    t.restoring = false;
    return PDB_Er_Close();
}

int PDB_IsPDBStart() { return toolkit().started ? 1 : 0; }

int PDB_IsRestore() { return toolkit().restoring ? 1 : 0; }

// Outside a restore cycle this takes the lowest free channel. Within one it hands back the channel
// the dialog had before, taken from the history, and ignores the name, button mode and OK action
// passed in, since the channel still holds them.
int PDB_New_Begin(const wchar_t* dialogName, int buttonMode, int16_t* channel, PDB_ACTION okAction) {
    Toolkit& t = toolkit();
    if (!t.started) {
        box(kErrorBox, 39006);
        return 0;
    }
    if (!channel) {
        internalError(__LINE__);
        return 0;
    }
    int taken = -1;
    if (t.restoring) {
        if (t.cursor < 0) {
            box(kErrorBox, 39007, static_cast<int>(*channel));
            return 0;
        }
        // The cursor stands on the dialog whose click is being replayed, so the dialog now opening
        // is the next node. With history channels 0, 1 and the cursor at 0, it moves to 1 and the
        // caller gets channel 1 again. PDB_New_Start compares the cursor before and after the
        // replay to see that this happened.
        ++t.cursor;
        if (t.cursor < static_cast<int>(t.history.size())) {
            taken = t.history[static_cast<std::size_t>(t.cursor)].channel;
            *channel = static_cast<int16_t>(taken);
            channelAt(taken).status = 0;
        } else {
            // Past the end of the history there is no channel to hand back: the caller's variable
            // stays as it was and the answer is still 1.
            t.cursor = -1;
        }
        if (taken < 0) return 1;
        Channel& c = channelAt(taken);
        if (c.buttonMode == 2 || c.buttonMode == 3) helpSetUp(c.name.c_str(), taken);
        return 1;
    }
    if (!dialogName) {
        internalError(__LINE__);
        return 0;
    }
    if (std::wcslen(dialogName) >= kNameLimit) {
        box(kErrorBox, 39014, dialogName, static_cast<int>(kNameLimit));
        return 0;
    }
    for (int i = 0; i < kChannels && taken < 0; ++i)
        if (!channelAt(i).inUse) taken = i;
    if (taken < 0) {
        box(kErrorBox, 39013, kChannels);
        return 0;
    }
    Channel& c = channelAt(taken);
    c.inUse = true;
    *channel = static_cast<int16_t>(taken);
    c.lastClicked = c.beforeClicked = nullptr;
    c.records = nullptr;
    c.name = dialogName;
    c.buttonMode = buttonMode;
    if (okAction) c.okAction = okAction;
    // Missing help gives a message but does not stop the dialog.
    if ((buttonMode == 2 || buttonMode == 3) && !helpSetUp(dialogName, taken)) box(kInfoBox, 39016, dialogName);
    return 1;
}

// Replaces the channel's help file and adds a context number. To be called after PDB_New_Begin,
// whose own help set-up drops earlier help. When the name is refused or the file is not found, the
// help set before stays.
int PDB_HelpSetExtraContext(int16_t channel, const wchar_t* helpName, int32_t context) {
    if (!checkChannel(channel, L"PDB_HelpSetExtraContext")) return 0;
    Toolkit& t = toolkit();
    if (t.restoring) return 1;
    t.extraContext = true;
    if (!helpName) {
        internalError(__LINE__);
        return 0;
    }
    if (std::wcslen(helpName) >= kNameLimit) {
        box(kInfoBox, 39014, helpName, static_cast<int>(kNameLimit));
        return 0;
    }
    std::wstring file = std::wstring(helpName) + L".hlp";
    std::wstring found = ZUB_FindDcl(file.c_str());
    if (found.empty()) {
        box(kInfoBox, 39075, file.c_str());
        return 0;
    }
    Channel& c = channelAt(channel);
    t.helpMap[static_cast<std::size_t>(channel)] = channel;
    c.help = HelpList{found, context};
    // Modes 2 and 3 are modes 0 and 1 with help, so a dialog begun without help gains it here; 2
    // and 3 stay as they are.
    if (c.buttonMode == 0) c.buttonMode = 2;
    else if (c.buttonMode == 1) c.buttonMode = 3;
    return 1;
}

// Creates the dialog, starts its tiles from the records and runs it. A normal close returns on the
// first pass; the loop goes round again only for the outermost dialog of a restore cycle, which
// reopens the dialogs from the history. The inner ones are reopened by nested calls, made when the
// replayed click runs its action again. A null return means the dialog could not be started or the
// cycle was given up.
PDB_WIDGET* PDB_New_Start(int16_t channelArg, int* status) {
    if (!checkChannel(channelArg, L"PDB_New_Start")) return nullptr;
    Toolkit& t = toolkit();
    int channel = channelArg;
    int dummy = 0;
    if (!status) status = &dummy;
    bool firstPass = true;
    for (;;) {
        if (t.restoring) {
            // While restoring, the history decides which channel is opened, not the argument.
            if (t.cursor >= 0 && t.cursor < static_cast<int>(t.history.size())) {
                channel = t.history[static_cast<std::size_t>(t.cursor)].channel;
            } else if (!firstPass) {
                // Nothing is left to reopen: the cycle ends here.
                abandonRestore(-1);
                *status = 0;
                return nullptr;
            }
        }
        firstPass = false;
        Channel& c = channelAt(channel);
        c.inUse = true;
        ads_hdlg handle = nullptr;
        if (ads_new_dialog(c.name.c_str(), t.fileId, NULLCB, &handle) != RTNORM) {
            box(kErrorBox, 39015, c.name.c_str());
            return nullptr;
        }
        c.handle = handle;
        bool failed = false;
        bindStandardButtons(channel, failed);
        c.status = 0;
        if (failed) {
            *status = 0;
            return nullptr;
        }
        for (PDB_WIDGET* w = c.records; w; w = w->next) {
            // The record is the toolkit's current one while its tile is being set up; the pointer
            // is cleared afterwards, on failure too.
            t.current = w;
            if (!startRecord(channel, *w)) {
                // The dialog has been created but not run, so it must be closed here; its records
                // stay until PDB_New_End.
                ads_done_dialog(handle, 0);
                t.current = nullptr;
                return nullptr;
            }
        }
        t.current = nullptr;
        bindInfoButton(handle);
        // Phase 1 is set while a pending OK action runs. The first dialog started in it moves to
        // phase 2 and replays its recorded click, and the next one started ends the phase and is
        // shown normally.
        if (t.phase == 2) {
            t.phase = 0;
            t.restoring = false;
        }
        // The last dialog of the history has no click left to replay: everything is open again,
        // the cycle is over and the user gets this dialog.
        if (t.restoring && isLastHistory(channel)) t.restoring = false;
        if (t.restoring || t.phase != 0) {
            if (t.phase == 1) {
                t.phase = 2;
                t.restoring = true;
            }
            HistoryNode* node = historyNode(channel);
            if (t.history.empty()) box(kInfoBox, 39007, channel);
            // A replayed action that opens its dialog moves the cursor through PDB_New_Begin. An
            // unchanged cursor while still restoring therefore means that nothing was opened.
            int cursorBefore = t.cursor;
            bool replayed = node && PDB_Akt_Make(channel, node->kind, node->slot);
            if (t.restoring && (!replayed || t.cursor == cursorBefore)) {
                // The recorded click opened no further dialog: the rest of the cycle is dropped
                // and this dialog is shown as it stands.
                abandonRestore(channel);
                c.status = 0;
            }
            // The replay runs the nested dialog to its end. If that left a restore status, this
            // dialog must close as well and is not shown; otherwise it is run now for the user.
            if (c.status != kStatusRestore) {
                int s = 0;
                ads_start_dialog(handle, &s);
                c.status = s;
            }
        } else {
            int s = 0;
            ads_start_dialog(handle, &s);
            c.status = s;
        }
        if (c.status != kStatusRestore) {
            *status = c.status;
            return c.records;
        }
        // Closing runs from the innermost dialog outwards, so the first to arrive here is the one
        // where the cycle began. After an OK action that is the dialog to be dropped.
        if (t.firstClosed == -1) t.firstClosed = channel;
        bool outermost = t.history.empty() || t.history.front().channel == channel;
        if (!outermost) {
            // Closes the dialog below with the restore status too, then returns so that the caller
            // can leave its action. With channels 0, 1, 2 open, 2 closes 1, 1 closes 0, and 0, at
            // the front of the history, carries on below.
            int before = channelBefore(channel);
            if (before != channel) ads_done_dialog(channelAt(before).handle, kStatusRestore);
            *status = kStatusRestore;
            return c.records;
        }
        // The outermost dialog of the cycle: run the pending action with every dialog closed, then
        // create the dialogs again, the outermost first.
        t.phase = t.okActionPending ? 1 : 0;
        // Cleared before the action so that only a PDB_New_Done called from the action itself is
        // seen afterwards.
        t.doneRequested = false;
        t.cursor = -1;
        if (PDB_ACTION action = t.pending) action();
        if (t.okActionPending) {
            // The dialog confirmed with OK is finished: its node goes, so that it is not reopened,
            // and its channel is freed. The dialogs below it come back.
            if (t.firstClosed >= 0) {
                removeHistory(t.firstClosed);
                if (channelAt(t.firstClosed).inUse) endForGood(t.firstClosed);
            }
            t.phase = 0;
        }
        t.okActionPending = false;
        t.pending = nullptr;
        // Reopening starts at the outermost node; each nested PDB_New_Begin moves one further.
        t.cursor = t.history.empty() ? -1 : 0;
        t.firstClosed = -1;
        // The action asked for the dialog to be done, so this channel is ended instead of being
        // reopened.
        if (t.doneRequested) {
            t.doneRequested = false;
            if (channelAt(channel).inUse) endForGood(channel);
        }
        // The cursor is tested first because it is -1 for an empty history, whose front must not
        // be read. The cycle is also given up when the action has cleared restoring or the
        // outermost channel has been ended.
        if (t.cursor < 0 || !t.restoring || !channelAt(t.history.front().channel).inUse) {
            abandonRestore(-1);
            *status = 0;
            return nullptr;
        }
    }
}

int PDB_New_End(int16_t channel) {
    if (!checkChannel(channel, L"PDB_New_End")) return 0;
    Toolkit& t = toolkit();
    // The records, slots and help must outlive the close, since PDB_New_Start rebuilds the dialog
    // from them.
    if (t.restoring) return 1;
    Channel& c = channelAt(channel);
    freeRecords(c);
    c.okAction = nullptr;
    releaseStandardButtons(channel);
    c.help.reset();
    releaseSlots(channel);
    c.status = kStatusFree;
    c.inUse = false;
    c.handle = nullptr;
    return 1;
}

int PDB_New_Done(int16_t channel, int status) {
    if (!checkChannel(channel, L"PDB_New_Done")) return 0;
    // 0 and 1 are the statuses of Cancel and OK and are refused here without a message.
    if (status < 2) return 0;
    Toolkit& t = toolkit();
    // Without its node the dialog is not reopened by a restore cycle.
    removeHistory(channel);
    Channel& c = channelAt(channel);
    ads_done_dialog(c.handle, status);
    t.doneRequested = true;
    c.status = status;
    return 1;
}

PDB_WIDGET* PDB_Get_LastClicked(int16_t channel) {
    return checkChannel(channel, L"PDB_Get_LastClicked") ? channelAt(channel).lastClicked : nullptr;
}

PDB_WIDGET* PDB_Get_BeforeClicked(int16_t channel) {
    return checkChannel(channel, L"PDB_Get_BeforeClicked") ? channelAt(channel).beforeClicked : nullptr;
}

PDB_WIDGET* PDB_Typ_Widg(int16_t channel, int kind, const wchar_t* key) {
    if (!checkChannel(channel, L"PDB_Typ_Widg")) return nullptr;
    return findRecord(channel, static_cast<uint32_t>(kind), key);
}

}  // extern "C"

namespace pdb {

// Shares the rule of PDB_New_End: during a restore cycle it frees nothing.
int endChannel(int channel) { return PDB_New_End(static_cast<int16_t>(channel)); }

PDB_WIDGET* PDB_Out_Widg(int channel, const wchar_t* key) {
    if (!checkChannel(channel, L"PDB_Out_Widg")) return nullptr;
    return findRecord(channel, key);
}

// Repeats a recorded click by calling the tile's slot with a callback packet built from the
// record, as if the host had reported it. Returns 0, without calling anything, when the record is
// missing, has no action or is of a kind not replayed, such as a check or edit box.
int PDB_Akt_Make(int channel, uint32_t kind, int slot) {
    if (!checkChannel(channel, L"PDB_Akt_Make")) return 0;
    Toolkit& t = toolkit();
    PDB_WIDGET* w = findBySlot(channel, kind, slot);
    // A list box's actions belong to its entries: it is replayed through its selection.
    if (!w || (!w->action && kind != kList)) return 0;
    if (kind != kPush && kind != kList && kind != kImageButton && kind != kFill && kind != kVector) return 0;
    HistoryNode* node = historyNode(channel);
    // The packet holds plain pointers, so the texts are copied into locals that last through the
    // call, even if the action changes the record.
    std::wstring value = kind == kList ? std::to_wstring(w->value.integer) : std::wstring(w->text);
    std::wstring key = w->key;
    ads_callback_packet packet;
    packet.dialog = channelAt(channel).handle;
    packet.tile = key.data();
    packet.value = value.data();
    // A push button knows only a plain selection. The other kinds repeat the recorded reason,
    // since a single and a double click may lead to different actions; without a node a double
    // click is assumed.
    packet.reason = kind == kPush ? CBR_SELECT : (node ? node->reason : CBR_DOUBLE_CLICK);
    if (kind == kImageButton || kind == kFill || kind == kVector) {
        packet.x = w->clickX;
        packet.y = w->clickY;
    }
    callSlot(kind, slot, &packet);
    // Still restoring after the action means that the dialogs are being closed or reopened, so
    // PDB_New_Start must not show this one. It sets the status back to 0 when the click opened
    // nothing.
    if (t.restoring) channelAt(channel).status = kStatusRestore;
    return 1;
}

}  // namespace pdb

namespace {

// Stores the tile's size in the record for the drawing that follows. The host knows it only once
// the dialog has been created; a width or height below 1 shows the message and fails the start.
bool sized(int channel, PDB_WIDGET& w, int message) {
    short cx = 0, cy = 0;
    ads_dimensions_tile(channelAt(channel).handle, w.key, &cx, &cy);
    if (cx < 1 || cy < 1) {
        box(kInfoBox, message, static_cast<int>(cx), static_cast<int>(cy));
        return false;
    }
    w.width = static_cast<uint16_t>(cx);
    w.height = static_cast<uint16_t>(cy);
    return true;
}

void applyMode(int channel, PDB_WIDGET& w) {
    // Mode 100 is the toolkit's own value for the tile that gets the focus and is not passed to
    // the host as a mode.
    if (w.mode == 100) makeFocusTile(channel, w);
    else ads_mode_tile(channelAt(channel).handle, w.key, static_cast<short>(w.mode));
}

// Takes a slot from the pool of the record's kind and ties the tile's callback to it. A used-up
// pool fails the start, with a message naming the pool size, except for push buttons, which have
// no message and go to the log.
bool slotted(int channel, PDB_WIDGET& w, int message, int size) {
    int slot = takeSlot(w.kind, channel, w);
    if (slot < 0) {
        if (w.kind == kPush) internalError(__LINE__);
        else box(kErrorBox, message, size);
        return false;
    }
    bindSlot(w.kind, channelAt(channel).handle, w.key, slot);
    return true;
}

// Fills the box and marks the selection. Entries are matched by number or by their selected flag,
// but the tile is set by position: with numbers 5 and 7 and an initial value of 7, the tile gets
// "1". If several entries match, all keep their flag and the last one's position is used. An
// initial value of -1 selects nothing and leaves the flags alone.
void fillList(ads_hdlg handle, PDB_WIDGET& w) {
    ads_start_list(handle, w.key, LIST_NEW, 0);
    std::wstring selection = L"0";
    int position = 0;
    int count = 0;
    for (PDB_LIST_EL* e = w.list; e; e = e->next, ++position, ++count) {
        // An entry without text still adds a line, so that positions in the box and in the list
        // agree.
        ads_add_list(e->text ? e->text : L"");
        if (w.value.integer == -1) continue;
        if (e->number == w.value.integer || e->selected) {
            e->selected = 1;
            selection = std::to_wstring(position);
        } else {
            e->selected = 0;
        }
    }
    ads_end_list();
    if (w.value.integer == -1) return;
    // A single empty or blank entry only stands for an empty list and is not highlighted. The
    // count of 1 also ensures that the list's head is not null.
    bool blankOnly = count == 1 && w.list->text && (w.list->text[0] == 0 || std::wcscmp(w.list->text, L" ") == 0);
    if (!blankOnly) ads_set_tile(handle, w.key, selection.c_str());
}

// Checks a real or integer text and writes it back in its print format, to the record as well as
// the tile, so that both hold the same text. Other value types pass unchanged; a refused text
// fails the start of the dialog.
bool formatEdit(ads_hdlg handle, PDB_WIDGET& w) {
    std::wstring printed = w.text;
    if (w.valueType == 1) {
        int16_t width = 0, decimals = 0;
        int32_t exponent = 0;
        if (!PDB_CheckReal(w.text, &width, &exponent, &decimals)) {
            box(kErrorBox, 39040, w.text, w.key);
            return false;
        }
        printed = printReal(w.text, width, exponent, decimals);
    } else if (w.valueType == 2) {
        int16_t width = 0;
        if (!PDB_CheckInt(w.text, &width)) {
            box(kErrorBox, 39041, w.text, w.key);
            return false;
        }
        printed = printInt(w.text, width);
    }
    setText(w, printed.c_str());
    ads_set_tile(handle, w.key, printed.c_str());
    return true;
}

bool startRecord(int channel, PDB_WIDGET& w) {
    ads_hdlg handle = channelAt(channel).handle;
    switch (w.kind) {
    case kText:
        ads_set_tile(handle, w.key, w.text);
        ads_mode_tile(handle, w.key, static_cast<short>(w.mode));
        return true;
    case kPush:
    case kCheck:
    case kRadio:
    case kSlider: {
        // Indexed by kind: 2 check box, 3 radio button, 10 slider. The push button's entry is 0
        // because slotted logs its failure instead of showing a message.
        const int messages[] = {0, 0, 39031, 39032, 0, 0, 0, 0, 0, 0, 39038};
        if (!slotted(channel, w, messages[w.kind], kPoolSizes[w.kind])) return false;
        ads_set_tile(handle, w.key, w.text);
        applyMode(channel, w);
        return true;
    }
    case kList:
        if (!slotted(channel, w, 39035, kPoolSizes[kList])) return false;
        ads_client_data_tile(handle, w.key, w.key);
        fillList(handle, w);
        applyMode(channel, w);
        return true;
    case kSlide:
    case kImageButton: {
        if (!sized(channel, w, 39021)) return false;
        // Flags from 10 up carry the frame setting in what is left after taking off 10: 11 draws a
        // frame like 1, and 10 draws none, like 0.
        int frame = w.frameFlag >= 10 ? w.frameFlag - 10 : w.frameFlag;
        if (w.kind == kImageButton && !slotted(channel, w, 39033, kPoolSizes[kImageButton])) return false;
        ads_start_image(handle, w.key);
        ads_slide_image(0, 0, w.width, w.height, w.text);
        // Painted after the slide, so that the slide does not cover the frame, and before the
        // image is ended, because the host draws only between start and end.
        if (frame != 0) paintFrame(0, 0, w.width, w.height, w.frameColour);
        ads_end_image();
        applyMode(channel, w);
        return true;
    }
    case kFill: {
        // A fill tile keeps its colour number as decimal text in the record; text that does not
        // start with a number gives 0.
        int colour = static_cast<int>(std::wcstol(w.text, nullptr, 10));
        if (!sized(channel, w, 39022)) return false;
        if (!slotted(channel, w, 39034, kPoolSizes[kFill])) return false;
        ads_start_image(handle, w.key);
        ads_fill_image(0, 0, w.width, w.height, colour);
        if (w.frameFlag != 0) paintFrame(0, 0, w.width, w.height, w.frameColour);
        ads_end_image();
        applyMode(channel, w);
        return true;
    }
    case kEdit:
        if (!slotted(channel, w, 39036, kPoolSizes[kEdit])) return false;
        if (!formatEdit(handle, w)) return false;
        applyMode(channel, w);
        return true;
    case kVector: {
        // Does not go through slotted because the slot number is needed afterwards: the image to
        // draw is found under it in vectorSlots. A failed drawing fails the start of the dialog.
        int slot = takeSlot(kVector, channel, w);
        if (slot < 0) {
            box(kErrorBox, 39037, kPoolSizes[kVector]);
            return false;
        }
        bindSlot(kVector, handle, w.key, slot);
        return drawVectorTile(handle, w, toolkit().vectorSlots[static_cast<std::size_t>(slot)].image) != 0;
    }
    default: return true;
    }
}

}  // namespace
