// Reports a failed step once, with the source and line where it was checked, through the
// internal-error log, and yields whether the step held, so that the caller returns its failure
// value right after:
//
//     if (!ZUB_CHECK(table != nullptr)) return 0;
//
// ZUB_CHECK reports under the source file's path; ZUB_CHECK_AS under a fixed source name, for
// files whose reports carry one. A caller that only passes on the failure value of a function
// that has already reported it does not check it again, so that every failure is reported once.
#pragma once

#include "PDB_Error.h"

namespace zub::detail {

template <class Source>
inline bool checkStep(bool held, Source source, int line) {
    if (!held) ZubInternalError(0, source, line);
    return held;
}

}  // namespace zub::detail

#define ZUB_CHECK(cond) (zub::detail::checkStep(static_cast<bool>(cond), __FILE__, __LINE__))
#define ZUB_CHECK_AS(source, cond) (zub::detail::checkStep(static_cast<bool>(cond), (source), __LINE__))
