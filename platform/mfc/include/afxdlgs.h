// Property sheets and pages.
#pragma once

#include "afxwin.h"
#include "CPropertyPage.h"
#include "CPropertySheet.h"
#include "CFileDialog.h"
