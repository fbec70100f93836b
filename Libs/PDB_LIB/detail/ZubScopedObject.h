// Objects opened by id and closed when the holder goes out of scope, on every way out.
// release() hands the open object on (to a caller that closes it by contract).
#pragma once

#include <memory>

namespace zub::detail {

struct CloseOpenObject {
    template <class T>
    void operator()(T* object) const {
        if (object != nullptr) object->close();
    }
};

template <class T>
using ScopedObject = std::unique_ptr<T, CloseOpenObject>;

}  // namespace zub::detail
