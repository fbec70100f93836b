// The host's automation objects as far as modules use them: the application and its menu groups
// with their pop-up menus and toolbars, reached through AcadGetIDispatch.
//
// Headless model: the host keeps a list of menu groups; the menu bar is the list of pop-up menus
// inserted into it. A customisation file (".cuix") is, for this host, a UTF-8 text file of lines
// "MenuGroup=<name>", "Menu=<name>" and "Toolbar=<name>" (blank lines and lines starting with
// ";" skipped); Load of a file that is missing, names no group, or names a group the host has
// already loaded (compared without regard to case) fails with E_FAIL. A loaded group reports its
// name as the file spells it; its toolbars start hidden.
//
// Loading a group, inserting a menu into the menu bar and showing or hiding a toolbar each leave
// a transcript record of kind "menu" ("load <file> as <group>", "insert <menu> at <position>",
// "toolbar <name> shown|hidden").
#pragma once

#include <string>
#include <vector>

#include "ole2.h"

// {2959C1CC-8577-4EDB-ADDC-6EBBAB147926}
extern const IID IID_IAcadApplication;

struct IAcadToolbar : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;

protected:
    ~IAcadToolbar() = default;
};

struct IAcadToolbars : IDispatch {
    virtual HRESULT get_Count(long* count) = 0;
    // The toolbar at a zero-based index (VT_I2, VT_I4 or VT_INT); E_INVALIDARG outside the list.
    virtual HRESULT Item(VARIANT index, IAcadToolbar** toolbar) = 0;

protected:
    ~IAcadToolbars() = default;
};

struct IAcadPopupMenu : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;

protected:
    ~IAcadPopupMenu() = default;
};

struct IAcadPopupMenus : IDispatch {
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT Item(VARIANT index, IAcadPopupMenu** menu) = 0;
    // Puts the group's menu of that name into the menu bar at the position (an integer variant);
    // a position beyond the last puts it at the end. E_INVALIDARG for a name the group lacks.
    virtual HRESULT InsertMenuInMenuBar(BSTR menuName, VARIANT index) = 0;

protected:
    ~IAcadPopupMenus() = default;
};

struct IAcadMenuGroup : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Menus(IAcadPopupMenus** menus) = 0;
    virtual HRESULT get_Toolbars(IAcadToolbars** toolbars) = 0;

protected:
    ~IAcadMenuGroup() = default;
};

struct IAcadMenuGroups : IDispatch {
    virtual HRESULT get_Count(long* count) = 0;
    virtual HRESULT Item(VARIANT index, IAcadMenuGroup** group) = 0;
    // Loads a customisation file (a Windows path) as a new group; `baseMenu` (VT_BOOL) is taken
    // but makes no difference here. The new group, or null, in `group` when it is given.
    virtual HRESULT Load(BSTR menuFileName, VARIANT baseMenu, IAcadMenuGroup** group) = 0;

protected:
    ~IAcadMenuGroups() = default;
};

struct IAcadApplication : IDispatch {
    virtual HRESULT get_MenuGroups(IAcadMenuGroups** groups) = 0;

protected:
    ~IAcadApplication() = default;
};

// The host application's automation object (IDispatch; QueryInterface gives IAcadApplication),
// with one reference more when `bAddRef` is set. Null while the host is made to have none
// (aced::automation::setAvailable).
IDispatch* AcadGetIDispatch(BOOL bAddRef);

namespace aced::automation {

struct Toolbar {
    std::wstring name;
    bool visible = false;
};
struct MenuGroup {
    std::wstring name;
    std::wstring file;  // empty for groups a test added
    std::vector<std::wstring> menus;
    std::vector<Toolbar> toolbars;
};
struct MenuBarEntry {
    std::wstring group, menu;
    long position = 0;  // as asked for
};

// The host's groups in load order, and the menus inserted into the menu bar in order.
const std::vector<MenuGroup>& menuGroups();
const std::vector<MenuBarEntry>& menuBar();
// A group the host has loaded already (as from an earlier session).
void addMenuGroup(MenuGroup group);
// Empties both lists and makes the automation object available again.
void reset();
// Whether AcadGetIDispatch answers (true at start).
void setAvailable(bool available);

}  // namespace aced::automation
