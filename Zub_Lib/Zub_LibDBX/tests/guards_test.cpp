// Scoped document guards and the product variables service.
#include "frame_fixture.h"

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "ArchCService.h"
#include "ZubDocGuards.h"
#include "aced/documents.h"
#include "acedsysvar.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxservice.h"

namespace {

using zubtest::MappedDorvanUI;

// Checks guards that lock a document, hold off document activation or set a system variable for
// one block: each test looks at the state inside the block and again after it. The guard tests
// share a fixture that opens a new drawing and cleans up at the end. The product variable tests
// need no drawing: one requires that no service is registered, the other registers its own
// provider and takes it out again, so neither depends on which runs first.
class DocGuards : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring why;
        ASSERT_EQ(aced::documents::newDrawing(doc_, {}, &why), Acad::eOk);
    }
    void TearDown() override {
        // Two tests end with activation disabled. The flag belongs to the manager, not to the
        // drawing, so it would carry over into the next test.
        acDocManager->enableDocumentActivation();
        aced::documents::closeAll(false);
    }
    int locks() const { return aced::documents::lockCount(doc_); }
    AcApDocument* doc_ = nullptr;
};

TEST_F(DocGuards, LockDocumentRaisesAndRestoresTheLockCount) {
    // Counts are compared with this starting value, so locks the new drawing may already hold do
    // not matter.
    const int before = locks();
    {
        ZubLockDocument outer;  // the working database
        EXPECT_EQ(locks(), before + 1);
        EXPECT_EQ(doc_->myLockMode(), AcAp::kWrite);
        {
            // Names the same document through its database; the locks stack, and leaving this
            // block gives back just one.
            ZubLockDocument inner(doc_->database());
            EXPECT_EQ(locks(), before + 2);
        }
        EXPECT_EQ(locks(), before + 1);
    }
    EXPECT_EQ(locks(), before);
}

TEST_F(DocGuards, LockOnADatabaseWithoutDocumentLocksNothing) {
    // The second argument ties the database to no document. The count watched below is that of the
    // open drawing, which shows that the guard does not fall back to it.
    AcDbDatabase side(false, true);
    const int before = locks();
    {
        ZubLockDocument guard(&side);
        EXPECT_EQ(locks(), before);
    }
    EXPECT_EQ(locks(), before);
}

TEST_F(DocGuards, NoSwitchingWithoutDorvanUILeavesActivationAlone) {
    {
        ZubNoSwitchingDocs guard;
        EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());
    }
    // Now from the other state: a guard that enabled activation on leaving, without having
    // disabled it, would be caught here.
    acDocManager->disableDocumentActivation();
    { ZubNoSwitchingDocs guard; }
    EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
}

TEST_F(DocGuards, NoSwitchingWithDorvanUIDisablesAndOnlyItsDisablerEnables) {
    MappedDorvanUI ui;
    ASSERT_NE(ui.get(), nullptr);
    {
        ZubNoSwitchingDocs outer;
        EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
        { ZubNoSwitchingDocs inner; }
        // The inner guard found activation already disabled, so its end must not enable it while
        // the outer one is still in force.
        EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
    }
    EXPECT_TRUE(acDocManager->isDocumentActivationEnabled());

    // Disabled before the guard: it stays disabled after.
    acDocManager->disableDocumentActivation();
    { ZubNoSwitchingDocs guard; }
    EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
}

// A failed read gives -1, which none of the tests expects as a value.
int shortVar(const ACHAR* name) {
    resbuf rb{};
    return acedGetVar(name, &rb) == RTNORM ? rb.resval.rint : -1;
}

void setShortVar(const ACHAR* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
}

TEST_F(DocGuards, SystemVariableGuardsSetForTheBlockAndRestore) {
    // 37 differs from both values the guards set, 0 and 1, so a missing restore cannot go
    // unnoticed.
    setShortVar(L"OSMODE", 37);
    {
        ZubCOsModeAcad snapOff;
        EXPECT_EQ(shortVar(L"OSMODE"), 0);
    }
    EXPECT_EQ(shortVar(L"OSMODE"), 37);
    {
        ZubCOsModeAcad endpoint(1);
        EXPECT_EQ(shortVar(L"OSMODE"), 1);
    }
    EXPECT_EQ(shortVar(L"OSMODE"), 37);

    setShortVar(L"CMDECHO", 0);
    {
        ZubCEchoCmdAcad echo(5);  // any nonzero flag means 1
        EXPECT_EQ(shortVar(L"CMDECHO"), 1);
    }
    EXPECT_EQ(shortVar(L"CMDECHO"), 0);
}

