/*
 * Draws the label of an opening or window assembly in a wall: centre line, leader, size texts,
 * label lines, fire-protection text and position number. DrawOpeningLabel works out the values,
 * the reading angle and a frame whose origin is midway along the label's width and whose y axis
 * runs across the wall and along the leader. It pushes that frame on the stream and runs the
 * LabelFrame steps in a fixed order, because the extents found by the label lines place the fire
 * text, and both place the position number. LabelPainter is shared by the steps and holds the
 * stream, the stored offsets and the inverse transform that brings those offsets into the label
 * frame.
 */
#include "ArchOpeningLabelDraw.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbMText.h"
#include "AcDbObjectPointer.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "AcDbViewport.h"
#include "AcGeMatrix3d.h"
#include "AcGePlane.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecPropertySets.h"
#include "AecStream.h"
#include "ArchOpLabelDispProps.h"
#include "ArchOpeningLabel.h"
#include "ArchPropertyValues.h"
#include "LabelCache.h"
#include "LabelExport.h"
#include "AecStreamGrips.h"
#include "LabelOffsets.h"
#include "win/text.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::size_t kMaxText = 98;   // label texts taken from the drawing are cut to this length

// Brings an angle into the range from 0 up to but not including 2 pi. fmod keeps the sign of its
// input, so -pi/2 stays -pi/2 and becomes 3 pi/2 by the addition. A tiny negative angle can round
// to exactly 2 pi when added, which the last line turns into 0.
double normalized(double angle) {
    angle = std::fmod(angle, 2.0 * kPi);
    if (angle < 0.0) angle += 2.0 * kPi;
    return angle >= 2.0 * kPi ? 0.0 : angle;
}

std::wstring cut(std::wstring text) {
    if (text.size() > kMaxText) text.resize(kMaxText);
    return text;
}

// The stream set up for one display component while a piece is drawn, and restored after.
class ComponentScope {
public:
    // The previous component is read in the initializer list, before the body replaces it. Nested
    // scopes therefore unwind in the right order.
    ComponentScope(AecStreamAcad* stream, const AecDispCompEnt* component)
        : m_stream(stream), m_previous(stream->currentComponent()) {
        stream->setCurrentComponent(component);
    }
    ~ComponentScope() { m_stream->setCurrentComponent(m_previous); }
    ComponentScope(const ComponentScope&) = delete;
    ComponentScope& operator=(const ComponentScope&) = delete;

private:
    AecStreamAcad* m_stream;
    const AecDispCompEnt* m_previous;
};

// The label being drawn: what every step needs.
class LabelPainter {
public:
    // The painter keeps references to the input and its properties, so both must outlive it, and
    // the stream and props pointers must be checked for null before it is built.
    explicit LabelPainter(const ArchLabelInput& in) : m_in(in), m_props(*in.props), m_stream(in.stream) {
        m_checksLayers = m_stream->checksLayers();
        m_viewport = m_stream->viewportId();
    }

    bool visible(const AecDispCompEnt* component) const {
        return IsComponentVisible(component, m_checksLayers, m_viewport);
    }

    // Draws an entity of a piece (it stays the caller's) with the component's layer and colour;
    // a grip stream also learns the piece's offset slot (none for slot -1).
    void drawPiece(const AecDispCompEnt* component, AcDbEntity* entity, int slot = -1) {
        // A hidden piece is skipped before the slot is registered, so a grip stream gets no grip
        // for something that was not drawn.
        if (entity == nullptr || !visible(component)) return;
        ComponentScope scope(m_stream, component);
        // Layer and colour are asked for after the scope has switched the component, since they
        // are meant to be those of this piece. A null layer id leaves the entity on the layer it
        // has.
        const AcDbObjectId layer = m_stream->segmentLayer();
        if (!layer.isNull()) entity->setLayer(layer);
        entity->setColorIndex(m_stream->segmentColor());
        m_stream->drawEntity(entity);
        if (slot < 0) return;
        if (auto* grips = AecStreamGrips::cast(m_stream)) grips->addOffsetSlot(slot);
    }

    void drawSegment(const AecDispCompEnt* component, const AcGePoint3d& from, const AcGePoint3d& to) {
        if (!visible(component)) return;
        ComponentScope scope(m_stream, component);
        m_stream->drawSegment(from, to);
    }

    // A text at `location` plus the offset of its slot (brought into the label frame).
    void drawText(const AecDispCompEnt* component, AcDbMText* text, int slot) {
        if (text == nullptr) return;
        text->setLocation(text->location() + offset(slot));
        drawPiece(component, text, slot);
    }

    AcGeVector3d offset(int slot) const {
        // Slots outside the array mean an unmoved piece, which gives a zero vector. This also
        // covers the slot -1 of pieces that have none.
        if (slot < 0 || slot >= m_offsets.length()) return AcGeVector3d();
        AcGeVector3d v = m_offsets[slot];
        // A vector ignores the translation part of the matrix, so just the rotation, mirroring and
        // scale of the label frame are undone.
        v.transformBy(m_inverse);
        return v;
    }

    const ArchLabelInput& m_in;
    ArchOpLabelDispProps& m_props;
    AecStreamAcad* m_stream;
    bool m_checksLayers = true;
    AcDbObjectId m_viewport;
    // Filled by chooseLines. Slots 0 and 1 move the width and height texts, slots from 2 on the
    // label lines in list order, 6 the fire text, 7 the position symbol and 8 its number.
    AcGeVector3dArray m_offsets;
    // Set in DrawOpeningLabel once the label's transforms are pushed; until then offset() would
    // return vectors in the wrong frame.
    AcGeMatrix3d m_inverse;
};

