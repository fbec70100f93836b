// DorvanUI's start-up and end: the per-user environment, the start file, the support-path check
// and the product menu, the host title, and the quit handling.
#pragma once

#include "CString.h"

// The init message: control container, InitDorvanUI, InitApplication (the language and the two
// commands), rich-edit support.
void OnInitApp();
// The start-up: the user's environment, the start file, the support path and the menu group.
void InitDorvanUI();
// Copies the machine's product values to the user, sets the user's temporary folder and, on the
// user's first start, runs the set-up program Pellmoor and waits for it.
void InitUserEnvironment();
// Runs `program "registryKey"` and waits for it to end; a program that cannot start is ignored.
void RunSetupProgram(const CString& program, const CString& registryKey);
// Writes the product title into the host window's title when the user asked for it.
void ChangeHostTitle();
// The quit handling: unloads the older spaces object module, or, when it is not loaded, ends
// DorvanUI's work once (language stored, command group removed).
void OnQuitApp();
void UnloadSpacesModule();
CString GetLoadedSpacesModuleName();
void FinishApplication();

// Whether the support path (entries separated by ";", compared in upper case without a trailing
// backslash) names the folder. An empty folder asks for nothing and counts as present.
bool SupportPathHolds(const CString& supportPath, const CString& folder);
