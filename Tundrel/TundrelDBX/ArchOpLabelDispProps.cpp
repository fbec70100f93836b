/*
 * Builds, resets and files the label display properties of doors, windows and window assemblies.
 * The base constructor fills the ten components, then a scale class overwrites its own defaults.
 * Saving writes one fixed sequence of fields; loading reads the same sequence, takes later groups
 * only when the stored data version includes them, and then tops up the component collection. The
 * two filing methods are a pair: a field added to one needs the same place in the other and a new
 * version step in the reader.
 */
#include "ArchOpLabelDispProps.h"

#include <algorithm>

#include "AcDbDatabase.h"

TUNDREL_DEFINE_MEMBERS(ArchOpLabelDispProps, AecDbDispProps, ARCH_OP_LABEL_DISP_PROPS)

namespace {

// The components' display names by index (texts of the module's language library).
constexpr unsigned kComponentTexts[10] = {9, 10, 11, 12, 13, 14, 19, 52, 53, 34};
constexpr int kComponentCount = 10;

int g_openingType = 0;

// Packs flags into one integer, the first flag in bit 0: {true, false, true} gives 1 + 4 = 5. The
// position in the list is part of the stored format, so a new flag belongs at the end.
Adesk::Int16 bitsOf(std::initializer_list<bool> flags) {
    Adesk::Int16 bits = 0;
    int bit = 0;
    for (bool on : flags) bits = static_cast<Adesk::Int16>(bits | ((on ? 1 : 0) << bit++));
    return bits;
}

// Reads back one flag packed by bitsOf: in the value 5, bit 2 is set and bit 1 is not.
bool bitSet(Adesk::Int16 bits, int bit) { return ((bits >> bit) & 1) != 0; }

}  // namespace

void ArchOpLabelDispProps::setOpeningType(int kind) { g_openingType = kind; }

ArchOpLabelDispProps::ArchOpLabelDispProps() {
    addComponents(kComponentCount, false);
    // Centimetre decimals are the metre decimals less two, since a centimetre is 0.01 m: 3
    // decimals become 1, and the default 0 stays 0 through the lower bound.
    m_nPrecisionCm = static_cast<Adesk::Int16>(std::max(0, m_nPrecision - 2));
    m_nPrecisionHeightsCm = static_cast<Adesk::Int16>(std::max(0, m_nPrecisionHeights - 2));
}

ArchOpLabelDispProps::~ArchOpLabelDispProps() = default;

// Appends at the end and removes nothing, so a collection that already holds count or more is left
// as it is.
void ArchOpLabelDispProps::addComponents(int count, bool fromFile) {
    AcDbDatabase* db = fromFile ? database() : nullptr;
    while (m_DispComps.count() < count) {
        AecDispCompEnt* component = m_DispComps.add(L"");
        // After add, count() - 1 is the index of the new component. An index past the table takes
        // its last text instead of reading beyond it.
        component->setName(tundrelText(kComponentTexts[std::min(m_DispComps.count() - 1, kComponentCount - 1)]).GetString());
        if (db != nullptr) component->setToStandard(db);
    }
}

void ArchOpLabelDispProps::applyScaleDefaults(const ScaleDefaults& d) {
    m_nOpeningKind = static_cast<Adesk::Int16>(d.kind);
    m_nScale = static_cast<Adesk::Int16>(d.scale);
    m_nDimMode = static_cast<Adesk::Int16>(d.dimMode);
    m_dLeaderLength = d.leaderLength;
    m_dLeaderGap = d.leaderGap;
    m_dTextOffset = d.textOffset;
    m_dTextHeight = d.textHeight;
    m_dCenterlineInner = d.centerlineInner;
    m_dCenterlineOuter = d.centerlineOuter;
    m_dTextDistance = d.textDistance;
    // Windows (kind 0) are turned and keep the base's two label lines, codes 0 and 1; the other
    // kinds start without lines.
    if (d.kind == 0) {
        m_bTurned = 1;
    } else {
        // Count and code list are emptied together, because the file stores the count and the
        // reader expects that many codes after it.
        m_nLineCount = 0;
        m_aLineCodes.clear();
    }
}

void ArchOpLabelDispProps::subSetDatabaseDefaults(AcDbDatabase* db) {
    // Without write access the whole call does nothing, the base's part included.
    if (!isWriteEnabled()) return;
    if (m_idTextStyle.isNull() && db != nullptr) m_idTextStyle = db->textstyle();
    AecDbDispProps::subSetDatabaseDefaults(db);
    m_DispComps.setToStandard(db);
}

Acad::ErrorStatus ArchOpLabelDispProps::setToStandard(AcDbDatabase* db) {
    // A failure of the base is returned before a component is touched.
    if (Acad::ErrorStatus es = AecDbDispProps::setToStandard(db); es != Acad::eOk) return es;
    m_DispComps.setToStandard(db);
    return Acad::eOk;
}

