// The creating tile operations: one widget record per tile, appended to the channel's list.
#include <cwchar>
#include <new>

#include "PdbToolkit.h"
#include "ZubAtof.h"

using namespace pdb;

namespace {

// Carries one tile's settings from a PDB_ operation to addRecord, so each operation sets only what
// differs from these defaults. Several members change meaning with the kind: frameFlag holds the
// initial selection for a list and the editCheck result for a push button, frameColour holds the
// group for a radio button, and clickMode holds the background for a plain slide. Both pointers
// are borrowed, so whatever they point to must live until addRecord returns.
struct NewRecord {
    uint32_t kind = kText;
    const wchar_t* text = nullptr;
    PDB_ACTION action = nullptr;
    uint32_t valueType = 0;
    int16_t integer = 0;
    int frameFlag = 0;
    int frameColour = 0;
    uint32_t clickMode = 0;
    int mode = 0;
    uint32_t hideFlag = 0;
    uint16_t width = 0, height = 0;
    PDB_LIST_EL* list = nullptr;
    int16_t slot = -1;
};

// Steps 1 and 2 of every creating operation: 1 to go on, 0 failed, 2 restoring (answer 1).
int admit(int16_t channel, const wchar_t* operation, const wchar_t* key, const wchar_t* tileWord) {
    if (!checkChannel(channel, operation)) return 0;
    // Tested before the key, so during a restore even a null key is answered with 1 and no record
    // is added.
    if (toolkit().restoring) return 2;
    if (!key) {
        box(kErrorBox, 39019, tileWord);
        return 0;
    }
    return 1;
}

// Builds the record completely before linking it, so a failed allocation returns null and leaves
// the channel's list as it was. It indexes the channel without a check of its own, so callers must
// have got 1 from admit first.
PDB_WIDGET* addRecord(int16_t channel, const wchar_t* key, const NewRecord& r) {
    auto* w = new (std::nothrow) PDB_WIDGET{};
    if (!w) {
        box(kErrorBox, 39003, L"den Neue Widget");
        return nullptr;
    }
    std::size_t keyLength = std::wcslen(key);
    // The record owns its own copy of the key, terminator included, so the caller's string may go
    // away afterwards.
    w->key = new (std::nothrow) wchar_t[keyLength + 1];
    if (!w->key) {
        delete w;
        box(kErrorBox, 39003, L"den Schlüssel");
        return nullptr;
    }
    std::wmemcpy(w->key, key, keyLength + 1);
    setText(*w, r.text);
    w->kind = r.kind;
    w->action = r.action;
    w->valueType = r.valueType;
    w->value.integer = r.integer;
    // The frame members narrow to 16 bits here: a frameColour of -1 is stored as 65535, and a
    // radio group beyond 65535 loses its high bits.
    w->frameFlag = static_cast<int16_t>(r.frameFlag);
    w->frameColour = static_cast<uint16_t>(r.frameColour);
    w->clickMode = r.clickMode;
    w->mode = static_cast<uint16_t>(r.mode);
    w->hideFlag = r.kind == kPush ? r.hideFlag : 0;
    w->width = r.width;
    w->height = r.height;
    w->list = r.list;
    w->slot = r.slot;
    // Only edit boxes derive their value from the text. The other kinds keep the integer passed in
    // r.integer, which is 0 unless the operation set it.
    if (r.kind == kEdit) {
        if (r.valueType == 1) {
            w->value.real = ZUB_atof(r.text);
        } else if (r.valueType == 2) {
            // Parses leading decimal digits and narrows to 16 bits: "12abc" gives 12, a null text
            // gives 0, and "70000" gives 4464 because 65536 drops out.
            w->value.integer = static_cast<int16_t>(r.text ? std::wcstol(r.text, nullptr, 10) : 0);
        } else if (r.valueType == 3) {
            // The buffer starts zeroed and at most kEditBuffer - 1 characters are copied in below,
            // so longer text is cut and the last element stays the terminator.
            w->value.string = new (std::nothrow) wchar_t[kEditBuffer]{};
            if (!w->value.string) {
                delete[] w->key;
                delete w;
                box(kErrorBox, 39003, L"den Editinhalt");
                return nullptr;
            }
            if (r.text) std::wcsncpy(w->value.string, r.text, kEditBuffer - 1);
        }
    }
    // tail points at the link to fill rather than at a record, so an empty list needs no special
    // case. Records therefore stand in creation order, and each append walks the whole list.
    PDB_WIDGET** tail = &toolkit().channels[static_cast<std::size_t>(channel)].records;
    while (*tail) tail = &(*tail)->next;
    *tail = w;
    return w;
}

// Shared path of the slide image and the image button. The kind picks the operation name for the
// channel check and the value type; everything else is passed through to the record.
int addSlideRecord(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour, const wchar_t* slide,
                   const wchar_t* key, uint32_t kind, uint32_t clickMode, int mode, const wchar_t* word) {
    int go = admit(channel, kind == kSlide ? L"PDB_Slide_Img" : L"PDB_Button_Img", key, word);
    // Turns the three answers of admit into the public result: restoring (2) becomes success
    // without a record, and 0 stays failure.
    if (go != 1) return go == 2 ? 1 : 0;
    std::wstring resolved = resolveSlide(slide);
    // r.text points into resolved, so resolved has to remain in scope and unchanged until
    // addRecord has returned.
    NewRecord r;
    r.kind = kind;
    r.text = resolved.c_str();
    r.action = action;
    r.valueType = kind == kImageButton ? 2 : 0;
    r.frameFlag = frameFlag;
    r.frameColour = frameColour;
    r.clickMode = clickMode;
    r.mode = mode;
    return addRecord(channel, key, r) ? 1 : 0;
}

}  // namespace

