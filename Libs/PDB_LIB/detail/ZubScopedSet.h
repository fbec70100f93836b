// A selection set of the host freed when the holder goes out of scope, on every way out: an
// empty set, or one holding a first entity.
#pragma once

#include "acedss.h"
#include "adsdef.h"

namespace zub::detail {

class ScopedSet {
public:
    ScopedSet() { ok_ = acedSSAdd(nullptr, nullptr, set_) == RTNORM; }
    explicit ScopedSet(const ads_name ent) { ok_ = acedSSAdd(ent, nullptr, set_) == RTNORM; }
    ~ScopedSet() {
        if (ok_) acedSSFree(set_);
    }
    ScopedSet(const ScopedSet&) = delete;
    ScopedSet& operator=(const ScopedSet&) = delete;
    bool ok() const { return ok_; }
    ads_name& get() { return set_; }

private:
    ads_name set_ = {0, 0};
    bool ok_ = false;
};

}  // namespace zub::detail
