// Entity readers of the older element model on a small drawing: types, end points, heights and
// the linked 3D element, names into bounded buffers, the groups of entity lists.
#include <cmath>
#include <cstdlib>
#include <string>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbCircle.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MyEntityAccess.h"
#include "MyEntityFixture.h"
#include "MyHandleList.h"
#include "MyPolyArc.h"
#include "MyText.h"
#include "MyTrans.h"
#include "detail/ZubScopedChain.h"

namespace {

using RbChain = zub::detail::ScopedChain;

class MyEntityAccessTest : public mytest::DrawingTest {
protected:
    // A line with thickness 3 linked through "3D" to an erased face and then to a vertical face
    // whose top corners lie at z 2.5 (start) and 2.8 (end).
    void makeWallWithFace(ads_name line, ads_name face) {
        auto* wall = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
        wall->setThickness(3.0);
        append(wall, line);
        // The erased face comes first in the link, so a reader that stopped at the first handle
        // would find nothing.
        ads_name gone;
        append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 0, 1), AcGePoint3d(0, 0, 1)), gone);
        append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 0, 2.8), AcGePoint3d(0, 0, 2.5)),
               face);
        // The handle is read while the face still exists; after the erase it serves as a link that
        // leads nowhere.
        const std::wstring goneHandle = handleOf(gone);
        erase(gone);
        setElementData(line, acutBuildList(1002, L"{", 1000, L"3D", 1070, 1, 1005, goneHandle.c_str(), 1005,
                                           handleOf(face).c_str(), 1002, L"}", RTNONE));
    }
};

// The bulge belongs to the first vertex and bends the segment from (0, 0) to (2, 0); 0 keeps it
// straight.
AcDbPolyline* twoVertexPolyline(double bulge) {
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(0, 0), bulge);
    pl->addVertexAt(1, AcGePoint2d(2, 0));
    pl->setThickness(1.5);
    return pl;
}

}  // namespace

TEST_F(MyEntityAccessTest, TypesAndEndPointsByKindOfEntity) {
    AcGePoint3dArray vertices;
    vertices.append(AcGePoint3d(5, 6, 0));
    vertices.append(AcGePoint3d(7, 8, 0));
    // The status is that of get_ApEp, which can differ from get_TYPE's: an arc has a type and
    // succeeds without giving points, and a polyline without vertices has a type but fails on its
    // points.
    struct Case {
        const char* desc;
        AcDbEntity* ent;
        int status, type;
        double start[3], end[3];  // expected; -1 everywhere for points left alone
    } cases[] = {
        {"line", new AcDbLine(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6)), RTNORM, 0, {1, 2, 3}, {4, 5, 6}},
        {"3D face: its first two corners",
         new AcDbFace(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 5, 6), AcGePoint3d(7, 7, 7), AcGePoint3d(0, 9, 0)), RTNORM, 1,
         {1, 2, 3}, {4, 5, 6}},
        {"lightweight polyline: its first two vertices", twoVertexPolyline(0.0), RTNORM, 2, {0, 0, 0}, {2, 0, 0}},
        {"2D polyline", new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices), RTNORM, 2, {5, 6, 0}, {7, 8, 0}},
        {"polyline without vertices", new AcDbPolyline, RTERROR, 2, {-1, -1, -1}, {-1, -1, -1}},
        {"arc: no points", new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), RTNORM, 3, {-1, -1, -1}, {-1, -1, -1}},
        {"circle: no element", new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1), RTERROR, 99,
         {-1, -1, -1}, {-1, -1, -1}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name name;
        append(c.ent, name);
        int type = -1;
        // Type 99 marks an entity that was read but is no element: get_TYPE writes it and still
        // returns RTERROR.
        EXPECT_EQ(get_TYPE(name, &type), c.type == 99 ? RTERROR : RTNORM);
        EXPECT_EQ(type, c.type);
        // The value -1 occurs in none of the entities' coordinates, so it shows points that were
        // left alone.
        ads_point start = {-1, -1, -1}, end = {-1, -1, -1};
        EXPECT_EQ(get_ApEp(name, start, end), c.status);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(start[i], c.start[i]);
            EXPECT_DOUBLE_EQ(end[i], c.end[i]);
        }
    }
    // An entity that cannot be read leaves the type as it was.
    const ads_name none = {0, 0};
    int type = 7;
    EXPECT_EQ(get_TYPE(none, &type), RTERROR);
    EXPECT_EQ(type, 7);
}

