// Reports counted by the error-log stand-ins of these tests.
#pragma once

namespace eedtest {
// Internal-error reports since the count was last set to 0.
int& reportCount();
}  // namespace eedtest
