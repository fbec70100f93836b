// The free entity creators: block references, lines and faces in model space, the free 2D
// polyline collected vertex by vertex, polylines handed over whole, and the string helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AcDb3dPolyline.h"
#include "AcDbBlockReference.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "ZUB_CMakeBlock.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly3D.h"
#include "ZubAdsTrans.h"
#include "ZubDxfCreate.h"
#include "ZubEntityDrawing.h"
#include "ZubLayer.h"
#include "acedads.h"

namespace {

using zubtest::recordedReportCount;
using zubtest::recordedReports;

// Every test here starts from the new drawing and zero report count that the base class sets up,
// so entity indexes begin at 0 and expected report counts are running totals over the whole test.
// The helpers read back what a creator left in model space.
class DxfCreateTest : public zubtest::EntityDrawingTest {
protected:
    template <class T>
    AcDbObjectPointer<T> modelEntity(std::size_t index) {
        // The list is read anew on each call, so an entity made just before is already in it. An
        // index past the end turns into a null id, the open fails, and the caller's openStatus
        // check stops the test instead of reading outside the vector.
        const auto ids = entitiesOf();
        return AcDbObjectPointer<T>(index < ids.size() ? ids[index] : AcDbObjectId(), AcDb::kForRead);
    }

    static std::wstring layerOf(const AcDbEntity* entity) {
        // layer() hands over a heap string, so it is copied into the result before it is freed; a
        // null pointer gives an empty name.
        ACHAR* layer = entity->layer();
        std::wstring name = layer != nullptr ? layer : L"";
        std::free(layer);
        return name;
    }