namespace pdb {

// The slide image with a background colour (-1111 none); not exported.
int PDB_Slide_Img_Bg(int16_t channel, int frameFlag, int frameColour, const wchar_t* slide, const wchar_t* key,
                     int background, int mode) {
    // The background travels in the clickMode member, where -1111 becomes 4294966185 as unsigned.
    // PDB_Chn_Slide_Img casts it back to signed and relies on the null action passed here to tell
    // a background from a real click mode.
    return addSlideRecord(channel, nullptr, frameFlag, frameColour, slide, key, kSlide,
                          static_cast<uint32_t>(background), mode, L"Slide_Imeg");
}

}  // namespace pdb

extern "C" {

int PDB_Inp_Text(int16_t channel, const wchar_t* text, const wchar_t* key, int mode) {
    int go = admit(channel, L"PDB_Inp_Text", key, L"Text");
    if (go != 1) return go == 2 ? 1 : 0;
    NewRecord r;
    r.text = text;
    r.mode = mode;
    return addRecord(channel, key, r) ? 1 : 0;
}

// The click mode is fixed at 1, and editCheck is reduced to a flag in frameFlag: only exactly 1
// sets it. This is also the one kind for which addRecord keeps hideFlag.
int PDB_Inp_Push(int16_t channel, PDB_ACTION action, int hideFlag, const wchar_t* label, const wchar_t* key,
                 int editCheck, int mode) {
    int go = admit(channel, L"PDB_Inp_Push", key, L"Pushbutton");
    if (go != 1) return go == 2 ? 1 : 0;
    NewRecord r;
    r.kind = kPush;
    r.text = label;
    r.action = action;
    r.hideFlag = static_cast<uint32_t>(hideFlag);
    r.frameFlag = editCheck == 1 ? 1 : 0;
    r.clickMode = 1;
    r.mode = mode;
    return addRecord(channel, key, r) ? 1 : 0;
}

namespace {

// A check box or radio button record: on only for 1, its value as text and as a number.
NewRecord toggleRecord(uint32_t kind, int on, PDB_ACTION action, int mode) {
    NewRecord r;
    r.kind = kind;
    // Any state other than 1 counts as off, so 2 gives "0" and 0. The texts are literals, so the
    // pointer stays valid after the record is returned by value.
    r.text = on == 1 ? L"1" : L"0";
    r.action = action;
    r.valueType = 2;
    r.integer = on == 1 ? 1 : 0;
    r.mode = mode;
    return r;
}

}  // namespace

int PDB_Inp_Check(int16_t channel, PDB_ACTION action, int checked, const wchar_t* key, int mode) {
    int go = admit(channel, L"PDB_Inp_Check", key, L"Checkboxes");
    if (go != 1) return go == 2 ? 1 : 0;
    return addRecord(channel, key, toggleRecord(kCheck, checked, action, mode)) ? 1 : 0;
}

int PDB_Inp_Radio(int16_t channel, PDB_ACTION action, int on, int group, const wchar_t* key, int mode) {
    int go = admit(channel, L"PDB_Inp_Radio", key, L"Radiobuttons");
    if (go != 1) return go == 2 ? 1 : 0;
    NewRecord r = toggleRecord(kRadio, on, action, mode);
    // A radio button has no frame colour here; the member carries its group number instead.
    r.frameColour = group;
    return addRecord(channel, key, r) ? 1 : 0;
}

int PDB_Inp_List(int16_t channel, int initialSelection, const wchar_t* key, PDB_LIST_EL** list, int clickMode,
                 int mode) {
    int go = admit(channel, L"PDB_Inp_List", key, L"Listboxes");
    if (go != 1) return go == 2 ? 1 : 0;
    // Both a null pointer and an empty list are refused with an info box, so a list record is
    // created only with at least one entry.
    if (!list || !*list) {
        box(kInfoBox, 39024, static_cast<int>(channel));
        return 0;
    }
    NewRecord r;
    r.kind = kList;
    r.text = L"";
    r.valueType = 2;
    r.integer = static_cast<int16_t>(initialSelection);
    // The selection is stored twice: in integer as the current value and in frameFlag as the
    // initial one.
    r.frameFlag = initialSelection;
    // Takes the head as it is now and copies no entries. The caller's list must outlive the
    // record, and a later change to the caller's head variable does not reach it.
    r.list = *list;
    // Only 1 and 2 are accepted as click modes; every other number becomes 0.
    r.clickMode = clickMode == 1 || clickMode == 2 ? static_cast<uint32_t>(clickMode) : 0;
    r.mode = mode;
    return addRecord(channel, key, r) ? 1 : 0;
}

int PDB_Slide_Img(int16_t channel, int frameFlag, int frameColour, const wchar_t* slide, const wchar_t* key, int mode) {
    return PDB_Slide_Img_Bg(channel, frameFlag, frameColour, slide, key, kNoBackground, mode);
}

int PDB_Button_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour, const wchar_t* slide,
                   const wchar_t* key, int clickMode, int mode) {
    return addSlideRecord(channel, action, frameFlag, frameColour, slide, key, kImageButton,
                          static_cast<uint32_t>(clickMode), mode, L"Button_Image");
}

