// Entity data, handles, kinds of entities and coordinate transforms of the ADS helpers.
#include "ZubAdsFixture.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AcDbCircle.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbRegAppTable.h"
#include "AcDbSolid.h"
#include "AcDbText.h"
#include "AcGeMatrix3d.h"
#include "ZubAdsEntity.h"
#include "ZubAdsHandle.h"
#include "ZubAdsResbuf.h"
#include "ZubAdsTrans.h"
#include "ZubAdsVector.h"
#include "ZubBindUI.h"
#include "AcDbDxfFiler.h"
#include "acedtrans.h"
#include "rxclass.h"
#include "rxdict.h"

namespace {

// A dimension as the ADS level sees it: DXF type "DIMENSION" with its type (70) and text (1).
class ZubTestDimension : public AcDbEntity {
public:
    // Belongs with the ACRX_DXF_DEFINE_MEMBERS line further down, which supplies the definitions
    // and the DXF name.
    ACRX_DECLARE_MEMBERS(ZubTestDimension);
    ZubTestDimension() = default;
    ZubTestDimension(short type, const ACHAR* text) : type_(type), text_(text) {}

    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
        // The common entity groups have to come before the fields of the subclass, and a filer
        // that has already failed gets nothing more written to it.
        if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer); es != Acad::eOk) return es;
        filer->writeSubclassMarker(L"AcDbDimension");
        filer->writeString(static_cast<AcDb::DxfCode>(1), text_.c_str());
        filer->writeInt16(static_cast<AcDb::DxfCode>(70), type_);
        return filer->filerStatus();
    }

private:
    short type_ = 0;
    std::wstring text_;
};

using zubtest::AdsDrawingTest;
using zubtest::RbPtr;

// The same name heads the extended data, is registered in the drawing and filters the read, so the
// three uses must stay equal.
constexpr ACHAR kApp[] = L"PLAVEX-ARCH";

std::wstring handleOf(AcDbObjectId id) {
    // A handle has 64 bits, which makes at most 16 hexadecimal digits plus the terminator.
    ACHAR text[17] = {0};
    id.handle().getIntoAsciiBuffer(text, 17);
    return text;
}

void expectPoint(const ads_point p, double x, double y, double z) {
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
}