    // A block "UNIT" holding one line, made through the builder.
    static void makeUnitBlock() {
        // The two builder calls succeed with different codes: 5100 for the line, -5005 for ending
        // the block. A failed ASSERT leaves only this helper, not the calling test.
        ZUB_CMakeBlock builder(L"UNIT");
        const ads_point a = {0, 0, 0}, b = {1, 0, 0};
        ASSERT_EQ(builder.dxf_line(a, b, L"0", 1, L"", 0.0, nullptr, 0, 0), 5100);
        ASSERT_EQ(builder.dxf_end_block(), -5005);
    }
};

TEST_F(DxfCreateTest, ReferencesNeedTheirBlockAndALayer) {
    // SetUp resets only the count. The stored reports are read by index below, so entries left by
    // an earlier test have to go first.
    zubtest::clearRecorded();
    const ads_point at = {1, 2, 0}, scale = {1, 1, 1};
    EXPECT_EQ(dxf_insert(L"NOPE", L"REFS", 1, at, scale, 0.0, 0, nullptr), -5001);
    ASSERT_EQ(recordedReports().size(), 1u);
    // The report for an unknown block carries the block name as its text.
    EXPECT_EQ(recordedReports()[0].text, L"NOPE");
    EXPECT_EQ(dxf_insert(L"UNIT", L"", 1, at, scale, 0.0, 0, nullptr), -5001);
    EXPECT_EQ(dxf_insert(L"", L"REFS", 1, at, scale, 0.0, 0, nullptr), -5001);
    EXPECT_EQ(recordedReportCount(), 3);
    EXPECT_TRUE(entitiesOf().empty());

    makeUnitBlock();
    AcDbObjectId id;
    EXPECT_EQ(dxf_get_block_id(L"UNIT", id), 1);
    EXPECT_FALSE(id.isNull());
    // Colour -1 is stored as 256, AutoCAD's ByLayer index; the reference must also point at the
    // same record id that dxf_get_block_id returned.
    EXPECT_EQ(dxf_insert(L"UNIT", L"REFS", -1, at, scale, 0.25, 0, nullptr), 5100);
    auto reference = modelEntity<AcDbBlockReference>(0);
    ASSERT_EQ(reference.openStatus(), Acad::eOk);
    EXPECT_EQ(reference->colorIndex(), 256);
    EXPECT_EQ(reference->blockTableRecord(), id);
    EXPECT_DOUBLE_EQ(reference->rotation(), 0.25);
    EXPECT_EQ(layerOf(reference.object()), L"REFS");
    // Still the three reports of the refused calls: the successful insert adds none.
    EXPECT_EQ(recordedReportCount(), 3);
}

TEST_F(DxfCreateTest, LinePointsAreWorldPointsUnlessTheFlagIsOne) {
    // The UCS has to be turned before the lines are made; with world and user axes equal, the
    // three flags could not be told apart.
    rotateUcs();
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    // With flag 1 the points are user coordinates. The UCS origin is (10, 20, 0) and its x axis
    // runs along world y, so (1, 0, 0) lands at (10, 21, 0). Flags 0 and 2 leave the points as
    // given.
    const struct {
        int ucsFlag;
        AcGePoint3d start, end;
    } cases[] = {
        {2, {0, 0, 0}, {1, 0, 0}},
        {0, {0, 0, 0}, {1, 0, 0}},
        {1, {10, 20, 0}, {10, 21, 0}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(dxf_line(a, b, L"LINES", -1, L"", 0.0, nullptr, cases[i].ucsFlag, 0), 5100);
        // Each pass adds exactly one line, so the case number is also the entity index.
        auto line = modelEntity<AcDbLine>(i);
        ASSERT_EQ(line.openStatus(), Acad::eOk);
        EXPECT_TRUE(line->startPoint().isEqualTo(cases[i].start)) << cases[i].ucsFlag;
        EXPECT_TRUE(line->endPoint().isEqualTo(cases[i].end)) << cases[i].ucsFlag;
        EXPECT_EQ(line->colorIndex(), 256);
    }
    // A line of zero length and an empty layer name are both refused, with one report each.
    EXPECT_EQ(dxf_line(a, a, L"LINES", 1, L"", 0.0, nullptr, 0, 0), -5001);
    EXPECT_EQ(dxf_line(a, b, L"", 1, L"", 0.0, nullptr, 0, 0), -5001);
    EXPECT_EQ(recordedReportCount(), 2);
    // Arrays without const and a typed null pointer select the overload for modifiable arguments,
    // which returns the same -5001 but leaves the count at two.
    ACHAR empty[] = L"";
    ads_point p = {0, 0, 0}, q = {1, 1, 0};
    EXPECT_EQ(dxf_line(p, q, empty, 1, empty, 0.0, static_cast<ads_real*>(nullptr), 0, 0), -5001);
    EXPECT_EQ(recordedReportCount(), 2);  // the modifiable form refuses quietly
}

TEST_F(DxfCreateTest, LineTypeOfALineFallsBackAsTheLookupDoes) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    ASSERT_EQ(dxf_line(a, b, L"LT", 1, L"NO_SUCH_TYPE", 2.5, nullptr, 0, 0), 5100);
    auto line = modelEntity<AcDbLine>(0);
    ASSERT_EQ(line.openStatus(), Acad::eOk);
    // An unknown line type does not stop the line: it is made with the id the lookup gives for
    // CONTINUOUS.
    EXPECT_EQ(line->linetypeId(), ZUB_GetLinetypeId(L"CONTINUOUS"));
    EXPECT_DOUBLE_EQ(line->thickness(), 2.5);
}

TEST_F(DxfCreateTest, TriangleFaceDoesNotLookAtTheFourthCorner) {
    const ads_point a = {0, 0, 0}, b = {2, 0, 0}, c = {1, 1, 0};
    // The fourth corner repeats the first. With a corner count of 3 that is accepted, and the 1
    // given for the fourth edge has no effect either.
    ASSERT_EQ(dxf_face(L"FACES", 3, a, b, c, a, 0, 0, 0, 1, 2), 5100);
    auto face = modelEntity<AcDbFace>(0);
    ASSERT_EQ(face.openStatus(), Acad::eOk);
    // Starts as false so that the check passes only if the face really wrote true.
    Adesk::Boolean visible = Adesk::kFalse;
    face->isEdgeVisibleAt(3, visible);
    EXPECT_TRUE(visible);  // a triangle's fourth edge stays visible
    // The same four points with a count of 4 are refused with one report, and the failure value
    // here is 0, not -5001.
    EXPECT_EQ(dxf_face(L"FACES", 4, a, b, c, a, 0, 0, 0, 0, 2), 0);
    EXPECT_EQ(recordedReportCount(), 1);
}

// dxf_pline opens a pending polyline, dxf_pline_vertex adds to it and dxf_seqend writes it to the
// drawing. The pending polyline lives outside the test between these calls, so the order of the
// calls matters.
TEST_F(DxfCreateTest, FreePolylineCollectedVertexByVertex) {
    const ads_point a = {0, 0, 0}, b = {4, 0, 0}, c = {4, 3, 0};
    // Nothing pending: the vertex is refused quietly.
    EXPECT_EQ(dxf_pline_vertex(L"X", a, 0.0), -5001);

    // A null layer is layer "0"; a polyline begun again is discarded.
    const ACHAR* const none = nullptr;
    ASSERT_EQ(dxf_pline(none, none, 5.0, 0.0, -1, 1, 0), 5100);
    ASSERT_EQ(dxf_pline_vertex(nullptr, a, 0.5), 5100);
    ASSERT_EQ(dxf_pline_vertex(nullptr, b, 0.0), 5100);
    // The name given at the end plays no part: the polyline stays on the layer it was begun with,
    // "0".
    ASSERT_EQ(dxf_seqend(L"IGNORED"), 5100);
    ASSERT_EQ(dxf_pline(L"P", L"", 0.0, 0.0, 3, 0, 0), 5100);
    ASSERT_EQ(dxf_pline_vertex(L"P", c, 0.0), 5100);
    // Drops the pending polyline together with vertex c, so the following dxf_seqend writes one
    // without vertices.
    ASSERT_EQ(dxf_pline(L"P", L"", 0.0, 0.0, 3, 0, 0), 5100);
    ASSERT_EQ(dxf_seqend(L"P"), 5100);

    auto first = modelEntity<AcDbPolyline>(0);
    ASSERT_EQ(first.openStatus(), Acad::eOk);
    EXPECT_EQ(layerOf(first.object()), L"0");
    EXPECT_EQ(first->numVerts(), 2u);
    EXPECT_TRUE(first->isClosed());
    EXPECT_DOUBLE_EQ(first->elevation(), 5.0);
    double bulge = 0;
    first->getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, 0.5);
    EXPECT_EQ(first->colorIndex(), 256);
    // Index 1 with no vertices shows that the discarded polyline was neither written nor carried
    // over into the new one.
    auto second = modelEntity<AcDbPolyline>(1);
    ASSERT_EQ(second.openStatus(), Acad::eOk);
    EXPECT_EQ(second->numVerts(), 0u);
    EXPECT_EQ(second->colorIndex(), 3);

