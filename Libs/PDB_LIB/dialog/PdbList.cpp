// Entry lists and the list boxes that show them: building (in order or sorted without
// duplicates), freeing and counting the caller's lists, and the operations that change a list
// box's entries while its dialog runs, keeping the entries, the record and the host's tile in step.
#include <cstdlib>
#include <cwchar>
#include <string>

#include "PdbToolkit.h"

namespace pdb {

namespace {

// A null text is copied as an empty one. The copy comes from malloc and must be released with
// free; null means that memory ran out.
wchar_t* copyText(const wchar_t* text) {
    std::size_t length = std::wcslen(text ? text : L"");
    auto* copy = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (copy) std::wmemcpy(copy, text ? text : L"", length + 1);
    return copy;
}

// A new entry with its own copy of the text; none (after message 39003) when memory runs out.
PDB_LIST_EL* newEntry(const wchar_t* text, int selected, PDB_ACTION action, int number) {
    auto* e = static_cast<PDB_LIST_EL*>(std::malloc(sizeof(PDB_LIST_EL)));
    if (!e) {
        box(kErrorBox, 39003, L"Liste erzeugen");
        return nullptr;
    }
    e->text = copyText(text);
    if (!e->text) {
        std::free(e);
        box(kErrorBox, 39003, L"Liste erzeugen (Zeile speichern");
        return nullptr;
    }
    e->next = nullptr;
    e->number = static_cast<int16_t>(number);
    e->selected = selected;
    e->action = action;
    return e;
}

// Takes the entry alone; the caller must have read or relinked next before.
void freeEntry(PDB_LIST_EL* e) {
    std::free(e->text);
    std::free(e);
}

// Null counts as an empty text, so entries without text can be compared as well.
int lowerCaseCompare(const wchar_t* a, const wchar_t* b) { return ::wcscasecmp(a ? a : L"", b ? b : L""); }

// The list box record of a key, after the channel and key checks under the operation's name.
PDB_WIDGET* listBox(int16_t channel, const wchar_t* key, const wchar_t* operation) {
    if (!checkChannel(channel, operation)) return nullptr;
    if (!key) {
        box(kInfoBox, 39019, operation);
        return nullptr;
    }
    return PDB_Typ_Widg(channel, kList, key);
}

// Indexes without a check, so the channel must have passed checkChannel or listBox first.
ads_hdlg handleOf(int16_t channel) { return toolkit().channels[static_cast<std::size_t>(channel)].handle; }

// The whole chain is sent in order, which makes an entry's place in the chain its row in the tile.
void sendEntries(ads_hdlg handle, const PDB_WIDGET& w, int operation) {
    ads_start_list(handle, w.key, static_cast<short>(operation), 0);
    for (PDB_LIST_EL* e = w.list; e; e = e->next) ads_add_list(e->text ? e->text : L"");
    ads_end_list();
}

// The position of the last selected entry, or the given answer when none is.
int lastSelected(const PDB_LIST_EL* list, int none) {
    // The search runs to the end because the last selected entry wins: with entries 1 and 3
    // selected the answer is 3.
    int position = 0, found = none;
    for (const PDB_LIST_EL* e = list; e; e = e->next, ++position)
        if (e->selected) found = position;
    return found;
}

void sendSelection(int16_t channel, const PDB_WIDGET& w, int position) {
    // During a restore the tile is left alone; the selection then lives only in the entries and
    // the record.
    if (toolkit().restoring) return;
    ads_set_tile(handleOf(channel), w.key, std::to_wstring(position).c_str());
}

// The head is passed by reference and ends as null, so the caller keeps no pointer to freed
// entries.
void freeList(PDB_LIST_EL*& head) {
    while (head) {
        PDB_LIST_EL* next = head->next;
        freeEntry(head);
        head = next;
    }
}

}  // namespace

}  // namespace pdb

using namespace pdb;

