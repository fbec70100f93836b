// One configuration key definition: the key's label, its group, its value type and, for keys
// with a fixed choice, up to seven pairs of a text shown and the value stored for it.
//
// Definition text: fields separated by "#": label, key, group, type (its first character: B, C,
// D, I or R), count N, then N pairs "text#value". N below 1 means a free value; 8 or more is
// refused. Each field holds at most 259 characters; a longer one fails the parse.
#pragma once

#include "CObject.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class DORVANUI_EXPORT ZUB_CObjPlavexCfg : public CObject {
public:
    static constexpr int kFieldSize = 260;
    static constexpr int kMaxPairs = 7;

    ZUB_CObjPlavexCfg();
    // Key, label, group, type, valid flag, count and the first N pairs.
    ZUB_CObjPlavexCfg(const ZUB_CObjPlavexCfg& other);
    ZUB_CObjPlavexCfg& operator=(const ZUB_CObjPlavexCfg&) = delete;
    ~ZUB_CObjPlavexCfg() override;

    // Parses the definition text: 1, or 0 (reported under "CFGLIB" with the text still to be
    // parsed) when it is incomplete or malformed. A null text gives 0 without a report.
    int SetFromString(const wchar_t* text);

    // Text and value of pair i (from 0); null when i is negative or not below the count.
    const wchar_t* GetPossibText(int i) const;
    const wchar_t* GetPossibVal(int i) const;
    const wchar_t* GetName() const { return m_key; }
    const wchar_t* GetLabel() const { return m_label; }
    const wchar_t* GetGroup() const { return m_group; }
    wchar_t GetType() const { return m_type; }
    int GetCount() const { return m_count; }
    int IsValid() const { return m_valid; }

private:
    wchar_t m_key[kFieldSize];
    wchar_t m_label[kFieldSize];
    wchar_t m_group[kFieldSize];
    wchar_t m_type;
    int m_valid;
    int m_count;
    wchar_t m_pairText[kMaxPairs][kFieldSize];
    wchar_t m_pairValue[kMaxPairs][kFieldSize];
};