// Angle of the current UCS x axis in the xy plane; an x axis of (0, 1, 0) gives pi/2. Model space
// and paper space keep separate UCS settings, so the current space decides which one is read.
double ucsAngleOf(AcDbDatabase* db) {
    if (db == nullptr) return 0.0;
    const bool modelSpace = db->currentSpaceId() == labelCache().modelSpaceId;
    const AcGeVector3d x = modelSpace ? db->ucsxdir() : db->pucsxdir();
    return std::atan2(x.y, x.x);
}

// View rotation to add to the label's angle when judging what reads upright. Without a viewport id
// the stream supplies the twist; a viewport that cannot be opened counts as untwisted.
double twistOf(const ArchOpLabelDispProps& props, AecStreamAcad* stream) {
    if (props.m_bIgnoreViewTwist) return 0.0;
    if (stream->viewportId().isNull()) return normalized(stream->viewTwist());
    AcDbObjectPointer<AcDbViewport> viewport(stream->viewportId(), AcDb::kForRead);
    if (viewport.openStatus() != Acad::eOk) return 0.0;
    return normalized(viewport->twistAngle());
}

std::wstring fontFileOf(AcDbObjectId styleId) {
    AcDbObjectPointer<AcDbTextStyleTableRecord> style(styleId, AcDb::kForRead);
    const ACHAR* file = nullptr;
    // The checks run left to right, so the record is not touched unless it opened. The name is
    // copied into the returned string before the record closes.
    if (style.openStatus() != Acad::eOk || style->fileName(file) != Acad::eOk || file == nullptr) return {};
    return file;
}

LabelNumberStyle numberStyle(int unitMode, int precision, int precisionCm, bool stacked, double textHeight) {
    LabelNumberStyle style;
    style.unitMode = unitMode;
    style.precision = precision;
    style.precisionCm = precisionCm;
    style.stacked = stacked;
    style.textHeight = textHeight;
    return style;
}

// The component of a label line by its code.
AecDispCompEnt* lineComponent(ArchOpLabelDispProps& props, int code) {
    switch (code) {
    case 0: return props.AddAnnotation1();
    case 1: return props.AddAnnotation2();
    case 2: return props.AddAnnotation3();
    default: return props.AddAnnotation4();
    }
}

// Label key of the settings for line codes 0 to 2: "RPH", "FPH", "STUK".
int lineKey(int code) { return code == 0 ? 6 : code == 1 ? 7 : 5; }

}  // namespace

// Returns a new text outside any database, which the caller owns. The bottom-left attachment
// matters: the placement code counts on the location being the lower-left corner as the text is
// read. The cached UCS angle is subtracted from the rotation, so it must be up to date before the
// first call. A height of 0 or less keeps the text's default height.
AcDbMText* CreateLabelText(AcDbObjectId textStyle, const AcGePoint3d& location, const AcGeVector3d& direction,
                           const std::wstring& contents, double height) {
    auto* text = new AcDbMText;
    text->setAttachment(AcDbMText::kBottomLeft);
    if (height > 0.0) text->setTextHeight(height);
    text->setTextStyle(textStyle);
    text->setContents(contents.c_str());
    text->setLocation(location);
    text->setRotation(std::atan2(direction.y, direction.x) - labelCache().ucsAngle);
    return text;
}

bool FindPosNumberBlock(const std::wstring& name, AcDbDatabase* database, AcDbObjectId& blockId) {
    // Cleared first, so that an early return leaves a null id instead of the caller's old value.
    blockId.setNull();
    if (database == nullptr || name.empty()) return false;
    AcDbObjectPointer<AcDbBlockTable> table(database->blockTableId(), AcDb::kForRead);
    return table.openStatus() == Acad::eOk && table->getAt(name.c_str(), blockId) == Acad::eOk && !blockId.isNull();
}

// Makes a plain text from the first attribute definition tagged POSNR, in any letter case. The
// copy belongs to no database and the caller must delete it. The result is false, with a null
// text, when the block has no such definition.
bool CopyPosNumberAttribute(AcDbBlockTableRecord* block, AcDbText*& text) {
    text = nullptr;
    if (block == nullptr) return false;
    AcDbBlockTableRecordIterator* raw = nullptr;
    if (block->newIterator(raw) != Acad::eOk) return false;
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done() && text == nullptr; it->step()) {
        AcDbObjectId entityId;
        if (it->getEntityId(entityId) != Acad::eOk) continue;
        // Opening as an attribute definition fails for other kinds of entity, which is how the
        // block's ordinary geometry is passed over.
        AcDbObjectPointer<AcDbAttributeDefinition> def(entityId, AcDb::kForRead);
        if (def.openStatus() == Acad::eOk) {
            ACHAR* tag = def->tag();
            if (tag != nullptr && win::equalNoCase(tag, L"POSNR")) {
                auto* made = new AcDbText;
                made->setPropertiesFrom(def);
                made->setOblique(def->oblique());
                made->setTextStyle(def->textStyle());
                made->setThickness(def->thickness());
                made->setWidthFactor(def->widthFactor());
                made->setNormal(def->normal());
                made->setHeight(def->height());
                made->setRotation(def->rotation());
                made->setPosition(def->position());
                made->setVerticalMode(def->verticalMode());
                made->setHorizontalMode(def->horizontalMode());
                made->setAlignmentPoint(def->alignmentPoint());
                text = made;
            }
            // The tag comes back as an allocated copy, so it is released whether or not it
            // matched.
            std::free(tag);
        }
    }
    return text != nullptr;
}

