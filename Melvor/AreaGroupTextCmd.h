// The command objects that add Melvor's pages to the framework's display-properties sheet: one
// for the properties of the area-group labels (page 108, with the drawing's area check), one for
// those of partial-area groups (page 204). Both serve the sheets of zones.
#pragma once

#include <vector>

#include "AecUiCmd.h"
#include "AecUiPp.h"
#include "MelvorSymbolNames.h"

class AreaGroupTextCmd : public AecUiCmd {
public:
    ~AreaGroupTextCmd() override;
    // Adds page 108 to a "DISPPROPS" sheet of exactly ArchAreaGroupDispProps.
    void sheetHook(AecUiPropertySheet* sheet) override;
    void classList(std::vector<AcRxClass*>& classes) override;
};

class AreaGroupPaTextCmd : public AecUiCmd {
public:
    ~AreaGroupPaTextCmd() override;
    // Adds page 204 to a "DISPPROPS" sheet of exactly ArchAreaGroupPaDispProps.
    void sheetHook(AecUiPropertySheet* sheet) override;
    void classList(std::vector<AcRxClass*>& classes) override;
};

// What both pages edit: text height (1005), decimals (1011), the text after the area (1010) and
// the text style (1003, the drawing's styles in table order).
class ArchLabelTextPage : public AecUiPpObject {
public:
    explicit ArchLabelTextPage(UINT templateId) : AecUiPpObject(L"Melvor", templateId) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    double m_textHeight = 0.0;
    int m_decimals = 2;
    CString m_suffix;
    AcDbObjectId m_textStyle;

protected:
    // The drawing's text styles and the position of `current` among them (-1: not there).
    void loadTextStyles(AcDbDatabase* db, AcDbObjectId current);

    std::vector<SymbolRecord> m_styles;
    int m_currentStyle = -1;
};

class ArchAreaGroupText : public ArchLabelTextPage {
public:
    ArchAreaGroupText() : ArchLabelTextPage(108) {}

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool loadFromObject(AcDbObject* object) override;
    bool writeToObject(AcDbObject* object) override;

    double m_textOffset = 0.0;
    int m_showCheck = 0;   // 1042: the properties' area-check display
    int m_checkOn = 0;     // 1043: the drawing's area check

private:
    void disableCheck();

    bool m_settingRead = false;
    int m_readMarketType = -1;
    bool m_readCheckOn = false;
    AcDbObjectId m_readLayer;
    int m_chosenMarketType = -1;
};

class ArchAreaPaGroupText : public ArchLabelTextPage {
public:
    ArchAreaPaGroupText() : ArchLabelTextPage(204) {}

    bool loadFromObject(AcDbObject* object) override;
    bool writeToObject(AcDbObject* object) override;
};
