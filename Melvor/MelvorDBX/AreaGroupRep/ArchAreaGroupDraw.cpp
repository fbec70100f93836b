// The labels of an area group: its area, the area check against the market type's limits and
// its name, each a temporary text drawn in the group's coordinate system.
#include <algorithm>
#include <cwchar>
#include <memory>

#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbObjectPointer.h"
#include "AcDbText.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AreaCheck.h"
#include "AreaGroupNames.h"
#include "ArchAreaGroupDispProps.h"
#include "ArchAreaGroupDispRep.h"
#include "MelvorGeometry.h"
#include "WessicDisplayReps.h"
#include "afxmsgbox.h"

namespace {

// The shift of the check text behind the start of the area text, in metres.
constexpr double kCheckTextShift = 0.3;
// Area values are printed with at most this many decimals.
constexpr int kMaxDecimals = 15;

// What the labels keep between draws: the drawing drawn last with the zone representation that
// gives the name-text settings, the last area and whether the names warning was shown.
struct LabelState {
    AcDbDatabase* drawing = nullptr;
    AcDbObjectId nameRep;
    double lastArea = 0.0;
    bool namesWarningShown = false;
};

LabelState& labelState() {
    static LabelState state;
    return state;
}

// Forgets the drawing drawn last when it goes, so that a later drawing at the same address is
// taken as a new one.
class DrawingWatch : public AcDbDatabaseReactor {
public:
    void goodbye(const AcDbDatabase* db) override {
        LabelState& state = labelState();
        if (db != state.drawing) return;
        state.drawing = nullptr;
        state.nameRep = AcDbObjectId::kNull;
    }
};

DrawingWatch& drawingWatch() {
    static DrawingWatch watch;
    return watch;
}

// A text's place, height and style in the group's coordinates, and its layer and colour.
struct Label {
    AcGePoint3d position;
    double height = 0.0;
    AcDbObjectId style;
    AcDbObjectId layer;  // null: the text's own
    bool setColor = false;
    Adesk::UInt16 color = 256;
};

// Draws the text as a temporary entity under the transform.
void drawLabel(AecStreamAcad* stream, const AcGeMatrix3d& xform, const CString& text, const Label& label) {
    stream->pushModelTransform(xform);
    auto entity = std::make_unique<AcDbText>(label.position, text.GetString(), label.style, label.height, 0.0);
    if (!label.layer.isNull()) entity->setLayer(label.layer);
    if (label.setColor) entity->setColorIndex(label.color);
    stream->drawEntity(entity.get());
    stream->popModelTransform();
}

// The label on the component's layer (when it has one) and in its colour.
Label componentLabel(const AecDispCompEnt& component, const AcGePoint3d& position, double height,
                     AcDbObjectId style) {
    return Label{position, height, style, component.layerId(), true, component.colorIndex()};
}

// The area value in square metres with the properties' decimals, a blank and the suffix as it
// stands.
CString areaText(double area, const ArchAreaGroupDispProps& props) {
    const int decimals = std::clamp<int>(props.decimals, 0, kMaxDecimals);
    wchar_t number[512] = {};
    std::swprintf(number, 512, L"%.*f", decimals, area);
    return CString(number) + L" " + props.areaSuffix.c_str();
}

// A new drawing: the name representation is looked up again and the area-check setting read.
void takeDrawing(AcDbDatabase* db) {
    LabelState& state = labelState();
    if (db == state.drawing) return;
    if (state.drawing != nullptr) state.drawing->removeReactor(&drawingWatch());
    state.drawing = db;
    state.nameRep = AcDbObjectId::kNull;
    if (db != nullptr) db->addReactor(&drawingWatch());
    if (!areaCheckFileRead()) return;
    int marketType = -1;
    bool checkOn = false;
    AcDbObjectId layer;
    if (!getAreaCheckSettings(marketType, checkOn, layer)) cacheAreaCheckSettings(-1, false, AcDbObjectId::kNull);
    else cacheAreaCheckSettings(marketType, checkOn, layer);
}

// The name in the drawing's language; an empty translation is a fault of the names table,
// shown once, and keeps the name.
CString displayedName(const CString& name) {
    CString translated;
    if (!translateAreaGroupName(name, translated)) return name;
    if (!translated.IsEmpty()) return translated;
    LabelState& state = labelState();
    if (!state.namesWarningShown) {
        state.namesWarningShown = true;
        AfxMessageBox(L"A problem occured with the area group names!", MB_OK);
    }
    return name;
}

// The zone representation's name-text settings in force for the group: style, height H and
// width W. False when the representation cannot be opened or has no such properties.
bool nameTextSettings(const ArchAreaGroupTData& data, AcDbObjectId repId, AcDbObjectId& style, double& height,
                      double& width) {
    AcDbObjectPointer<AecDbDispProps> props;
    {
        AcDbObjectPointer<AecDbDispRep> rep(repId, AcDb::kForRead);
        if (rep.openStatus() != Acad::eOk) return false;
        AecDbDispProps* found = nullptr;
        if (!getCurrentDisplayProps(data.areaGroup, data.style, rep, repId, AecDbDispPropsZone::desc(), found))
            return false;
        props.acquire(found);
    }
    if (const auto* zoneProps = AecDbDispPropsZone::cast(props.object())) {
        style = zoneProps->nameTextStyle();
        height = zoneProps->nameTextHeight();
        width = zoneProps->diagramSize().x;
    }
    return true;
}

}  // namespace