namespace {

// The label lines in force: those the properties list (as many as they hold), with the lintel
// line added or taken away by the opening's stored offsets; the offsets themselves go to the
// painter (nine null offsets when the opening has none).
struct LabelLines {
    std::vector<int> codes;
    bool turnPosNr = false;
    bool materialChange = false;
};

LabelLines chooseLines(const ArchLabelInput& in, LabelPainter& p, AecOpeningGeo* target) {
    const ArchOpLabelDispProps& props = *in.props;
    const int stored = static_cast<int>(props.m_aLineCodes.size());
    // Clamped to the codes that exist, so that the iterator range below stays valid: a count of 5
    // with 3 stored codes gives 3, and -1 gives 0.
    const int lineCount = props.m_nLineCount < 0 ? 0 : props.m_nLineCount > stored ? stored : props.m_nLineCount;
    LabelLines chosen;
    std::vector<int>& lines = chosen.codes;
    lines.assign(props.m_aLineCodes.begin(), props.m_aLineCodes.begin() + lineCount);
    const bool hasLintel = std::find(lines.begin(), lines.end(), 2) != lines.end();
    bool showLintel = hasLintel;
    if (getCurrOffsets(in.scale, target, p.m_offsets, chosen.turnPosNr, showLintel, chosen.materialChange)) {
        // The position in this list decides a line's offset slot, so an added lintel line goes to
        // the end and leaves the other slots alone. Removing it shifts the later ones: from codes
        // 0, 2, 3 the code 3 moves from slot 4 to slot 3.
        if (showLintel && !hasLintel) lines.push_back(2);
        if (!showLintel && hasLintel) lines.erase(std::find(lines.begin(), lines.end(), 2));
    } else {
        // Without stored offsets the flags and the array are reset, so nothing the lookup may have
        // written into them is used.
        chosen.turnPosNr = chosen.materialChange = false;
        p.m_offsets.setLogicalLength(0);
        for (int i = 0; i < 9; ++i) p.m_offsets.append(AcGeVector3d());
    }
    return chosen;
}

// The material change line of a door, in the opening's own coordinates (frame depth D), and
// the property "Materialwechsel" of its set brought in line with it.
void drawMaterialChange(const ArchLabelInput& in, LabelPainter& p, double D, bool materialChange) {
    if (in.kind != 1 || in.opening == nullptr) return;
    ArchOpLabelDispProps& props = *in.props;
    if (materialChange) {
        const double Ow = in.opening->width();
        const AecDbDoor* door = AecDbDoor::cast(in.opening);
        const double Ow2 = door != nullptr ? door->secondWidth() : Ow;
        const double y = D - in.leafOffset;
        // A line as long as the second width, centred on the opening. For widths 1000 and 800 it
        // runs from x = 100 to x = 900; when both widths are equal it spans the whole opening.
        p.drawSegment(props.MatWechsel(), AcGePoint3d((Ow - Ow2) / 2.0, y, 0.0),
                      AcGePoint3d(Ow - (Ow - Ow2) / 2.0, y, 0.0));
    }
    if (in.propertySetData != nullptr) {
        Adesk::Int32 propertyId = 0;
        if (in.propertySetData->propertyNameToId(L"Materialwechsel", propertyId) == Acad::eOk) {
            std::wstring stored;
            in.propertySetData->getValueAsText(propertyId, stored);
            const wchar_t* wanted = materialChange ? L"Ja" : L"Nein";
            // Writing just on a difference keeps an ordinary redraw from modifying the drawing.
            // The set is raised to write access for the one change and put back to read; if the
            // upgrade fails the old value stays.
            if (stored != wanted && in.propertySetData->upgradeOpen() == Acad::eOk) {
                in.propertySetData->setValue(propertyId, _variant_t(wanted));
                in.propertySetData->downgradeOpen();
            }
        }
    }
}

// How far the label lines reach on the near and the far side of the wall.
struct LabelBlocks {
    // Both stay 0 when no lines are drawn on that side, so the pieces placed after them move up to
    // the wall or leader.
    double nearBlock = 0.0, farBlock = 0.0;
};

// The fire-protection text: its length along the label, and whether it was drawn.
struct FireText {
    double width = 0.0;
    bool drawn = false;
};

// One label once it is placed: the input and the painter, its sizes in drawing units, its
// orientation and the objects it belongs to; the steps that draw its texts.
struct LabelFrame {
    const ArchLabelInput& in;
    LabelPainter& p;
    ArchOpLabelDispProps& props;
    AcDbDatabase* db;
    AecOpeningGeo* target;
    double k;                          // drawing units per millimetre at the label's scale
    double W;                          // wall width
    // Each is a label property multiplied by k.
    double L, G, t, h, ci, co, lh, lg, lp, fg, fh;
    double b;                          // where the leader starts: past the wall and the gap
    bool turned;                       // the size texts read the other way
    bool reversed;                     // the label lines run the other way
    double wallBase;                   // the wall's base elevation
    double widthM, heightM, secondM;   // the sizes in metres, rounded
    std::wstring fontFile;

