// The manager commands in process: the merchandising layer and the commands not available yet.
#include <gtest/gtest.h>

#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "MelvorMerchandising.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "arch_working_drawing.h"

namespace {

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

class XrefCommands : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        clear();
        aced::output::clearCaptured();
    }
    void TearDown() override {
        clear();
        WorkingDrawing::TearDown();
    }
    static void clear() {
        for (int n : {kMerchLayerDrawings, kMerchColourDrawings, kMerchStyleAnno}) setMerchandisingValue(n, L"");
    }
    // Name and colour of the current layer.
    std::pair<std::wstring, int> currentLayer() {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(db->clayer(), AcDb::kForRead);
        if (layer.openStatus() != Acad::eOk) return {};
        const ACHAR* name = nullptr;
        layer->getName(name);
        return {name, layer->color().colorIndex()};
    }
};

CString setting(int number) {
    CString text;
    getMerchandisingValue(number, text);
    return text;
}

}  // namespace

TEST_F(XrefCommands, LayerOnAFreshInstallationIsCreatedAndStored) {
    aced::runTypedCommand(L"_ARCH_XREF_LAYER");
    EXPECT_EQ(currentLayer(), std::make_pair(std::wstring(L"KORVA_merchandising"), 10));
    EXPECT_EQ(std::wstring(setting(kMerchLayerDrawings)), L"KORVA_merchandising");
    EXPECT_EQ(std::wstring(setting(kMerchColourDrawings)), L"10");
    EXPECT_EQ(aced::output::captured().find(L"text-style"), std::wstring::npos);
}

TEST_F(XrefCommands, LayerIsSetEvenWhenTheTextStyleIsMissing) {
    setMerchandisingValue(kMerchLayerDrawings, L"M_Drawings");
    setMerchandisingValue(kMerchColourDrawings, L"3");
    setMerchandisingValue(kMerchStyleAnno, L"Fehlt");
    aced::runTypedCommand(L"_ARCH_XREF_LAYER");
    EXPECT_EQ(currentLayer(), std::make_pair(std::wstring(L"M_Drawings"), 3));
    EXPECT_NE(aced::output::captured().find(
                  L"The configured text-style 'Fehlt' cannot be set because it is not defined in the current drawing!"),
              std::wstring::npos);
}

TEST_F(XrefCommands, CommandsNotBuiltSaySo) {
    for (const wchar_t* command : {L"_ARCH_XREF_MGR", L"_ARCH_CLEANUP_DISPLAY"}) {
        aced::output::clearCaptured();
        aced::runTypedCommand(command);
        EXPECT_NE(aced::output::captured().find(L"is not available"), std::wstring::npos) << command;
    }
}
