// Control over the frame stand-ins of the layer tests.
#pragma once

namespace zubtest {
// The tool-set flag that GetIsBDPinDBX answers (0 at start).
int& toolsetRegistered();
}  // namespace zubtest
