// How an area sketch shows itself: its lines, length labels and figure texts in plan views while
// the traceable calculation is on and its room allows it, its grips (text places and label
// bases), its extents and its listing. Layers and text heights come from the room settings of
// the current drawing; sizes follow the current plot scale.
#include "QuorvelSpaceSketch.h"

#include <utility>

#include "AcDbObjectPointer.h"
#include "AcGiWorldDraw.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_MVBlock.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "acedsysvar.h"
#include "adsdef.h"
#include "detail/ZubCheck.h"

namespace {

// 256 is the ByLayer colour index, set once before drawing starts; 6 and 5 are used where the
// plain or the typed layer cannot be found.
constexpr Adesk::UInt16 kPlainMissingColor = 6, kTypedMissingColor = 5, kByLayer = 256;

// The sketch's two layers: plain lines and texts, typed lines and their labels. A layer that does
// not exist counts as visible (its pieces then take a colour of their own).
struct SketchLayers {
    AcDbObjectId plain, typed;
    bool plainVisible = true, typedVisible = true;

    // Resolved anew for each draw, grip or extents call, so a changed layer setting or a layer
    // switched off counts from the next call on.
    SketchLayers() {
        ZUB_GetLayerIdFromLayerName(plain, QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kSketchTextLayer, nullptr), 0);
        ZUB_GetLayerIdFromLayerName(typed, QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kSketchDimLayer, nullptr), 0);
        plainVisible = visible(plain);
        typedVisible = visible(typed);
    }
    bool visibleFor(int type) const { return type == QuorvelSpaceSketch::kPlain ? plainVisible : typedVisible; }

private:
    static bool visible(AcDbObjectId id) {
        AcDb::Visibility visibility = AcDb::kVisible;
        getlayerVisibility(id, visibility);
        return visibility == AcDb::kVisible;
    }
};

double textAngle() {
    resbuf value{};
    // SNAPANG comes in radians, as rotateBy() expects: 30 degrees arrive as about 0.5236. The type
    // test guards the read of the union; without a usable value the texts run along the X axis.
    return acedGetVar(L"SNAPANG", &value) == RTNORM && value.restype == RTREAL ? value.resval.rreal : 0.0;
}

}  // namespace

void QuorvelSpaceSketch::subViewportDraw(AcGiViewportDraw* mode) {
    // These three tests need no room, so nothing is opened while the sketch cannot show anyway.
    if (QuorvelSpaceBase::doDraw(mode) == 0) return;
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, nullptr) == 0) return;
    if (ZUB_CMvBLockDef::getIndexCurScaleKavrin() == -1) return;
    bool show = false;
    {
        // Closed before the checkable areas are drawn.
        const AcDbObjectPointer<AcDbObject> object(getObjectIdMember(kIdRoom), AcDb::kForRead, true);
        if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return;
        if (auto* room = QuorvelSpace::cast(object)) {
            show = room->getbWallsAreOk() != 0;
            // The room is opened even when erased. An erased one is not asked for
            // kNachvollziehbar: getbWallsAreOk() alone decides. An object that is not a
            // QuorvelSpace leaves `show` false.
            if (!room->isErased()) show = show && room->getIntMember(QuorvelSpace::kNachvollziehbar) != 0;
        }
    }
    int marker = 0;
    if (show) drawCheckables(marker, mode);
}

