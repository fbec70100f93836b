// The auto-closing object pointer at one include, as the host offers it.
#pragma once

#include "AcDbObjectPointer.h"
