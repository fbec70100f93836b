// The hand-over of a value to the maker's tool-set module.
#include <filesystem>

#include "ZubOldDrawing.h"
#include "libloaderapi.h"
#include "win/text.h"

namespace {

using ToolSetFunction = void (*)(int);

// Loads the tool-set module from the host's module folder, calls the function with the value when
// the module exports it, and releases the module.
void callToolSet(const char* function, int value) {
    const std::string folder = win::moduleFolder();
    if (folder.empty()) return;
    const std::filesystem::path path = std::filesystem::path(folder) / win::toUtf8(kZubToolSetModule);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    HMODULE module = LoadLibraryW(win::fromUtf8(path.string()).c_str());
    if (module == nullptr) return;
    if (auto call = reinterpret_cast<ToolSetFunction>(GetProcAddress(module, function))) call(value);
    FreeLibrary(module);
}

}  // namespace

void ZUB_THSet(int value) { callToolSet("thset_direct", value); }

void ZUB_CHText(int value) { callToolSet("chtext_direct", value); }
