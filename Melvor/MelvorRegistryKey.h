// A scoped holder of one open registry key with the few value operations the space commands need.
#pragma once

#include "CString.h"
#include "winreg.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class MELVOR_EXPORT CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Closes the key when one is open.
    void close();
    // Opens root\subKey for reading; a key open before is closed first.
    bool openRead(HKEY root, const wchar_t* subKey);
    // Creates root\subKey, or opens it when it exists, with full access.
    bool create(HKEY root, const wchar_t* subKey);

    // Writes a text value with its terminating null. Value first, name second.
    bool setString(const wchar_t* value, const wchar_t* name);
    // Empties out; false when the value does not exist. Otherwise the stored characters up to the
    // first null, or all of them when the value was stored without one.
    bool getString(CString& out, const wchar_t* name);
    // False when the value does not exist or is not four bytes long.
    bool getDword(DWORD& out, const wchar_t* name);
    bool setDword(DWORD value, const wchar_t* name);

    bool isOpen() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

// The key path of the host's current profile below HKEY_CURRENT_USER ("<product>\Profiles\<profile>",
// the profile being the default value of the profiles key); empty when it cannot be read.
MELVOR_EXPORT CString currentProfileKeyPath();
