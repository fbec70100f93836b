// Redraws and highlights of entities, and the screen menu (acedgraph.h, aced/screen.h).
#include <cwchar>
#include <map>
#include <string>

#include "AcDbEntity.h"
#include "AcDbObjectPointer.h"
#include "acedads.h"
#include "acedgraph.h"
#include "aced/screen.h"
#include "adscodes.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace aced::screen {
namespace {

// Records redraw requests and screen menu texts in one static state, which the accessors read and
// clear, and answers acedGrRead from scripted input. acedRedraw logs each request it accepts,
// after switching the entity's highlight in modes 3 and 4. acedGrRead looks for a waiting screen
// menu event first and takes an item from the input queue only when there is none.
struct ScreenState {
    std::vector<Redraw> redraws;
    std::map<int, std::wstring> boxes;
};

ScreenState& state() {
    static ScreenState s;
    return s;
}

}  // namespace

const std::vector<Redraw>& redraws() { return state().redraws; }
void clearRedraws() { state().redraws.clear(); }

std::wstring menuBoxText(int box) {
    // Looks the box up with find() because operator[] would add an empty entry for a box that was
    // never set.
    const auto it = state().boxes.find(box);
    return it == state().boxes.end() ? std::wstring() : it->second;
}
void clearMenuBoxes() { state().boxes.clear(); }

}  // namespace aced::screen

int acedRedraw(const ads_name ent, int mode) {
    if (mode < 0 || mode > 4) return RTERROR;
    auto& s = aced::screen::state();
    // A null name or one of two zero words is logged with an empty handle, and no entity is
    // opened.
    if (ent == nullptr || (ent[0] == 0 && ent[1] == 0)) {
        s.redraws.push_back({L"", mode});
        return RTNORM;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);  // refused for an erased entity
    if (entity.openStatus() != Acad::eOk) return RTERROR;
    if (mode == 3) entity->highlight();
    if (mode == 4) entity->unhighlight();
    // Room for the 16 hexadecimal digits of a 64-bit handle and the closing null.
    ACHAR handle[17] = {};
    id.handle().getIntoAsciiBuffer(handle, 17);
    s.redraws.push_back({handle, mode});
    return RTNORM;
}

int acedGrText(int box, const ACHAR* text, int /*hl*/) {
    if (text == nullptr || box < -2) return RTERROR;
    aced::screen::state().boxes[box] = text;
    return RTNORM;
}

int acedGrRead(int /*track*/, int* type, resbuf* result) {
    if (type == nullptr || result == nullptr) return RTERROR;
    std::wstring box;
    if (auto event = win::ui::takeEvent(L"screenmenu", &box)) {
        wchar_t* end = nullptr;
        const long number = std::wcstol(box.c_str(), &end, 10);
        // The whole text must be a number: "12x" leaves end at the "x" and is refused. Empty text
        // leaves end at the closing null, so it needs its own test.
        if (box.empty() || end == nullptr || *end != 0) {
            win::ui::reportError(L"screenmenu \"" + box + L"\": no box number");
            return RTERROR;
        }
        *type = kGrReadScreenMenu;
        result->restype = RTSHORT;
        result->resval.rint = static_cast<short>(number);
        return RTNORM;
    }
    const std::optional<win::ui::ScriptItem> item = win::ui::inputQueue().take();
    if (!item || item->kind != win::ui::ScriptItem::Kind::Token) return RTCAN;
    const bool cancel = win::equalNoCase(item->text, L"<Esc>") || win::equalNoCase(item->text, L"<Break>");
    // A quoted "<Esc>" is ordinary text and is read by its first character.
    if (cancel && !item->quoted) return RTCAN;
    *type = kGrReadKeyboard;
    result->restype = RTSHORT;
    const std::wstring& text = item->text;
    // 13 is the carriage return.
    result->resval.rint = static_cast<short>(text.empty() ? 13 : text[0]);  // "<Enter>" arrives empty
    return RTNORM;
}