// Appends to both vectors without clearing them. The index is bounded by the collection and by the
// text table, so names and components stay paired even if the collection does not hold exactly
// ten.
void ArchOpLabelDispProps::getDisplayComponents(std::vector<std::wstring>& names, std::vector<AecDispCompEnt*>& comps) {
    for (int i = 0; i < m_DispComps.count() && i < kComponentCount; ++i) {
        names.push_back(tundrelText(kComponentTexts[i]).GetString());
        comps.push_back(m_DispComps.at(i));
    }
}

// Writes the full field sequence of the latest layout whatever version was loaded, which is why
// dwgInFields raises m_nDataVersion at its end. The order is the file format: moving one line
// shifts the fields after it for the reader.
Acad::ErrorStatus ArchOpLabelDispProps::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDispProps::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(m_AecCurrentVersionArchOpLabelDispProps);
    m_DispComps.dwgOutFields(filer);
    filer->writeInt16(m_nDataVersion);
    for (Adesk::Int16 v : {m_nDimMode, m_nTextAlign, m_nTextPosFromEnd, m_nUnitMode, m_bTurned, m_nSpare1})
        filer->writeInt16(v);
    filer->writeDouble(m_dTextDistance);
    filer->writeInt16(m_bStackedDigits);
    filer->writeInt16(m_nPrecision);
    for (double v : {m_dLeaderLength, m_dLeaderGap, m_dTextOffset, m_dTextHeight, m_dRounding}) filer->writeDouble(v);
    filer->writeHardPointerId(m_idTextStyle);
    for (double v : {m_dLineTextHeight, m_dLineGap, m_dLineSpacing, m_dFireTextGap, m_dFireTextHeight})
        filer->writeDouble(v);
    for (Adesk::Int16 v : {m_nOpeningKind, m_nScale, m_nSpare2, m_nPercent, m_bIgnoreViewTwist}) filer->writeInt16(v);
    for (const std::wstring* s : {&m_cStrWidthPrefix, &m_cStrHeightPrefix, &m_cStrPrefixRPH, &m_cStrPrefixFPH,
                                  &m_cStrPrefixSTUK})
        filer->writeString(*s);
    filer->writeInt16(m_nHeightFlags);
    filer->writeInt16(m_bFireTextInside);
    filer->writeInt16(m_nLineCount);
    // Codes are held in 32 bits but stored in 16, so only the low half survives a save: 0x10002
    // comes back as 2. m_nLineCount must equal the size of the list, as the reader takes exactly
    // that many codes.
    for (int i = 0; i < m_nLineCount && i < static_cast<int>(m_aLineCodes.size()); ++i)
        filer->writeInt16(static_cast<Adesk::Int16>(m_aLineCodes[i] & 0xFFFF));
    filer->writeInt16(m_nUnitModeHeights);
    filer->writeInt16(m_nPrecisionHeights);
    filer->writeInt16(m_bFirstPropertyOn);
    // Nine flags in one integer: bit 0 for the properties from the style, bits 1 to 8 for entries
    // 0 to 7 of m_abLineOtherSide.
    filer->writeInt16(bitsOf({m_bPropertiesFromStyle != 0, m_abLineOtherSide[0] != 0, m_abLineOtherSide[1] != 0,
                              m_abLineOtherSide[2] != 0, m_abLineOtherSide[3] != 0, m_abLineOtherSide[4] != 0,
                              m_abLineOtherSide[5] != 0, m_abLineOtherSide[6] != 0, m_abLineOtherSide[7] != 0}));
    filer->writeInt16(m_bShowPropertyValues);
    for (const std::wstring* s : {&m_cStrPropertySet, &m_cStrPropertyNames, &m_cStrFirstPropertyText,
                                  &m_cStrPrefixProperty})
        filer->writeString(*s);
    filer->writeHardPointerId(m_idSpare1);
    filer->writeInt16(m_bPosNrFromProperty);
    filer->writeInt16(m_bPosNrFromStyle);
    filer->writeInt16(m_bShowPosNr);
    // Eight flags in bits 0 to 7. The last two members are Int16 values, hence their tests against
    // 0.
    filer->writeInt16(bitsOf({m_bPosNrUseValue, m_bFixedLineOrder, m_bDoorIgnoreSwing, m_bFirstLineInWall,
                              m_bSplitLeafWidth, m_bPosNrTurned, m_bPosNrInside != 0, m_bUseLabelSettings != 0}));
    for (const std::wstring* s : {&m_cStrPosNrPropertySet, &m_cStrPosNrProperty, &m_cStrPosNrBlock, &m_cStrPosNrText})
        filer->writeString(*s);
    filer->writeHardPointerId(m_idSpare2);
    filer->writeHardPointerId(m_idSpare3);
    filer->writeDouble(m_dPosNrScale);
    filer->writeDouble(m_dPosNrDistance);
    filer->writeInt16(m_nPrecisionCm);
    filer->writeInt16(m_nPrecisionHeightsCm);
    filer->writeInt16(m_bLintelAddOffset);
    filer->writeDouble(m_dCenterlineInner);
    filer->writeDouble(m_dCenterlineOuter);
    return filer->filerStatus();
}