// Markers count drawn pieces, not lines: a measured line takes one for itself and one for its
// label, a plain line takes one, a skipped piece none. A marker is therefore no index into the
// arrays.
void QuorvelSpaceSketch::drawCheckables(int& marker, AcGiViewportDraw* mode) {
    const SketchLayers layers;
    if (!layers.plainVisible && !layers.typedVisible) return;
    const double scale = getCurScale();
    // The settings hold plot sizes: 2.5 at scale 100 becomes 2.5 * 100 / 1000 = 0.25 drawing
    // units.
    const double textHeight = QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kSketchTextHeight, nullptr) * scale / 1000.0;
    const double labelHeight = QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kSketchDimHeight, nullptr) * scale / 1000.0;
    const double step = QuorvelSpacePrefs::getDoubleMember(QuorvelSpacePrefs::kDistanceAccuracy, nullptr);
    AcGiSubEntityTraits& traits = mode->subEntityTraits();
    traits.setColor(kByLayer);

    const auto takeLayer = [&](AcDbObjectId layer, Adesk::UInt16 missingColor) {
        if (layer.isNull()) traits.setColor(missingColor);
        else traits.setLayer(layer);
    };
    // The length of the line a-b as a label above its middle, read from the left.
    const auto label = [&](AcGePoint3d a, AcGePoint3d b) {
        // Afterwards d points to the right: for (0,0)-(4,0) the ends are swapped, d is (4,0) and
        // the middle (2,0). With equal x nothing is swapped, and the text runs from the second
        // point towards the first.
        if (b.x > a.x) std::swap(a, b);
        const AcGeVector3d d = a - b;
        const AcGePoint3d at = b + d * 0.5 + d.perpVector() * (0.3 * labelHeight);
        double length = a.distanceTo(b);
        RundenLaenge(length, step);
        // Tested after the rounding, so a length that rounds to zero gets neither label nor
        // marker.
        if (length <= 0.0) return;
        const CString text = ZubPrintlf(length, 8, 0);
        traits.setSelectionMarker(marker++);
        mode->geometry().text(at, AcGeVector3d::kZAxis, d, labelHeight, 1.0, 0.0, text.GetString());
    };

    const AcGePoint3dArray starts = getPoint3dArrayMember(kLineStarts);
    const AcGePoint3dArray ends = getPoint3dArrayMember(kLineEnds);
    const AcGePoint3dArray offsets = getPoint3dArrayMember(kLineOffsets);
    const AcDbIntArray types = getIntArrayMember(kLineTypes);
    for (int i = 0; i < starts.length() && i < ends.length() && i < types.length(); ++i) {
        // The offsets do not bound the loop: a line without one is still drawn, its label
        // unshifted.
        const AcGeVector3d offset = i < offsets.length() ? offsets[i].asVector() : AcGeVector3d(0, 0, 0);
        const AcGePoint3d line[2] = {starts[i], ends[i]};
        if (types[i] == kPlain && layers.plainVisible) {
            takeLayer(layers.plain, kPlainMissingColor);
            traits.setSelectionMarker(marker++);
            mode->geometry().polyline(2, line);
        } else if ((types[i] == kMeasured || types[i] == kMeasureOnly) && layers.typedVisible) {
            takeLayer(layers.typed, kTypedMissingColor);
            if (types[i] == kMeasured) {
                traits.setSelectionMarker(marker++);
                mode->geometry().polyline(2, line);
            }
            // Both ends move by the same offset, so a dragged label changes place but keeps its
            // figure and direction.
            label(starts[i] + offset, ends[i] + offset);
        }
    }

    if (!layers.plainVisible) return;
    // The texts keep the traits the lines left (those of the plain lines, which stand last).
    const AcGeVector3d direction = AcGeVector3d(AcGeVector3d::kXAxis).rotateBy(textAngle(), AcGeVector3d::kZAxis);
    CStringArray texts;
    if (getCStringArrayMember(kTextParts, texts) == 0) return;
    const AcGePoint3dArray positions = getPoint3dArrayMember(kTextPositions);
    for (int i = 0; i < positions.length() && i < texts.GetSize(); ++i) {
        traits.setSelectionMarker(marker++);
        mode->geometry().text(positions[i], AcGeVector3d::kZAxis, direction, textHeight, 1.0, 0.0, texts[i].GetString());
    }
}

