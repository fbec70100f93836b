// The MFC declarations the modules include as one header.
//
// It only gathers the family headers. afx.h (CObject, CString, collections) joins this list once
// it exists.
#pragma once

#include "windows.h"

#include "afxdll.h"
#include "afxmsgbox.h"
#include "afxres_chain.h"
