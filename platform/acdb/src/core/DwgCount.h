// Reading the count in front of a list in a DWG stream.
#pragma once

#include <limits>

#include "AcDbDwgFiler.h"

namespace acdbcore {

inline constexpr Adesk::Int32 kAnyCount = std::numeric_limits<Adesk::Int32>::max();

// Reads an Int32 count into n. A count below 0 or above max comes from a damaged stream: the
// filer's status becomes eFilerError, so that nothing is allocated for it. Returns the filer's
// status (eOk for a good count).
[[nodiscard]] inline Acad::ErrorStatus readCount(AcDbDwgFiler* f, Adesk::Int32& n, Adesk::Int32 max = kAnyCount) {
    if (f->readInt32(&n) != Acad::eOk) return f->filerStatus();
    if (n < 0 || n > max) f->setFilerStatus(Acad::eFilerError);
    return f->filerStatus();
}

}  // namespace acdbcore
