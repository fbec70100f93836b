// Cutting a text to a pixel width for list columns and previews.
#pragma once

#include "wintypes.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class CDC;

// The room of the shortening buffer, its end mark included.
constexpr int kShortStringBuffer = 312;

// Null for a null text; the text itself when it is empty or its width plus `offset` is at most
// `columnWidth`; otherwise a copy cut to the longest length (at least 1 character) whose width
// with the offset and "..." fits, ended by "...". The copy lives in the library's buffer, valid
// until the next call; a text longer than the buffer is cut to what the buffer holds.
DORVANUI_EXPORT LPCWSTR MakeShortString(CDC* pDC, LPCWSTR text, int columnWidth, int offset);
