// ActiveX controls: a control made by class id sits in its parent like any child window, and its
// site keeps what the wrapper puts into its dispatch properties.
#include "ole_control.h"
#include "ui_fixture.h"

namespace {

constexpr CLSID kControl = {0x4D318A33, 0x5A8E, 0x11D0, {0x87, 0x3F, 0x00, 0x00, 0xC0, 0x6B, 0x6F, 0x77}};

class OleControlTest : public UiTest {};

TEST_F(OleControlTest, PropertiesReadBackWhatWasPutByTheirId) {
    CWnd parent;
    // The parent has to exist first, because the control is created as its child with id 1047.
    ASSERT_TRUE(parent.Create(L"Static", L"", WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    CWnd control;
    ASSERT_TRUE(control.CreateControl(kControl, L"", WS_VISIBLE, RECT{10, 20, 110, 90}, &parent, 1047));
    EXPECT_EQ(parent.GetDlgItem(1047), &control);
    CLSID clsid{};
    ASSERT_TRUE(afx::ole::controlClassId(control.m_hWnd, &clsid));
    EXPECT_TRUE(clsid == kControl);
    CRect rect;
    control.GetClientRect(&rect);
    // The rectangle runs from x = 10 to 110, so its width is 100.
    EXPECT_EQ(rect.Width(), 100);

    // Never put: empty of every type.
    CString text = L"old";
    // Both variables start with a value that is not empty, so the checks below prove that the
    // calls wrote to them.
    LONG number = 5;
    control.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
    control.GetProperty(1, VT_I4, &number);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(number, 0);

    // These strings tell InvokeHelper the types of the variadic arguments that follow. The
    // compiler cannot check them, so type string and arguments must agree.
    static const BYTE kString[] = VTS_BSTR;
    static const BYTE kBool[] = VTS_BOOL;
    control.InvokeHelper(0, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kString, L"C:\\Blocks\\Number.dwg");
    control.InvokeHelper(3, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kBool, TRUE);
    // The cast matters: the value travels as a variadic argument and is read back as the type that
    // VT_I4 names.
    control.SetProperty(DISPID_BACKCOLOR, VT_I4, static_cast<LONG>(0x00FF00));
    control.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
    EXPECT_EQ(text, L"C:\\Blocks\\Number.dwg");
    BOOL flag = FALSE;
    control.GetProperty(3, VT_BOOL, &flag);
    EXPECT_TRUE(flag);
    control.GetProperty(DISPID_BACKCOLOR, VT_I4, &number);
    EXPECT_EQ(number, 0x00FF00);
    // Looks at the stored property directly, without the wrapper. The test has to release the
    // returned VARIANT, and the string must not be read after VariantClear.
    VARIANT kept = afx::ole::controlProperty(control.m_hWnd, 0);
    ASSERT_EQ(kept.vt, VT_BSTR);
    EXPECT_STREQ(kept.bstrVal, L"C:\\Blocks\\Number.dwg");
    VariantClear(&kept);

    // A method only counts; a new value replaces the old one.
    control.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    control.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    EXPECT_EQ(afx::ole::controlMethodCalls(control.m_hWnd, DISPID_REFRESH), 2);
    // An empty string is a value too and must replace the path put earlier.
    control.InvokeHelper(0, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kString, L"");
    control.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
    EXPECT_EQ(text, L"");
    parent.DestroyWindow();
    // Destroying the parent destroys its child windows, so the control can no longer be looked up.
    EXPECT_FALSE(afx::ole::controlClassId(control.m_hWnd, nullptr));
}

TEST_F(OleControlTest, DispatchCallsOnAWindowWithoutAControlDoNothing) {
    // The three calls below are expected to record errors, so strict mode is turned off first.
    win::ui::setStrict(false);
    CWnd plain;
    CString text = L"kept";
    // At this point the object has no window at all. The two later calls find a window, but one
    // that holds no control.
    plain.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
    ASSERT_TRUE(plain.Create(L"Static", L"", 0, RECT{0, 0, 10, 10}, nullptr, 0));
    static const BYTE kString[] = VTS_BSTR;
    plain.InvokeHelper(0, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kString, L"x");
    plain.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, nullptr);
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(text, L"kept");
    // One error for each of the three InvokeHelper calls, counted before the failing CreateControl
    // below.
    EXPECT_EQ(records("error").size(), 3u);
    // A child control needs a parent window.
    CWnd orphan;
    EXPECT_FALSE(orphan.CreateControl(kControl, L"", 0, RECT{0, 0, 10, 10}, nullptr, 1));
    plain.DestroyWindow();
}

}  // namespace
