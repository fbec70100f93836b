/*
 * Works out the sizes and texts of a door label and hands them to DrawOpeningLabel. The
 * installation values supply the deductions for the clear opening and the fire-protection class,
 * which draw may also write into the door's property sets. Width and height then come from the
 * property set where the settings name a property that can be read, and otherwise from the door's
 * geometry. The order matters: sets are written before one is opened for reading, and the
 * installation values are read out before they are closed.
 */
#include "ArchDoorDispRepPlan.h"

#include <cmath>

#include "ArchInsertDisp.h"
#include "ArchOpeningLabelDraw.h"
#include "ArchPropertyValues.h"
#include "LabelCache.h"

TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan, AecDbDispRepDoorPlan, ARCH_DISP_REP_DOOR_PLAN)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan50, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_50)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan100, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_100)
TUNDREL_DEFINE_CLASS(ArchDoorDispRepPlan200, ArchDoorDispRepPlan, ARCH_DISP_REP_DOOR_PLAN_200)

void ArchDoorDispRepPlan::viewTypeDisplayName(std::wstring& name) const { name = tundrelText(5).GetString(); }

int ArchDoorDispRepPlan::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    using namespace archplan;
    if (data == nullptr) return 0;
    auto* door = AecDbDoor::cast(data->entity());
    auto* props = ArchOpLabelDispProps::cast(data->displayProps());
    if (door == nullptr || props == nullptr) return 0;
    AcDbDatabase* db = door->database();
    if (!prepareDrawing(db)) return 0;
    TundrelLabelCache& cache = labelCache();
    const BDP_Settings& settings = cache.settings[1];

    // Installation values of the door.
    lookUpCarrierReps(db, AecDbDoor::desc(), cache.doorInsertRep, nullptr);
    auto values = heldOpen(static_cast<ArchDoorInsertDispProps*>(
        propsInForce(cache.doorInsertRep, door, data->style(), ArchDoorInsertDispProps::desc())));
    // The conditional yields a temporary that the reference keeps alive, so this is a copy,
    // independent of the open values. It is empty when there are no values.
    const std::wstring& chosenFireClass =
        values && values->m_bFireClassText2 ? values->m_cStrFireClass2 : (values ? values->m_cStrFireClass : std::wstring());

    // The fire-protection class goes into the door's sets that have the property, unless the
    // label settings read it from a property.
    if (values && values->m_bShowFireClass && values->m_bWriteFireClass) {
        std::wstring property;
        bool isText = false;
        // If the label settings are in use but not valid, nothing is written either.
        if (!props->m_bUseLabelSettings || (settings.m_bValid && !settings.getSettingForIndex(0, property, isText))) {
            AcDbObjectIdArray ids;
            if (FindSetsWithProperty(false, door, L"Brandschutzklasse", ids))
                WritePropertyToSets(ids, L"Brandschutzklasse", chosenFireClass);
        }
    }
    if (!values) return 0;

    // Opened after the write above, so a class just written is already in the set when it is read,
    // and no set held here is open during the write.
    auto set = heldOpen(openLabelSet(*props, settings, door));
    const bool showFireClass = values->m_bShowFireClass != 0;
    const std::wstring fireText = showFireClass ? fireClassText(settings, set.object(), chosenFireClass) : std::wstring();

    const double W = door->width(), H = door->height();
    const AecDoorDisplayData display = data->doorDisplayData() != nullptr ? *data->doorDisplayData() : AecDoorDisplayData{};
    const double F = display.frameWidth;
    // 0 means that no leaf width is split off. It stays 0 unless the properties ask for the split,
    // the style has one of the three types below and the leaves differ.
    double leaf = 0.0;
    if (const auto* style = AecDbDoorStyle::cast(data->style()); props->m_bSplitLeafWidth && style != nullptr) {
        const int type = style->doorType();
        if (type == 6 || type == 7 || type == 8) {
            leaf = door->firstLeafWidth();
            // Equal leaves are not split.
            if (std::fabs(leaf - W / 2.0) < 0.0001) leaf = 0.0;
        }
    }
    // The frame and value 1 come off on both sides: W = 1010, F = 50 and value 1 = 5 give 1010 - 2
    // * 55 = 900.
    const double clearWidth = W - 2.0 * (F + values->m_dDoorValue1);
    double clearHeight = 0.0;
    // Each mode takes off values 2 and 0; the rest differs. With H = 2135, F = 50 and values 0, 2,
    // 3, 4, 5 of 10, 5, 40, 30, 20, mode 2 gives 2060 (no frame), mode 4 gives 2040 (value 4 in
    // place of value 5) and the default gives 2050.
    switch (values->m_nDoorMode) {
    case 2: clearHeight = H - values->m_dDoorValue5 - values->m_dDoorValue3 - values->m_dDoorValue2 - values->m_dDoorValue0; break;
    case 4: clearHeight = H - F - values->m_dDoorValue4 - values->m_dDoorValue2 - values->m_dDoorValue0; break;
    default: clearHeight = H - values->m_dDoorValue5 - F - values->m_dDoorValue2 - values->m_dDoorValue0; break;
    }
    // Copied out because values is closed next and must not be read after that.
    const double lintelOffset = values->m_dDoorValue0;
    values.close();

    ArchLabelInput in;
    KeyValue width, height;
    bool widthRead = false, heightRead = false;
    // Mode 0 labels the full door size with keys 1 and 2, mode 1 the clear size with keys 3 and 4.
    // Width and height fall back to the computed number separately, so one may come from a
    // property and the other from the door. Any other mode leaves both at their defaults.
    switch (props->m_nDimMode) {
    case 0:
        widthRead = readKey(settings, set.object(), 1, width);
        heightRead = readKey(settings, set.object(), 2, height);
        if (!widthRead) width.number = W;
        if (!heightRead) height.number = H;
        // Brings the leaf to the full width by adding the deduction of one side: (1010 - 900) / 2
        // = 55 turns a leaf of 600 into 655. A leaf of 0 must stay 0, or a split would appear.
        if (leaf != 0.0) leaf += (W - clearWidth) / 2.0;
        break;
    case 1:
        widthRead = readKey(settings, set.object(), 3, width);
        heightRead = readKey(settings, set.object(), 4, height);
        if (!widthRead) width.number = clearWidth;
        if (!heightRead) height.number = clearHeight;
        break;
    default: break;
    }
    in.rep = this;
    in.stream = stream;
    in.props = props;
    in.opening = door;
    in.scale = m_dScale;
    in.frameDepth = display.frameDepth;
    in.width = width.number;
    in.height = height.number;
    in.metresPerUnit = 1.0 / (cache.unitsPerMillimetre * 1000.0);
    in.lintelOffset = lintelOffset;
    in.kind = 1;
    in.hasFireClass = showFireClass;
    in.fireClassText = fireText;
    in.secondWidth = leaf;
    // The input only points to the set's data, so set must stay held until DrawOpeningLabel
    // returns.
    in.propertySetData = set.object();
    // The text flag counts only for a value that was really read; a computed fallback is labelled
    // as a number.
    in.widthIsText = widthRead && width.isText;
    in.heightIsText = heightRead && height.isText;
    in.widthText = width.text;
    in.heightText = height.text;
    in.leafOffset = display.leafThickness;
    return DrawOpeningLabel(in);
}

ARCH_DEFINE_PLAN_REP_GRIPS(ArchDoorDispRepPlan)

TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan50, 7, ArchDoorLabelDispProps50)
TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan100, 5, ArchDoorLabelDispProps100)
TUNDREL_DEFINE_REP_NAMING(ArchDoorDispRepPlan200, 58112, ArchDoorLabelDispProps200)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchDoorDispRepPlan50, ArchDoorDispRepPlan, 50.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchDoorDispRepPlan100, ArchDoorDispRepPlan, 100.0)
ARCH_DEFINE_SCALE_PLAN_DRAW(ArchDoorDispRepPlan200, ArchDoorDispRepPlan, 200.0)
