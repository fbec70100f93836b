// Reports a step the host refused, with its status as the report's text ("es=%X").
#pragma once

#include "CString.h"
#include "PDB_Error.h"
#include "acadstrc.h"

namespace zub::detail {

inline void reportStatus(Acad::ErrorStatus es, const char* sourceFile, int line) {
    CString text;
    text.Format(L"es=%X", static_cast<unsigned>(es));
    ZubInternalErrorText(0, sourceFile, line, text.GetString());
}

}  // namespace zub::detail

#define ZUB_REPORT_STATUS(es) (zub::detail::reportStatus((es), __FILE__, __LINE__))
