// The host's current profile in the user's registry (HKEY_CURRENT_USER): the release key
// "Software\Autodesk\AutoCAD\R18.0" names the current product in "CurVer", the product's
// "Profiles" key names the current profile in its default value.
#pragma once

#include <optional>
#include <string>

#include "winreg.h"

namespace aced::profile {

// A registry key opened or made by the profile's readers, closed when it goes.
struct Key {
    HKEY handle = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (handle != nullptr) RegCloseKey(handle);
    }
};

// The text value `name` of an open key; nothing when it is missing or not a text.
std::optional<std::wstring> readText(HKEY key, const wchar_t* name);
// Writes `text` as the text value `name`; false when the registry refuses.
bool writeText(HKEY key, const wchar_t* name, const std::wstring& text);

// The key path of the current profile ("...\Profiles\<profile>"). With `make`, what is missing
// is made as the host makes it at its first start: "CurVer" = the product of acrxProductKey
// ("ACAD-8001:409") and the profile "<<Unnamed Profile>>". Nothing when it is missing (without
// `make`) or the registry refuses.
std::optional<std::wstring> currentProfileKey(bool make);

// Gives the current profile the support path of an installed host when it has none: the
// value "ACAD" of its key "General" names the host's module folder and its "Support" folder
// (Windows form). A support path that exists is kept. False when the registry refuses.
bool provideSupportPath();

}  // namespace aced::profile