// ---- Product variables ----------------------------------------------------------------------

TEST(ArchCService, WithoutTheServiceReadsFailAndKeepTheirOutput) {
    ASSERT_FALSE(acrxServiceIsRegistered(kArchCServiceName));
    // Nonzero start values, so that a failed read that clears its output would show.
    double d = 2.5;
    int i = 7;
    short s = 3;
    CString text = L"kept";
    EXPECT_EQ(GetPlavexVarDouble(L"DWG_UNIT", d), 0);
    EXPECT_EQ(GetPlavexVarInt(L"PLVXECHO", i), 0);
    EXPECT_EQ(GetPlavexVarShort(L"PLVXECHO", s), 0);
    EXPECT_EQ(GetPlavexVarString(L"DWG_UNIT", text), 0);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(zubtest::text(text), L"kept");
    EXPECT_EQ(SetPlavexVarInt(L"PLVXECHO", 1), 0);
    EXPECT_EQ(SetPlavexVarString(L"DWG_UNIT", L"m"), 0);
}

// A provider as a module outside the system would register it: every variable answers 0x12345
// (as int), 0.001 (as double) and "cm" (as text); writes succeed for names starting with "OK".
class TestVariables : public ArchCService {
public:
    // Looks the class up by name because it exists only once the test has created it at run time.
    AcRxClass* isA() const override { return acrxFindClass(kArchCServiceName); }
    int setVarRb(const ACHAR* name, const resbuf*) override { return writable(name); }
    int getVarRb(const ACHAR*, resbuf* value) override {
        value->restype = RTSHORT;
        value->resval.rint = 5;
        return 1;
    }
    int getVarInt(const ACHAR*, int& value) override { value = 0x12345; return 1; }
    int getVarDouble(const ACHAR*, double& value) override { value = 0.001; return 1; }
    int getVarString(const ACHAR*, CString& value) override { value = L"cm"; return 1; }
    int setVarInt(const ACHAR* name, int) override { return writable(name); }
    int setVarDouble(const ACHAR* name, double) override { return writable(name); }
    int setVarString(const ACHAR* name, const ACHAR*) override { return writable(name); }

private:
    // rfind with position 0 matches only at the start: "OK_A" gives 1, "NO" gives 0. The name must
    // not be null.
    static int writable(const ACHAR* name) { return std::wstring(name).rfind(L"OK", 0) == 0 ? 1 : 0; }
};

AcRxObject* makeTestVariables() { return new TestVariables; }

TEST(ArchCService, RegisteredServiceAnswersThroughItsOperations) {
    // The class comes first, with the function that makes its objects; the service is then
    // registered under the same name.
    ASSERT_NE(newAcRxClass(kArchCServiceName, L"AcRxObject", 0, 0, 0, makeTestVariables), nullptr);
    ASSERT_NE(acrxRegisterService(kArchCServiceName), nullptr);

    int i = 0;
    short s = 0;
    double d = 0;
    CString text;
    resbuf rb{};
    EXPECT_EQ(GetPlavexVarInt(L"X", i), 1);
    EXPECT_EQ(i, 0x12345);
    EXPECT_EQ(GetPlavexVarShort(L"X", s), 1);
    EXPECT_EQ(s, 0x2345);  // the low 16 bits
    EXPECT_EQ(GetPlavexVarDouble(L"DWG_UNIT", d), 1);
    EXPECT_EQ(d, 0.001);
    EXPECT_EQ(GetPlavexVarString(L"DWG_UNIT", text), 1);
    EXPECT_EQ(zubtest::text(text), L"cm");
    EXPECT_EQ(GetPlavexVarRb(L"X", &rb), 1);
    EXPECT_EQ(rb.resval.rint, 5);
    EXPECT_EQ(SetPlavexVarShort(L"OK_A", 1), 1);
    EXPECT_EQ(SetPlavexVarDouble(L"NO", 1.0), 0);
    EXPECT_EQ(SetPlavexVarRb(L"OK_B", &rb), 1);

    // remove hands the entry back, and the caller has to delete it.
    delete acrxServiceDictionary->remove(kArchCServiceName);
    // The assignment runs before the call and passes i itself, so a 9 afterwards proves that the
    // failed read wrote nothing.
    EXPECT_EQ(GetPlavexVarInt(L"X", i = 9), 0);
    EXPECT_EQ(i, 9);
}

}  // namespace