TEST_F(MyEntityAccessTest, LineEndsComeInTheUserCoordinateSystem) {
    // The origin moves to (10, 0, 0), the new x axis runs along world y and the new y axis along
    // world -x.
    ASSERT_EQ(db()->setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
    ads_name line;
    append(new AcDbLine(AcGePoint3d(10, 1, 0), AcGePoint3d(10, 3, 0)), line);
    ads_point start, end;
    // World (10, 1, 0) lies one unit along world y from the new origin, which makes it (1, 0) in
    // the UCS; the end at y = 3 becomes (3, 0).
    ASSERT_EQ(get_ApEp(line, start, end), RTNORM);
    EXPECT_NEAR(start[0], 1, 1e-12);
    EXPECT_NEAR(start[1], 0, 1e-12);
    EXPECT_NEAR(end[0], 3, 1e-12);
    // Back and forth gives the point again.
    ads_point p = {1.5, -2, 4};
    // World x is 10 plus 2, since -2 along an axis that points to -x adds 2, and world y is the
    // UCS x of 1.5.
    ASSERT_EQ(trans_UCS_WCS(p), RTNORM);
    EXPECT_NEAR(p[0], 12, 1e-12);
    EXPECT_NEAR(p[1], 1.5, 1e-12);
    ASSERT_EQ(trans_point_back(p), RTNORM);
    EXPECT_NEAR(p[0], 1.5, 1e-12);
    EXPECT_NEAR(p[1], -2, 1e-12);
    EXPECT_NEAR(p[2], 4, 1e-12);
}

TEST_F(MyEntityAccessTest, HeightsOfTheElementOrOfItsFirstExisting3dElement) {
    ads_name wall, face;
    makeWallWithFace(wall, face);
    ads_name found = {0, 0};
    ASSERT_EQ(get_3dobj(wall, found), RTNORM) << "the erased face is passed over";
    EXPECT_EQ(compare_entity(found, face), 0);
    double h1 = -1, h2 = -1;
    // The heights come from the top corners of the linked face and not from the wall's thickness
    // of 3, which would give 3.0 twice.
    ASSERT_EQ(get_Hoehe(wall, &h1, &h2), RTNORM);
    EXPECT_NEAR(h1, 2.5, 1e-12);
    EXPECT_NEAR(h2, 2.8, 1e-12);

    // None of these has a linked 3D element, so a line's thickness serves as both heights, and an
    // arc, which has no such source here, gives 0.
    struct Case {
        const char* desc;
        AcDbEntity* ent;
        double h1, h2;
    } cases[] = {
        {"line of thickness 3", [] {
             auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
             l->setThickness(3.0);
             return l;
         }(), 3.0, 3.0},
        {"line without thickness", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), 0.0, 0.0},
        {"arc", new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, 1), 0.0, 0.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name name, none;
        append(c.ent, name);
        // The name is declared without a value, so the zero checked next must have been written by
        // the failed call.
        EXPECT_EQ(get_3dobj(name, none), RTERROR);
        EXPECT_EQ(none[0], 0);
        ASSERT_EQ(get_Hoehe(name, &h1, &h2), RTNORM);
        EXPECT_DOUBLE_EQ(h1, c.h1);
        EXPECT_DOUBLE_EQ(h2, c.h2);
    }
    // Having no 3D element is an ordinary state and raises no report.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(MyEntityAccessTest, NamesFitTheirBuffersOrLeaveThemAlone) {
    // 255 characters and the closing null take 256 places; the second name is one character too
    // long.
    const std::wstring longest(255, L'L');
    const std::wstring tooLong(256, L'T');
    addLayer(longest.c_str());
    addLayer(tooLong.c_str());
    ads_name fits, overlong;
    auto* a = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    a->setLayer(longest.c_str());
    append(a, fits);
    auto* b = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    b->setLayer(tooLong.c_str());
    append(b, overlong);

    // The spare places keep a write slightly past the limit inside this array.
    ACHAR layer[kMyNameBufferSize + 8];
    EXPECT_EQ(get_Layer(fits, layer), RTNORM);
    EXPECT_EQ(std::wstring(layer), longest);
    // A known text is put in, so that each refusal below can be seen to leave the buffer alone.
    std::wcscpy(layer, L"unchanged");
    EXPECT_EQ(get_Layer(overlong, layer), RTERROR);
    EXPECT_EQ(std::wstring(layer), L"unchanged");
    // Just the overlong name has been reported up to this point.
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    const ads_name none = {0, 0};
    EXPECT_EQ(get_Layer(none, layer), RTERROR);
    EXPECT_EQ(get_blockname(fits, layer), RTERROR) << "a line has no group 2";
    EXPECT_EQ(std::wstring(layer), L"unchanged");
}

