// Reports counted by the error-log stand-ins of these tests.
#pragma once

namespace bogtest {
// Internal-error reports since the count was last set to 0.
int& reportCount();
}  // namespace bogtest
