// DorvanUI's main initialisation, its two commands (group "ARCH_COMMANDS") and the change of
// language that the sibling modules are told of.
#pragma once

// The error log, the stored language, DorvanUI's language library and the two commands.
void InitApplication();
// Command Dorvan: the version box. Command ArchLang: the language dialog and the change.
void ShowLibraryVersion();
void ChangeLanguage();
// Stores the current language number as the user's PLVXLANG.
void SaveLanguageToUser();
// Tells the sibling modules of the table in order: each one the host has loaded gets its hook
// called with the Windows primary language id.
void InitSiblingLanguages(unsigned languageId);