TEST_F(MyEntityAccessTest, HandlesOfErasedEntitiesDoNotResolve) {
    ads_name line, gone;
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), gone);
    // The handle must be taken before the erase, as it is the means of asking for the erased line
    // afterwards.
    const std::wstring goneHandle = handleOf(gone);
    erase(gone);
    ads_name found;
    EXPECT_EQ(My_handent(handleOf(line).c_str(), found), RTNORM);
    EXPECT_EQ(entcmp(found, line), 0);
    // An erased entity and a handle that the drawing does not hold give the same result.
    EXPECT_EQ(My_handent(goneHandle.c_str(), found), RTERROR);
    EXPECT_EQ(My_handent(L"FFFFF", found), RTERROR);
    // The name in gone keeps its value after the erase, so a non-zero name is no proof that the
    // entity exists.
    EXPECT_EQ(existing_enti(gone), RTERROR);
    EXPECT_EQ(existing_enti(line), RTNORM);
    ads_name copy = {0, 0};
    EXPECT_EQ(copy_entity(line, copy), RTNORM);
    EXPECT_EQ(compare_entity(copy, line), 0);
    EXPECT_EQ(compare_entity(copy, gone), -1);
}

TEST_F(MyEntityAccessTest, ReadDxfTypesTheFirstItemOfAGroup) {
    ads_name circle;
    auto* c = new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 2.5);
    append(c, circle);
    RbChain list(acdbEntGet(circle));
    // One item serves all the reads; each replaces both the type and the value left by the one
    // before.
    resbuf item{};
    // restype comes back as the kind of value, here RTREAL, and not as the group code 40.
    ASSERT_EQ(read_dxf(list.get(), 40, &item), RTNORM);
    EXPECT_EQ(item.restype, RTREAL);
    EXPECT_DOUBLE_EQ(item.resval.rreal, 2.5);
    ASSERT_EQ(read_dxf(list.get(), 10, &item), RTNORM);
    EXPECT_EQ(item.restype, RT3DPOINT);
    EXPECT_DOUBLE_EQ(item.resval.rpoint[1], 2.0);
    ASSERT_EQ(read_dxf(list.get(), 8, &item), RTNORM);
    EXPECT_EQ(item.restype, RTSTR);
    EXPECT_EQ(std::wstring(item.resval.rstring), L"0");
    // A text item is a copy that the caller must release with free, and it has to go before the
    // next read overwrites the pointer.
    std::free(item.resval.rstring);
    ASSERT_EQ(read_dxf(list.get(), -1, &item), RTNORM);
    EXPECT_EQ(item.restype, RTENAME);
    EXPECT_EQ(item.resval.rlname[0], circle[0]);
    EXPECT_EQ(read_dxf(list.get(), 1, &item), RTERROR) << "group 1 is of no class read_dxf knows";
    // A failed read resets the type, so the RTENAME of the read before cannot be mistaken for a
    // result.
    EXPECT_EQ(item.restype, kMyNoItemType);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    // A null list is reported, unlike the unknown group above.
    EXPECT_EQ(read_dxf(nullptr, 40, &item), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

TEST_F(MyEntityAccessTest, ListReadersOfCornersTypesAndEnds) {
    ads_name face, lw;
    // The x of each corner is its number, which exposes the differing corner orders of the two
    // readers below.
    append(new AcDbFace(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(4, 0, 0)), face);
    append(twoVertexPolyline(0.5), lw);
    RbChain faceList(acdbEntGet(face));
    ads_point c1, c2, c3, c4;
    // get_fpts: corner 1, corner 4, corner 2, corner 3.
    ASSERT_EQ(get_fpts(faceList.get(), c1, c4, c2, c3), RTNORM);
    EXPECT_EQ(c1[0], 1);
    EXPECT_EQ(c2[0], 2);
    EXPECT_EQ(c3[0], 3);
    EXPECT_EQ(c4[0], 4);
    // get_facepts: corner 1, corner 2, corner 4, corner 3.
    ASSERT_EQ(get_facepts(face, c1, c2, c4, c3), RTNORM);
    EXPECT_EQ(c2[0], 2);
    EXPECT_EQ(c4[0], 4);

    int type = 0;
    EXPECT_EQ(get_Etyp_ptr(faceList.get(), &type), RTNORM);
    EXPECT_EQ(type, 1);
    RbChain lwList(acdbEntGet(lw));
    // get_TYPE gives 2 for this kind of entity, so the two type readers are not interchangeable.
    // The refusal value also differs: 666 here, 99 there.
    EXPECT_EQ(get_Etyp_ptr(lwList.get(), &type), RTERROR) << "lightweight polylines are not taken here";
    EXPECT_EQ(type, 666);
    EXPECT_EQ(get_Etyp_ptr(nullptr, &type), RTERROR);

    // The pointer starts as an address that must not be followed; the call has to replace it with
    // a copy, which the caller frees. On failure it is set to null, so a stale pointer does not
    // remain.
    ACHAR* layer = reinterpret_cast<ACHAR*>(1);
    ASSERT_EQ(get_layer_ptr(faceList.get(), &layer), RTNORM);
    EXPECT_EQ(std::wstring(layer), L"0");
    std::free(layer);
    EXPECT_EQ(get_layer_ptr(nullptr, &layer), RTERROR);
    EXPECT_EQ(layer, nullptr);

    ads_point start = {9, 9, 9}, end = {9, 9, 9};
    EXPECT_EQ(get_ApEp_ptr(faceList.get(), start, end), RTNORM);
    EXPECT_EQ(start[0], 1);
    EXPECT_EQ(end[0], 2);
    // A handle has at most 16 hexadecimal digits, so 20 places hold it with its closing null.
    ACHAR handle[20];
    EXPECT_EQ(get_handle_ptr(faceList.get(), handle), RTNORM);
    EXPECT_EQ(std::wstring(handle), handleOf(face));
}

TEST_F(MyEntityAccessTest, FirstBulgeOfAnOldStylePolyline) {
    AcGePoint3dArray vertices;
    vertices.append(AcGePoint3d(0, 0, 0));
    vertices.append(AcGePoint3d(2, 0, 0));
    AcGeDoubleArray bulges;
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 stands for 180 degrees. The
    // chord from 0 to 2 is then the diameter, with the centre at (1, 0) and a radius of 1.
    bulges.append(1.0);
    bulges.append(0.0);
    ads_name pl;
    append(new AcDb2dPolyline(AcDb::k2dSimplePoly, vertices, 0.0, Adesk::kFalse, 0.0, 0.0, &bulges), pl);
    RbChain list(acdbEntGet(pl));
    double bulge = 0;
    ASSERT_EQ(get_first_bulge_ptr(list.get(), &bulge), RTNORM);
    EXPECT_DOUBLE_EQ(bulge, 1.0);
    // The centre of the half circle from (0,0) to (2,0).
    ads_point centre;
    ASSERT_EQ(get_centerp(pl, centre), RTNORM);
    EXPECT_NEAR(centre[0], 1.0, 1e-9);
    EXPECT_NEAR(centre[1], 0.0, 1e-9);
    ads_point start, end;
    double radius = 0;
    ASSERT_EQ(read_pl_math(pl, start, end, centre, &radius, &bulge), RTNORM);
    EXPECT_NEAR(radius, 1.0, 1e-9);

    ads_name straight;
    append(twoVertexPolyline(0.0), straight);
    // The exact status is left open because get_centerp passes on what the host's intersection
    // returns. A line is refused earlier, by its type, with a fixed RTERROR.
    EXPECT_NE(get_centerp(straight, centre), RTNORM) << "parallel bisectors meet nowhere";
    ads_name line;
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    EXPECT_EQ(get_centerp(line, centre), RTERROR);
}

TEST(MyText, NumbersTypedAsTexts) {
    // An empty text counts as a valid 0, while a sign, a comma or an exponent makes the whole text
    // fail instead of ending the number there.
    struct Case {
        const wchar_t* text;
        int result;
        double value;
    } cases[] = {
        {L"12.5", 0, 12.5}, {L"7", 0, 7}, {L".5", 0, 0.5}, {L"", 0, 0},
        {L"1.2.3", -1, 0}, {L"-1", -1, 0}, {L"1,5", -1, 0}, {L"1e3", -1, 0},
    };
    for (const Case& c : cases) {
        // Narrowing character by character works because the texts are plain ASCII.
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        // The start value of 99 shows that a refused text still sets the result to 0.
        double value = 99;
        EXPECT_EQ(text_to_real(c.text, &value), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    int n = 5;
    // Digits are read as decimal even after a leading zero; as an octal number 042 would be 34.
    EXPECT_EQ(text_to_int(L"042", &n), 0);
    EXPECT_EQ(n, 42);
    // A text with a point is refused and not cut down to 4.
    EXPECT_EQ(text_to_int(L"4.2", &n), -1);
    EXPECT_EQ(n, 0);
}

TEST(MyLists, PredecessorsInChainsAndHandleLists) {
    RbChain chain(acutBuildList(RTSHORT, 1, RTSHORT, 2, RTSHORT, 3, RTNONE));
    resbuf* first = chain.get();
    resbuf* second = first->rbnext;
    resbuf* third = second->rbnext;
    EXPECT_EQ(vorgaenger_von(first, third), second);
    // Null has several meanings: the record is the head, the chain is empty, or the record is not
    // in the chain.
    EXPECT_EQ(vorgaenger_von(first, first), nullptr);
    EXPECT_EQ(vorgaenger_von(nullptr, third), nullptr);
    resbuf stranger{};
    EXPECT_EQ(vorgaenger_von(first, &stranger), nullptr);

    hanlist* list = nullptr;
    // Freeing an empty list is allowed and leaves the pointer null.
    free_HANLIST(&list);
    EXPECT_EQ(list, nullptr);
    // Records are added at the end, so the list keeps the order of the calls.
    for (const wchar_t* h : {L"A1", L"B2", L"A1"}) ASSERT_EQ(app_HANLIST(&list, h), RTNORM);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::wstring(list->handle), L"A1");
    EXPECT_EQ(std::wstring(list->next->handle), L"B2");
    EXPECT_EQ(std::wstring(list->next->next->handle), L"A1") << "duplicates are kept";
    // The cast works as long as hanlist keeps its next pointer where resbuf keeps rbnext, at the
    // start of the record; moving that field would break the search.
    EXPECT_EQ(reinterpret_cast<resbuf*>(list->next),
              vorgaenger_von(reinterpret_cast<resbuf*>(list), reinterpret_cast<resbuf*>(list->next->next)));
    // The count is cleared here so that the two reports checked below belong to the refused
    // appends.
    zubtest::recordedReportCount() = 0;
    // With the closing null, 19 characters fill 20 places, so 20 characters are one too many and
    // are refused instead of being cut.
    EXPECT_EQ(app_HANLIST(&list, std::wstring(20, L'F').c_str()), RTERROR) << "a text the record cannot hold";
    EXPECT_EQ(app_HANLIST(&list, std::wstring(19, L'F').c_str()), RTNORM);
    EXPECT_EQ(app_HANLIST(&list, nullptr), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
    free_HANLIST(&list);
    EXPECT_EQ(list, nullptr);
}
