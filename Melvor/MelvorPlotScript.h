// The pieces of the plot-script command that can be checked on their own.
#pragma once

#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// A template line with every "%p" replaced by the output path and every "%f" by the output file
// name, scanning from its start; inserted text is not searched again.
MELVOR_EXPORT CString fillPlotTemplateLine(const CString& line, const CString& outputPath, const CString& outputName);
// The text as it is written inside a LISP text in double quotes: backslashes and quotes escaped
// (and the control characters a LISP text writes as \n, \r, \t, \e), without exception or limit.
MELVOR_EXPORT CString lispQuoted(const CString& text);
