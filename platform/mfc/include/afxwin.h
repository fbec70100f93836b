// The MFC declarations the modules include as one header.
#pragma once

#include "windows.h"

#include "afx.h"
#include "afxdll.h"
#include "afxmsgbox.h"
#include "afxres_chain.h"
#include "atltypes.h"
#include "messages.h"
#include "msgmap.h"
#include "CWnd.h"
#include "CDialog.h"
#include "ddx.h"
#include "CButton.h"
#include "CEdit.h"
#include "CStatic.h"
#include "CComboBox.h"
#include "CListBox.h"
#include "CFrameWnd.h"
#include "CMenu.h"
#include "gdi_objects.h"
