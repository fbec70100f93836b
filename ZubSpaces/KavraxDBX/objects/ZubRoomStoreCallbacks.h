#pragma once

// The member-store callbacks of one room class `T`: its store calls back for `T` objects only,
// so each class binds its own and none needs the run-time object that knows all classes.
// `kOwnUpdate`: the store's change goes to T's own performUpdate, not to an override of it (the
// base's store of a room or node).
#include "AcDbObject.h"
#include "ZUB_CStdMember.h"

namespace zubroomstore {

template <class T>
AcDbDwgFiler* undoFiler(AcRxClass* ownerClass, AcDbObject* owner) {
    if (ownerClass != T::desc() || owner == nullptr) return nullptr;
    return owner->undoFiler();
}

template <class T, bool kOwnUpdate>
int performUpdate(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    if (ownerClass != T::desc()) return 0;
    const auto kind = static_cast<ZUB_CStdMember::eMemberType>(memberType);
    if (T* object = T::cast(owner)) {
        if constexpr (kOwnUpdate) object->T::performUpdate(kind, index);
        else object->performUpdate(kind, index);
    }
    return 1;
}

template <class T>
void assertWriteEnabled(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified) {
    if (ownerClass != T::desc() || owner == nullptr) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

// Sets the three callbacks of `store` for class `T`.
template <class T, bool kOwnUpdate = false>
void bind(ZUB_CStdMember& store) {
    store.setCallUndoFiler(undoFiler<T>);
    store.setCallPerformUpdate(performUpdate<T, kOwnUpdate>);
    store.setCallAssertWriteEnabled(assertWriteEnabled<T>);
}

}  // namespace zubroomstore
