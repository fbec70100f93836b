/*
 * Checks that the host has one main window, the same through each of the three access functions,
 * and that its title can be read and changed.
 */
#include <gtest/gtest.h>

#include "rxmfcapi.h"

TEST(HostFrame, OneMainWindowTitledAsTheHost) {
    CMDIFrameWnd* frame = acedGetAcadFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(acedGetAcadFrame(), frame);
    EXPECT_EQ(adsw_acadMainWnd(), frame->m_hWnd);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"HOLDRAK AEC"));
    frame->SetWindowText(L"Another title");
    frame->GetWindowText(title);
    EXPECT_EQ(title, CString(L"Another title"));
}
