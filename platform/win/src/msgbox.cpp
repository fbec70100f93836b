#include "winuser.h"

#include <cwchar>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "win/msgbox_watch.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winresource.h"

namespace win::ui {

namespace {

MessageBoxHandler& handler() {
    static MessageBoxHandler h;
    return h;
}

std::function<void(const MessageBoxSeen&)>& watcher() {
    static std::function<void(const MessageBoxSeen&)> w;
    return w;
}

struct ButtonNameEntry {
    int id;
    const wchar_t* name;
};

constexpr ButtonNameEntry kButtonNames[] = {
    {IDOK, L"OK"},       {IDCANCEL, L"Cancel"},     {IDABORT, L"Abort"},      {IDRETRY, L"Retry"},
    {IDIGNORE, L"Ignore"}, {IDYES, L"Yes"},         {IDNO, L"No"},            {IDCLOSE, L"Close"},
    {IDHELP, L"Help"},   {IDTRYAGAIN, L"TryAgain"}, {IDCONTINUE, L"Continue"},
};

}  // namespace

void setMessageBoxHandler(MessageBoxHandler h) { handler() = std::move(h); }

void setMessageBoxWatcher(std::function<void(const MessageBoxSeen&)> w) { watcher() = std::move(w); }

std::wstring messageBoxKind(unsigned style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return L"error";
    case MB_ICONQUESTION: return L"question";
    case MB_ICONWARNING: return L"warning";
    case MB_ICONINFORMATION: return L"information";
    default: return L"message";
    }
}

std::wstring buttonName(int id) {
    for (const auto& e : kButtonNames)
        if (e.id == id) return e.name;
    return {};
}

int buttonFromName(std::wstring_view name) {
    for (const auto& e : kButtonNames)
        if (win::equalNoCase(name, e.name)) return e.id;
    return 0;
}

}  // namespace win::ui

namespace {

using win::ui::MessageBoxInfo;

constexpr unsigned kLastButtonStyle = MB_CANCELTRYCONTINUE;

std::vector<int> buttonsOf(unsigned style) {
    std::vector<int> b;
    switch (style & MB_TYPEMASK) {
    case MB_OK: b = {IDOK}; break;
    case MB_OKCANCEL: b = {IDOK, IDCANCEL}; break;
    case MB_ABORTRETRYIGNORE: b = {IDABORT, IDRETRY, IDIGNORE}; break;
    case MB_YESNOCANCEL: b = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: b = {IDYES, IDNO}; break;
    case MB_RETRYCANCEL: b = {IDRETRY, IDCANCEL}; break;
    case MB_CANCELTRYCONTINUE: b = {IDCANCEL, IDTRYAGAIN, IDCONTINUE}; break;
    }
    if (style & MB_HELP) b.push_back(IDHELP);
    return b;
}

bool has(const std::vector<int>& buttons, int id) {
    for (int b : buttons)
        if (b == id) return true;
    return false;
}

// What an unanswered box returns: its default, with the loop guards.
int unansweredChoice(const MessageBoxInfo& box) {
    int choice = box.defaultButton;
    if (choice == IDHELP) choice = box.buttons.front();
    if (choice == IDRETRY || choice == IDTRYAGAIN) choice = has(box.buttons, IDCANCEL) ? IDCANCEL : IDABORT;
    return choice;
}

std::wstring buttonList(const std::vector<int>& buttons) {
    std::wstring s = L"[";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i) s += L' ';
        s += win::ui::buttonName(buttons[i]);
    }
    return s + L"]";
}

std::wstring hex(unsigned value) {
    wchar_t buf[16];
    std::swprintf(buf, 16, L"0x%X", value);
    return buf;
}

std::wstring sourceOf(const win::ui::ScriptItem& item) {
    return item.line > 0 ? L"script " + std::to_wstring(item.line) : L"queue";
}

void callHelp(MSGBOXCALLBACK callback, const MessageBoxInfo& box) {
    if (!callback) return;  // on the platform the owner window would get WM_HELP
    HELPINFO info{};
    info.cbSize = sizeof(info);
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = IDHELP;
    info.dwContextId = box.contextHelpId;
    callback(&info);
}

