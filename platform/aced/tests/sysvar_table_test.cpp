// System variables: types, read-only ones, values kept in the drawing, ranges, notifications.
#include <cstdlib>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "acedsysvar.h"
#include "editor_test_support.h"

namespace {

// Reads and writes system variables through acedGetVar and acedSetVar and compares them with the
// working database, the document and the event log. Small builders make the typed resbufs, and
// text() reads a string variable and releases its buffer. The tests cover types, read-only names,
// storage in the drawing, refused values, notifications and the behaviour without a drawing.
// Session values and the working database are shared state, so tests that change them put them
// back.
class SysVars : public EditorTest {
protected:
    static resbuf shortValue(int v) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v);
        return rb;
    }
    static resbuf realValue(double v) {
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = v;
        return rb;
    }
    static resbuf textValue(const ACHAR* s) {
        resbuf rb{};
        rb.restype = RTSTR;
        // The resbuf only borrows the caller's text; the cast is needed because the field is not
        // const. Such a value must never be passed to free.
        rb.resval.rstring = const_cast<ACHAR*>(s);
        return rb;
    }
    // The text value of a variable ("" when it cannot be read).
    static std::wstring text(const ACHAR* name) {
        resbuf rb{};
        if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return L"<none>";
        std::wstring s = rb.resval.rstring;
        // The string returned by acedGetVar belongs to the caller, so it is released once its text
        // has been copied.
        std::free(rb.resval.rstring);
        return s;
    }
    void addLayer(const ACHAR* name, bool frozen) {
        AcDbLayerTable* table = nullptr;
        // An ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setIsFrozen(frozen);
        ASSERT_EQ(table->add(layer), Acad::eOk);
        // After add() the database owns the record, but it is still open here and has to be
        // closed, as does the table.
        layer->close();
        table->close();
    }
};

TEST_F(SysVars, EachVariableHasTheHostsType) {
    struct Case { const wchar_t* name; short type; };
    // Points come in two kinds: SCREENSIZE and LIMMAX are 2D (RTPOINT), the UCS, view and extents
    // values 3D (RT3DPOINT). "osmode" in small letters shows that case does not matter in a name.
    const Case cases[] = {
        {L"ACADVER", RTSTR},    {L"DWGNAME", RTSTR},     {L"DWGPREFIX", RTSTR},  {L"CMDECHO", RTSHORT},
        {L"osmode", RTSHORT},   {L"UCSORG", RT3DPOINT},  {L"UCSXDIR", RT3DPOINT}, {L"UCSYDIR", RT3DPOINT},
        {L"CVPORT", RTSHORT},   {L"TILEMODE", RTSHORT},  {L"REGENMODE", RTSHORT}, {L"MEASUREMENT", RTSHORT},
        {L"SNAPANG", RTREAL},   {L"USERI3", RTSHORT},    {L"USERR1", RTREAL},    {L"USERS5", RTSTR},
        {L"ERRNO", RTSHORT},    {L"CLAYER", RTSTR},      {L"LUNITS", RTSHORT},   {L"LUPREC", RTSHORT},
        {L"AUNITS", RTSHORT},   {L"ANGBASE", RTREAL},    {L"ANGDIR", RTSHORT},   {L"MIRRTEXT", RTSHORT},
        {L"INSUNITS", RTSHORT}, {L"TEXTSIZE", RTREAL},   {L"TEXTSTYLE", RTSTR},  {L"CELTYPE", RTSTR},
        {L"CECOLOR", RTSTR},    {L"DIMSCALE", RTREAL},   {L"LTSCALE", RTREAL},   {L"PICKFIRST", RTSHORT},
        {L"FILEDIA", RTSHORT},  {L"EXPERT", RTSHORT},    {L"SAVETIME", RTSHORT}, {L"SCREENSIZE", RTPOINT},
        {L"VIEWSIZE", RTREAL},  {L"VIEWCTR", RT3DPOINT}, {L"LASTPOINT", RT3DPOINT}, {L"DBMOD", RTSHORT},
        {L"CMDNAMES", RTSTR},   {L"DWGTITLED", RTSHORT}, {L"EXTMIN", RT3DPOINT}, {L"LIMMAX", RTPOINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        resbuf rb{};
        ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM);
        EXPECT_EQ(rb.restype, c.type);
        // Only text results carry a buffer to release; the other types lie inside the resbuf.
        if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    }
    resbuf rb{};
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &rb), RTERROR);
    EXPECT_EQ(acedGetVar(nullptr, &rb), RTERROR);
    EXPECT_EQ(acedGetVar(L"OSMODE", nullptr), RTERROR);
    EXPECT_EQ(text(L"ACADVER"), L"18.0s");
    EXPECT_EQ(text(L"DWGNAME"), std::wstring(doc()->docTitle()));
}

