// The pictures of a room's traceable calculation in the room book: the figure edges and labels
// that the room's area sketch holds, and the room's outline, drawn into a metafile or a block
// definition with the room book's picture primitives. And the trial drawing of the
// decomposition, every figure as polylines in the drawing.
#include "ZUB_CCheckableArea.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcGeCircArc3d.h"
#include "MakeExlProtSketch.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "ZubTestLayer.h"

namespace {

// The picture primitives take these colours and the pen width as plain arguments. The outline has
// its own colour, so it stays distinct from the figure edges it may run along.
constexpr int kFigureColour = 3;
constexpr int kOutlineColour = 7;
constexpr int kPenWidth = 2;
constexpr unsigned short kLabelSize = 10;
// A circle gets this many sample points whatever its radius; the arc is sampled by tolerance
// instead.
constexpr int kCircleSamples = 64;
constexpr double kArcTolerance = 0.001;

// Consecutive points joined by lines of the outline.
void drawChain(int* metafileFlag, void* target, const AcGePoint3dArray& points) {
    // The chain is left open: four points give three lines, and no point or a single one gives
    // none. A caller that wants a closed outline must repeat the first point at the end.
    for (int i = 0; i + 1 < points.length(); ++i)
        addLinie(metafileFlag, target, points[i], points[i + 1], kOutlineColour, kPenWidth);
}

// A closed polyline through the points appended to model space of the working drawing with its
// defaults (the current layer): 1.
int appendClosedPolyline(std::initializer_list<AcGePoint3d> points) {
    auto* polyline = new AcDbPolyline();
    polyline->setDatabaseDefaults();
    unsigned int at = 0;
    // Only x and y are used; the z of the points is dropped.
    for (const AcGePoint3d& p : points) polyline->addVertexAt(at++, AcGePoint2d(p.x, p.y));
    polyline->setClosed(true);
    AcDbObjectId id;
    // A polyline that cannot be appended is deleted by the append (and reported there).
    if (InDenModelSpace(id, polyline, nullptr) == 0) return 0;
    // After the append the database owns the polyline, so it is closed here and must not be
    // deleted.
    polyline->close();
    return 1;
}

}  // namespace

int ArchCCheckableRoom::drawIntoMetafile(ZubCMetaFile* picture) {
    // The target travels on as an untyped pointer and this flag says what it is, so the two must
    // match: 1 with a metafile, 0 with a block definition.
    int metafile = 1;
    return drawSketchPicture(picture, &metafile);
}

int ArchCCheckableRoom::drawIntoBlock(AcDbBlockTableRecord* block) {
    int metafile = 0;
    return drawSketchPicture(block, &metafile);
}

int ArchCCheckableRoom::drawSketchPicture(void* target, int* metafileFlag) {
    // With the traceable mode switched off nothing is drawn, and that counts as success.
    if (QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTraceableMode, nullptr) == 0) return 1;
    // Without a sketch there are no edges or labels to draw, but the outline comes from the room
    // itself and is still asked for.
    if (target == nullptr || m_pSketch == nullptr) {
        drawOutline(metafileFlag, target);
        return 1;
    }
    // Figure edges and dividing lines (line type 0); measuring lines are left out.
    const AcGePoint3dArray starts = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineStarts);
    const AcGePoint3dArray ends = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineEnds);
    const AcDbIntArray types = m_pSketch->getIntArrayMember(QuorvelSpaceSketch::kLineTypes);
    // The three arrays are read in parallel, so the shortest sets the limit: 5 starts, 5 ends and
    // 4 types give 4 lines.
    const int lines = std::min({starts.length(), ends.length(), types.length()});
    for (int i = 0; i < lines; ++i)
        if (types[i] == QuorvelSpaceSketch::kPlain) addLinie(metafileFlag, target, starts[i], ends[i], kFigureColour, kPenWidth);
    CStringArray texts;
    if (m_pSketch->getCStringArrayMember(QuorvelSpaceSketch::kTextParts, texts) != 0) {
        const AcGePoint3dArray positions = m_pSketch->getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions);
        const int count = std::min(int(texts.GetSize()), positions.length());
        for (int i = 0; i < count; ++i) addText(metafileFlag, target, texts[i], positions[i], kLabelSize, kPenWidth);
    }
    drawOutline(metafileFlag, target);
    return 1;
}

// ---- outlines of curved figures ------------------------------------------------------------------