    // Names that do not fit are refused, never cut.
    const std::wstring longName(260, L'L');
    EXPECT_EQ(dxf_pline(longName.c_str(), L"", 0.0, 0.0, 1, 0, 0), -5001);
    EXPECT_EQ(dxf_pline(L"P", longName.c_str(), 0.0, 0.0, 1, 0, 0), -5001);
    // A refused start leaves nothing pending. This vertex is refused without a report, so the
    // count of two comes from the two long names alone.
    EXPECT_EQ(dxf_pline_vertex(L"P", a, 0.0), -5001);  // nothing pending
    EXPECT_EQ(recordedReportCount(), 2);
}

TEST_F(DxfCreateTest, SeqendWithNothingPendingEndsTheHostsComplexEntity) {
    // Group 66 with value 1 announces that vertices follow, so the host collects the parts until
    // an end arrives.
    resbuf* head = acutBuildList(RTDXF0, L"POLYLINE", 8, L"HOSTPL", 66, 1, 0);
    ASSERT_EQ(acdbEntMake(head), RTNORM);
    acutRelRb(head);
    for (double x : {0.0, 5.0}) {
        const ads_point p = {x, 0, 0};
        resbuf* vertex = acutBuildList(RTDXF0, L"VERTEX", 8, L"HOSTPL", 10, p, 0);
        ASSERT_EQ(acdbEntMake(vertex), RTNORM);
        acutRelRb(vertex);
    }
    // The host has taken the header and two vertices, but nothing is in model space before the
    // end.
    EXPECT_TRUE(entitiesOf().empty());
    EXPECT_EQ(dxf_seqend(L"HOSTPL"), RTNORM);
    ASSERT_EQ(entitiesOf().size(), 1u);
    AcDbObjectPointer<AcDbEntity> made(entitiesOf()[0], AcDb::kForRead);
    ASSERT_EQ(made.openStatus(), Acad::eOk);
    EXPECT_EQ(layerOf(made.object()), L"HOSTPL");
}

