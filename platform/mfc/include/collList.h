// The linked lists of the class library: the CList template and the original's named list
// classes (CObList, CPtrList, CStringList), walked with POSITION values:
//
//     for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
//         POSITION here = pos;
//         CObject* element = list.GetNext(pos);   // pos moves on (null after the tail)
//         if (...) list.RemoveAt(here);           // only `here` becomes invalid
//     }
//
// A POSITION stays valid until its element is removed. Lists of pointers never own what they
// point to. A null POSITION, or taking the head or tail of an empty list, throws
// CInvalidArgException* (the original asserts). Lists are not copyable; AddHead/AddTail of a
// list copy the elements.
#pragma once

#include "CException.h"
#include "CObject.h"
#include "CString.h"
#include "wintypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    // The block size only tunes the allocation of nodes in the original (10 by default).
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    TYPE& GetHead() { return nonEmpty(m_head)->data; }
    const TYPE& GetHead() const { return nonEmpty(m_head)->data; }
    TYPE& GetTail() { return nonEmpty(m_tail)->data; }
    const TYPE& GetTail() const { return nonEmpty(m_tail)->data; }

    TYPE RemoveHead() {
        Node* node = nonEmpty(m_head);
        TYPE value = node->data;
        unlink(node);
        return value;
    }
    TYPE RemoveTail() {
        Node* node = nonEmpty(m_tail);
        TYPE value = node->data;
        unlink(node);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return link(newElement, nullptr, m_head); }
    POSITION AddTail(ARG_TYPE newElement) { return link(newElement, m_tail, nullptr); }
    // Copies the other list's elements to the front (in their order) or to the back.
    void AddHead(CList* pNewList) {
        if (!pNewList) AfxThrowInvalidArgException();
        Node* before = m_head;
        for (Node* n = pNewList->m_tail; n; n = n->prev) before = toNode(link(n->data, nullptr, before));
    }
    void AddTail(CList* pNewList) {
        if (!pNewList) AfxThrowInvalidArgException();
        for (Node* n = pNewList->m_head; n; n = n->next) link(n->data, m_tail, nullptr);
    }
    void RemoveAll() noexcept {
        for (Node* n = m_head; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const noexcept { return toPosition(m_head); }
    POSITION GetTailPosition() const noexcept { return toPosition(m_tail); }
    // The element at rPosition; rPosition moves to the next (previous) one, null at the end.
    TYPE& GetNext(POSITION& rPosition) {
        Node* node = checked(rPosition);
        rPosition = toPosition(node->next);
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const {
        Node* node = checked(rPosition);
        rPosition = toPosition(node->next);
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition) {
        Node* node = checked(rPosition);
        rPosition = toPosition(node->prev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const {
        Node* node = checked(rPosition);
        rPosition = toPosition(node->prev);
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return checked(position)->data; }
    const TYPE& GetAt(POSITION position) const { return checked(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { checked(pos)->data = newElement; }
    void RemoveAt(POSITION position) { unlink(checked(position)); }
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
        if (!position) return AddHead(newElement);
        Node* at = checked(position);
        return link(newElement, at->prev, at);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
        if (!position) return AddTail(newElement);
        Node* at = checked(position);
        return link(newElement, at, at->next);
    }
    // The first element equal to searchValue (operator==: pointers by address, strings by text)
    // after startAfter, or from the head when startAfter is null; null when there is none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? checked(startAfter)->next : m_head;
        for (; n; n = n->next)
            if (n->data == searchValue) return toPosition(n);
        return nullptr;
    }
    // The position of the nIndex-th element (from 0); null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const {
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        Node* n = m_head;
        while (nIndex-- > 0) n = n->next;
        return toPosition(n);
    }

private:
    static POSITION toPosition(Node* node) noexcept { return reinterpret_cast<POSITION>(node); }
    static Node* toNode(POSITION position) noexcept { return reinterpret_cast<Node*>(position); }
    static Node* checked(POSITION position) {
        if (!position || position == BEFORE_START_POSITION) AfxThrowInvalidArgException();
        return toNode(position);
    }
    static Node* nonEmpty(Node* node) {
        if (!node) AfxThrowInvalidArgException();
        return node;
    }

    POSITION link(ARG_TYPE value, Node* prev, Node* next) {
        Node* node = new Node{next, prev, TYPE(value)};
        (prev ? prev->next : m_head) = node;
        (next ? next->prev : m_tail) = node;
        ++m_nCount;
        return toPosition(node);
    }
    void unlink(Node* node) noexcept {
        (node->prev ? node->prev->next : m_head) = node->next;
        (node->next ? node->next->prev : m_tail) = node->prev;
        delete node;
        --m_nCount;
    }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    INT_PTR m_nCount = 0;
};

class CObList : public CList<CObject*, CObject*> {
public:
    using CList::CList;
};
class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};
class CStringList : public CList<CString, const CString&> {
public:
    using CList::CList;
};
