// The product's registry tree and what the product reads of the host's own tree.
//
// Settings live per user (HKEY_CURRENT_USER) and per machine (HKEY_LOCAL_MACHINE) under the
// product key "Software\Holdrak" + product name (default "\Holdrak BD") + "\R" + the first four
// characters of ACADVER, e.g. Software\Holdrak\Holdrak BD\R18.0. A value path below it is split at
// its last backslash (unless that is its first character): the part before is a subkey path, the
// part after the value name; an empty value name is the key's default value. All values are
// REG_SZ texts. Reads return 0 and leave their output as it was (or empty where said) when a key
// or value is missing; nothing here reports to the error log.
//
// Module state (product name, priority, release, host classification) is process-wide and used
// from the host's main thread only. Returned pointers point into that state and stay valid until
// the state changes.
#pragma once

#include "afx.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// ---- Product name, priority and release ------------------------------------------------------

// Stores the running product's key part with a leading backslash. A null or empty name, or a
// running full product, empties it (the default part "\Holdrak BD" is used then). A name that
// does not fit 259 characters with its backslash is refused and the stored name stays as it was.
DORVAN18_EXPORT void SetPlavexOtherProduct(LPCWSTR name);
// The stored product name with its leading backslash, or "".
DORVAN18_EXPORT LPCWSTR GetPlavexOtherProduct();
// Whether the full product runs is asked of DorvanUI, which the frame binds: the frame tells the
// registry at start-up how to ask. Until then (and for null) no full product runs.
DORVAN18_EXPORT void SetFullProductQuery(int (*isFullProduct)());
// 0 puts the host's search path first in the file lookup; 1 at start.
DORVAN18_EXPORT void SetPriority(int priority);
DORVAN18_EXPORT int GetPriority();
// The release part, "R" + the host version ("R18.0"); "R16.0" while ACADVER cannot be read.
DORVAN18_EXPORT LPCWSTR GetPlavexCurrentVersion();
// The first four characters of ACADVER, read once and cached. 1; 0 with `version` untouched when
// the variable cannot be read.
DORVAN18_EXPORT int GetAcadVerShort(CString& version);

// Sets the product name and priority for the rest of the process; the destructor restores nothing.
class DORVAN18_EXPORT CZubSetRegistry {
public:
    CZubSetRegistry();
    virtual ~CZubSetRegistry();
    void SetProductName(LPCWSTR name);
    void SetPriority(int priority);

    int m_productSet;  // 1 after SetProductName with a non-empty name
};

// ---- Product values --------------------------------------------------------------------------

// 1 with the value's text; 1 with "" when the value name is empty and the key exists; else 0.
DORVAN18_EXPORT int GetPlavex14VarFromUser(LPCWSTR valuePath, CString& text);
// Creates the key (and subkeys) and writes the text; 1 when the write succeeds.
DORVAN18_EXPORT int SetPlavex14VarToUser(LPCWSTR valuePath, LPCWSTR text);
DORVAN18_EXPORT int GetPlavex14VarFromLocal(LPCWSTR valuePath, CString& text);
DORVAN18_EXPORT int SetPlavex14VarToLocal(LPCWSTR valuePath, LPCWSTR text);
// The maker's product (per-machine subkey of "Software\Holdrak") whose installation directory
// (value PLAVEX) holds the file, tried with the release part and then with "R15.0"; a match with
// "R15.0" makes that the release part from then on. 1 with the product's subkey name; 0.
DORVAN18_EXPORT int GetProductNameFromFullAppName(LPCWSTR fullAppName, CString& product);
// The file of the module behind the current resource handle; 1 when it exists. `name` is only
// tested for null (0 then).
DORVAN18_EXPORT int ZubGetMyFullFileName(LPCWSTR name, CString& fileName);

// ---- Host integration ------------------------------------------------------------------------

// The host's current product key (value "CurVer" of Software\Autodesk\AutoCAD\R<ver>, per user);
// 1 when not empty, and then the host is classified once.
DORVAN18_EXPORT int GetAcadCurrentVersion(CString& productKey);
// Classifies the host once from its product key ("-4..." or "-12..." AutoCAD Architecture,
// "-1..." plain AutoCAD, anything else neither).
DORVAN18_EXPORT void SetToAcadProduct(LPCWSTR productKey);
DORVAN18_EXPORT int ArchIsStandaloneAutoCAD();
DORVAN18_EXPORT int ArchIsADT_AutoCAD();
DORVAN18_EXPORT int GetAcadCurrentProfil(CString& profile);
// A value of the host's "Profiles\<profile>[\<subkey>]" (per user); 0 for an empty profile.
DORVAN18_EXPORT int GetStringFromProfile(LPCWSTR profile, LPCWSTR subkey, LPCWSTR valueName,
                                         CString& text);
DORVAN18_EXPORT int GetTemplatePath(LPCWSTR profile, CString& path);
DORVAN18_EXPORT int GetLastTemplate(LPCWSTR profile, CString& path);
// Always "Holdrak_BD".
DORVAN18_EXPORT void GetProfileName(LPCWSTR unused, CString& profile);
// Deletes the subkey "Toolbars" of the product's host profile ("PlavexADT-" or "PLAVEX-" + suffix).
DORVAN18_EXPORT void RemoveToolBarsForUser(LPCWSTR profileSuffix);
// "German", "French", ... from the host's per-machine LocaleId; "English" without it. Always 1.
DORVAN18_EXPORT int GetAcadCurrentLanguage(CString& language);
DORVAN18_EXPORT int GetAcadFullNameFromLocal(LPCWSTR productKey, CString& fullName);
// The host's program file ("AcadLocation" + "\Acad.Exe", else the uninstall entry's DisplayIcon);
// 1 when it exists, else 0 with an empty output.
DORVAN18_EXPORT int GetAcadFullPathFromLocal(LPCWSTR productKey, CString& path);