    void drawSizeTexts() const;
    LabelBlocks drawLabelLines(const std::vector<int>& lines) const;
    FireText drawFireText(bool fireShown, const LabelBlocks& blocks) const;
    void drawPosNumber(bool turnPosNr, bool exploding, const LabelBlocks& blocks, const FireText& fire) const;
};

// The width and height texts beside the leader.
void LabelFrame::drawSizeTexts() const {
    double td = props.m_dTextDistance * k;
    const LabelNumberStyle sizes =
        numberStyle(props.m_nUnitMode, props.m_nPrecision, props.m_nPrecisionCm, props.m_bStackedDigits != 0, h);
    std::wstring widthText = FormatWidthText(props.m_cStrWidthPrefix, widthM, secondM, sizes);
    std::wstring heightText = FormatHeightText(props.m_cStrHeightPrefix, heightM, sizes);
    // Text supplied by the caller replaces the formatted number and, as foreign text, is cut to
    // the length limit.
    if (in.widthIsText) widthText = cut(in.widthText);
    if (in.heightIsText) heightText = cut(in.heightText);
    // The distance is then counted back from the far end of the leader: a length of 20 and a
    // distance of 5 give 15.
    if (props.m_nTextPosFromEnd == 1) td = L - td;
    {
        const AcGeVector3d along = turned ? AcGeVector3d(0, -1, 0) : AcGeVector3d(0, 1, 0);
        std::unique_ptr<AcDbMText> texts[2] = {
            std::unique_ptr<AcDbMText>(CreateLabelText(props.m_idTextStyle, AcGePoint3d(), along, widthText, h)),
            std::unique_ptr<AcDbMText>(CreateLabelText(props.m_idTextStyle, AcGePoint3d(), along, heightText, h))};
        const double r = b + td;
        for (int i = 0; i < 2; ++i) {
            const double wi = texts[i]->actualWidth();
            // Aligned at the leader's end (0), centred on the text distance (1) or ending there (2).
            const double shift = props.m_nTextAlign == 0 ? 0.0 : props.m_nTextAlign == 2 ? wi : wi / 2.0;
            // Both reading directions cover the same stretch of the leader. With r = 100, a width
            // of 40 and centring, the text starts at 80 and runs up to 120, or, turned, starts at
            // 120 and runs down to 80.
            const double y = turned ? r + wi - shift : r - shift;
            // The width text sits above the leader as it is read and the height text below it,
            // both t away. The letters grow towards -x normally and towards +x when turned, so the
            // text below needs its own height h added to keep the gap.
            const double x = i == 0 ? (turned ? t : -t) : (turned ? -(t + h) : t + h);
            texts[i]->setLocation(AcGePoint3d(x, y, 0.0));
            p.drawText(props.TextWidthHeight(), texts[i].get(), i);
        }
    }
}


// The label lines, running along the wall the way that reads upright.
LabelBlocks LabelFrame::drawLabelLines(const std::vector<int>& lines) const {
    TundrelLabelCache& cache = labelCache();
    LabelBlocks blocks;
    double& nearBlock = blocks.nearBlock;
    double& farBlock = blocks.farBlock;
    // A second label carries no lines, so its blocks stay 0.
    if (lines.empty() || in.secondLabel) return blocks;
    {
        std::wstring names[5];
        if (!props.m_cStrPropertyNames.empty()) SplitPropertyNames(props.m_cStrPropertyNames, names);
        const double openingElevation = target->location().z;
        const bool rawLevel = (props.m_nHeightFlags & 8) != 0, finishedLevel = (props.m_nHeightFlags & 16) != 0;
        const bool lintelLevel = (props.m_nHeightFlags & 4) != 0;
        const bool fromProjectZero = (props.m_nHeightFlags & 3) == 0;
        // Heights count from the wall's base unless a level flag is set. They then count from 0,
        // or from the project zero when the two lowest flag bits are both clear.
        double reference = wallBase;
        if (rawLevel || finishedLevel || lintelLevel) {
            reference = 0.0;
            if (fromProjectZero) ReadProjectZero(reference, db);
        }
        const std::wstring plusMinus = plusMinusMark(fontFile);
        // The range test protects the array; codes of 8 and above go to the near side.
        const auto otherSide = [&](int code) { return code >= 0 && code < 8 && props.m_abLineOtherSide[code] != 0; };
        int nearCount = 0, farCount = 0;
        for (int code : lines)
            if (p.visible(lineComponent(props, code))) ++(otherSide(code) ? farCount : nearCount);
        // Equals the gap, one text height and a spacing for each further line. With lg = 2, lh =
        // 3, lp = 5 and three lines this is 2 + 9 + 2 * 2 = 15. The far side uses half the gap.
        if (nearCount > 0) nearBlock = lg + lh * nearCount + (nearCount - 1) * (lp - lh);
        if (farCount > 0) farBlock = lg / 2.0 + lh * farCount + (farCount - 1) * (lp - lh);
        const AcGeVector3d lineDirection = reversed ? AcGeVector3d(-1, 0, 0) : AcGeVector3d(1, 0, 0);
        double nearY = -lg, farY = co + L + W + lh + lg / 2.0;
        // Normal text grows away from its baseline towards +y and reversed text towards -y. The
        // shift by lh makes both fill the same band beside the wall.
        if (props.m_bFixedLineOrder || !reversed) {
            if (!reversed) {
                nearY -= lh;
                farY -= lh;
            }
        } else {
            // Starting at the outermost row keeps the order the same to the reader when the label
            // runs the other way. With lg = 2, lh = 3, lp = 5 and three near lines the baselines
            // are -12, -7, -2 instead of -5, -10, -15.
            nearY -= (nearCount - 1) * lp;
            farY += (farCount - 1) * lp;
        }
        // Settings exist for kinds 0 to 2; another kind gets null and its values are computed from
        // the geometry.
        const BDP_Settings* settings = in.kind >= 0 && in.kind <= 2 ? &cache.settings[in.kind] : nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int code = lines[i];
            AecDispCompEnt* component = lineComponent(props, code);
            if (!p.visible(component)) continue;
            std::wstring text;
            if (code <= 2) {
                const bool level = code == 0 ? rawLevel : code == 1 ? finishedLevel : lintelLevel;
                double value = 0.0;
                bool asSettingsText = false;
                std::wstring settingsText;
                std::wstring property;
                bool isText = false;
                // A value from the property set takes precedence over the computed one. The
                // settings name the property and say whether it is text or a number; a number that
                // cannot be read counts as 0.
                if (props.m_bUseLabelSettings && in.propertySetData != nullptr && settings != nullptr &&
                    settings->getSettingForIndex(lineKey(code), property, isText)) {
                    double number = 0.0;
                    if (!ReadPropertyValue(in.propertySetData, property, isText, settingsText, number)) number = 0.0;
                    if (isText) {
                        asSettingsText = true;
                        settingsText = cut(settingsText);
                    } else {
                        value = number * in.metresPerUnit;
                    }
                } else if (code == 0 || code == 1) {
                    const bool sw = code == 0 ? rawLevel : finishedLevel;
                    const double base = sw ? reference : wallBase;
                    const double offset = code == 0 ? in.rawSillOffset : in.finishedSillOffset;
                    // Height of the opening above the chosen base, less the sill offset. With
                    // millimetre units, an elevation of 1000, a base of 100 and an offset of 50
                    // give 0.85 m.
                    value = (openingElevation - base - offset) * in.metresPerUnit;
                } else {
                    // Raising the reference lowers the result by the lintel offset. This is left
                    // out for a level counted from the project zero.
                    if (props.m_bLintelAddOffset && !(lintelLevel && fromProjectZero)) reference += in.lintelOffset;
                    const double targetHeight = in.kind == 2 ? in.assembly->height() : in.opening->height();
                    value = (openingElevation + targetHeight - reference) * in.metresPerUnit;
                }
                value = RoundToStep(value, props.m_dRounding);
                const bool levelUnits = level;
                const LabelNumberStyle style = numberStyle(
                    levelUnits ? props.m_nUnitModeHeights : props.m_nUnitMode,
                    levelUnits ? props.m_nPrecisionHeights : props.m_nPrecision,
                    levelUnits ? props.m_nPrecisionHeightsCm : props.m_nPrecisionCm, props.m_bStackedDigits != 0, lh);
                const std::wstring& prefix =
                    code == 0 ? props.m_cStrPrefixRPH : code == 1 ? props.m_cStrPrefixFPH : props.m_cStrPrefixSTUK;
                text = FormatLineValueText(prefix, value, level, props.m_dRounding, plusMinus, style);
                // Replaces the formatted number, which was built from the placeholder value 0 in
                // this case.
                if (asSettingsText) text = settingsText;
            } else {
                // Limits the index to the five names: code 3 gives 0, code 7 gives 4 and so does
                // code 10.
                const int n = code - 3 < 4 ? code - 3 : 4;
                // The question mark remains when the property cannot be read or when showing
                // values is switched off, so the line still appears and keeps its place.
                text = L"?";
                if (n > 0 || props.m_bFirstPropertyOn) {
                    std::wstring read;
                    if (ReadOpeningProperty(props.m_bPropertiesFromStyle != 0, target, props.m_cStrPropertySet, names[n],
                                            read) &&
                        props.m_bShowPropertyValues)
                        text = cut(read);
                } else {
                    text = cut(props.m_cStrFirstPropertyText);
                }
                // The prefix goes before the final text, a question mark included, and the joined
                // string is cut again.
                if (code == 3 && !props.m_cStrPrefixProperty.empty()) text = cut(props.m_cStrPrefixProperty + L" " + text);
            }
            std::unique_ptr<AcDbMText> mtext(CreateLabelText(props.m_idTextStyle, AcGePoint3d(), lineDirection, text, lh));
            const bool far = otherSide(code);
            // Tests the place in the list, not the first visible line: if the first code is
            // hidden, no other line moves into the wall.
            const bool inWall = i == 0 && props.m_bFirstLineInWall;
            const double y = inWall ? (reversed ? (W + h) / 2.0 : (W - h) / 2.0) : (far ? farY : nearY);
            const double halfWidth = mtext->actualWidth() / 2.0;
            // Centres the line on the leader's axis: normal text starts half a width to the left,
            // reversed text half a width to the right and runs back.
            mtext->setLocation(AcGePoint3d(reversed ? halfWidth : -halfWidth, y, 0.0));
            // Lines past the seventh have no offset slot of their own: they are not moved, and
            // their grips (slots from 9 on) move nothing.
            p.drawText(component, mtext.get(), static_cast<int>(i) + 2);
            // A line inside the wall uses no row, so the next line takes the position it would
            // have had.
            if (inWall) continue;
            if (far)
                farY += props.m_bFixedLineOrder ? lp : (reversed ? -lp : lp);
            else
                nearY += props.m_bFixedLineOrder ? -lp : (reversed ? lp : -lp);
        }
    }
    return blocks;
}