TEST_F(DxfCreateTest, ThreeDPolylineByItsFlagWord) {
    ZUB_CPoly3D poly(3);
    const double pts[3][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
    for (unsigned i = 0; i < 3; ++i) poly.WritePoint(ZUB_CPoint3D(pts[i][0], pts[i][1], pts[i][2], 1e-12), i);
    poly.SetBulge(0.25, 0);

    // Flag word 64 is refused with 0 and without a report, as the zero count at the end confirms.
    poly.SetPolyFlags(64);
    EXPECT_EQ(DXF_Poly3dCreate(L"P3D", L"", 0.0, 0.0, -1, poly, 0), 0);
    EXPECT_TRUE(entitiesOf().empty());

    // 9 is 8 + 1: bit 8 asks for a 3D polyline, bit 1 closes it.
    poly.SetPolyFlags(9);
    EXPECT_EQ(DXF_Poly3dCreate(L"P3D", L"", 0.0, 0.0, -1, poly, 0), 1);
    auto three = modelEntity<AcDb3dPolyline>(0);
    ASSERT_EQ(three.openStatus(), Acad::eOk);
    EXPECT_TRUE(three->isClosed());
    EXPECT_EQ(three->colorIndex(), 256);
    EXPECT_EQ(layerOf(three.object()), L"P3D");
    three.close();

    poly.SetPolyFlags(1);
    // Without bit 8 the same points give a flat polyline. Its elevation is the 1.5 handed over,
    // although the points have z values 0, 1 and 2, and the bulge set at vertex 0 is kept.
    EXPECT_EQ(DXF_Poly3dCreate(L"LW", L"", 1.5, 0.0, 5, poly, 0), 1);
    auto lw = modelEntity<AcDbPolyline>(1);
    ASSERT_EQ(lw.openStatus(), Acad::eOk);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->numVerts(), 3u);
    double bulge = 0;
    lw->getBulgeAt(0, bulge);
    EXPECT_DOUBLE_EQ(bulge, 0.25);
    EXPECT_DOUBLE_EQ(lw->elevation(), 1.5);
    EXPECT_EQ(lw->colorIndex(), 5);
    EXPECT_EQ(recordedReportCount(), 0);
}

TEST_F(DxfCreateTest, PolylineHandedOverWholeTakesItsColour) {
    for (const auto& [given, stored] : {std::pair{-1, 256}, {3, 3}}) {
        ZUB_CPoly2D poly;
        for (double x : {0.0, 1.0}) {
            auto* v = new ZUB_CPoly2dVertex;
            v->SetPoint(AcGePoint3d(x, 0, 0));
            poly.AddVertex(*v);
        }
        EXPECT_EQ(DXF_PolyCreate(L"PL", L"", 0.0, 0.0, 0.0, given, poly, 0), 1);
        // Both passes write into the same drawing, so the polyline just made is the last entity.
        auto lw = modelEntity<AcDbPolyline>(entitiesOf().size() - 1);
        ASSERT_EQ(lw.openStatus(), Acad::eOk);
        EXPECT_EQ(lw->colorIndex(), stored) << given;
    }
}

// Each word gets a capital first letter and small letters after it. A hyphen starts a new word as
// a blank does, and repeated blanks are kept.
TEST(DxfStrings, CapitalizeWordsAndUmlauts) {
    const struct {
        const wchar_t* given;
        const wchar_t* expected;
    } cases[] = {
        {L"hans-peter MUELLER am see", L"Hans-Peter Mueller Am See"},
        {L"", L""},
        {L"x", L"X"},
        {L"  two  blanks", L"  Two  Blanks"},
        // DOS umlauts become Windows ones before the case changes: "\x84" is a DOS a-umlaut.
        {L"m\x84rz", L"M\xe4rz"},
    };
    for (const auto& c : cases) {
        CString text(c.given);
        CapitalizeWords(text);
        EXPECT_EQ(std::wstring(text.GetString()), std::wstring(c.expected)) << std::wstring(c.given).size();
    }
    // The conversion works in place, one character for one: DOS 0x94 and Windows 0xF6 are both an
    // o-umlaut, and the way back restores the first value.
    ACHAR dos[] = L"\x94l";
    UmlauteDosToWinForced(dos);
    EXPECT_EQ(dos[0], L'\xf6');
    UmlauteWinToDosForced(dos);
    EXPECT_EQ(dos[0], L'\x94');
}

}  // namespace
