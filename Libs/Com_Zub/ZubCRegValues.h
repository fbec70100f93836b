// A cursor over the sections (subkeys) of the product key and their values.
//
// The current section is a subkey path below the product key (empty: the product key itself).
// A section counts as existing when its key is found under the running product's key part or,
// with a product name set, under the default part "\Holdrak BD"; new sections are created under
// the running product's part only. The cursor holds no open key between calls. Every operation
// returns 1 on success and 0 on failure.
#pragma once

#include "afx.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZubCRegValues {
public:
    // Nonzero: per user (HKEY_CURRENT_USER); zero: per machine (HKEY_LOCAL_MACHINE).
    explicit ZubCRegValues(int perUser);
    virtual ~ZubCRegValues();

    // Selects the section; a missing one is created with its default value set to the text ("" for
    // null) and selected.
    int SetSection(LPCWSTR section, LPCWSTR defaultValue);
    // Appends a subkey to the selected section (0 when none is selected). A missing subkey is
    // created as SetSection does, unless the default value is "_NO_CREATE_SECTION".
    int AddSection(LPCWSTR name, LPCWSTR defaultValue);
    // Selects the parent path when it exists; 0 for a section without a parent.
    int RemoveLastSection();
    LPCWSTR GetSection() const { return m_section; }

    // Empties `text`, then reads the value of the current section.
    int GetPlvxRegVarString(LPCWSTR name, CString& text);
    int SetPlvxRegVarString(LPCWSTR name, LPCWSTR text);
    // The decimal value of the text (0 for a text that is no number); `value` is unchanged on failure.
    int GetPlvxRegVarInt(LPCWSTR name, int& value);
    int SetPlvxRegVarInt(LPCWSTR name, int value);
    // The names of the subkeys of the current section's subkey `name`; 1 when there is one at least.
    int GetPlvxRegList(LPCWSTR name, CStringArray& list);
    // Deletes the current section's key with all its subkeys, under the product part where it is
    // found; no key is created meanwhile. The cursor keeps naming the deleted section.
    int DeleteCurrentSection();

protected:
    int m_perUser;
    CString m_section;
};