class ZubAdsEntityTest : public AdsDrawingTest {
protected:
    // Must run before setHandles, since extended data is accepted only under a registered
    // application name. The ASSERT leaves just this helper, so a failure here does not stop the
    // calling test.
    void registerApp() {
        AcDbRegAppTable* table = nullptr;
        ASSERT_EQ(db()->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbRegAppTableRecord;
        record->setName(kApp);
        table->add(record);
        record->close();
        table->close();
    }

    // Gives the entity the product's extended data with these handle texts in group 1005.
    void setHandles(AcDbObjectId id, const std::vector<std::wstring>& handles) {
        // Builds one chain: the application name in group 1001 first, then a 1005 node per handle
        // hung on the tail. The chain belongs to the smart pointer and is released here once the
        // object has taken its data.
        RbPtr data(acutBuildList(1001, kApp, 0));
        resbuf* tail = data.get();
        for (const auto& handle : handles) {
            tail->rbnext = acutBuildList(1005, handle.c_str(), 0);
            tail = tail->rbnext;
        }
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(object->setXData(data.get()), Acad::eOk);
        object->close();
    }

    RbPtr dataWithXData(AcDbObjectId id) {
        ads_name name;
        nameOf(id, name);
        // Without this list of application names the returned chain would hold the entity's own
        // groups but no extended data.
        RbPtr apps(acutBuildList(RTSTR, kApp, 0));
        return RbPtr(acdbEntGetX(name, apps.get()));
    }

    std::vector<std::wstring> storedHandles(AcDbObjectId id) {
        std::vector<std::wstring> out;
        RbPtr data = dataWithXData(id);
        // skip also looks at the node it is given, so the search goes on from rbnext; starting
        // again at rb would find the same group forever.
        for (resbuf* rb = skip(data.get(), 1005); rb != nullptr; rb = skip(rb->rbnext, 1005))
            out.push_back(rb->resval.rstring != nullptr ? rb->resval.rstring : L"<null>");
        return out;
    }

    void setUcs(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y) {
        AcGeMatrix3d ucs;
        // The z axis is derived from x and y, which keeps the system right-handed. Callers must
        // pass perpendicular unit vectors.
        ucs.setCoordSystem(origin, x, y, x.crossProduct(y));
        ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    }
};

TEST_F(ZubAdsEntityTest, MyEntmodTurnsDanglingHandlesIntoZero) {
    registerApp();
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId kept = append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    const AcDbObjectId erased = append(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(1, 2, 0)));
    {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, erased, AcDb::kForWrite), Acad::eOk);
        object->erase();
        object->close();
    }
    // One handle of each kind: a live entity, the zero handle, a number no entity of this small
    // drawing has, an erased entity and a text that is no hexadecimal number.
    setHandles(line, {handleOf(kept), L"0", L"FFFFF", handleOf(erased), L"placeholder"});

    RbPtr data = dataWithXData(line);
    // The last group holds no text at all.
    resbuf* last = last_rb(data.get());
    // The next lines treat the value as a string, so the test must stop here if the last node is
    // of another kind.
    ASSERT_EQ(last->restype, 1005);
    // Released first, since clearing the pointer alone would lose the text.
    std::free(last->resval.rstring);
    last->resval.rstring = nullptr;

    EXPECT_EQ(My_entmod(data.get()), RTNORM);
    // Number and order of the groups are kept; only the handle of the live entity survives, and
    // the other four read "0".
    const std::vector<std::wstring> expected = {handleOf(kept), L"0", L"0", L"0", L"0"};
    EXPECT_EQ(storedHandles(line), expected);
    // The caller's chain carries the repaired texts too.
    EXPECT_STREQ(last->resval.rstring, L"0");
}

// Forces a refusal by changing the type in group 0 from LINE to XINE, which entmod does not allow.
// The caller has to see the host's RTERROR and not a success of the handle repair.
TEST_F(ZubAdsEntityTest, MyEntmodPassesTheHostStatusOn) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name name;
    nameOf(line, name);
    RbPtr data(acdbEntGet(name));
    skip(data.get(), 0)->resval.rstring[0] = L'X';  // "XINE": the type may not change
    EXPECT_EQ(My_entmod(data.get()), RTERROR);
}

