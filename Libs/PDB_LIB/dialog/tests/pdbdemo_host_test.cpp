// The demonstration module in archhost: a toolkit dialog with a check box and a push button that
// closes the dialog for a point pick and reopens it.
#include <cstdint>
#include <cstring>
#include <string>

#include "archhost_fixture.h"

namespace {

// Runs the demonstration module in the host program and judges it by the printed output. Each test
// first saves an empty drawing, then writes a dialog definition and a script and starts the host
// again with the toolkit loaded ahead of the module. In the scripts plain lines answer the
// command's prompts and lines beginning with @dcl act on the open dialog, so their order must
// follow the command. The chooser test also writes a picture set built in memory.
class PdbDemoHost : public arch::testing::ArchHostFixture {
protected:
    PdbDemoHost() : ArchHostFixture("pdbdemo-host-test") {}
};

// The keys "mit" and "pick" are the ones the module registers its tiles under, so a change here
// needs the same change there.
constexpr const char* kDcl =
    "demo : dialog { label = \"Demo\";\n"
    "  : toggle { key = \"mit\"; label = \"With\"; }\n"
    "  : button { key = \"pick\"; label = \"Pick <\"; }\n"
    "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
    "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
    "}\n";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after each hit, so overlapping occurrences are counted as
    // well.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(PdbDemoHost, PickClosesTheDialogAndReopensItWithItsValues) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    write("demo.dcl", kDcl);
    // The first "demo" answers the file prompt and the second the dialog prompt. "3,4" has to
    // follow the pick directly, because the point is asked for while the dialog is closed.
    write("demo.scr",
          "PDBDEMO\ndemo\ndemo\n@dcl mit action value \"1\"\n@dcl pick action\n3,4\n@dcl ok_but action\n");
    const auto r = run("--strict --load DorvanUI.arx --load PdbDemo.arx --script demo.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("picked 3,4"), std::string::npos) << r.out;
    // The check box was set before the pick, so the final 1 shows that its value outlived the
    // closing and reopening.
    EXPECT_NE(r.out.find("PDBDEMO status 1 mit 1"), std::string::npos) << r.out;
    // One opening is the start and the other the return from the pick.
    EXPECT_EQ(count(r.out, "open \"demo\" dcl \"demo\""), 2u) << r.out;
    EXPECT_LT(r.out.find("picked 3,4"), r.out.rfind("open \"demo\"")) << "reopened after the pick";
}

TEST_F(PdbDemoHost, AnExhaustedScriptCancelsTheDialog) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    write("demo.dcl", kDcl);
    // The script ends with the dialog still open. Status 0 stands for the cancel, and the check
    // box keeps its initial 0.
    write("demo.scr", "PDBDEMO\ndemo\ndemo\n");
    const auto r = run("--load DorvanUI.arx --load PdbDemo.arx --script demo.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("PDBDEMO status 0 mit 0"), std::string::npos) << r.out;
}

TEST_F(PdbDemoHost, ARefusedNumberKeepsTheDialogOpenUntilItIsMended) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    // PDBEDIT always opens the dialog "zahl" with the box "wert", so both names are fixed by the
    // module.
    write("pdb.dcl",
          "zahl : dialog { label = \"Zahl\";\n"
          "  : edit_box { key = \"wert\"; label = \"Wert\"; }\n"
          "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
          "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
          "}\n");
    // The first OK comes after the refused "12,5" and must not close the dialog; otherwise the
    // later typing would have no box to go to. The second OK follows the valid 3.25 and gives
    // status 1.
    write("edit.scr",
          "PDBEDIT\npdb\n@dcl wert type \"12,5\" leave\n@dcl ok_but action\n@dcl wert type \"3.25\" leave\n"
          "@dcl ok_but action\n");
    const auto r = run("--load DorvanUI.arx --load PdbDemo.arx --script edit.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("unzulässiges Symbol  \",\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("PDBEDIT status 1 wert 3.25"), std::string::npos) << r.out;
}

// The index and the data of a vector picture set of `count` pictures, picture i a line of colour
// 1 named "Bild <i>".
std::pair<std::string, std::string> pictureSet(int count) {
    std::string index, data;
    auto put32 = [](std::string& out, uint32_t v) {
        // The bytes are written lowest first by shifting, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto putFloat = [&](std::string& out, float f) {
        uint32_t bits;
        // Copying the bytes gives the float's bit pattern without converting its value.
        std::memcpy(&bits, &f, 4);
        put32(out, bits);
    };
    for (int i = 0; i < count; ++i) {
        // Taken before the floats are added, so it is where this picture's data begins: picture 10
        // starts at byte 240.
        const uint32_t offset = static_cast<uint32_t>(data.size());
        for (float v : {2.f, 1.f, 0.f, 0.f, static_cast<float>(i + 1), -1.f}) putFloat(data, v);
        // The name field has a fixed 160 bytes with two per character. The text goes into the even
        // bytes and the zeros between them make it UTF-16 with the low byte first, which works for
        // plain ASCII.
        std::string name(160, '\0');
        const std::string text = "Bild " + std::to_string(i);
        for (std::size_t k = 0; k < text.size(); ++k) name[2 * k] = text[k];
        index += name;
        put32(index, offset);
        // This is the length of the data, six floats of 4 bytes; it has to change if the list of
        // floats does. Together with the name, the offset and four zero bytes, an index record
        // takes 172 bytes.
        put32(index, 24);
        index += std::string(4, '\0');
    }
    return {index, data};
}

TEST_F(PdbDemoHost, PictureChooserNamesThePictureChosenOnTheSecondPage) {
    write("empty.scr", "");
    ASSERT_EQ(run("--script empty.scr --save in.dxf").exitCode, 0);
    std::string tiles;
    // Eight image tiles with their texts match the page size of 8 given in the script. The keys
    // are built with one digit after "vk_0".
    for (int i = 1; i <= 8; ++i)
        tiles += "  : image_button { key = \"vk_0" + std::to_string(i) + "\"; width = 10; height = 5; }\n"
                 "  : text { key = \"tk_0" + std::to_string(i) + "\"; }\n";
    write("pdb.dcl",
          "bilder : dialog { label = \"Bilder\";\n"
          "  : row { : button { key = \"vk_begn\"; label = \"|<\"; } : button { key = \"vk_prev\"; label = \"<\"; }\n"
          "          : button { key = \"vk_next\"; label = \">\"; } : button { key = \"vk_ende\"; label = \">|\"; }\n"
          "          : button { key = \"vk_zoom\"; label = \"Zoom\"; } : button { key = \"vk_data\"; label = \"Data\"; } }\n" +
              tiles +
              "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
              "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
              "}\n"
              "vk_zoom : dialog { : image_button { key = \"vk_zm\"; width = 20; height = 10; } : text { key = \"tk_zm\"; }\n"
              "  : button { key = \"ok_but\"; label = \"OK\"; is_default = true; } }\n"
              "zahl : dialog { : edit_box { key = \"wert\"; }\n"
              "  : row { : button { key = \"ok_but\"; label = \"OK\"; is_default = true; }\n"
              "          : button { key = \"cn_but\"; label = \"Cancel\"; is_cancel = true; } }\n"
              "}\n");
    const auto [index, data] = pictureSet(20);
    write("bilder.ind", index);
    write("bilder.inf", data);
    // Pictures are numbered from 0, so the second page starts at 8 and its third tile is 8 + 2 =
    // 10.
    write("pick.scr", "PDBPICK\npdb\nbilder\n8\n@dcl vk_next action\n@dcl vk_03 action\n@dcl ok_but action\n");
    const auto r = run("--load DorvanUI.arx --load PdbDemo.arx --script pick.scr in.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("PDBPICK picture 10"), std::string::npos) << r.out;

    // OK without a tile chosen must print "none" instead of a number. The dialog and picture files
    // from the first run are used again.
    write("none.scr", "PDBPICK\npdb\nbilder\n8\n@dcl ok_but action\n");
    const auto none = run("--load DorvanUI.arx --load PdbDemo.arx --script none.scr in.dxf");
    ASSERT_EQ(none.exitCode, 0) << none.err << none.out;
    EXPECT_NE(none.out.find("PDBPICK none"), std::string::npos) << none.out;
}

}  // namespace
