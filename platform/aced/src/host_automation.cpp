// The host's automation objects over the model of its menu groups (acadi.h).
#include "acadi.h"

#include <cwctype>
#include <fstream>
#include <memory>
#include <string>

#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

// Serves the menu side of the host's COM automation from one in-memory model. A client gets the
// application object from AcadGetIDispatch and walks from it to the menu groups, then to their
// menus and toolbars; each step down makes a new wrapper whose first reference belongs to the
// caller. Wrappers share the MenuGroup objects with the model, so a change made through one shows
// in the others. Loading a file, inserting a menu and showing a toolbar also leave a "menu" entry
// in the UI record. The aced::automation functions fill, read and reset the same model from C++.
const IID IID_IAcadApplication = {0x2959C1CC, 0x8577, 0x4EDB, {0xAD, 0xDC, 0x6E, 0xBB, 0xAB, 0x14, 0x79, 0x26}};

namespace {

using aced::automation::MenuGroup;

struct Model {
    // Shared ownership lets a wrapper still held by a client keep its group alive after reset()
    // has emptied this list.
    std::vector<std::shared_ptr<MenuGroup>> groups;
    std::vector<aced::automation::MenuBarEntry> bar;
    bool available = true;
    // What menuGroups() hands out, rebuilt at each call.
    std::vector<MenuGroup> snapshot;
};

Model& model() {
    // Built on first use, so callers running during static initialisation still find a constructed
    // model.
    static Model m;
    return m;
}

void recordMenu(std::wstring text) { win::ui::record({0, "menu", std::move(text), {}}); }

bool equalNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    // Compares one character at a time, so a pair that differs in length is never equal, whatever
    // its case mapping.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

// A zero-based index from an integer variant; -1 for any other variant.
long indexOf(const VARIANT& v) {
    switch (v.vt) {
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    case VT_INT: return v.intVal;
    // Callers treat a negative index as invalid, so a string variant that names an item ends in
    // E_INVALIDARG; there is no lookup by name.
    default: return -1;
    }
}

HRESULT giveText(const std::wstring& text, BSTR* out) {
    // The caller owns the new BSTR and frees it with SysFreeString.
    if (!out) return E_POINTER;
    *out = SysAllocString(text.c_str());
    return S_OK;
}

// Reference counting and the IDispatch members that nothing calls late-bound here.
template <class Interface>
class Object : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        // ownIid() is null unless a class overrides it. Application does so; the other wrappers
        // answer only to IUnknown and IDispatch.
        if (riid == IID_IUnknown || riid == IID_IDispatch || (ownIid() && riid == *ownIid())) {
            *object = static_cast<Interface*>(this);
            // The pointer handed out carries its own reference, which the caller must release.
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The count is a plain integer without interlocking, so an object must stay on one thread.
        // It is copied to a local because the member is gone once the object deletes itself.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    // Protected, so that outside code cannot delete a wrapper and has to go through Release().
    virtual ~Object() = default;
    virtual const IID* ownIid() const { return nullptr; }

private:
    // Starts at one: that is the creator's reference, which give() passes on to the caller without
    // another AddRef.
    ULONG refs_ = 1;
};

// Takes over the reference of a freshly made object. With no place to put it, the object is
// released here, which destroys it, so the Item and get_ methods can create first and leave the
// null check to this function.
template <class T, class Out>
HRESULT give(T* object, Out** out) {
    if (!out) {
        object->Release();
        return E_POINTER;
    }
    *out = object;
    return S_OK;
}

class Toolbar : public Object<IAcadToolbar> {
public:
    Toolbar(std::shared_ptr<MenuGroup> group, std::size_t index) : group_(std::move(group)), index_(index) {}
    HRESULT get_Name(BSTR* name) override { return giveText(toolbar().name, name); }
    HRESULT get_Visible(VARIANT_BOOL* visible) override {
        if (!visible) return E_POINTER;
        *visible = toolbar().visible ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_Visible(VARIANT_BOOL visible) override {
        // Any nonzero value counts as visible, not just VARIANT_TRUE, which is -1.
        toolbar().visible = visible != VARIANT_FALSE;
        recordMenu(L"toolbar " + toolbar().name + (toolbar().visible ? L" shown" : L" hidden"));
        return S_OK;
    }

private:
    // Looked up again at each call, so no reference into the vector is kept between calls. The
    // index was checked by Toolbars::Item and stays valid while the group's list does not shrink.
    aced::automation::Toolbar& toolbar() { return group_->toolbars[index_]; }
    std::shared_ptr<MenuGroup> group_;
    std::size_t index_;
};

class Toolbars : public Object<IAcadToolbars> {
public:
    explicit Toolbars(std::shared_ptr<MenuGroup> group) : group_(std::move(group)) {}
    HRESULT get_Count(long* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<long>(group_->toolbars.size());
        return S_OK;
    }
    HRESULT Item(VARIANT index, IAcadToolbar** toolbar) override {
        const long i = indexOf(index);
        // The range check comes before anything is created; on E_INVALIDARG the caller's pointer
        // is left as it was.
        if (i < 0 || i >= static_cast<long>(group_->toolbars.size())) return E_INVALIDARG;
        return give(new Toolbar(group_, static_cast<std::size_t>(i)), toolbar);
    }

private:
    std::shared_ptr<MenuGroup> group_;
};

class PopupMenu : public Object<IAcadPopupMenu> {
public:
    explicit PopupMenu(std::wstring name) : name_(std::move(name)) {}
    HRESULT get_Name(BSTR* name) override { return giveText(name_, name); }

private:
    std::wstring name_;
};

class PopupMenus : public Object<IAcadPopupMenus> {
public:
    explicit PopupMenus(std::shared_ptr<MenuGroup> group) : group_(std::move(group)) {}
    HRESULT get_Count(long* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<long>(group_->menus.size());
        return S_OK;
    }
    HRESULT Item(VARIANT index, IAcadPopupMenu** menu) override {
        const long i = indexOf(index);
        if (i < 0 || i >= static_cast<long>(group_->menus.size())) return E_INVALIDARG;
        // The wrapper gets a copy of the name and holds no link to the group, unlike Toolbar.
        return give(new PopupMenu(group_->menus[static_cast<std::size_t>(i)]), menu);
    }
    HRESULT InsertMenuInMenuBar(BSTR menuName, VARIANT index) override {
        const std::wstring name = menuName ? menuName : L"";
        const long position = indexOf(index);
        bool known = false;
        // The name must equal one of this group's menus exactly, case included. A null name was
        // turned into an empty one above and goes through the same test.
        for (const auto& m : group_->menus) known = known || m == name;
        if (!known || position < 0) return E_INVALIDARG;
        // Entries are appended in the order of the calls. The position is only stored with the
        // entry; it neither sorts the list nor is checked against its length.
        model().bar.push_back({group_->name, name, position});
        recordMenu(L"insert " + name + L" at " + std::to_wstring(position));
        return S_OK;
    }

private:
    std::shared_ptr<MenuGroup> group_;
};

class Group : public Object<IAcadMenuGroup> {
public:
    explicit Group(std::shared_ptr<MenuGroup> group) : group_(std::move(group)) {}
    HRESULT get_Name(BSTR* name) override { return giveText(group_->name, name); }
    HRESULT get_Menus(IAcadPopupMenus** menus) override { return give(new PopupMenus(group_), menus); }
    HRESULT get_Toolbars(IAcadToolbars** toolbars) override { return give(new Toolbars(group_), toolbars); }

private:
    std::shared_ptr<MenuGroup> group_;
};

// The group a customisation file describes; null when it cannot be read or names none.
std::shared_ptr<MenuGroup> readMenuFile(const std::wstring& file) {
    const auto native = win::paths::toNative(file);
    if (!native) return nullptr;
    std::ifstream in(*native, std::ios::binary);
    if (!in) return nullptr;
    auto group = std::make_shared<MenuGroup>();
    group->file = file;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the CR of a CRLF line end is still there and would
        // become part of the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        const auto eq = line.find('=');
        // One bad line rejects the whole file: no "=", an empty value as in "Menu=", or an unknown
        // key. Nothing reaches the model until Load() has the finished group.
        if (eq == std::string::npos) return nullptr;
        const std::string key = line.substr(0, eq);
        const std::wstring value = win::fromUtf8(line.substr(eq + 1));
        if (value.empty()) return nullptr;
        // Accepted once only. A second "MenuGroup" line fails this test, falls through to the last
        // branch and rejects the file.
        if (key == "MenuGroup" && group->name.empty()) group->name = value;
        else if (key == "Menu") group->menus.push_back(value);
        else if (key == "Toolbar") group->toolbars.push_back({value, false});
        else return nullptr;
    }
    return group->name.empty() ? nullptr : group;
}

class Groups : public Object<IAcadMenuGroups> {
public:
    HRESULT get_Count(long* count) override {
        if (!count) return E_POINTER;
        *count = static_cast<long>(model().groups.size());
        return S_OK;
    }
    HRESULT Item(VARIANT index, IAcadMenuGroup** group) override {
        const long i = indexOf(index);
        if (i < 0 || i >= static_cast<long>(model().groups.size())) return E_INVALIDARG;
        return give(new Group(model().groups[static_cast<std::size_t>(i)]), group);
    }
    HRESULT Load(BSTR menuFileName, VARIANT, IAcadMenuGroup** group) override {
        // Cleared first, so that a failed load leaves the caller with null and not a stale
        // pointer.
        if (group) *group = nullptr;
        auto loaded = readMenuFile(menuFileName ? menuFileName : L"");
        if (!loaded) return E_FAIL;
        // Group names are unique without regard to case: with "ACAD" loaded, a file naming "acad"
        // fails.
        for (const auto& g : model().groups)
            if (equalNoCase(g->name, loaded->name)) return E_FAIL;
        // The model and the wrapper returned below share this one object.
        model().groups.push_back(loaded);
        recordMenu(L"load " + loaded->file + L" as " + loaded->name);
        if (group) *group = new Group(loaded);
        return S_OK;
    }
};

class Application : public Object<IAcadApplication> {
public:
    HRESULT get_MenuGroups(IAcadMenuGroups** groups) override { return give(new Groups, groups); }

protected:
    const IID* ownIid() const override { return &IID_IAcadApplication; }
};

}  // namespace