FireText LabelFrame::drawFireText(bool fireShown, const LabelBlocks& blocks) const {
    const double nearBlock = blocks.nearBlock, farBlock = blocks.farBlock;
    FireText fire;
    if (!fireShown || in.secondLabel || in.fireClassText.empty()) return fire;
    {
        const AcGeVector3d along = turned ? AcGeVector3d(0, -1, 0) : AcGeVector3d(0, 1, 0);
        std::unique_ptr<AcDbMText> text(CreateLabelText(props.m_idTextStyle, AcGePoint3d(), along, cut(in.fireClassText), fh));
        fire.width = text->actualWidth();
        // The end of the text that faces the wall or leader. Inside, with ci = 10, fg = 2 and a
        // near block of 15, it lies at -27.
        const double y = props.m_bFireTextInside ? -ci - fg - nearBlock : co + L + fg + W + farBlock;
        // The text grows away from the wall in both reading directions. Inside, with y = -27 and a
        // width of 30, it fills -57 to -27: normal text starts at -57 and turned text at -27.
        const double start = turned ? (props.m_bFireTextInside ? y : y + fire.width) : (props.m_bFireTextInside ? y - fire.width : y);
        text->setLocation(AcGePoint3d(turned ? -h / 2.0 : h / 2.0, start, 0.0));
        p.drawText(props.FireProtection(), text.get(), 6);
        // The position number reads this flag and the width to leave room beyond the fire text.
        fire.drawn = true;
    }
    return fire;
}

