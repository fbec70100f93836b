// Helpers of the FM tests: the spaces application's English texts, message boxes answered and
// recorded, fields added from definition lines, files written and read, and folders on drive C:.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AecApp.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace fmtest {

namespace fs = std::filesystem;

// The spaces application's English texts, as while it is attached.
class EnglishTexts {
public:
    EnglishTexts() {
        aecAppDispatch(&app_, AcRx::kInitAppMsg, nullptr);
        GetAppFromDbx().bKavraxAttached = 1;
    }
    ~EnglishTexts() { GetAppFromDbx().bKavraxAttached = 0; }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

private:
    class Texts : public AecAppDbx {
    public:
        Texts() : AecAppDbx(L"Kavrax", nullptr, nullptr, nullptr) {}
        AcRx::AppRetCode initApp() override { return AcRx::kRetOK; }
    };
    Texts app_;
};

// Every message box: its text and buttons; answered with `answer`.
class Boxes {
public:
    explicit Boxes(int answer = IDOK) {
        win::ui::setMessageBoxHandler([this, answer](const win::ui::MessageBoxInfo& box) -> std::optional<int> {
            texts.push_back(box.text);
            buttons.push_back(box.buttons);
            return answer;
        });
    }
    ~Boxes() { win::ui::setMessageBoxHandler({}); }
    std::vector<std::wstring> texts;
    std::vector<std::vector<int>> buttons;
};

inline CFmExtensionElement* addField(CFmExtensionList& list, const wchar_t* line) {
    auto* field = new CFmExtensionElement(&list);
    field->createFromFile(line);
    list.AddTail(field);
    return field;
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string commentLines() {
    std::string text;
    for (const wchar_t* line : CFmExtensionList::kCommentLines) text += std::string(line, line + std::wcslen(line)) + "\r\n";
    return text;
}

// Folder `name` on drive C: as the FM code sees it and as the test reads it.
struct Folder {
    explicit Folder(const std::string& name)
        : windows(CString(L"C:\\") + CString(name.c_str())), native(kavraxtest::tempFolder() / "c" / name) {
        fs::remove_all(native);
        fs::create_directories(native);
    }
    CString file(const wchar_t* name) const { return windows + L"\\" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(native)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    CString windows;
    fs::path native;
};

}  // namespace fmtest
