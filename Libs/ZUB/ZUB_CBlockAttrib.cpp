/*
 * Stores the tag and text of one block attribute and frees whole lists of such records.
 */
#include "ZUB_CBlockAttrib.h"

ZUB_CBlockAttrib::ZUB_CBlockAttrib() = default;

ZUB_CBlockAttrib::~ZUB_CBlockAttrib() = default;

int ZUB_CBlockAttrib::SetAttrib(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return 0;
    m_cStrTag = tag;
    m_cStrTag.MakeUpper();
    SetValue(value);
    return 1;
}

int ZUB_CBlockAttrib::SetTag(const wchar_t* tag) {
    if (tag == nullptr) return 0;
    m_cStrTag = tag;
    return 1;
}

void ZUB_CBlockAttrib::GetAttrib(CString& tag, CString& value) const {
    tag = m_cStrTag;
    value = m_cStrValue;
}

void FreeObList_ZUB_CAttrib(CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves the position on before the element is deleted. An element of another class
        // casts to null, and deleting null does nothing.
        CObject* element = list.GetNext(pos);
        delete dynamic_cast<ZUB_CBlockAttrib*>(element);
    }
    list.RemoveAll();
}