Acad::ErrorStatus QuorvelSpaceSketch::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray&, AcDbIntArray&) const {
    assertReadEnabled();
    const SketchLayers layers;
    // The order is a contract with subMoveGripPointsAt(): texts first, and only while their layer
    // is visible, then one grip per typed line. Changed on one side only, dragging a grip would
    // move the wrong piece.
    if (layers.plainVisible) gripPoints.append(getPoint3dArrayMember(kTextPositions));
    if (!layers.typedVisible) return Acad::eOk;
    const AcGePoint3dArray starts = getPoint3dArrayMember(kLineStarts);
    const AcGePoint3dArray ends = getPoint3dArrayMember(kLineEnds);
    const AcGePoint3dArray offsets = getPoint3dArrayMember(kLineOffsets);
    const AcDbIntArray types = getIntArrayMember(kLineTypes);
    for (int i = 0; i < starts.length() && i < ends.length() && i < types.length(); ++i) {
        if (types[i] == kPlain) continue;
        const AcGeVector3d offset = i < offsets.length() ? offsets[i].asVector() : AcGeVector3d(0, 0, 0);
        // Line (0,0)-(4,0) with offset (1,2) gives the grip (3,2).
        gripPoints.append(starts[i] + (ends[i] - starts[i]) * 0.5 + offset);
    }
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceSketch::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const int k = indices[0];
    const SketchLayers layers;
    AcGePoint3dArray positions = getPoint3dArrayMember(kTextPositions);
    if (layers.plainVisible && k >= 0 && k < positions.length()) {
        positions[k] += offset;
        // The getter returned the array by value; unless it is written back, the move is lost.
        setPoint3dArrayMember(kTextPositions, positions);
        return Acad::eOk;
    }
    if (!layers.typedVisible) return Acad::eOk;
    // Typed lines stand first, so the j-th label grip belongs to line j.
    const int j = k - (layers.plainVisible ? positions.length() : 0);
    AcGePoint3dArray offsets = getPoint3dArrayMember(kLineOffsets);
    const AcDbIntArray types = getIntArrayMember(kLineTypes);
    // The offsets are checked too because their entry is written to; an index that fits no label
    // changes nothing and is no error.
    if (j < 0 || j >= offsets.length() || j >= types.length() || types[j] == kPlain) return Acad::eOk;
    offsets[j] += offset;
    setPoint3dArrayMember(kLineOffsets, offsets);
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceSketch::subGetGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    const SketchLayers layers;
    const AcGePoint3dArray starts = getPoint3dArrayMember(kLineStarts);
    const AcGePoint3dArray ends = getPoint3dArrayMember(kLineEnds);
    const AcDbIntArray types = getIntArrayMember(kLineTypes);
    for (int i = 0; i < starts.length() && i < ends.length(); ++i) {
        // A line without a type does not count. A measure-only line does, by its ends, although
        // only its label is drawn.
        if (i >= types.length() || !layers.visibleFor(types[i])) continue;
        extents.addPoint(starts[i]);
        extents.addPoint(ends[i]);
    }
    if (layers.plainVisible) {
        const AcGePoint3dArray positions = getPoint3dArrayMember(kTextPositions);
        for (int i = 0; i < positions.length(); ++i) extents.addPoint(positions[i]);
    }
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceSketch::subGetTransformedCopy(const AcGeMatrix3d&, AcDbEntity*& pEnt) const {
    // A sketch is made anew by its room's calculation, never copied by a transformation.
    pEnt = nullptr;
    return Acad::eNotImplementedYet;
}

void QuorvelSpaceSketch::subList() const {
    AcDbEntity::subList();
    CStringArray lines;
    getCStringArrayMember(kCalcStrings, lines);
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        // Done on a copy, so the stored line keeps its sign: "12 m²" is listed as "12 m ^2".
        line.Replace(L"\u00b2", L" ^2");
        // Passed as an argument and not as the format, so a percent sign in the calculation is
        // printed as it stands.
        ZUB_printf(L"\n%s", line.GetString());
    }
    ZUB_printModuleLines();
}
