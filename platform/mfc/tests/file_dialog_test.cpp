/*
 * Scripts the answer to one save dialog, then checks how the chosen path is split. The single
 * answer is used up, so a second DoModal returns IDCANCEL.
 */
#include "ui_fixture.h"

TEST_F(UiTest, FileDialogSplitsTheChosenPath) {
    script(L"@file \"C:\\Plans\\Ground floor.dwg\"\n");
    CFileDialog dlg(FALSE, L"dwg", L"plan", OFN_HIDEREADONLY, L"Drawings (*.dwg)|*.dwg||");
    // 25 characters reach past the embedded nulls to the final terminator: 16 + 1 + 5 + 3.
    EXPECT_EQ(std::wstring(dlg.m_ofn.lpstrFilter, 25), std::wstring(L"Drawings (*.dwg)\0*.dwg\0\0", 25));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(L"C:\\Plans\\Ground floor.dwg"));
    EXPECT_EQ(dlg.GetFileName(), CString(L"Ground floor.dwg"));
    EXPECT_EQ(dlg.GetFileExt(), CString(L"dwg"));
    EXPECT_EQ(dlg.GetFileTitle(), CString(L"Ground floor"));
    EXPECT_EQ(dlg.GetFolderPath(), CString(L"C:\\Plans"));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "unanswered";
}