int PDB_Fill_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour, int fillColour, const wchar_t* key,
                 int clickMode, int mode) {
    int go = admit(channel, L"PDB_Fill_Img", key, L"Fill_Image");
    if (go != 1) return go == 2 ? 1 : 0;
    // The fill colour is kept as decimal text, so 7 is stored as "7". The string must outlive the
    // addRecord call because r.text points into it.
    std::wstring colour = std::to_wstring(fillColour);
    NewRecord r;
    r.kind = kFill;
    r.text = colour.c_str();
    r.action = action;
    r.valueType = 2;
    r.frameFlag = frameFlag;
    r.frameColour = frameColour;
    r.clickMode = static_cast<uint32_t>(clickMode);
    r.mode = mode;
    if (!addRecord(channel, key, r)) return 0;
    // Both fill pointers are dropped only once the new record exists; a failed or restoring call
    // leaves them alone.
    toolkit().highlightedFill = toolkit().previousFill = nullptr;
    return 1;
}

// Creates an edit box and, if it has checks, parks their list in a place until the box is started.
// The place is recorded in editPlaces under the record's address, where PDB_EditChangeType looks
// it up.
int PDB_Button_Edt(int16_t channel, PDB_ACTION action, const wchar_t* text, const wchar_t* key, int valueType,
                   const wchar_t** checks, int mode) {
    int go = admit(channel, L"PDB_Button_Edt", key, L"Editbox");
    if (go != 1) return go == 2 ? 1 : 0;
    Toolkit& t = toolkit();
    int place = -1;
    for (int i = 0; i < kCheckLists && place < 0; ++i)
        if (!t.checkLists[static_cast<std::size_t>(i)] && t.pools[kEdit][static_cast<std::size_t>(i)] == -1) place = i;
    // This applies to boxes without checks too: with all kCheckLists places taken, no further edit
    // box is created.
    if (place < 0) {
        box(kErrorBox, 39036, kCheckLists);
        return 0;
    }
    bool any = false;
    CheckList list = makeCheckList(checks, static_cast<uint32_t>(valueType), any);
    if (any) t.checkLists[static_cast<std::size_t>(place)] = std::move(list);
    NewRecord r;
    r.kind = kEdit;
    r.text = text;
    r.action = action;
    r.valueType = static_cast<uint32_t>(valueType);
    r.mode = mode;
    PDB_WIDGET* w = addRecord(channel, key, r);
    if (!w) {
        // The list was stored before the record existed, so a failed record must give the place
        // back or it would stay reserved with no owner.
        t.checkLists[static_cast<std::size_t>(place)].reset();
        return 0;
    }
    if (any) t.editPlaces[w] = place;
    return 1;
}

