/*
 * Exercises the COM and OLE functions within one process: class ids as text, ProgID lookup in the
 * registry, class factories, the running object table, strings and variants. One class id serves
 * the first three tests. Counted and Factory are objects on the test's stack whose reference
 * counts are compared at the end, so a reference not given back shows up as a count other than 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZubRegTestFolder.h"
#include "comdef.h"
#include "ole2.h"
#include "winerror.h"
#include "winreg.h"

namespace {

const wchar_t* const kText = L"{00024500-0000-0000-C000-000000000046}";

TEST(Com, ClassIdsReadAndPrintInRegistryForm) {
    CLSID id{};
    ASSERT_EQ(CLSIDFromString(kText, &id), S_OK);
    EXPECT_EQ(id.Data1, 0x00024500u);
    EXPECT_EQ(id.Data4[0], 0xC0);
    // Room for the 38 characters of the braced form and the terminator, which StringFromGUID2
    // includes in its result of 39.
    wchar_t back[39];
    EXPECT_EQ(StringFromGUID2(id, back, 39), 39);
    EXPECT_EQ(std::wstring(back), kText);
    // In order: empty text, no braces, a digit that is not hexadecimal, one digit too many, and a
    // plus sign in place of a hyphen.
    for (const wchar_t* bad : {L"", L"00024500-0000-0000-C000-000000000046", L"{00024500-0000-0000-C000-00000000004G}",
                               L"{00024500-0000-0000-C000-0000000000461}", L"{00024500+0000-0000-C000-000000000046}"})
        EXPECT_EQ(CLSIDFromString(bad, &id), CO_E_CLASSSTRING) << bad;
}

TEST(Com, ProgIdsAreLookedUpInTheClassesRoot) {
    ZubRegTestFolder reg;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Test.Application\\CLSID", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A null name writes the key's default value, where the class id of a ProgID is kept. The size
    // is in bytes and includes the terminator.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kText), DWORD((std::wcslen(kText) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    CLSID id{}, expected{};
    CLSIDFromString(kText, &expected);
    // Written in lower case on purpose, as registry keys are found without regard to case.
    ASSERT_EQ(CLSIDFromProgID(L"test.application", &id), S_OK);
    EXPECT_EQ(id, expected);
    EXPECT_EQ(CLSIDFromProgID(L"Test.Application.9", &id), CO_E_CLASSSTRING);
}

// An object that counts its references and a factory that makes it.
struct Counted : IDispatch {
    // Starts at 1 for the test's own hold. Release only counts and deletes nothing, because the
    // object is a member of Factory.
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID riid, void** out) override {
        // The comma operator first clears the caller's pointer, then returns the error.
        if (!(riid == IID_IUnknown || riid == IID_IDispatch)) return *out = nullptr, E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

struct Factory : IClassFactory {
    // Every creation hands out this one object, so the test can compare addresses.
    Counted made;
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (!(riid == IID_IUnknown || riid == IID_IClassFactory)) return *out = nullptr, E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The reference the caller receives is added by QueryInterface.
    HRESULT CreateInstance(IUnknown*, REFIID riid, void** out) override { return made.QueryInterface(riid, out); }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

TEST(Com, ClassObjectsAndRunningObjectsOfThisProcess) {
    CLSID id{};
    CLSIDFromString(kText, &id);
    IDispatch* d = nullptr;
    // Nothing is registered for the class yet.
    EXPECT_EQ(CoCreateInstance(id, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)), REGDB_E_CLASSNOTREG);
    Factory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(id, &factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    ASSERT_EQ(CoCreateInstance(id, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
    EXPECT_EQ(d, &factory.made);
    // Gives back the reference obtained from CoCreateInstance.
    d->Release();

    IUnknown* running = nullptr;
    EXPECT_EQ(GetActiveObject(id, nullptr, &running), MK_E_UNAVAILABLE);
    DWORD active = 0;
    // A weak registration does not keep the object alive, so its owner must revoke it before the
    // object goes away.
    ASSERT_EQ(RegisterActiveObject(&factory.made, id, ACTIVEOBJECT_WEAK, &active), S_OK);
    ASSERT_EQ(GetActiveObject(id, nullptr, &running), S_OK);
    EXPECT_EQ(running, static_cast<IUnknown*>(&factory.made));
    running->Release();
    EXPECT_EQ(RevokeActiveObject(active, nullptr), S_OK);
    EXPECT_EQ(GetActiveObject(id, nullptr, &running), MK_E_UNAVAILABLE);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Checked after both registrations are revoked: the counts must be back at their starting
    // value.
    EXPECT_EQ(factory.refs, 1u);
    EXPECT_EQ(factory.made.refs, 1u);
}

TEST(Com, OleCountsPerThreadAndStringsKnowTheirLength) {
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // S_FALSE means already initialized on this thread. It still counts as a success and needs its
    // own OleUninitialize.
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    OleUninitialize();
    OleUninitialize();
    // S_OK again proves that the two calls above brought the count down to zero.
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();

    // The length is stored with the string, so the null in the middle counts as one of the 4
    // characters.
    BSTR s = SysAllocStringLen(L"ab\0c", 4);
    EXPECT_EQ(SysStringLen(s), 4u);
    VARIANT v, w;
    VariantInit(&v);
    VariantInit(&w);
    v.vt = VT_BSTR;
    v.bstrVal = s;
    VariantCopy(&w, &v);
    // The copy has its own string. Sharing one would free it twice in the two VariantClear calls
    // below.
    EXPECT_NE(w.bstrVal, v.bstrVal);
    EXPECT_EQ(SysStringLen(w.bstrVal), 4u);
    // Also frees s, which v has owned since the assignment.
    VariantClear(&v);
    VariantClear(&w);
    EXPECT_EQ(v.vt, VT_EMPTY);
    // Without a description the message is built from the result code; a given description takes
    // its place.
    EXPECT_EQ(_com_error(E_FAIL).ErrorMessage(), L"Unknown error 0x80004005");
    EXPECT_EQ(_com_error(E_FAIL, L"bad name").ErrorMessage(), L"bad name");
}

}  // namespace
