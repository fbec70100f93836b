// The common controls of the class library.
#pragma once

#include "afxwin.h"
#include "CImageList.h"
#include "CListCtrl.h"
#include "CProgressCtrl.h"
#include "CSpinButtonCtrl.h"
#include "CToolTipCtrl.h"
#include "CTreeCtrl.h"