extern "C" {

int PDB_Cr_Liste(PDB_LIST_EL** head, const wchar_t* text, int selected, PDB_ACTION action, int number) {
    if (!head) return 0;
    int position = 0;
    // Walking the link fields instead of the entries lets an empty list and a filled one be
    // extended by the same assignment.
    PDB_LIST_EL** end = head;
    for (; *end; end = &(*end)->next) ++position;
    // A number of -1 stands for the entry's own position: the third entry gets 2. Any other number
    // is stored as given.
    PDB_LIST_EL* e = newEntry(text, selected, action, number == -1 ? position : number);
    if (!e) return 0;
    *end = e;
    return 1;
}

int PDB_Cr_L_Srt(PDB_LIST_EL** head, const wchar_t* text, int selected, PDB_ACTION action) {
    if (!head) return 0;
    // A text already present, ignoring case, counts as success. The old entry keeps its selection
    // and action, and the new ones are dropped.
    for (PDB_LIST_EL* e = *head; e; e = e->next)
        if (lowerCaseCompare(e->text, text) == 0) return 1;
    PDB_LIST_EL* e = newEntry(text, selected, action, 0);
    if (!e) return 0;
    // The new entry goes before the first one that sorts after it: "Bahn" added to "apfel" and
    // "Birne" lands between them.
    PDB_LIST_EL** place = head;
    while (*place && lowerCaseCompare(text, (*place)->text) >= 0) place = &(*place)->next;
    e->next = *place;
    *place = e;
    // All entries are renumbered from 0, because an insertion shifts those behind it and
    // listDispatch finds entries by number.
    int number = 0;
    for (PDB_LIST_EL* p = *head; p; p = p->next) p->number = static_cast<int16_t>(number++);
    return 1;
}

// A list box record points at the caller's entries, so a list must not be freed while a running
// dialog still shows it.
void PDB_Dl_Liste(PDB_LIST_EL** head) {
    if (head) freeList(*head);
}

int PDB_ListElementsCount(PDB_LIST_EL* head) {
    int count = 0;
    for (; head; head = head->next) ++count;
    return count;
}

int PDB_Add_List(int16_t channel, const wchar_t* key, const wchar_t* text, PDB_ACTION action, int select) {
    PDB_WIDGET* w = listBox(channel, key, L"PDB_Add_List");
    if (!w) return 0;
    ads_hdlg handle = handleOf(channel);
    // LIST_APPEND keeps the rows already in the tile, so only the new text is sent.
    ads_start_list(handle, w->key, LIST_APPEND, 0);
    int position = 0, selection = 0;
    // After the loop position equals the number of old entries, which is the row and number of the
    // new one. With select 1 the others lose their selection; otherwise the last selected row is
    // sent again, or row 0 when there was none.
    for (PDB_LIST_EL* e = w->list; e; e = e->next, ++position) {
        if (!e->selected) continue;
        if (select == 1) e->selected = 0;
        else selection = position;
    }
    ads_add_list(text ? text : L"");
    ads_end_list();
    if (select == 1) selection = position;
    sendSelection(channel, *w, selection);
    return PDB_Cr_Liste(&w->list, text, select, action, position);
}

// Builds a complete new chain and swaps it in at the end, so running out of memory leaves the old
// list and the tile untouched. The caller's head must be the chain the record shows, since that
// chain is what gets freed.
int PDB_Ins_List(int16_t channel, const wchar_t* key, const wchar_t* text, PDB_ACTION action, int select,
                 int position, PDB_LIST_EL** head) {
    if (!head || !*head) {
        internalError(__LINE__);
        return 0;
    }
    PDB_WIDGET* w = listBox(channel, key, L"PDB_Ins_List");
    if (!w) return 0;
    PDB_LIST_EL* fresh = nullptr;
    int counter = 0;
    bool inserted = false;
    for (PDB_LIST_EL* old = w->list; old; old = old->next) {
        // Counter numbers the new chain: inserting at 1 into A, B, C gives A, the new entry, B, C
        // with numbers 0 to 3. A position that belongs to no old entry matches nothing, and
        // inserted stays false.
        if (counter == position) {
            if (!PDB_Cr_Liste(&fresh, text, select, action, counter++)) {
                internalError(__LINE__);
                freeList(fresh);
                return 0;
            }
            inserted = true;
        }
        int selected = select == 1 ? 0 : old->selected;
        if (!PDB_Cr_Liste(&fresh, old->text, selected, old->action, counter++)) {
            internalError(__LINE__);
            freeList(fresh);
            return 0;
        }
    }
    w->list = fresh;
    sendEntries(handleOf(channel), *w, LIST_NEW);
    if (select == 1 && inserted) sendSelection(channel, *w, position);
    // The old entries go only now, after the record and the tile have the new chain and the old
    // texts have been copied.
    freeList(*head);
    *head = fresh;
    return 1;
}

// Removes every selected entry, not just the first, and closes the gaps in the numbering of the
// rest.
int PDB_Dlt_List(int16_t channel, const wchar_t* key) {
    if (!checkChannel(channel, L"PDB_Dlt_List")) return 0;
    if (!key) {
        box(kInfoBox, 39019, L"PDB_Dlt_List");
        return 0;
    }
    PDB_WIDGET* w = PDB_Typ_Widg(channel, kList, key);
    if (!w) {
        box(kInfoBox, 39026, key);
        return 0;
    }
    int number = 0;
    // Place points at the link leading to the current entry, so removing the first entry updates
    // the record's head without a special case. It moves on only past entries that stay.
    for (PDB_LIST_EL** place = &w->list; *place;) {
        PDB_LIST_EL* e = *place;
        if (e->selected) {
            *place = e->next;
            freeEntry(e);
        } else {
            e->number = static_cast<int16_t>(number++);
            place = &e->next;
        }
    }
    sendEntries(handleOf(channel), *w, LIST_NEW);
    return 1;
}

// Deleting the first entry leaves the caller's head pointing at freed memory; this variant hands
// back the record's new head, which is null when nothing is left.
int PDB_DeleteSlctStr(int16_t channel, const wchar_t* key, PDB_LIST_EL** head) {
    if (!head || !*head || !PDB_Dlt_List(channel, key)) {
        internalError(__LINE__);
        return 0;
    }
    PDB_WIDGET* w = PDB_Typ_Widg(channel, kList, key);
    if (!w) {
        box(kInfoBox, 39026, key);
        return 0;
    }
    *head = w->list;
    return 1;
}

int PDB_Slc_List(int16_t channel, const wchar_t* key, int position) {
    PDB_WIDGET* w = listBox(channel, key, L"PDB_Slc_List");
    if (!w) return 0;
    // A position past the end counts as success and changes nothing.
    if (position >= PDB_ListElementsCount(w->list)) return 1;
    int at = 0;
    // Position -1 matches no entry and so clears the selection. It is also stored in the record,
    // where listDispatch takes it as the mark of a list that accepts no clicks.
    for (PDB_LIST_EL* e = w->list; e; e = e->next, ++at) e->selected = at == position ? 1 : 0;
    sendEntries(handleOf(channel), *w, LIST_CHANGE);
    w->value.integer = static_cast<int16_t>(position);
    sendSelection(channel, *w, position);
    return 1;
}

int PDB_ListChangeStringByKanal(int16_t channel, const wchar_t* key, const wchar_t* text, int number) {
    if (!checkChannel(channel, L"PDB_ListChangeStringByKanal")) return 0;
    if (!key) {
        box(kInfoBox, 39019, L"PDB_ListChangeStringByKanal");
        return 0;
    }
    PDB_WIDGET* w = PDB_Typ_Widg(channel, kList, key);
    if (!w || number >= PDB_ListElementsCount(w->list)) {
        internalError(__LINE__);
        return 0;
    }
    // The entry is found by its number, which need not be its place in the chain; when none
    // carries the number the call fails without a report.
    PDB_LIST_EL* e = w->list;
    while (e && e->number != number) e = e->next;
    if (!e) return 0;
    // The copy is made before the old text is freed, so a failure keeps the old text and the new
    // one may even point into it.
    wchar_t* copy = e->text ? copyText(text) : nullptr;
    if (!copy) {
        internalError(__LINE__);
        return 0;
    }
    std::free(e->text);
    e->text = copy;
    if (!toolkit().restoring) {
        sendEntries(handleOf(channel), *w, LIST_NEW);
        // LIST_NEW refills the tile, so the selection has to be sent again; -1 means there is none
        // to send.
        int selected = lastSelected(w->list, -1);
        if (selected >= 0) sendSelection(channel, *w, selected);
    }
    return 1;
}

int PDB_Chn_List(int16_t channel, const wchar_t* key, PDB_LIST_EL* list) {
    PDB_WIDGET* w = listBox(channel, key, L"PDB_Chn_List");
    if (!w) return 0;
    // The record takes the pointer, not a copy, and the former chain is not freed. Both lists stay
    // the caller's, and the new one must live as long as the box shows it.
    w->list = list;
    sendEntries(handleOf(channel), *w, LIST_NEW);
    sendSelection(channel, *w, lastSelected(list, 0));
    return 1;
}

// The text still belongs to the first selected entry; it is valid only until that entry is freed
// or its text replaced.
const wchar_t* PDB_ListReadSelectStr(int16_t channel, const wchar_t* key) {
    PDB_WIDGET* w = listBox(channel, key, L"PDB_ListReadSelectStr");
    for (PDB_LIST_EL* e = w ? w->list : nullptr; e; e = e->next)
        if (e->selected) return e->text;
    return nullptr;
}

// Gives the entry's place in the chain, not its number. A missing list box and an empty selection
// both give -1.
int PDB_ListReadSelectInt(int16_t channel, const wchar_t* key) {
    PDB_WIDGET* w = listBox(channel, key, L"PDB_ListReadSelectInt");
    int position = 0;
    for (PDB_LIST_EL* e = w ? w->list : nullptr; e; e = e->next, ++position)
        if (e->selected) return position;
    return -1;
}

}  // extern "C"
