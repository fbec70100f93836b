// The core of the class library as one header: the Windows API, the C runtime of the original
// platform, CObject, the exceptions, CString, the collections and the file classes.
#pragma once

#include "windows.h"

#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CObject.h"
#include "CStdioFile.h"
#include "CString.h"
#include "afxres_chain.h"
#include "collArray.h"
#include "collList.h"

// Diagnostics of the original's debug builds; the system is built as a release, where they check
// nothing. VERIFY still evaluates its expression.
#ifndef ASSERT
#define ASSERT(f) ((void)0)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
