// Checks of numbers typed as texts, trimming and small text helpers, and a yes/no question on the
// console. Texts are wide and zero-terminated; the helpers that change a text do so in place.
#pragma once
#include <cstdio>

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// 1 when the text holds no character other than white space (an empty text too), else 0.
DORVAN18_EXPORT int CheckEmpty(const ACHAR* text);
// 1 with the integer stored when the text is one integer and nothing else (blanks around it are
// allowed); with `allowEmpty` set an empty text (CheckEmpty) stores 0 and gives 1. Else 0; the
// integer then holds what could be read ("12a" and "12 3" leave 12).
DORVAN18_EXPORT int CheckInt(const ACHAR* text, int* value, int allowEmpty);
// Ends the text at position n - 1, then removes blanks (spaces only) from its end; nothing for a
// null text.
void CutTrailingBlanks(ACHAR* text, int n);

// The same check as CheckInt for a single-precision real.
int CheckFloat(const ACHAR* text, float* value, int allowEmpty);
// Prints "<question> J/N <default>: " on the console and reads characters until one of J, j, N, n
// arrives (a carriage return or line feed counts as the default letter); 0 for N or n, else 1.
int AskYesNo(const ACHAR* question, ACHAR defaultLetter);
// The first place in the text, from the start, where the key follows regardless of case: places
// that hold the upper-case form of the key's first letter are tried first, then, only when there
// is none left, those that hold its lower-case form. The place is also stored through `found`;
// null when there is none.
const ACHAR* StrStrNoCase(const ACHAR* text, const ACHAR* key, const ACHAR** found);
// Removes leading and trailing blanks; the second form also drops a final line feed first; the
// third removes every blank of the text.
void TrimBlanks(ACHAR* text);
void TrimBlanksAndLineFeed(ACHAR* text);
void RemoveAllBlanks(ACHAR* text);
// Appends a line feed.
void AppendLineFeed(ACHAR* text);
// Copies at most n characters into the buffer, ends it at position n, and makes the first letter
// upper case and the others lower case.
void CapitalizeCopy(const ACHAR* text, ACHAR* buffer, int n);
// Reads a line of at most n - 1 characters from the open text file and drops its final line
// feed; what the file read returned (null at the end of the file).
ACHAR* ReadTextLine(std::FILE* file, ACHAR* buffer, int n);
// When the texts differ in length and the second holds a ";", the second keeps only its part
// after the first ";"; when they have the same length, the second becomes empty; else it stays.
void CutAtSemicolon(const ACHAR* first, ACHAR* second);
// 1 when the text holds a tab.
int HasTab(const ACHAR* text);
