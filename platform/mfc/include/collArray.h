// The growable arrays of the class library: the CArray template and the original's named array
// classes (CObArray, CPtrArray, CStringArray, CUIntArray, CDWordArray, CWordArray, CByteArray).
//
// Elements are held by value; arrays of pointers never own what they point to (the system's
// owning arrays delete their elements themselves). New elements from SetSize, SetAtGrow and
// InsertAt beyond the end are zero (null, 0, empty string). Indices outside the array, negative
// sizes and counts throw CInvalidArgException*, as the original does for its array template.
// Arrays are not copyable; Copy and Append copy the elements.
#pragma once

#include <algorithm>
#include <vector>

#include "CException.h"
#include "CObject.h"
#include "CString.h"
#include "wintypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    BOOL IsEmpty() const noexcept { return m_data.empty(); }
    INT_PTR GetUpperBound() const noexcept { return GetSize() - 1; }

    // nGrowBy only tunes the allocation in the original; it is not needed here.
    void SetSize(INT_PTR nNewSize, INT_PTR /*nGrowBy*/ = -1) {
        if (nNewSize < 0) AfxThrowInvalidArgException();
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() noexcept { m_data.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return m_data[checked(nIndex)]; }
    TYPE& operator[](INT_PTR nIndex) { return m_data[checked(nIndex)]; }
    const TYPE* GetData() const noexcept { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() noexcept { return m_data.empty() ? nullptr : m_data.data(); }

    // Grows the array when nIndex is at or beyond the end.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
        if (nIndex < 0) AfxThrowInvalidArgException();
        TYPE value = newElement;  // the element may live in this array
        if (nIndex >= GetSize()) SetSize(nIndex + 1);
        m_data[static_cast<std::size_t>(nIndex)] = std::move(value);
    }
    // Returns the new element's index.
    INT_PTR Add(ARG_TYPE newElement) {
        m_data.push_back(TYPE(newElement));
        return GetSize() - 1;
    }
    // Appends the elements of src (not the array itself); returns the index of the first one.
    INT_PTR Append(const CArray& src) {
        if (&src == this) AfxThrowInvalidArgException();
        INT_PTR first = GetSize();
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return first;
    }
    void Copy(const CArray& src) {
        if (&src != this) m_data = src.m_data;
    }
    // Inserts nCount copies at nIndex; an index beyond the end grows the array to it first.
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
        TYPE value = newElement;
        if (nIndex >= GetSize()) SetSize(nIndex);
        m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), value);
    }
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
        if (!pNewArray || pNewArray == this || nStartIndex < 0) AfxThrowInvalidArgException();
        if (pNewArray->IsEmpty()) return;
        if (nStartIndex >= GetSize()) SetSize(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, pNewArray->m_data.begin(), pNewArray->m_data.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
        if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize()) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

private:
    std::size_t checked(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= GetSize()) AfxThrowInvalidArgException();
        return static_cast<std::size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};

class CObArray : public CArray<CObject*, CObject*> {};
class CPtrArray : public CArray<void*, void*> {};
class CStringArray : public CArray<CString, const CString&> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