IDispatch* AcadGetIDispatch(BOOL bAddRef) {
    if (!model().available) return nullptr;
    // One application object for the process; the host keeps its own reference.
    static Application* application = new Application;
    // The object starts with one reference that is never given out, so clients that balance their
    // calls cannot destroy it. Without bAddRef the pointer is only borrowed and must not be
    // released.
    if (bAddRef) application->AddRef();
    return application;
}

namespace aced::automation {

const std::vector<MenuGroup>& menuGroups() {
    Model& m = model();
    // The copies are detached from the model: later changes do not show in them. The returned
    // reference stays the same, but its contents are replaced at the next call.
    m.snapshot.clear();
    for (const auto& g : m.groups) m.snapshot.push_back(*g);
    return m.snapshot;
}

// Refers to the live list, unlike menuGroups(), so later insertions and reset() show through it.
const std::vector<MenuBarEntry>& menuBar() { return model().bar; }

// Adds the group as given, without the duplicate check that Load() makes.
void addMenuGroup(MenuGroup group) { model().groups.push_back(std::make_shared<MenuGroup>(std::move(group))); }

// Groups still held by wrappers live on, but are no longer part of the model.
void reset() {
    model().groups.clear();
    model().bar.clear();
    model().available = true;
}

void setAvailable(bool available) { model().available = available; }

}  // namespace aced::automation
