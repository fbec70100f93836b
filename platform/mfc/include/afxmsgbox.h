// The application's message boxes.
//
// They are shown through MessageBoxIndirectW (winuser.h), so the UI driver answers them and the
// transcript records them. The caption is the application's title: the program's file name
// without folder and extension until an application object provides one. As on the platform, a
// box without an icon gets one: the exclamation mark for OK and OK/Cancel boxes, the question
// mark for Yes/No and Yes/No/Cancel boxes.
#pragma once

#include "wintypes.h"
#include "winuser.h"

// `nIDHelp` is the box's help context.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// The text is string `nIDPrompt`, loaded along the resource chain (AfxLoadString); a missing
// string shows an empty text. A help context of (UINT)-1 means the string id itself.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