// The position number: its block symbol and the number taken from the block's attribute.
void LabelFrame::drawPosNumber(bool turnPosNr, bool exploding, const LabelBlocks& blocks, const FireText& fire) const {
    const double nearBlock = blocks.nearBlock, farBlock = blocks.farBlock;
    if (!props.m_bShowPosNr || in.secondLabel || !p.visible(props.PosNumber())) return;
    {
        AcDbObjectId blockId;
        AcDbText* rawText = nullptr;
        if (FindPosNumberBlock(props.m_cStrPosNrBlock, db, blockId))
            CopyPosNumberAttribute(AcDbObjectPointer<AcDbBlockTableRecord>(blockId, AcDb::kForRead), rawText);
        std::unique_ptr<AcDbText> number(rawText);
        // Without the tagged attribute neither the number nor the symbol is drawn.
        if (number) {
            std::wstring value = cut(props.m_cStrPosNrText);
            if (props.m_bPosNrFromProperty) {
                value = L"?";
                std::wstring read;
                if (ReadOpeningProperty(props.m_bPosNrFromStyle != 0, target, props.m_cStrPosNrPropertySet,
                                        props.m_cStrPosNrProperty, read) &&
                    props.m_bPosNrUseValue)
                    value = cut(read);
            }
            number->setTextString(value.c_str());
            double y = 0.0;
            if (props.m_bPosNrInside) {
                y = -(props.m_dPosNrDistance * k + nearBlock);
                // Room for the fire text is left when both stand on the same side. With a scaled
                // distance of 8, a near block of 15, fg = 2 and a fire width of 30, y is -(8 + 15)
                // - 32 = -55.
                if (props.m_bFireTextInside && fire.drawn) y -= fg + fire.width;
            } else {
                y = props.m_dPosNrDistance * k + G + L + W + farBlock;
                if (!props.m_bFireTextInside && fire.drawn) y += fg + fire.width;
            }
            const AcGePoint3d P(0.0, y, 0.0);
            const AcGeMatrix3d S = AcGeMatrix3d::scaling(props.m_dPosNrScale * k);
            bool tp = props.m_bPosNrTurned;
            AcDbBlockReference symbol(AcGePoint3d(), blockId);
            // Scaling happens while the symbol is at the origin, so its position is not scaled;
            // the quarter turn afterwards is about that position and leaves it in place.
            symbol.transformBy(S);
            symbol.setPosition(P + p.offset(7));
            if (turnPosNr) {
                // A quarter turn swaps the two axes, so the test for upside-down text further down
                // must use the other direction flag.
                tp = !tp;
                symbol.transformBy(AcGeMatrix3d::rotation(-kPi / 2.0, AcGeVector3d::kZAxis, symbol.position()));
            }
            p.drawPiece(props.PosNumber(), &symbol, 7);

            number->transformBy(S);
            // The new string and the scaling change where justified text begins, so its position
            // is recomputed here, before the centre is derived from it.
            if (exploding)
                adjustAlignmentForExport(number.get());
            else
                number->adjustAlignment(db);
            double xScale = 1.0;
            if (AcDbObjectPointer<AcDbTextStyleTableRecord> style(number->textStyle(), AcDb::kForRead);
                style.openStatus() == Acad::eOk && style->xScale() > 0.0)
                xScale = style->xScale();
            AcDbMText measure;
            measure.setTextStyle(number->textStyle());
            measure.setTextHeight(number->height());
            measure.setContents(number->textStringConst());
            // Half the size of the number, from its lower-left corner to its centre. The measuring
            // text takes its width from the style, so the style's factor is divided out and the
            // number's own put in: a measured 20 with style factor 0.8 and own factor 1 gives
            // 12.5.
            AcGeVector3d half(measure.actualWidth() * 0.5 * number->widthFactor() / xScale, number->height() * 0.5, 0.0);
            half.rotateBy(number->rotation(), AcGeVector3d::kZAxis);
            const AcGePoint3d c = number->position() + half;
            // Turned about its own centre, an upside-down number becomes readable without leaving
            // the middle of the symbol.
            if (tp ? turned : reversed) number->transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis, c));
            if (turnPosNr) number->transformBy(AcGeMatrix3d::rotation(-kPi / 2.0, AcGeVector3d::kZAxis, c));
            // Up to here the number has been in the block's coordinates; this moves it to the
            // symbol's place. It has its own offset slot, so it can be shifted apart from the
            // symbol. Both points are moved because justified text hangs on its alignment point.
            const AcGeVector3d move = P.asVector() + p.offset(8);
            number->setPosition(number->position() + move);
            number->setAlignmentPoint(number->alignmentPoint() + move);
            p.drawPiece(props.PosNumber(), number.get(), 8);
        }
    }
}

}  // namespace

