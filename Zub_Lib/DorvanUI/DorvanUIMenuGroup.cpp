/*
 * Loads a menu customisation file into the host through COM automation and arranges its menus and
 * toolbars. The wanted name is normalised first, then looked up among the host's groups; when it
 * is found there, nothing else is touched. Otherwise the file is loaded and the lookup repeated,
 * and the group found feeds the menu step and then the toolbar step. Interface pointers and
 * strings received from the host sit in scope guards, so the many early returns need no release
 * code of their own.
 */
#include "DorvanUIMenuGroup.h"

#include <string>

#include "acadi.h"

namespace {

constexpr int kMaxMenuName = 80;
constexpr int kMaxMenuPath = 260;
constexpr long kMenuBarEnd = 99;  // beyond the last position: the end of the menu bar
constexpr wchar_t kToolSetMenu[] = L"Holdrak_BD";
constexpr const wchar_t* kToolSetToolbars[] = {L"Holdrak BD Darstellung", L"Holdrak BD Befehlsgruppen"};

// An interface pointer released when the scope ends.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Hands out the slot without releasing what it holds, so use an instance for one receiving
    // call only; a second would leak the first reference.
    I** out() { return &p_; }
    I* operator->() const { return p_; }
    I* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    I* p_ = nullptr;
};

// A BSTR freed when the scope ends.
class Text {
public:
    Text() = default;
    explicit Text(const wchar_t* text) : b_(SysAllocString(text)) {}
    ~Text() { SysFreeString(b_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    // As with ComPtr, a string already held would leak here.
    BSTR* out() { return &b_; }
    BSTR get() const { return b_; }
    std::wstring str() const { return b_ ? std::wstring(b_) : std::wstring(); }

private:
    BSTR b_ = nullptr;
};

// A VT_I4 variant owns no memory, so callers need no VariantClear.
VARIANT IntegerVariant(long value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// The index of the first group whose reported name equals `name`; -1 when none, -2 when a call
// failed.
long FindGroup(IAcadMenuGroups* groups, const std::wstring& name) {
    long count = 0;
    if (FAILED(groups->get_Count(&count))) return -2;
    for (long i = 0; i < count; ++i) {
        ComPtr<IAcadMenuGroup> group;
        Text groupName;
        // The order matters: group is dereferenced only after Item has succeeded.
        if (FAILED(groups->Item(IntegerVariant(i), group.out())) || FAILED(group->get_Name(groupName.out()))) return -2;
        if (groupName.str() == name) return i;
    }
    return -1;
}

// A refused insertion is ignored and the next menu is tried; only a failure to reach the
// collection, a menu or its name gives false.
bool InsertMenus(IAcadMenuGroup* group) {
    ComPtr<IAcadPopupMenus> menus;
    long count = 0;
    if (FAILED(group->get_Menus(menus.out())) || FAILED(menus->get_Count(&count))) return false;
    for (long i = 0; i < count; ++i) {
        ComPtr<IAcadPopupMenu> menu;
        Text name;
        if (FAILED(menus->Item(IntegerVariant(i), menu.out())) || FAILED(menu->get_Name(name.out()))) return false;
        (void)menus->InsertMenuInMenuBar(name.get(), IntegerVariant(kMenuBarEnd));
    }
    return true;
}

bool ShowToolbars(IAcadMenuGroup* group, bool toolSetRule) {
    ComPtr<IAcadToolbars> toolbars;
    long count = 0;
    if (FAILED(group->get_Toolbars(toolbars.out())) || FAILED(toolbars->get_Count(&count))) return false;
    for (long i = 0; i < count; ++i) {
        ComPtr<IAcadToolbar> toolbar;
        Text name;
        if (FAILED(toolbars->Item(IntegerVariant(i), toolbar.out())) || FAILED(toolbar->get_Name(name.out()))) return false;
        // Without the rule every toolbar starts visible and stays so. With it, only an exact name
        // match turns one on: "Holdrak BD Darstellung" is shown, any other name outside the list
        // is hidden.
        bool visible = !toolSetRule;
        for (const wchar_t* wanted : kToolSetToolbars) visible = visible || name.str() == wanted;
        if (FAILED(toolbar->put_Visible(visible ? VARIANT_TRUE : VARIANT_FALSE))) return false;
    }
    return true;
}

}  // namespace

bool LoadProductMenuGroup(const CString& menuName, const CString& menuPath) {
    if (menuName.GetLength() > kMaxMenuName) return false;
    // Must be decided before the name is upper-cased, since the comparison is with the mixed-case
    // spelling.
    const bool toolSetRule = menuName == kToolSetMenu;
    CString name = menuName;
    // One leading backslash is dropped: "\Tools" is looked up as "TOOLS".
    if (!name.IsEmpty() && name[0] == L'\\') name = name.Mid(1);
    name.MakeUpper();
    const CString path = menuPath.Left(kMaxMenuPath - 1);

    IDispatch* host = AcadGetIDispatch(TRUE);
    if (host == nullptr) return false;
    ComPtr<IAcadApplication> application;
    const HRESULT asked = host->QueryInterface(IID_IAcadApplication, reinterpret_cast<void**>(application.out()));
    // The application pointer has its own reference, so this one can go before the result is
    // tested.
    host->Release();
    ComPtr<IAcadMenuGroups> groups;
    if (FAILED(asked) || FAILED(application->get_MenuGroups(groups.out()))) return false;

    const std::wstring wanted = static_cast<LPCWSTR>(name);
    const long already = FindGroup(groups.get(), wanted);
    if (already == -2) return false;
    if (already >= 0) return true;

    Text file(path);
    VARIANT baseMenu;
    VariantInit(&baseMenu);
    baseMenu.vt = VT_BOOL;
    // False loads the file as a partial menu beside the host's base menu instead of replacing it.
    baseMenu.boolVal = VARIANT_FALSE;
    ComPtr<IAcadMenuGroup> loaded;
    if (FAILED(groups->Load(file.get(), baseMenu, loaded.out()))) return false;

    const long index = FindGroup(groups.get(), wanted);
    if (index == -2) return false;
    // The file's group may carry another name than the one asked for; it then stays loaded, but
    // its menus and toolbars are left as they are.
    if (index < 0) return true;
    ComPtr<IAcadMenuGroup> group;
    if (FAILED(groups->Item(IntegerVariant(index), group.out()))) return false;
    return InsertMenus(group.get()) && ShowToolbars(group.get(), toolSetRule);
}