// An error in the base, the level version or the components ends the read before a label member
// changes.
Acad::ErrorStatus ArchOpLabelDispProps::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, ArchOpLabelDispProps::desc());
    AecDbVersionScope versions(filer, this, ArchOpLabelDispProps::desc());
    if (Acad::ErrorStatus es = AecDbDispProps::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = tundrel::readLevelVersion(filer, this, ArchOpLabelDispProps::desc()); es != Acad::eOk)
        return es;
    if (Acad::ErrorStatus es = m_DispComps.dwgInFields(filer); es != Acad::eOk) return es;
    Adesk::Int16 dataVersion = 0;
    filer->readInt16(&dataVersion);
    // Version 6 is read with the layout of version 5. Anything higher is refused before the label
    // fields, whose layout would be unknown, and the host then keeps the object as a proxy.
    if (dataVersion == 6) dataVersion = kDataVersion;
    if (dataVersion > kDataVersion) return Acad::eMakeMeProxy;
    for (Adesk::Int16* v : {&m_nDimMode, &m_nTextAlign, &m_nTextPosFromEnd, &m_nUnitMode, &m_bTurned, &m_nSpare1})
        filer->readInt16(v);
    filer->readDouble(&m_dTextDistance);
    filer->readInt16(&m_bStackedDigits);
    filer->readInt16(&m_nPrecision);
    for (double* v : {&m_dLeaderLength, &m_dLeaderGap, &m_dTextOffset, &m_dTextHeight, &m_dRounding})
        filer->readDouble(v);
    AcDbHardPointerId id;
    filer->readHardPointerId(&id);
    m_idTextStyle = id;
    for (double* v : {&m_dLineTextHeight, &m_dLineGap, &m_dLineSpacing, &m_dFireTextGap, &m_dFireTextHeight})
        filer->readDouble(v);
    for (Adesk::Int16* v : {&m_nOpeningKind, &m_nScale, &m_nSpare2, &m_nPercent}) filer->readInt16(v);
    // A stored 75 sets the flag and gives the fraction 0.75; 100.0 keeps the division from being
    // an integer one.
    m_bPercentSet = m_nPercent > 0;
    m_dPercent = m_nPercent / 100.0;
    filer->readInt16(&m_bIgnoreViewTwist);
    for (std::wstring* s : {&m_cStrWidthPrefix, &m_cStrHeightPrefix, &m_cStrPrefixRPH, &m_cStrPrefixFPH})
        filer->readString(*s);
    // From here on a group is read only from data of its version or later; with older data its
    // members keep the values they had. The STUK prefix is written together with the other
    // prefixes but read here, because version 1 ends its prefixes at FPH.
    if (dataVersion >= 2) {
        filer->readString(m_cStrPrefixSTUK);
        filer->readInt16(&m_nHeightFlags);
        filer->readInt16(&m_bFireTextInside);
        filer->readInt16(&m_nLineCount);
        m_aLineCodes.clear();
        // The status test keeps a wrong count from filling the list after the data has run out. A
        // negative count reads no codes.
        for (int i = 0; i < m_nLineCount && filer->filerStatus() == Acad::eOk; ++i) {
            Adesk::Int16 code = 0;
            filer->readInt16(&code);
            m_aLineCodes.push_back(code);
        }
        // Matches the count to the codes actually held, so the next save writes a consistent pair.
        m_nLineCount = static_cast<Adesk::Int16>(m_aLineCodes.size());
    }
    if (dataVersion >= 3) {
        filer->readInt16(&m_nUnitModeHeights);
        filer->readInt16(&m_nPrecisionHeights);
    }
    if (dataVersion >= 4) {
        filer->readInt16(&m_bFirstPropertyOn);
        Adesk::Int16 bits = 0;
        filer->readInt16(&bits);
        m_bPropertiesFromStyle = bitSet(bits, 0) ? 1 : 0;
        // Bit 0 is already taken, so entry k sits in bit k + 1: bit 3 belongs to entry 2.
        for (int k = 0; k < 8; ++k) m_abLineOtherSide[k] = bitSet(bits, k + 1) ? 1 : 0;
        filer->readInt16(&m_bShowPropertyValues);
        for (std::wstring* s : {&m_cStrPropertySet, &m_cStrPropertyNames, &m_cStrFirstPropertyText, &m_cStrPrefixProperty})
            filer->readString(*s);
        filer->readHardPointerId(&id);
        m_idSpare1 = id;
        filer->readInt16(&m_bPosNrFromProperty);
        filer->readInt16(&m_bPosNrFromStyle);
        filer->readInt16(&m_bShowPosNr);
        filer->readInt16(&bits);
        // Repeats the order of the first six flags in dwgOutFields, from bit 0 for
        // m_bPosNrUseValue to bit 5 for m_bPosNrTurned. Changing one list alone would mix up
        // settings in existing drawings.
        bool* flags[] = {&m_bPosNrUseValue, &m_bFixedLineOrder, &m_bDoorIgnoreSwing, &m_bFirstLineInWall,
                         &m_bSplitLeafWidth, &m_bPosNrTurned};
        for (int k = 0; k < 6; ++k) *flags[k] = bitSet(bits, k);
        m_bPosNrInside = bitSet(bits, 6) ? 1 : 0;
        m_bUseLabelSettings = bitSet(bits, 7) ? 1 : 0;
        for (std::wstring* s : {&m_cStrPosNrPropertySet, &m_cStrPosNrProperty, &m_cStrPosNrBlock, &m_cStrPosNrText})
            filer->readString(*s);
        filer->readHardPointerId(&id);
        m_idSpare2 = id;
        filer->readHardPointerId(&id);
        m_idSpare3 = id;
        filer->readDouble(&m_dPosNrScale);
        filer->readDouble(&m_dPosNrDistance);
        filer->readInt16(&m_nPrecisionCm);
        filer->readInt16(&m_nPrecisionHeightsCm);
        filer->readInt16(&m_bLintelAddOffset);
    }
    if (dataVersion >= 5) {
        filer->readDouble(&m_dCenterlineInner);
        filer->readDouble(&m_dCenterlineOuter);
    }
    m_nSpare2 = 0;
    m_nPercent = 0;
    // Leaves before the top-up, so a failed read adds no components and keeps the old
    // m_nDataVersion.
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    // Older data knows fewer components: version 1 four, versions 2 and 3 two fewer.
    const bool fromFile = filer->filerType() == AcDb::kFileFiler;
    // The missing components are the last ones in index order: six read from version 1 plus four
    // make ten, as do eight read from version 2 or 3 plus two.
    const int added = dataVersion <= 1 ? 4 : dataVersion <= 3 ? 2 : 0;
    addComponents(m_DispComps.count() + added, fromFile);
    // A collection that is one short gets the component at index 9, the material-change mark.
    if (m_DispComps.count() == kComponentCount - 1) addComponents(kComponentCount, fromFile);
    m_nDataVersion = kDataVersion;
    return filer->filerStatus();
}

