// ZUB_CBlockAttrib: one attribute value of a block reference, to set or read: a tag, a value
// and the width factor of the attribute text. Lists of them (CObList) are owned by whoever
// holds the list and freed with FreeObList_ZUB_CAttrib.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "collList.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CBlockAttrib : public CObject {
public:
    // Empty tag and value, width factor 1.0.
    ZUB_CBlockAttrib();
    ~ZUB_CBlockAttrib() override;

    // Stores the tag in upper case and the value (a null value as the empty text); 0 for a null
    // tag (nothing changed), else 1.
    int SetAttrib(const wchar_t* tag, const wchar_t* value);
    // Stores the tag as given, not upper-cased; 0 for a null tag, else 1.
    int SetTag(const wchar_t* tag);
    // Copies tag and value out.
    void GetAttrib(CString& tag, CString& value) const;

    const CString& GetTag() const { return m_cStrTag; }
    const CString& GetValue() const { return m_cStrValue; }
    void SetValue(const wchar_t* value) { m_cStrValue = value != nullptr ? value : L""; }
    double GetWidthFactor() const { return m_dWidthFactor; }
    void SetWidthFactor(double widthFactor) { m_dWidthFactor = widthFactor; }

private:
    CString m_cStrTag;
    CString m_cStrValue;
    double m_dWidthFactor = 1.0;
};

// Deletes every ZUB_CBlockAttrib of the list and empties it. Elements of other classes are
// left to their owners (they are only taken off the list).
DORVAN18_EXPORT void FreeObList_ZUB_CAttrib(CObList& list);
