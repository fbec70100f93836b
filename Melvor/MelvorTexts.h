// The application name of Melvor and the numbered texts of its language library, which every
// command, dialog and reactor of the application shows.
#pragma once

#include "AecApp.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// The application name under which every numbered text of Melvor is loaded ("Melvor").
MELVOR_EXPORT const ACHAR* getAppName();
// Text `number` of Melvor's language library (empty when there is none).
MELVOR_EXPORT CString melvorText(unsigned int number);
