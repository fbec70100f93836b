// The runtime's process-wide objects, built once on first use and kept for the whole process
// (never destroyed, so that modules may still reach them while the process ends).
#pragma once

class AcRxDictionary;
class AcRxDynamicLinker;

namespace acrx::detail {

struct Runtime {
    AcRxDictionary* sysRegistry = nullptr;
    AcRxDictionary* classes = nullptr;
    AcRxDictionary* services = nullptr;
    AcRxDynamicLinker* linker = nullptr;
};

Runtime& runtime();

}  // namespace acrx::detail
