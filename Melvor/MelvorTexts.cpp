#include "MelvorTexts.h"

// The application object is made with this name and keeps it.
const ACHAR* getAppName() { return L"Melvor"; }

CString melvorText(unsigned int number) { return AecRmCString(number, getAppName()); }