// The values fill ScaleDefaults by position, from kind, scale and dimension mode to text distance.
// The base constructor has already run, so members outside that structure keep the base's
// defaults, apart from those applyScaleDefaults derives from the kind.
#define TUNDREL_LABEL_SCALE(CLASS, DXF_NAME, ...)                  \
    TUNDREL_DEFINE_CLASS(CLASS, ArchOpLabelDispProps, DXF_NAME)    \
    CLASS::CLASS() { applyScaleDefaults({__VA_ARGS__}); }

// Windows at scale 50 are the one set with other sizes: dimension mode 0, leader 10.0, text offset
// 1.4, text height 3.5 and text distance 5.0, against 1, 7.5, 1.0, 2.5 and 3.75 in the other
// eight.
TUNDREL_LABEL_SCALE(ArchWinLabelDispProps100, ARCH_WIN_LABEL_DISP_PROPS_100, 0, 100, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchWinLabelDispProps200, ARCH_WIN_LABEL_DISP_PROPS_200, 0, 200, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchWinLabelDispProps50, ARCH_WIN_LABEL_DISP_PROPS_50, 0, 50, 0, 10.0, 1.0, 1.4, 3.5, 0.0, 1.0, 5.0)
TUNDREL_LABEL_SCALE(ArchDoorLabelDispProps100, ARCH_DOOR_LABEL_DISP_PROPS_100, 1, 100, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchDoorLabelDispProps200, ARCH_DOOR_LABEL_DISP_PROPS_200, 1, 200, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchDoorLabelDispProps50, ARCH_DOOR_LABEL_DISP_PROPS_50, 1, 50, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchAssemblyLabelDispProps100, ARCH_ASSEMBLY_LABEL_DISP_PROPS_100, 2, 100, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchAssemblyLabelDispProps200, ARCH_ASSEMBLY_LABEL_DISP_PROPS_200, 2, 200, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
TUNDREL_LABEL_SCALE(ArchAssemblyLabelDispProps50, ARCH_ASSEMBLY_LABEL_DISP_PROPS_50, 2, 50, 1, 7.5, 1.0, 1.0, 2.5, 0.0, 1.0, 3.75)
