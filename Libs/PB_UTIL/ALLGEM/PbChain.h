// An entity list built group by group for the host's entity creation, released on every way
// out. Within the utility library only.
#pragma once

#include "MyText.h"
#include "acedads.h"
#include "detail/ZubScopedChain.h"

namespace pb {

// The colour that makes the creators write no colour group.
inline constexpr int kNoColorGroup = 1234;

class Chain {
public:
    Chain& text(int code, const ACHAR* value) {
        if (resbuf* rb = add(code)) {
            rb->resval.rstring = Mystrsave(value);
            if (rb->resval.rstring == nullptr) complete_ = false;
        }
        return *this;
    }
    Chain& point(int code, const ads_point value) {
        if (resbuf* rb = add(code))
            for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = value[i];
        return *this;
    }
    Chain& real(int code, double value) {
        if (resbuf* rb = add(code)) rb->resval.rreal = value;
        return *this;
    }
    Chain& integer(int code, int value) {
        if (resbuf* rb = add(code)) rb->resval.rint = static_cast<short>(value);
        return *this;
    }
    // The colour group, unless the colour is kNoColorGroup.
    Chain& color(int value) { return value == kNoColorGroup ? *this : integer(62, value); }
    // Hands the list to the host's entity creation: false when the host refused it or the list
    // could not be built whole.
    bool make() const { return complete_ && acdbEntMake(head_.get()) == RTNORM; }
    const resbuf* get() const { return head_.get(); }

private:
    resbuf* add(int code) {
        resbuf* rb = acutNewRb(code);
        if (rb == nullptr) {
            complete_ = false;
            return nullptr;
        }
        if (!head_) head_.reset(rb);
        else tail_->rbnext = rb;
        tail_ = rb;
        return rb;
    }
    zub::detail::ScopedChain head_;
    resbuf* tail_ = nullptr;
    bool complete_ = true;
};

}  // namespace pb
