// Objects opened by id and closed when the holder goes out of scope, on every way out.
// release() hands the open object on (to a caller that closes it by contract). Where the order of
// closes matters (reactor notifications, undo), the code closes explicitly and says why.
#pragma once

#include <memory>

#include "AcDbObject.h"

namespace zub::detail {

struct CloseOpenObject {
    template <class T>
    void operator()(T* object) const {
        if (object != nullptr) object->close();
    }
};

template <class T>
using ScopedObject = std::unique_ptr<T, CloseOpenObject>;

// The object `id` opened as a T in `mode`; empty when the id is null, the open is refused or the
// object is no T. Reports nothing: whether that is a failure is the caller's to say.
template <class T>
ScopedObject<T> openScoped(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
    T* object = nullptr;
    if (id.isNull() || acdbOpenObject(object, id, mode, openErased) != Acad::eOk) return nullptr;
    return ScopedObject<T>(object);
}

}  // namespace zub::detail
