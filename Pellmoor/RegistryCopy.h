// The copy of one registry subtree to the same path under HKEY_CURRENT_USER.
//
// Paths are relative to the root keys, their parts separated by "\". Values come before
// subkeys, each in the registry's enumeration order, depth first. Copied are texts (REG_SZ, up to
// their first zero character) and 32-bit numbers (REG_DWORD) under their names; a key's default
// value, of whatever type, becomes the text "Plvx" at the destination; every other type is passed
// over and the values after it are copied. A destination key is created only for a key with
// values of its own (and so, as their path, for the keys above it); nothing at the destination is
// removed, values of the same name are overwritten. A value name of 260 characters or more ends
// its key's listing: it and the values after it are not copied.
#pragma once

#include <vector>

#include "CString.h"
#include "winerror.h"
#include "winreg.h"

// Copies the subtree `source` of HKEY_LOCAL_MACHINE (`fromMachine`) or HKEY_CURRENT_USER to
// `destination` under HKEY_CURRENT_USER. False when a part of the subtree could not be read;
// the parts beside it are copied still. A path that names no key (empty, or only separators)
// copies nothing and gives false: the copy would otherwise start at the root keys themselves.
bool CopyRegistryTree(const CString& source, const CString& destination, bool fromMachine);

// The names of the open key's values (the default value as the empty name) or of its subkeys,
// in enumeration order, until the first that cannot be listed; whether there was at least one.
bool EnumValueNames(HKEY key, std::vector<CString>& names);
bool EnumSubKeyNames(HKEY key, std::vector<CString>& names);

// The text of a value up to its first zero character; false when the value cannot be read.
bool ReadStringValue(HKEY key, const CString& name, CString& text);
// A 32-bit number; false when the value cannot be read as one.
bool ReadDwordValue(HKEY key, const CString& name, DWORD& number);
