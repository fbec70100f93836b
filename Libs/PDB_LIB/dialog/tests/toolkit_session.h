// What the toolkit's in-process tests share: the folder with their dialog-definition files, the
// loaded modules, the boxes of the UI transcript and the "@dcl" events of the input queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace pdb_test {

// The static is built on the first call and, the function being inline, is one object for all test
// sources of the program, so each of them sees the same files.
inline const arch::testing::TempFolder& folder() {
    static const arch::testing::TempFolder f{"pdb-dialog-test"};
    return f;
}

// Each file that SetUp writes holds this whole text, so the dialogs are the same whichever file a
// test starts with. Tests address the tiles by these keys; a renamed key breaks the matching "dcl
// ..." events.
inline constexpr const char* kDcl =
    "d : dialog {\n"
    "  : button { key = \"open\"; } : button { key = \"plain\"; } : button { key = \"hide\"; }\n"
    "  : radio_button { key = \"r1\"; } : radio_button { key = \"r2\"; } : radio_button { key = \"r3\"; }\n"
    "  : toggle { key = \"mit\"; }\n"
    "  : row { : button { key = \"ok_but\"; } : button { key = \"cn_but\"; } }\n"
    "}\n"
    "zahl : dialog {\n"
    "  : edit_box { key = \"wert\"; }\n"
    "  : list_box { key = \"liste\"; multiple_select = true; }\n"
    "  : row { : button { key = \"ok_but\"; } : button { key = \"cn_but\"; } }\n"
    "}\n"
    "bild : dialog {\n"
    "  : image_button { key = \"vek\"; width = 20; height = 8; }\n"
    "  : edit_box { key = \"go\"; }\n"
    "  : row { : button { key = \"ok_but\"; } : button { key = \"cn_but\"; } }\n"
    "}\n"
    "dlgPlvxBildInfo : dialog {\n"
    "  : text { key = \"key_txtInfoTitel\"; }\n"
    "  : image { key = \"key_imgInfoSlide\"; width = 20; height = 8; }\n"
    "  : list_box { key = \"key_lbListeBegriffe\"; }\n"
    "  : edit_box { key = \"key_edtLangtextBegriffe\"; }\n"
    "  : button { key = \"ok_but\"; }\n"
    "}\n";

class Environment : public ::testing::Environment {
public:
    // A fatal failure here makes GoogleTest skip the tests, so none runs without both modules.
    void SetUp() override {
        // The folder, the variable and the files are in place before the first module loads, so
        // that anything looked up while loading finds them.
        arch::testing::pointPlatformAtTestFolder(folder().path());
        ::setenv("ARCH_SUPPORT_DIR", folder().path().c_str(), 1);
        // The second name has a stem of 19 characters, the longest that the start test expects to
        // be accepted.
        for (const char* name : {"t.dcl", "abcdefghijklmnopqrs.dcl", "demo.dcl", "demo.x"})
            std::ofstream(folder().file(name)) << kDcl;
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"DorvanUI.arx", false));
    }
};

// Texts come in the order shown, counted from the last clearTranscript().
inline std::vector<std::wstring> boxes() {
    std::vector<std::wstring> out;
    for (const auto& r : win::ui::transcript())
        if (r.kind == "msgbox") out.push_back(r.text);
    return out;
}

// Push before PDB_New_Start: that call runs the dialog and returns only after the events have
// closed it.
inline void events(std::initializer_list<const wchar_t*> list) {
    for (const wchar_t* e : list) win::ui::inputQueue().pushEvent(e);
}

}  // namespace pdb_test