void ArchCCheckableCircle::drawOutline(int* metafileFlag, void* target) {
    if (target == nullptr || m_points.isEmpty()) return;
    const AcGeCircArc3d circle(m_points[0], AcGeVector3d::kZAxis, std::fabs(m_radius));
    AcGePoint3dArray points;
    circle.getSamplePoints(kCircleSamples, points);
    if (points.isEmpty()) return;
    // drawChain does not close the outline, so the first sample is repeated as the last point.
    points.append(points[0]);
    drawChain(metafileFlag, target, points);
}

void ArchCCheckableArc::drawOutline(int* metafileFlag, void* target) {
    if (target == nullptr || m_points.length() < 2) return;
    AcGePoint3d mid;
    // Two end points and a bulge do not give AcGe an arc directly, so a third point on the curve
    // is worked out first. If that fails, no outline is drawn.
    if (getArcMidPoint(mid, m_points[0], m_points[1], m_bulge) == 0) return;
    const AcGeCircArc3d arc(m_points[0], mid, m_points[1]);
    AcGePoint3dArray points;
    AcGeDoubleArray params;
    // Sampling runs from the parameter of the start point to that of the end point, so the chain
    // covers this arc and is left open.
    arc.getSamplePoints(arc.paramOf(m_points[0]), arc.paramOf(m_points[1]), kArcTolerance, points, params);
    drawChain(metafileFlag, target, points);
}

// ---- trial drawing -------------------------------------------------------------------------------

int ArchCCheckableTriangle::draw() {
    AcGePoint3d apex, foot, baseStart, baseEnd;
    measure(apex, foot, baseStart, baseEnd);
    // The triangle is drawn as two that share the edge from apex to foot. If the first cannot be
    // appended the second is not tried; if the second fails, the first stays in the drawing.
    return appendClosedPolyline({baseStart, apex, foot}) != 0 && appendClosedPolyline({foot, apex, baseEnd}) != 0 ? 1 : 0;
}

int ArchCCheckableParallelo::draw() {
    if (m_points.length() < 4) return 0;
    return appendClosedPolyline({m_points[0], m_points[1], m_points[2], m_points[3]});
}

int ArchCCheckableConvexLoop::draw() {
    // Null figures are skipped and the figures' own results are not passed on, so a figure that
    // could not be drawn does not stop the rest.
    for (ArchCCheckableAbstractPrimitive* figure : m_figures)
        if (figure != nullptr) figure->draw();
    return 1;
}

int ArchCCheckableSpaceStyleLoop::draw() {
    // Unlike the figures above, a null loop ends the drawing with 0. Polylines appended before
    // that stay.
    for (ArchCCheckableConvexLoop* loop : m_convexLoops)
        if (loop == nullptr || loop->draw() == 0) return 0;
    return 1;
}

int ArchCCheckableSpaceStyle::draw() {
    for (ArchCCheckableSpaceStyleLoop* loop : getLoops())
        if (loop == nullptr || loop->draw() == 0) return 0;
    return 1;
}

int ArchCCheckableRoom::draw() {
    for (ArchCCheckableSpaceStyle* node : m_nodes)
        if (node == nullptr || node->draw() == 0) return 0;
    return 1;
}

int drawTrialDecomposition() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    // New polylines take the current layer through setDatabaseDefaults, so the user's layer is
    // remembered before test_layer is called and set again at the end.
    const AcDbObjectId previous = db->clayer();
    const CString layer = QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kSketchTextLayer, db);
    if (!layer.IsEmpty()) test_layer(layer.GetString(), 1);
    AcDbObjectIdArray rooms;
    GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, db);
    // This setting belongs to the class, not to one room, so it holds for each node built in the
    // loop and has to be switched back afterwards.
    ArchCCheckableRoom::setRectanglesOnly(true);
    int drawn = 0;
    for (int i = 0; i < rooms.length(); ++i) {
        AcDbObjectPointer<QuorvelSpace> room(rooms[i], AcDb::kForRead);
        if (room.openStatus() != Acad::eOk) continue;
        ArchCCheckableRoom node;
        // A room counts only when both its decomposition and its drawing succeed. A room that
        // fails halfway is not counted, though its earlier polylines remain.
        if (node.init(room, 1) == 1 && node.draw() == 1) ++drawn;
    }
    ArchCCheckableRoom::setRectanglesOnly(false);
    if (!previous.isNull()) db->setClayer(previous);
    return drawn;
}