int PDB_Vektor_Img(int16_t channel, PDB_ACTION action, int frameFlag, int frameColour, const wchar_t* key,
                   PDB_VEKT_BILD* image, int clickMode, int mode) {
    int go = admit(channel, L"PDB_Vektor_Img", key, L"Vektor_Image");
    if (go != 1) return go == 2 ? 1 : 0;
    Toolkit& t = toolkit();
    int slot = -1;
    for (int i = 0; i < static_cast<int>(t.vectorSlots.size()) && slot < 0; ++i)
        if (t.vectorSlots[static_cast<std::size_t>(i)].channel == -1) slot = i;
    if (slot < 0) {
        box(kErrorBox, 39037, static_cast<int>(t.vectorSlots.size()));
        return 0;
    }
    VectorSlot& v = t.vectorSlots[static_cast<std::size_t>(slot)];
    v.image = image;
    v.channel = channel;
    NewRecord r;
    r.kind = kVector;
    r.text = image ? image->name : nullptr;
    r.action = action;
    r.valueType = 2;
    r.frameFlag = frameFlag;
    r.frameColour = frameColour;
    r.clickMode = static_cast<uint32_t>(clickMode);
    r.mode = mode;
    r.slot = static_cast<int16_t>(slot);
    return addRecord(channel, key, r) ? 1 : 0;
}

int PDB_SliderTile(int16_t channel, PDB_ACTION action, const wchar_t* key, const wchar_t* value, int first, int second,
                   int mode) {
    int go = admit(channel, L"PDB_SliderTile", key, L"Slider");
    if (go != 1) return go == 2 ? 1 : 0;
    NewRecord r;
    r.kind = kSlider;
    r.text = value;
    r.action = action;
    // The two numbers travel in width and height as unsigned 16-bit values, so -1 arrives as
    // 65535. The value type stays 0, so the start value is kept as text only.
    r.width = static_cast<uint16_t>(first);
    r.height = static_cast<uint16_t>(second);
    r.mode = mode;
    return addRecord(channel, key, r) ? 1 : 0;
}

}  // extern "C"
