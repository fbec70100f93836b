// Stands in for the language library's texts in tests of the core libraries: a test serves the
// texts it needs by number; any other number gives an empty text, as the real loader gives for a
// missing one.
#pragma once

#include <map>
#include <string>

namespace zubtest {

// The served texts; cleared by nobody but the test that set them.
std::map<unsigned, std::wstring>& resourceTexts();

}  // namespace zubtest