// The headless box: finds the answers, runs Help, records the box and returns the pressed id.
int runBox(MessageBoxInfo box, MSGBOXCALLBACK helpCallback) {
    std::wstring answers;
    auto note = [&answers](int id, const std::wstring& source) {
        if (!answers.empty()) answers += L", ";
        answers += win::ui::buttonName(id) + L" (" + source + L")";
    };
    int result = 0;
    bool answered = false;
    int answerLine = 0;
    while (result == 0) {
        int chosen = 0;  // the button chosen; 0 while none is
        std::wstring source;
        std::wstring foreign;  // an answer that names no button of this box
        if (auto& h = win::ui::handler(); h) {
            if (const std::optional<int> answer = h(box)) {
                source = L"handler";
                if (has(box.buttons, *answer)) chosen = *answer;
                else foreign = L"id " + std::to_wstring(*answer);
            }
        }
        if (!chosen && foreign.empty()) {
            std::wstring name;
            if (auto event = win::ui::takeEvent(L"answer", &name)) {
                source = sourceOf(*event);
                answerLine = event->line;
                int id = win::ui::buttonFromName(name);
                if (has(box.buttons, id)) chosen = id;
                else foreign = L"\"" + name + L"\"";
            }
        }
        if (!foreign.empty()) {
            win::ui::reportError(L"answer " + foreign + L" (" + source + L") fits no button of the message box " +
                                 buttonList(box.buttons) + L" \"" + box.text + L"\"");
        }
        if (!chosen) {
            result = unansweredChoice(box);
            note(result, foreign.empty() ? L"unanswered" : L"default after error");
            break;
        }
        note(chosen, source);
        if (chosen != IDHELP) {
            result = chosen;
            answered = true;
            break;
        }
        callHelp(helpCallback, box);
        if (++box.helpPresses > win::ui::kMaxHelpPresses) {
            win::ui::reportError(L"Help pressed more than " + std::to_wstring(win::ui::kMaxHelpPresses) +
                                 L" times on the message box \"" + box.text + L"\"");
            result = unansweredChoice(box);
            note(result, L"default after error");
        }
    }
    std::wstring detail = buttonList(box.buttons) + L" default " + win::ui::buttonName(box.defaultButton) + L" -> " +
                          answers + L", caption \"" + box.caption + L"\", style " + hex(box.style);
    win::ui::record({0, "msgbox", box.text, std::move(detail)});
    if (auto& w = win::ui::watcher(); w)
        w({box, result, answered, answered && answerLine > 0 ? answerLine : win::ui::lastTakenLine()});
    return result;
}

// A text argument that may be a string id of `module` (MAKEINTRESOURCE).
std::wstring textArgument(HINSTANCE module, LPCWSTR text, const wchar_t* fallback) {
    if (!text) return fallback;
    if (IS_INTRESOURCE(text)) {
        auto found = win::res::findString(module, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
        return found ? std::wstring(found->text) : std::wstring();
    }
    return text;
}

int showBox(HINSTANCE module, LPCWSTR text, LPCWSTR caption, UINT style, DWORD_PTR helpId, MSGBOXCALLBACK callback) {
    if ((style & MB_TYPEMASK) > kLastButtonStyle) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    MessageBoxInfo box;
    box.text = textArgument(module, text, L"");
    box.caption = textArgument(module, caption, L"Error");
    box.style = style;
    box.buttons = buttonsOf(style);
    std::size_t defIndex = (style & MB_DEFMASK) >> 8;
    box.defaultButton = box.buttons[defIndex < box.buttons.size() ? defIndex : 0];
    box.contextHelpId = helpId;
    return runBox(std::move(box), callback);
}

}  // namespace

int MessageBoxW(HWND, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return showBox(nullptr, lpText, lpCaption, uType, 0, nullptr);
}

int MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD) {
    return MessageBoxW(hWnd, lpText, lpCaption, uType);
}

int MessageBoxIndirectW(const MSGBOXPARAMSW* p) {
    if (!p || p->cbSize != sizeof(MSGBOXPARAMSW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return showBox(p->hInstance, p->lpszText, p->lpszCaption, p->dwStyle, p->dwContextHelpId, p->lpfnMsgBoxCallback);
}
