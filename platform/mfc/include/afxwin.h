// The MFC declarations the modules include as one header.
#pragma once

#include "windows.h"

#include "afx.h"
#include "afxdll.h"
#include "afxmsgbox.h"
#include "afxres_chain.h"
