// The layer keys in archhost: a drawing beside a template "arch.dwt", its style brought up to date
// by the probe's command and read back from the saved drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "archhost_fixture.h"
#include "win/text.h"
#include "arch_fixtures.h"

namespace {

// Prepares a template and a drawing as files, has the host run the probe's command on the drawing,
// and checks the printed lines and then the saved result. Both files are written from this process
// through the database classes and must exist before the host starts. The probe's output shows the
// answers of the calls; reading out.dxf back shows that the keys were really stored.
class WessicKeysInHost : public arch::testing::ArchHostFixture {
protected:
    WessicKeysInHost() : ArchHostFixture("wessic-keys-host-test") {}

    std::wstring path(const char* name) const { return win::fromUtf8((dir_.path() / name).string()); }

    // The template's style "Velmora" with three keys, and a drawing whose setup names the style
    // "Standard", which it does not have.
    void makeTemplateAndDrawing() {
        AcDbDatabase side(true, true);
        auto* style = new AecDbLayerKeyStyle;
        AcDbObjectId id;
        ASSERT_EQ(aecAddLayerKeyStyle(&side, L"Velmora", style, id), Acad::eOk);
        for (const auto& [key, layer] : {std::pair{L"ArchWall", L"A-Wall"}, std::pair{L"ArchDoor", L"A-Door"},
                                         std::pair{L"Space", L"A-Area"}}) {
            AecDbLayerKey k;
            k.name = key;
            k.layer = layer;
            ASSERT_EQ(style->addKey(k), Acad::eOk);
        }
        // The style is closed before its database is saved.
        style->close();
        ASSERT_EQ(side.saveAs(path("arch.dwt").c_str()), Acad::eOk);

        AcDbDatabase plan(true, true);
        AecDbDrawingSetup* setup = nullptr;
        // The new drawing gets its setup through this open for write. Only the style's name is
        // stored, so the update has to create the style itself.
        ASSERT_EQ(aecOpenDrawingSetup(&plan, setup, AcDb::kForWrite), Acad::eOk);
        setup->setLayerKeyStyleName(L"Standard");
        setup->close();
        ASSERT_EQ(plan.saveAs(path("plan.dxf").c_str()), Acad::eOk);
    }
};

TEST_F(WessicKeysInHost, TheDrawingsStyleIsCompletedFromTheTemplateBesideIt) {
    makeTemplateAndDrawing();
    write("keys.scr", "WESSICLAYERKEYS\n");
    // The path is put in quotes below, since the program folder may contain spaces.
    const std::string probe = (arch::testing::programFolder() / "wessic_modules").string() + "/WessicKeysProbe.arx";
    const HostRun r = run("plan.dxf --load Dorvan18.dbx --load WessicDBX.dbx --load '" + probe +
                          "' --script keys.scr --save out.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // "again 1" is the second update, which finds nothing to add and still succeeds.
    for (const char* line : {"WessicKeysProbe: update 1, again 1", "WessicKeysProbe: list 1",
                             "WessicKeysProbe: entry ArchWall#A-Wall", "WessicKeysProbe: entry ArchDoor#A-Door"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The listing asks for "Arch", so "Space" must not be printed, although it is in the style as
    // checked below.
    EXPECT_EQ(r.out.find("entry Space"), std::string::npos) << r.out;

    // Built without default contents, because readDwgFile fills it from the file.
    AcDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(path("out.dxf").c_str()), Acad::eOk);
    AecDbLayerKeyStyle* style = nullptr;
    ASSERT_EQ(aecOpenLayerKeyStyle(&saved, L"Standard", style, AcDb::kForRead), Acad::eOk);
    std::vector<std::wstring> keys;
    for (int i = 0; i < style->keyCount(); ++i) keys.push_back(style->keyAt(i)->name + L"#" + style->keyAt(i)->layer);
    style->close();
    // Three keys, not six: the second update added no duplicates.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"ArchWall#A-Wall", L"ArchDoor#A-Door", L"Space#A-Area"}));
}

}  // namespace
