// The progress dialog and the resource switch, built into the test program with the library's
// resources (both are inside the library and not exported).
#include <gtest/gtest.h>

#include "DlgStartExcel.h"
#include "ZubExcelResources.h"
#include "afxres_chain.h"
#include "libloaderapi.h"

namespace {

// Gives -1 when the dialog has no bar, so a missing control can't pass for a bar at 0.
int barOf(CDlgStartExcel& dialog) {
    CWnd* bar = dialog.GetDlgItem(1000);
    return bar ? int(::SendMessageW(bar->GetSafeHwnd(), PBM_GETPOS, 0, 0)) : -1;
}

TEST(ProgressDialog, FoundInsideTheResourceSwitchAndCountsInPercent) {
    HINSTANCE client = AfxGetResourceHandle();
    zubexcel::setResourceModule(GetModuleHandleW(nullptr));
    {
        CResourceManager switched;
        EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleW(nullptr));
        EXPECT_NE(AfxFindDialogTemplate(129), nullptr);
        struct Case {
            int count, done, percent;
        };
        // The percentage is cut, not rounded: 3 of 7 is 42.86 and shows as 42. A count of zero or
        // below must leave the bar at 0.
        for (Case c : {Case{7, 3, 42}, {7, 7, 100}, {0, 3, 0}, {-2, 1, 0}}) {
            CDlgStartExcel dialog(nullptr);
            // Set before the window exists, so this also checks that creation carries the text
            // into the control.
            dialog.SetText(L"Writing");
            ASSERT_TRUE(dialog.CreateModeless(nullptr));
            CString text;
            dialog.GetDlgItemText(1002, text);
            EXPECT_STREQ(text, L"Writing");
            dialog.SetCount(c.count);
            dialog.SetDone(c.done);
            EXPECT_EQ(barOf(dialog), c.percent) << c.done << " of " << c.count;
            dialog.DestroyWindow();
        }
    }
    // The switch has gone out of scope by now, and the client's own handle must be back.
    EXPECT_EQ(AfxGetResourceHandle(), client);
    zubexcel::setResourceModule(nullptr);
}

}  // namespace