CString areaCheckText(double area, double lower, double upper, const CString& symbolCode) {
    wchar_t text[512] = {};
    if (area < lower) {
        if (lower == 0.0) return CString();
        std::swprintf(text, 512, L"- %.0lf %%", (lower - area) / lower * 100.0);
        return text;
    }
    if (area > upper) {
        if (upper == 0.0) return CString();
        std::swprintf(text, 512, L"+ %.0lf %%", (area - upper) / upper * 100.0);
        return text;
    }
    if (symbolCode == L"0") return CString();
    return L"\\U+" + symbolCode;
}

void releaseAreaGroupLabels() {
    LabelState& state = labelState();
    if (state.drawing != nullptr) state.drawing->removeReactor(&drawingWatch());
    state.drawing = nullptr;
    state.nameRep = AcDbObjectId::kNull;
}

int ArchAreaGroupDispRep::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    auto* tdata = ArchAreaGroupTData::cast(data);
    if (stream == nullptr || tdata == nullptr || tdata->areaGroupProps == nullptr || tdata->areaGroup == nullptr)
        return 0;
    const bool checkFileRead = areaCheckFileRead();
    ArchAreaGroupDispProps& props = *tdata->areaGroupProps;
    const AecDispCompEnt* component = props.TextWidthHeight();
    if (component == nullptr || !component->isVisible()) return 1;

    AcDbDatabase* db = props.database();
    takeDrawing(db);
    double lengthFactor = 1.0, areaFactor = 1.0, tolerance = 0.001;
    getUnitFactors(db, lengthFactor, areaFactor, tolerance);
    const double offset = props.areaTextOffset * lengthFactor;
    const double h = props.textHeight * lengthFactor;
    AcGeMatrix3d groupEcs;
    tdata->areaGroup->getEcs(groupEcs);
    stream->setCurrentComponent(component);

    // The area.
    const double area = tdata->areaGroup->area() * areaFactor;
    labelState().lastArea = area;
    const AcGePoint3d textStart(0.0, -h / 2.0, 0.0);
    drawLabel(stream, groupEcs * AcGeMatrix3d::translation(AcGeVector3d(offset, 0.0, 0.0)), areaText(area, props),
              componentLabel(*component, textStart, h, props.textStyle));

    // The check against the limits of the drawing's market type.
    const AreaCheckState check = cachedAreaCheckState();
    double lower = 0.0, upper = 0.0;
    if (checkFileRead && check.checkOn && check.marketType >= 0 && check.marketType < check.marketTypeCount &&
        props.showAreaCheck && getAreaLimits(tdata->areaGroup->name(), lower, upper)) {
        const CString text = areaCheckText(area, lower, upper, check.symbolCode);
        if (!text.IsEmpty()) {
            Label label{textStart, h, props.textStyle, AcDbObjectId::kNull, false, 256};
            if (!component->layerId().isNull()) label = componentLabel(*component, textStart, h, props.textStyle);
            if (!check.layer.isNull()) {
                label.layer = check.layer;
                label.setColor = true;
                label.color = 256;
            }
            const double shift = offset + kCheckTextShift * lengthFactor;
            drawLabel(stream, groupEcs * AcGeMatrix3d::translation(AcGeVector3d(shift, 0.0, 0.0)), text, label);
        }
    }
    stream->resetCurrentComponent();

    // The name, in the settings of the zone representation.
    LabelState& state = labelState();
    if (state.nameRep.isNull()) {
        AcDbObjectIdArray ids;
        findDispRepIds(db, AecDbZone::desc(), {AecDbDispRepZone::desc()}, ids);
        if (!ids.isEmpty() && !ids[0].isNull()) state.nameRep = ids[0];
    }
    if (state.nameRep.isNull() || !state.nameRep.isValid() || state.nameRep.isErased()) return 1;
    AcDbObjectId nameStyle;
    double nameHeight = 0.0, nameWidth = 0.0;
    if (!nameTextSettings(*tdata, state.nameRep, nameStyle, nameHeight, nameWidth)) return 0;
    const AcGePoint3d nameStart(nameWidth / 2.0 + nameHeight / 2.0, -nameHeight / 2.0, 0.0);
    drawLabel(stream, groupEcs, displayedName(tdata->areaGroup->name()),
              componentLabel(*component, nameStart, nameHeight, nameStyle));
    return 1;
}
