// A module for the loader tests: exports f and DllMain, keeps g hidden, and records the messages
// its entry point receives so the test can read them back through an export.
#include <string>

#include "libloaderapi.h"

namespace {
std::string messages;
}

extern "C" ARCHTESTMODULE_EXPORT int f() { return 42; }
extern "C" int g() { return 7; }

extern "C" ARCHTESTMODULE_EXPORT const char* ArchTestModuleMessages() { return messages.c_str(); }

extern "C" ARCHTESTMODULE_EXPORT BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
    messages += std::to_string(reason);
    return TRUE;
}
ARCH_EXPORT_ORDINALS({7, "f"}, {9, "g"});
