// The traceable area calculation of a room: its outlines split into loops, convex pieces and
// simple figures (triangle, rectangle, parallelogram, trapezoid, circle, circular segment), each
// with a label, a formula of rounded measures and a value, so that a reader can check the area by
// hand. One calculation is a tree that lives for one call:
//
//   ArchCCheckableRoom            the room (root); writes the room's area sketch
//     ArchCCheckableSpaceStyle    one per AEC space the room follows
//       ArchCCheckableSpaceStyleLoop   one per ring (outline or hole)
//         ArchCCheckableConvexLoop     the convex pieces and the circular segments of arc edges
//           figures (ArchCCheckablePrimitive and its kinds)
//
// Every node knows its owner and passes new sketch items, the next label and the area factor up
// the chain; every owner deletes its children. The layers stand bottom to top in their own
// headers: the settings and the vertex store (ZUB_CCheckableAreaBase.h), the figures
// (ZUB_CCheckableAreaFigures.h), the loops (ZUB_CCheckableAreaLoops.h) and the room node here;
// a lower layer sees its owner only through the small owner interface it declares. The settings
// (rounding steps, the minimum hole deduction, the label prefix) are module-wide and reloaded by
// every room node's construction.
//
// NachvollziehbareAuswertung, the entry that the room update engine of KavraxDBX finds by name,
// evaluates the room the engine put into its runtime object and writes the values back there.
#pragma once

#include <utility>
#include <vector>

#include "ZUB_CCheckableAreaLoops.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbBlockTableRecord;
class QuorvelSpace;
class ZUB_CUpgradeOpenEntity;
class ZubCMetaFile;

// The room node: the root of one calculation.
class ArchCCheckableRoom : public ArchCCheckableSketchOwner {
public:
    ArchCCheckableRoom();
    ~ArchCCheckableRoom() override;
    ArchCCheckableRoom(const ArchCCheckableRoom&) = delete;
    ArchCCheckableRoom& operator=(const ArchCCheckableRoom&) = delete;

    // Reads the room's AEC spaces into nodes (with its area sketch unless noSketch): 1 when at
    // least one node was built; 0 for no room, a sketch that cannot be prepared or a space that
    // cannot be read.
    int init(QuorvelSpace* room, int noSketch);
    int prepareSketch(QuorvelSpace* room);
    // The evaluation mode: 0 draws no area sketch, any other value the room's sketch.
    void setEvaluationMode(int mode) { m_evaluationMode = mode; }
    // Builds the nodes of AEC-space outlines given directly: `rings` of points and bulges with
    // their hole flags, one list per node with its area factor. 1 when every node was built.
    using Ring = ArchCCheckableRing;
    int initFromRings(const std::vector<std::pair<double, std::vector<Ring>>>& nodes);
    int calculate();
    void writeCalculation(ZUB_CExlProtokoll* protocol);
    // The gross total: outer loops only, without the area factor.
    double getdTotalArea() const;
    double getdSumOfValues(int applyFactor) const;
    AcGeDoubleArray getValues() const { return m_values; }
    double getdValueAt(int index) const;
    CString getNextLabel() override;
    // The room's calculation line, "Net area:" and the sum (with the factor when it is not 1).
    CString getCalcString() const;
    void addSketchEntity(int kind, AcDbEntity* entity) override;
    void drawOutline(int* metafileFlag, void* target);
    // The calculation's picture for the room book, into a metafile or a block definition: 1.
    int drawIntoMetafile(ZubCMetaFile* picture);
    int drawIntoBlock(AcDbBlockTableRecord* block);
    // The sketch's figure edges (colour 3) and labels, then the outline (colour 7), into the
    // target: 1. Nothing without the traceable mode; only the outline without a sketch.
    int drawSketchPicture(void* target, int* metafileFlag);
    // The trial drawing: every figure as polylines in model space. 1 when every node drew; 0 at
    // the first missing node or failure.
    int draw();
    QuorvelSpaceSketch* getSketch() const { return m_pSketch; }
    const std::vector<ArchCCheckableSpaceStyle*>& getNodes() const { return m_nodes; }
    double getdFlaechenfaktor() const { return m_dFlaechenfaktor; }
    void setdFlaechenfaktor(double factor) { m_dFlaechenfaktor = factor; }

    // The module-wide settings, which the construction reloads.
    static CString getLabelPrefix() { return ArchCCheckableSettings::getLabelPrefix(); }
    static void setRectanglesOnly(bool on) { ArchCCheckableSettings::setRectanglesOnly(on); }
    static int getRectanglesOnly() { return ArchCCheckableSettings::getRectanglesOnly(); }
    static double getAreaStep() { return ArchCCheckableSettings::getAreaStep(); }
    static double getLengthStep() { return ArchCCheckableSettings::getLengthStep(); }
    static double getMinDeduction() { return ArchCCheckableSettings::getMinDeduction(); }

private:
    int appendNode(ArchCCheckableSpaceStyle* node, int built);

    int m_labelCounter = 1;
    int m_evaluationMode = 0;
    QuorvelSpaceSketch* m_pSketch = nullptr;
    double m_dFlaechenfaktor = 1.0;
    ZUB_CUpgradeOpenEntity* m_pUpgrade = nullptr;
    std::vector<ArchCCheckableSpaceStyle*> m_nodes;
    AcGeDoubleArray m_values;
};

// What one traceable evaluation gives: its result (1 on success), the value of each space-style
// node and the room's total area; the values are empty and the total 0 unless it succeeded.
struct ZubTraceableResult {
    int result = 0;
    AcGeDoubleArray partAreas;
    double area = 0.0;
};

// The traceable evaluation of the room (open for write when the sketch is drawn) in the
// evaluation mode (0: no area sketch). No room gives the result 0.
[[nodiscard]] KAVRAX_EXPORT ZubTraceableResult evaluateTraceable(QuorvelSpace* room, int mode);

// The trial drawing of the decomposition in the working drawing: every room whose calculation can
// be built (without its sketch) drawn as polylines on the layer of string member 0 of the room
// settings, quadrilaterals taken as such only when they are rectangles. The layer that was
// current is current again afterwards. The number of rooms drawn whole.
int drawTrialDecomposition();

// The evaluation of the room in the runtime object of KavraxDBX (its room and mode in, its part
// areas and area out, through evaluateTraceable): 1 on success.
extern "C" KAVRAX_EXPORT int NachvollziehbareAuswertung();