TEST_F(SysVars, ReadOnlyVariablesAreRefused) {
    const resbuf anyText = textValue(L"x");
    const resbuf anyShort = shortValue(1);
    // Each name is tried with a text and a short, so one of the two has the right type. DBMOD, for
    // example, is a short, so its refusal of anyShort cannot be put down to a wrong type.
    for (const wchar_t* name : {L"ACADVER", L"DWGNAME", L"DWGPREFIX", L"DWGTITLED", L"CMDNAMES", L"DBMOD"}) {
        SCOPED_TRACE(testing::Message() << name);
        EXPECT_EQ(acedSetVar(name, &anyText), RTERROR);
        EXPECT_EQ(acedSetVar(name, &anyShort), RTERROR);
    }
    resbuf point{};
    point.restype = RT3DPOINT;
    for (const wchar_t* name : {L"UCSORG", L"UCSXDIR", L"EXTMIN", L"VIEWCTR", L"SCREENSIZE"}) {
        SCOPED_TRACE(testing::Message() << name);
        EXPECT_EQ(acedSetVar(name, &point), RTERROR);
    }
    EXPECT_EQ(text(L"ACADVER"), L"18.0s");
    // A refused write must not announce a change either.
    EXPECT_TRUE(log_.only({"sysVar"}).empty());
}

TEST_F(SysVars, DrawingVariablesLiveInTheWorkingDatabase) {
    resbuf v = shortValue(5);
    ASSERT_EQ(acedSetVar(L"USERI3", &v), RTNORM);
    // Read from the database itself and not through acedGetVar, which could return a copy kept
    // elsewhere.
    EXPECT_EQ(db()->useri3(), 5);
    v = realValue(125.5);
    ASSERT_EQ(acedSetVar(L"userr1", &v), RTNORM);
    EXPECT_EQ(db()->userr1(), 125.5);
    v = shortValue(0);
    ASSERT_EQ(acedSetVar(L"TILEMODE", &v), RTNORM);
    EXPECT_FALSE(db()->tilemode());
    v = shortValue(3);  // a short is taken for a real
    ASSERT_EQ(acedSetVar(L"TEXTSIZE", &v), RTNORM);
    EXPECT_EQ(db()->textsize(), 3.0);

    db()->setUseri1(42);  // changed on the database directly, read back through the editor
    resbuf out{};
    ASSERT_EQ(acedGetVar(L"USERI1", &out), RTNORM);
    EXPECT_EQ(out.resval.rint, 42);

    addLayer(L"WALLS", false);
    // The layer is found without regard to case, and the variable then reads back in the layer's
    // own spelling, "WALLS".
    v = textValue(L"walls");
    ASSERT_EQ(acedSetVar(L"CLAYER", &v), RTNORM);
    EXPECT_EQ(text(L"CLAYER"), L"WALLS");
}

