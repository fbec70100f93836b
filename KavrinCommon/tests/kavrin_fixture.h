// The process set-up of the in-process tests of KavrinCommon18: a temporary folder for the
// registry and drive C:, the build's module folder, no support folder, and Dorvan18 and
// KavrinCommon18 loaded through the dynamic linker as the host loads them. Each test gets a
// working drawing of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "arch_working_drawing.h"
#include "arch_fixtures.h"

namespace kavrintest {

// The folder of the test modules (outside the host's module folder).
inline std::filesystem::path testModuleFolder() { return arch::testing::programFolder() / "kavrin_modules"; }

// The folder that stands for drive C:, where the error logs of this process are written.
std::filesystem::path errorLogFolder();

using WorkingDrawing = arch::testing::WorkingDrawing;

}  // namespace kavrintest
