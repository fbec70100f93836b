// What the tests of texts, block insertion and scales see of the frame's stand-ins: the texts of
// the message boxes shown since they were last cleared.
#pragma once

#include <string>
#include <vector>

namespace zubtest {
std::vector<std::wstring>& annotationBoxes();
}  // namespace zubtest
