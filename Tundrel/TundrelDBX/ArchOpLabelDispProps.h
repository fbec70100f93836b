// The label display properties of the plan representations: how the label of a door, window or
// window assembly looks (dimensions and units, sizes in plot millimetres, prefixes, label lines,
// property texts, fire-protection text, position number) and its ten display components. One
// base class and one class for each opening kind and plot scale, which only set other defaults;
// the scale representations name them as their display properties class.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "AecDispProps.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT ArchOpLabelDispProps : public AecDbDispProps {
public:
    TUNDREL_DECLARE_MEMBERS(ArchOpLabelDispProps)
    ArchOpLabelDispProps();
    ~ArchOpLabelDispProps() override;

    // The latest label data version.
    static constexpr Adesk::Int16 kDataVersion = 5;
    // Records an opening kind in a class-wide value that nothing else reads.
    static void setOpeningType(int kind);

    // The ten components, by index: 0 centre line, 1 leader, 2 width and height texts, 3 to 5
    // label lines of codes 0 to 2, 6 fire-protection text, 7 label lines of codes 3 and above,
    // 8 position number, 9 material-change mark.
    AecDispCompEnt* Centerline() { return m_DispComps.at(0); }
    AecDispCompEnt* Leader() { return m_DispComps.at(1); }
    AecDispCompEnt* TextWidthHeight() { return m_DispComps.at(2); }
    AecDispCompEnt* AddAnnotation1() { return m_DispComps.at(3); }
    AecDispCompEnt* AddAnnotation2() { return m_DispComps.at(4); }
    AecDispCompEnt* AddAnnotation3() { return m_DispComps.at(5); }
    AecDispCompEnt* FireProtection() { return m_DispComps.at(6); }
    AecDispCompEnt* AddAnnotation4() { return m_DispComps.at(7); }
    AecDispCompEnt* PosNumber() { return m_DispComps.at(8); }
    AecDispCompEnt* MatWechsel() { return m_DispComps.at(9); }

    // The base's database defaults and those of every component; a null text style becomes the
    // drawing's current one. Only while open for write.
    void subSetDatabaseDefaults(AcDbDatabase* db) override;
    // The base's reset, then every component's; the label members keep their values.
    Acad::ErrorStatus setToStandard(AcDbDatabase* db) override;
    // The ten display names and components, pairwise.
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) override;

    AecDispComponents m_DispComps;
    Adesk::Int16 m_nDimMode = 0;
    Adesk::Int16 m_nTextAlign = 1;
    Adesk::Int16 m_nTextPosFromEnd = 0;
    Adesk::Int16 m_nUnitMode = 1;
    Adesk::Int16 m_bStackedDigits = 0;
    Adesk::Int16 m_bTurned = 0;
    Adesk::Int16 m_nSpare1 = 0;
    Adesk::Int16 m_nSpare2 = 0;
    Adesk::Int16 m_nPercent = 0;
    Adesk::Int16 m_bIgnoreViewTwist = 1;
    Adesk::Int16 m_nPrecision = 0;
    Adesk::Int16 m_bFireTextInside = 0;
    Adesk::Int16 m_nUnitModeHeights = 1;
    Adesk::Int16 m_nPrecisionHeights = 0;
    Adesk::Int16 m_bLintelAddOffset = 0;
    double m_dLeaderLength = 10.0;
    double m_dLeaderGap = 3.0;
    double m_dTextOffset = 1.0;
    double m_dTextHeight = 2.5;
    double m_dRounding = 0.005;
    double m_dCenterlineInner = 0.0;
    double m_dCenterlineOuter = 3.0;
    double m_dTextDistance = 5.0;
    double m_dLineTextHeight = 2.5;
    double m_dLineGap = 1.5;
    double m_dLineSpacing = 3.0;
    double m_dFireTextGap = 2.0;
    double m_dFireTextHeight = 2.5;
    AcDbObjectId m_idTextStyle;
    std::wstring m_cStrWidthPrefix;
    std::wstring m_cStrHeightPrefix;
    std::wstring m_cStrPrefixRPH = L"RPH";
    std::wstring m_cStrPrefixFPH = L"FPH";
    std::wstring m_cStrPrefixSTUK = L"STUK";
    Adesk::Int16 m_nOpeningKind = 0;
    Adesk::Int16 m_nHeightFlags = 0;
    Adesk::Int16 m_nLineCount = 2;
    Adesk::Int16 m_nScale = 100;
    Adesk::Int16 m_nDataVersion = kDataVersion;
    std::vector<Adesk::Int32> m_aLineCodes{0, 1};
    std::array<Adesk::UInt8, 8> m_abLineOtherSide{};
    Adesk::Int16 m_bFirstPropertyOn = 0;
    Adesk::Int16 m_bPropertiesFromStyle = 0;
    Adesk::Int16 m_bShowPropertyValues = 0;
    std::wstring m_cStrPropertySet;
    std::wstring m_cStrPropertyNames;
    std::wstring m_cStrFirstPropertyText;
    std::wstring m_cStrPrefixProperty;
    AcDbObjectId m_idSpare1;
    Adesk::Int16 m_bPosNrFromProperty = 0;
    Adesk::Int16 m_bPosNrFromStyle = 0;
    Adesk::Int16 m_bShowPosNr = 0;
    Adesk::Int16 m_bUseLabelSettings = 0;
    Adesk::Int16 m_bPosNrInside = 0;
    bool m_bPosNrUseValue = false;
    bool m_bFixedLineOrder = false;
    bool m_bDoorIgnoreSwing = false;
    bool m_bFirstLineInWall = false;
    bool m_bSplitLeafWidth = false;
    bool m_bPosNrTurned = false;
    bool m_bPercentSet = false;
    std::wstring m_cStrPosNrPropertySet;
    std::wstring m_cStrPosNrProperty;
    std::wstring m_cStrPosNrBlock;
    std::wstring m_cStrPosNrText;
    AcDbObjectId m_idSpare2, m_idSpare3;
    double m_dPosNrScale = 1.0;
    double m_dPosNrDistance = 5.0;
    double m_dPercent = 0.0;
    Adesk::Int16 m_nPrecisionCm = 0;
    Adesk::Int16 m_nPrecisionHeightsCm = 0;

protected:
    // The defaults a scale class sets over the base's.
    struct ScaleDefaults {
        int kind, scale, dimMode;
        double leaderLength, leaderGap, textOffset, textHeight, centerlineInner, centerlineOuter, textDistance;
    };
    void applyScaleDefaults(const ScaleDefaults& defaults);

private:
    // Appends components made with the AEC model's defaults (and, read from a file, the
    // drawing's database defaults) until the collection holds `count`.
    void addComponents(int count, bool fromFile);
};

#define TUNDREL_LABEL_PROPS(CLASS)                                  \
    class TUNDRELDBX_EXPORT CLASS : public ArchOpLabelDispProps {    \
    public:                                                         \
        TUNDREL_DECLARE_MEMBERS(CLASS)                              \
        CLASS();                                                    \
    };

TUNDREL_LABEL_PROPS(ArchWinLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchWinLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchWinLabelDispProps50)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchDoorLabelDispProps50)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps100)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps200)
TUNDREL_LABEL_PROPS(ArchAssemblyLabelDispProps50)

#undef TUNDREL_LABEL_PROPS