// Returns 1 when the label was drawn and 0 when the stream, properties, opening, anchor or wall is
// not available. Those exits come before the first transform is pushed, so the stream's stack
// stays balanced.
int DrawOpeningLabel(const ArchLabelInput& in) {
    if (in.stream == nullptr || in.props == nullptr) return 0;
    LabelPainter p(in);
    ArchOpLabelDispProps& props = *in.props;
    AecStreamAcad* stream = in.stream;
    TundrelLabelCache& cache = labelCache();

    // 1. Set-up.
    AcGeMatrix3d R2;
    if (in.secondLabel) R2 = AcGeMatrix3d::rotation(in.secondAngle + (props.m_bTurned ? kPi : 0.0), AcGeVector3d::kZAxis);
    const bool exploding = std::wstring(stream->isA()->name()) == L"AecStreamObjExplode";
    stream->setAecSetting(true);
    AecOpeningGeo* target = in.kind == 2 ? static_cast<AecOpeningGeo*>(in.assembly) : in.opening;
    if (target == nullptr) return 0;
    LabelLines chosen = chooseLines(in, p, target);
    const bool fireShown = in.hasFireClass && p.visible(props.FireProtection());

    // 2. Values.
    const double widthM = RoundToStep(in.width * in.metresPerUnit, props.m_dRounding);
    const double heightM = RoundToStep(in.height * in.metresPerUnit, props.m_dRounding);
    double secondM = RoundToStep(in.secondWidth * in.metresPerUnit, props.m_dRounding);
    // A second width under a millimetre becomes exactly 0, so rounding leftovers do not reach the
    // width text.
    if (std::fabs(secondM) < 0.001) secondM = 0.0;

    // 3. Orientation.
    AcDbDatabase* db = target->database();
    // Must precede the text steps, since CreateLabelText reads this cached angle.
    cache.ucsAngle = ucsAngleOf(db);
    const double twist = twistOf(props, stream);
    AcGeMatrix3d M;
    target->getEcs(M);
    if (in.secondLabel) M = M * AcGeMatrix3d::rotation(-in.secondAngle, AcGeVector3d::kZAxis);
    // The opening's x axis, flattened to the plan, gives the wall direction on which the reading
    // angles are based.
    AcGeVector3d direction = M.getCsXAxis();
    direction.z = 0.0;
    if (props.m_bIgnoreViewTwist) direction = stream->convertDirection(direction);
    const AcGeVector3d secondX = stream->secondTransform().getCsXAxis();
    double A = normalized(std::atan2(direction.y, direction.x) + std::atan2(secondX.y, secondX.x));
    // Kept without the half turns added below for a turned or mirrored label; step 9 accounts for
    // those separately.
    const double A0 = A;

    // 4. Anchor and wall.
    AcDbObjectPointer<AecDbOpeningAnchor> anchor(target->anchorId(), AcDb::kForRead);
    if (anchor.openStatus() != Acad::eOk) return 0;
    AcDbObjectPointer<AecDbWall> wall(anchor->wallId(), AcDb::kForRead);
    if (wall.openStatus() != Acad::eOk) return 0;
    const double W = wall->width();
    const double D = in.frameDepth;
    const double off = anchor->offset();
    const bool flipX = anchor->flipX(), flipY = anchor->flipY();
    const bool doorTable = in.kind == 1 && !props.m_bDoorIgnoreSwing;
    double y1 = 0.0, y2 = 0.0;
    // The table of the wall's faces, without the anchor's offset and flip (applied below).
    AecOpeningParams references;
    references.wallReference = anchor->wallReference();
    references.openingReference = anchor->openingReference();
    aecOpeningWallFaces(doorTable, W, D, references, y1, y2);
    const double E = doorTable ? W : D;
    // A flipped opening measures from the opposite face: y becomes E - (y - off), which is E + off
    // - y, and the two faces change places. With E = 240, off = 20, y1 = 0 and y2 = 240 the result
    // is -20, or 20 when flipped. A turned label starts from the other face.
    double y0 = 0.0;
    if (!props.m_bTurned)
        y0 = flipY ? E + off - y2 : y1 - off;
    else
        y0 = flipY ? E + off - y1 : y2 - off;
    const double ownWidth = in.kind == 2 ? in.assembly->width() : in.opening->width();
    AcGeMatrix3d T;
    if (in.kind == 2) {
        T = AcGeMatrix3d::translation(AcGeVector3d(ownWidth / 2.0, y0, 0.0));
    } else if (in.usePassedWidth) {
        AcGeVector3d at(in.width / 2.0, y0, 0.0);
        if (in.secondLabel) {
            // The second label's origin is first rotated with its wing and then shifted along the
            // opening's x axis.
            at.transformBy(R2);
            at.x += in.secondShift;
        }
        T = AcGeMatrix3d::translation(at);
    } else {
        T = AcGeMatrix3d::translation(AcGeVector3d(ownWidth / 2.0, y0, 0.0));
    }
    if (props.m_bTurned) {
        // Multiplied on the right, the half turn is about the label's own origin, so the label
        // swaps sides without moving along the wall. The angle must follow.
        T = T * AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis);
        A = normalized(A + kPi);
    }
    if (in.secondLabel) T = T * R2;

    const double k = cache.unitsPerMillimetre * in.scale;

    // 5. Material change.
    drawMaterialChange(in, p, D, chosen.materialChange);

    // 6. Sizes and frame.
    const double L = props.m_dLeaderLength * k, G = props.m_dLeaderGap * k, t = props.m_dTextOffset * k;
    const double h = props.m_dTextHeight * k, ci = props.m_dCenterlineInner * k, co = props.m_dCenterlineOuter * k;
    const double lh = props.m_dLineTextHeight * k, lg = props.m_dLineGap * k, lp = props.m_dLineSpacing * k;
    const double fg = props.m_dFireTextGap * k, fh = props.m_dFireTextHeight * k;
    const std::wstring fontFile = fontFileOf(props.m_idTextStyle);
    stream->pushModelTransform(T);
    // Two flips together amount to a half turn and one alone to a mirror image, so just the single
    // flip needs the mirroring in step 8.
    const bool am = flipX != flipY;
    if (am) A = normalized(A + kPi);
    const double b = W + G;

    // 7. Centre line and leader.
    p.drawSegment(props.Centerline(), AcGePoint3d(0.0, -ci, 0.0), AcGePoint3d(0.0, W + co, 0.0));
    p.drawSegment(props.Leader(), AcGePoint3d(0.0, b, 0.0), AcGePoint3d(0.0, b + L, 0.0));

    // 8. Reading direction; the mirror of a flipped opening.
    const double a = normalized(A + twist);
    // Size texts are turned from 22.5 degrees up to 202.5 degrees. At 0 the leader points up and
    // reads normally; at 90 it points left and the text would stand on its head. The tolerance
    // keeps an angle right at the lower limit from flickering between the two.
    const bool turned = (a > kPi / 8.0 || std::fabs(a - kPi / 8.0) <= 1e-4) && a < kPi / 8.0 + kPi;
    // Mirroring in x brings the label to the flipped opening's side of the frame while y, across
    // the wall, is unchanged.
    if (am) stream->pushModelTransform(AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(), AcGeVector3d::kXAxis)));
    // Taken after both pushes, so that it undoes the frame and the mirroring together.
    p.m_inverse = stream->currentTransform().inverse();

    // 9. to 12. The texts, the label lines, the fire-protection text and the position number.
    const double a2 = normalized(A0 + twist);
    // A line along the wall is upside down above 90 degrees and up to 270 degrees, with a small
    // tolerance at both limits so that exactly 90 still reads normally.
    bool upsideDown = (a2 > kPi / 2.0 && std::fabs(a2 - kPi / 2.0) > 1e-4) &&
                      (a2 <= 3.0 * kPi / 2.0 || std::fabs(a2 - 3.0 * kPi / 2.0) <= 1e-4);
    // Together with the comparison to am below, this sets the reversal. At angle 0 a plain label
    // gives true, which differs from am = false, so its lines run normally; a turned label gives
    // false and its lines are reversed to undo its half turn.
    if (!props.m_bTurned) upsideDown = !upsideDown;
    const LabelFrame f{in, p, props, db, target, k, W, L, G, t, h, ci, co, lh, lg, lp, fg, fh, b,
                       turned, upsideDown == am, wall->location().z, widthM, heightM, secondM, fontFile};
    f.drawSizeTexts();
    const LabelBlocks blocks = f.drawLabelLines(chosen.codes);
    const FireText fire = f.drawFireText(fireShown, blocks);
    f.drawPosNumber(chosen.turnPosNr, exploding, blocks, fire);

    // 13. Finish.
    if (am) stream->popModelTransform();
    stream->popModelTransform();
    return 1;
}

