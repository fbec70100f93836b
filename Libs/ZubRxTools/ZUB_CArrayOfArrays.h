// Owning holders of heap arrays, one slot per array member of the typed member store:
// ZUB_CArrayOfIntArrays, ZUB_CArrayOfDoubleArrays, ZUB_CArrayOfIdArrays,
// ZUB_CArrayOfPoint3dArrays and ZUB_CArrayOfCStringArrays.
//
// Each is a pointer array of the class library whose slots point to arrays created with new.
// A holder owns what its slots point to: the destructor deletes every array, and the copy
// assignment deletes its own arrays and then puts a new deep copy of each source array in the
// same slot. If the copy runs out of memory the holder is left empty. A slot may hold null only
// while the holder is being filled; the store keeps every slot pointing to an array.
#pragma once

#include <memory>
#include <new>

#include "AcDbArrays.h"
#include "AcGeArrays.h"
#include "collArray.h"

namespace zub::detail {

// A new deep copy of an array; CStringArray has no copy constructor, so it is copied in place.
template <class ArrayT>
std::unique_ptr<ArrayT> copyOfArray(const ArrayT& src) {
    return std::make_unique<ArrayT>(src);
}
template <>
inline std::unique_ptr<CStringArray> copyOfArray<CStringArray>(const CStringArray& src) {
    auto copy = std::make_unique<CStringArray>();
    copy->Copy(src);
    return copy;
}

}  // namespace zub::detail

template <class ArrayT>
class ZUB_CArrayOfArraysT : public CPtrArray {
public:
    using ArrayType = ArrayT;

    ZUB_CArrayOfArraysT() = default;
    ZUB_CArrayOfArraysT(const ZUB_CArrayOfArraysT&) = delete;
    ~ZUB_CArrayOfArraysT() { deleteAll(); }

    ZUB_CArrayOfArraysT& operator=(const ZUB_CArrayOfArraysT& src) {
        if (&src == this) return *this;
        deleteAll();
        try {
            SetSize(src.GetSize());
        } catch (const std::bad_alloc&) {
            RemoveAll();
            return *this;
        }
        try {
            for (INT_PTR i = 0; i < src.GetSize(); ++i) {
                const ArrayT* from = src.arrayAt(i);
                SetAt(i, from != nullptr ? zub::detail::copyOfArray(*from).release() : new ArrayT());
            }
        } catch (const std::bad_alloc&) {
            deleteAll();
        }
        return *this;
    }

    // The array of slot i (the slot must exist); null only for a slot not filled yet.
    ArrayT* arrayAt(INT_PTR i) const { return static_cast<ArrayT*>(GetAt(i)); }

    // Puts the array into slot i, growing the holder by one slot when i is its count, and
    // deletes the array that was there. Takes ownership.
    void replaceAt(INT_PTR i, std::unique_ptr<ArrayT> array) {
        if (i == GetSize()) {
            Add(array.release());
            return;
        }
        delete arrayAt(i);
        SetAt(i, array.release());
    }

    // Deletes every array and empties the holder.
    void deleteAll() noexcept {
        for (INT_PTR i = 0; i < GetSize(); ++i) delete arrayAt(i);
        RemoveAll();
    }
};

class ZUB_CArrayOfIntArrays : public ZUB_CArrayOfArraysT<AcDbIntArray> {
public:
    using ZUB_CArrayOfArraysT::operator=;
};
class ZUB_CArrayOfDoubleArrays : public ZUB_CArrayOfArraysT<AcGeDoubleArray> {
public:
    using ZUB_CArrayOfArraysT::operator=;
};
class ZUB_CArrayOfIdArrays : public ZUB_CArrayOfArraysT<AcDbObjectIdArray> {
public:
    using ZUB_CArrayOfArraysT::operator=;
};
class ZUB_CArrayOfPoint3dArrays : public ZUB_CArrayOfArraysT<AcGePoint3dArray> {
public:
    using ZUB_CArrayOfArraysT::operator=;
};
class ZUB_CArrayOfCStringArrays : public ZUB_CArrayOfArraysT<CStringArray> {
public:
    using ZUB_CArrayOfArraysT::operator=;
};
