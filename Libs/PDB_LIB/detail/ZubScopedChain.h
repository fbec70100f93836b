// A result-buffer chain released with acutRelRb when the holder goes out of scope, on every way
// out. release() hands the chain on (to a caller that releases it by contract).
#pragma once

#include <memory>

#include "adsdef.h"

namespace zub::detail {

struct ReleaseChain {
    void operator()(resbuf* chain) const {
        if (chain != nullptr) acutRelRb(chain);
    }
};

using ScopedChain = std::unique_ptr<resbuf, ReleaseChain>;

}  // namespace zub::detail