TEST_F(SysVars, ValuesOfTheWrongTypeOrOutOfRangeAreRefused) {
    // The layer has to exist, so that its refusal below is due to the frozen state and not to an
    // unknown name.
    addLayer(L"FROZEN", true);
    struct Case { const char* desc; const wchar_t* name; resbuf value; };
    // Some rows fail by type and some by value. A short may stand in for a real, but not the
    // reverse: USERI1 refuses 1.0 although it is a whole number. Text is not converted either, so
    // OSMODE refuses "0".
    const Case cases[] = {
        {"TILEMODE 2", L"TILEMODE", shortValue(2)},
        {"LUNITS 0", L"LUNITS", shortValue(0)},
        {"TEXTSIZE 0", L"TEXTSIZE", realValue(0.0)},
        {"OSMODE as text", L"OSMODE", textValue(L"0")},
        {"USERI1 as real", L"USERI1", realValue(1.0)},
        {"CLAYER names no layer", L"CLAYER", textValue(L"NO SUCH LAYER")},
        {"CLAYER names a frozen layer", L"CLAYER", textValue(L"FROZEN")},
        {"CECOLOR 300", L"CECOLOR", textValue(L"300")},
        {"CMDECHO 2", L"CMDECHO", shortValue(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(acedSetVar(c.name, &c.value), RTERROR);
    }
    // Both refused CLAYER values have left the current layer as it was.
    EXPECT_EQ(text(L"CLAYER"), L"0");
    // CECOLOR does take text, so "300" above was refused for its value and not for its type.
    resbuf good = textValue(L"RGB:10,20,30");
    EXPECT_EQ(acedSetVar(L"CECOLOR", &good), RTNORM);
    EXPECT_EQ(text(L"CECOLOR"), L"RGB:10,20,30");
}

TEST_F(SysVars, EachChangeIsToldOnce) {
    resbuf v = shortValue(0);
    ASSERT_EQ(acedSetVar(L"CMDECHO", &v), RTNORM);  // kept by the session
    v = shortValue(7);
    ASSERT_EQ(acedSetVar(L"USERI2", &v), RTNORM);   // kept by the drawing
    // Each write gives one pair, the announcement before the result, wherever the value is kept.
    EXPECT_EQ(log_.only({"sysVar"}), (std::vector<std::string>{"sysVarWillChange CMDECHO", "sysVarChanged CMDECHO ok",
                                                               "sysVarWillChange USERI2", "sysVarChanged USERI2 ok"}));
    // CMDECHO belongs to the session and would stay 0 for later tests. It is reset only after the
    // log check, because this write is logged too.
    v = shortValue(1);
    acedSetVar(L"CMDECHO", &v);
}

TEST_F(SysVars, DrawingVariablesNeedADrawing) {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    // The services object is global, so the drawing is put back at the end of the test. Until then
    // variables kept in the drawing fail both ways, while OSMODE can still be read.
    services->setWorkingDatabase(nullptr);
    resbuf out{};
    EXPECT_EQ(acedGetVar(L"CLAYER", &out), RTERROR);
    EXPECT_EQ(acedGetVar(L"USERI1", &out), RTERROR);
    EXPECT_EQ(acedGetVar(L"OSMODE", &out), RTNORM);
    resbuf v = shortValue(1);
    EXPECT_EQ(acedSetVar(L"USERI1", &v), RTERROR);
    services->setWorkingDatabase(db());
}

TEST_F(SysVars, DocumentVariablesFollowTheDocument) {
    EXPECT_EQ(text(L"DWGNAME"), std::wstring(doc()->docTitle()));
    resbuf out{};
    ASSERT_EQ(acedGetVar(L"DWGTITLED", &out), RTNORM);
    EXPECT_EQ(out.resval.rint, 0);
    const std::wstring prefix = text(L"DWGPREFIX");
    // Must be an ASSERT: back() on an empty string is undefined.
    ASSERT_FALSE(prefix.empty());
    // The trailing separator lets a caller join DWGPREFIX and DWGNAME into a path directly.
    EXPECT_EQ(prefix.back(), L'\\');
}

}  // namespace
