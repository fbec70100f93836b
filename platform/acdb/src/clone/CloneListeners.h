// Telling the clone listeners (AcDbIdMapping.h) of an operation.
#pragma once

#include <functional>

#include "AcDbIdMapping.h"

namespace acdbclone {

// Calls every listener in the order they were added; one removed meanwhile is skipped.
void notifyListeners(const std::function<void(AcDbCloneListener*)>& call);

}  // namespace acdbclone