TEST_F(ZubAdsEntityTest, HandleStringOfAnEntityAndOfNothing) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name name;
    nameOf(line, name);
    CString handle = L"old";
    EXPECT_EQ(get_handle_string(name, handle), RTNORM);
    EXPECT_EQ(std::wstring(handle.GetString()), handleOf(line));

    const ads_name none = {0, 0};
    // On failure the text is emptied, so a handle from an earlier call cannot be mistaken for this
    // one. The entity getters below behave differently and leave their output alone.
    EXPECT_EQ(get_handle_string(none, handle), RTERROR);
    EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(ZubAdsEntityTest, GettersReadTheFirstGroupOfACode) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0)), L"WAND");
    const AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.5));
    ads_name l, c;
    nameOf(line, l);
    nameOf(circle, c);

    // Filled with values the line does not have, so that a getter that writes nothing would be
    // noticed.
    ads_point p = {9, 9, 9};
    EXPECT_EQ(zub::detail::entityPoint(l, 11, p), 1);
    expectPoint(p, 4, 6, 0);
    ads_real radius = 0;
    EXPECT_EQ(zub::detail::entityReal(c, 40, radius), 1);
    EXPECT_DOUBLE_EQ(radius, 2.5);
    CString text;
    EXPECT_EQ(zub::detail::entityStr(l, 8, text), 1);
    EXPECT_EQ(std::wstring(text.GetString()), L"WAND");
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // Missing groups leave the output alone.
    ads_point q = {9, 9, 9};
    EXPECT_EQ(zub::detail::entityPoint(c, 11, q), 0);
    expectPoint(q, 9, 9, 9);
    ads_real none = 7;
    EXPECT_EQ(zub::detail::entityReal(l, 40, none), 0);
    EXPECT_DOUBLE_EQ(none, 7);

    // A code outside the getter's range is reported and still looked up.
    EXPECT_EQ(zub::detail::entityStr(l, 100, text), 1);
    EXPECT_EQ(std::wstring(text.GetString()), L"AcDbEntity");
    EXPECT_EQ(zub::detail::entityPoint(l, 210, p), 1);
    expectPoint(p, 0, 0, 1);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(ZubAdsEntityTest, AccessorsDoNothingWithoutTheEditorSide) {
    // The precondition of the whole test: the public accessors return 0 while this is 0. The
    // zub::detail functions do the same work without that check, which is why the other tests call
    // them directly.
    ASSERT_EQ(ArchIsAcadLoaded(), 0);
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0)), L"WAND");
    ads_name l;
    nameOf(line, l);
    ads_point p = {9, 9, 9};
    ads_real r = 7;
    CString text = L"old";
    EXPECT_EQ(GetEntityPoint(l, 10, p), 0);
    EXPECT_EQ(GetEntityReal(l, 10, r), 0);
    EXPECT_EQ(GetEntityStr(l, 8, text), 0);
    const ads_point moved = {5, 5, 0};
    EXPECT_EQ(SetEntityPoint(l, 10, moved), 0);
    expectPoint(p, 9, 9, 9);
    EXPECT_DOUBLE_EQ(r, 7);
    EXPECT_EQ(std::wstring(text.GetString()), L"old");
    // Read through the detail function, because the public getter would return 0 here and prove
    // nothing about the drawing.
    EXPECT_EQ(zub::detail::entityPoint(l, 10, p), 1);
    expectPoint(p, 1, 2, 0);  // unchanged in the drawing
}

TEST_F(ZubAdsEntityTest, SettersWriteTheGroupBack) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0)), L"WAND");
    // Created beforehand, so that the result does not depend on how the host treats an unknown
    // layer name.
    makeLayer(L"DECKE");
    ads_name l;
    nameOf(line, l);
    const ads_point moved = {5, 5, 0};
    EXPECT_EQ(zub::detail::setEntityPoint(l, 10, moved), 1);
    EXPECT_EQ(zub::detail::setEntityStr(l, 8, L"DECKE"), 1);
    ads_point p;
    EXPECT_EQ(zub::detail::entityPoint(l, 10, p), 1);
    expectPoint(p, 5, 5, 0);
    CString layer;
    zub::detail::entityStr(l, 8, layer);
    EXPECT_EQ(std::wstring(layer.GetString()), L"DECKE");
    // The setter replaces a group that exists and does not add one. The 0 comes without a report,
    // as the count below shows.
    EXPECT_EQ(zub::detail::setEntityPoint(l, 13, moved), 0);  // a line has no group 13
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(ZubAdsEntityTest, IstEntityNamesTheClass) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId face = append(new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0),
                                                  AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)));
    const AcDbObjectId solid = append(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)));
    const AcDbObjectId text = append(new AcDbText(AcGePoint3d(0, 0, 0), L"101"));
    const AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    struct Case {
        const char* desc;
        AcDbObjectId id;
        const ACHAR* type;
        int result;
    };
    // The type is compared without regard to case, but only for a fixed list of classes: the
    // circle really is a CIRCLE and still gives 0. Empty, null and missing input also give 0.
    const Case cases[] = {
        {"line", line, L"LINE", 1},
        {"any case", line, L"line", 1},
        {"another class", line, L"TEXT", 0},
        {"3D face", face, L"3DFACE", 1},
        {"2D solid", solid, L"Solid", 1},
        {"text", text, L"TEXT", 1},
        {"a type outside the list", circle, L"CIRCLE", 0},
        {"empty type", line, L"", 0},
        {"null type", line, nullptr, 0},
        {"no entity", AcDbObjectId(), L"LINE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name name;
        // For the null id the name stays {0, 0}, because nameOf starts from zeros; IstEntity never
        // sees an unset name.
        nameOf(c.id, name);
        EXPECT_EQ(IstEntity(name, c.type), c.result);
    }
}

}  // namespace