// Packs the separate arguments into the input struct by position. Several neighbours have the same
// type, such as the finished and raw sill offsets, so their order here has to follow the struct
// exactly.
int DrawOpeningLabel(AecDbDispRep* rep, AecStreamAcad* stream, ArchOpLabelDispProps* props, AecDbOpenFiller* opening,
                     double scale, double frameDepth, double width, double height, double metresPerUnit,
                     double finishedSillOffset, double rawSillOffset, double lintelOffset, int kind, bool hasFireClass,
                     const std::wstring& fireClassText, AecDbWindowAssembly* assembly, double secondWidth,
                     AecDbPropertySet* propertySetData, bool widthIsText, bool heightIsText,
                     const std::wstring& widthText, const std::wstring& heightText, double leafOffset,
                     bool usePassedWidth, bool secondLabel, double secondAngle, double secondShift) {
    return DrawOpeningLabel(ArchLabelInput{rep, stream, props, opening, scale, frameDepth, width, height, metresPerUnit,
                                           finishedSillOffset, rawSillOffset, lintelOffset, kind, hasFireClass,
                                           fireClassText, assembly, secondWidth, propertySetData, widthIsText,
                                           heightIsText, widthText, heightText, leafOffset, usePassedWidth,
                                           secondLabel, secondAngle, secondShift});
}