// Gives the class the DXF name DIMENSION, so that its entity data looks like that of a dimension,
// while the runtime class keeps the name ZubTestDimension under which the test below looks it up.
ACRX_DXF_DEFINE_MEMBERS(ZubTestDimension, AcDbEntity, 0, 0, 0, DIMENSION, ZubAdsTests)

namespace {

TEST(ZubAdsDimension, MeasurementTexts) {
    struct Case {
        const ACHAR* text;
        bool plain;
    };
    // Digits with a decimal point pass, with or without the underline code %%u in either case. A
    // decimal comma, a blank inside, the diameter code %%c and the placeholder <> for the measured
    // value do not.
    const Case cases[] = {
        {L"12.5", true},   {L"%%u12.5", true}, {L"%%U3", true},  {L"12,5", false}, {L"", false},
        {L"u12", false},   {L"12u", false},    {L"<>", false},   {L"1 2", false},  {L"%%c12", false},
        {L"%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(zub::detail::isMeasurementText(c.text), c.plain);
    }
    EXPECT_FALSE(zub::detail::isMeasurementText(nullptr));
}

TEST_F(ZubAdsEntityTest, LinearDimensionsByTypeAndText) {
    // The class stays registered for the process, so a repeated run of the test must not register
    // it a second time.
    if (acrxClassDictionary->at(L"ZubTestDimension") == nullptr) {
        ZubTestDimension::rxInit();
        acrxBuildClassHierarchy();
    }
    struct Case {
        const char* desc;
        short type;
        const ACHAR* text;
        int result;
    };
    // Both conditions must hold: a linear type, 0 or 1, and a plain measurement text. 32 + 128 =
    // 160 has 0 in its low three bits, so with the flags set it is still a rotated dimension. "45"
    // fails by its type alone, "12,5" by its text alone.
    const Case cases[] = {
        {"aligned, underlined text", 1, L"%%u12.5", 1},
        {"rotated", 0, L"12.5", 1},
        {"rotated with flag bits above the type", 32 + 128, L"3.01", 1},
        {"decimal comma", 1, L"12,5", 0},
        {"empty text", 0, L"", 0},
        {"angular", 2, L"45", 0},
        {"ordinate", 6, L"12.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name name;
        nameOf(append(new ZubTestDimension(c.type, c.text)), name);
        EXPECT_EQ(IstDIMENSIONLinearbemassung(name), c.result);
    }
    // Not a dimension at all.
    ads_name text;
    // This entity carries the text "12.5" in group 1 just as the dimensions do, so the 0 can come
    // only from its type.
    nameOf(append(new AcDbText(AcGePoint3d(0, 0, 0), L"12.5")), text);
    EXPECT_EQ(IstDIMENSIONLinearbemassung(text), 0);
    const ads_name none = {0, 0};
    EXPECT_EQ(IstDIMENSIONLinearbemassung(none), 0);
}

TEST_F(ZubAdsEntityTest, UcsAndWorldTransforms) {
    // A UCS at (10, 0, 0) turned by 90 degrees: its x axis is the world's y axis.
    setUcs(AcGePoint3d(10, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis);
    const ads_point p = {1, 2, 3};
    ads_point w, u;
    EXPECT_EQ(UCSToWCS(p, w), RTNORM);
    // Origin plus 1 times (0, 1, 0) plus 2 times (-1, 0, 0) plus 3 times (0, 0, 1): x = 10 - 2 =
    // 8, y = 1, z = 3.
    expectPoint(w, 8, 1, 3);
    EXPECT_EQ(WCSToUCS(w, u, 0), RTNORM);
    expectPoint(u, 1, 2, 3);
    ads_point same = {1, 2, 3};
    // Input and output may be the same array, so the helper must not read a coordinate it has
    // already overwritten.
    UCSToWCS(same, same);  // in place
    expectPoint(same, 8, 1, 3);

    ads_point axis = {9, 9, 9};
    // Returns the z axis of the current UCS in world coordinates. The 9s set before show that all
    // three values are written.
    EXPECT_EQ(get_norm(axis), RTNORM);
    expectPoint(axis, 0, 0, 1);
    // A UCS standing upright: x the world x, y the world z, so z points to -y.
    setUcs(AcGePoint3d(5, 5, 5), AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    EXPECT_EQ(get_norm(axis), RTNORM);
    expectPoint(axis, 0, -1, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // Without a drawing there is no UCSORG: reported, the output stays.
    aced::documents::closeAll(false);
    EXPECT_EQ(get_norm(axis), RTERROR);
    expectPoint(axis, 0, -1, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

TEST_F(ZubAdsEntityTest, EntityAndExtrusionSystems) {
    // Seen from below: by the arbitrary-axis rule the OCS x axis is the world's -x.
    const AcDbObjectId circle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), -AcGeVector3d::kZAxis, 1));
    ads_name c;
    nameOf(circle, c);
    ads_point p = {1, 2, 3};
    // The extrusion (0, 0, -1) gives the axes x = (-1, 0, 0) and y = (0, 1, 0), so (1, 2, 3)
    // becomes (-1, 2, -3). The new drawing's UCS is still the world system and adds nothing.
    EXPECT_EQ(ECSToUCS(c, p, 0), RTNORM);
    expectPoint(p, -1, 2, -3);
    EXPECT_EQ(UCSToECS(c, p), RTNORM);
    expectPoint(p, 1, 2, 3);
    EXPECT_EQ(ECSToUCS(c, p, 1), RTNORM);
    expectPoint(p, -1, 2, 0);  // flattened after the transform

    const ads_point down = {0, 0, -1};
    ads_point q = {-1, 2, -3};
    // Takes the extrusion directly instead of reading it from an entity. For this direction the
    // transform is its own inverse, so the same sign changes lead back to (1, 2, 3).
    EXPECT_EQ(UCSToECS_Norm(down, q), RTNORM);
    expectPoint(q, 1, 2, 3);

    // Failed transforms are reported once each and leave the point alone.
    const ads_point zero = {0, 0, 0};
    ads_point r = {1, 2, 3};
    // A zero vector has no direction from which axes could be derived.
    EXPECT_EQ(UCSToECS_Norm(zero, r), RTERROR);
    expectPoint(r, 1, 2, 3);
    const ads_name none = {0, 0};
    EXPECT_EQ(ECSToUCS(none, r, 0), RTERROR);
    expectPoint(r, 1, 2, 3);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(ZubAdsEntityTest, TransPWinkTurnsPointAndAngle) {
    // A UCS turned by 90 degrees about the origin: its x axis is the world's y axis.
    setUcs(AcGePoint3d(0, 0, 0), AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis);
    const ads_point up = {0, 0, 1};
    const ads_point p = {1, 0, 0};
    ads_point out;
    // Goes in as an angle in the UCS and comes back turned: 0 along the UCS x axis becomes 90
    // degrees, because that axis is the world's y axis.
    ads_real angle = 0;
    EXPECT_EQ(trans_p_wink(up, p, out, &angle), RTNORM);
    expectPoint(out, 0, 1, 0);
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);
    angle = M_PI / 2;  // the UCS y axis is the world's -x
    trans_p_wink(up, p, out, &angle);
    // The direction is (-1, 0) up to rounding, and the sign of the tiny y part decides between +pi
    // and -pi. Both mean the same direction, so only the size is compared.
    EXPECT_NEAR(std::fabs(angle), M_PI, 1e-12);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // A zero extrusion: reported, still RTNORM, point and angle as given.
    const ads_point zero = {0, 0, 0};
    angle = 0.25;
    // The status does not reveal the failure; only the report does. The output still gets the
    // given point, replacing the (0, 1, 0) of the earlier call.
    EXPECT_EQ(trans_p_wink(zero, p, out, &angle), RTNORM);
    expectPoint(out, 1, 0, 0);
    EXPECT_DOUBLE_EQ(angle, 0.25);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

}  // namespace
