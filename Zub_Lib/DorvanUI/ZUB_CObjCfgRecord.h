// One configuration value: a name (at most 10 characters, compared without regard to case), a
// type letter and the value, with the flag that a change really altered it.
//
// Types: "X" unset, "I" short, "R" real, "C" text, "D" text naming a folder or file. A text set
// on an unset record is "D" when it begins with two backslashes or has its first ":" as its
// second character, else "C"; a record that holds "C" or "D" keeps its letter. Type codes (and
// those of values files and drawing records): 5001 real, 5003 short, 5005 text, -5001 unset.
// Failures are reported under "Cfglibex" and give 0.
#pragma once

#include "CObject.h"
#include "CString.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

class ZUB_CObjPlavexCfg;

class DORVANUI_EXPORT ZUB_CObjCfgRecord : public CObject {
public:
    static constexpr int kMaxName = 10;

    ZUB_CObjCfgRecord();
    ZUB_CObjCfgRecord(const wchar_t* name, short value);
    ZUB_CObjCfgRecord(const wchar_t* name, double value);
    ZUB_CObjCfgRecord(const wchar_t* name, const wchar_t* value);
    // Through CopyFrom: a source without a value gives an unset copy.
    ZUB_CObjCfgRecord(const ZUB_CObjCfgRecord& other);
    ZUB_CObjCfgRecord& operator=(const ZUB_CObjCfgRecord&) = delete;
    ~ZUB_CObjCfgRecord() override;

    // Null or 11 characters and more: 0. A name equal to the present one but for case keeps the
    // present spelling.
    int SetName(const wchar_t* name);
    // Set name and value; the type of an unset record follows the value, a record of another
    // type refuses (0). The changed flag stays as it was.
    int SetShort(const wchar_t* name, short value);
    int SetDouble(const wchar_t* name, double value);
    int SetString(const wchar_t* name, const wchar_t* value);  // null: an empty text
    // Change the value of the record of that name and fitting type: a different value sets the
    // changed flag, an equal one (texts equal but for case) changes nothing. 1, or 0.
    int ChangeVar(const wchar_t* name, short value);
    int ChangeVar(const wchar_t* name, double value);
    int ChangeVar(const wchar_t* name, const wchar_t* value);
    // The value when the record holds one of that name and type, else a report and 0; for a text
    // "" when there is no value or the name differs, null when the type does not fit.
    short GetShort(const wchar_t* name) const;
    double GetDouble(const wchar_t* name) const;
    const wchar_t* GetString(const wchar_t* name) const;

    int GetIntType() const;
    wchar_t GetType() const { return m_type; }
    const wchar_t* GetName() const { return m_name; }
    // Whether the name is this one, regardless of case (11 characters and more: a report, 0).
    int IsName(const wchar_t* name) const;
    int IsChanged() const { return m_changed; }
    int HasValue() const { return m_hasValue; }
    // Unset: type "X", no value, empty name, changed flag 0.
    void Reset();
    // Name and value of the other (its text typed anew); 0 when it holds no value.
    int CopyFrom(const ZUB_CObjCfgRecord& other);
    // ChangeVar with the other's name and value; 0 when it holds no value.
    int ChangeFrom(const ZUB_CObjCfgRecord& other);
    // The name written as given, also where it differs from the present one only in case.
    int SetNameSpelling(const wchar_t* name);

    // One line of a values file ("NAME 5001 0.3", "NAME 5003 2", "NAME 5005 LEN TEXT"): 1 when
    // it was read (HasValue tells whether it gave a value; lines of fewer fields give none), 0
    // when it is malformed: an unknown type code, a name of 11 characters or more, a text line
    // with fewer than three blanks.
    int SetFromLine(const wchar_t* line);
    // The line of the value, without line end: "%f" for reals, "%d" for shorts, the length with
    // "%d " and the text for texts. 0 (line empty) without a value.
    int FormatLine(CString& line) const;
    // Checks the value against its definition and repairs a choice that is not allowed when the
    // user agrees (messages 39905, 39901); 0 for an unset value, an invalid definition or types
    // that do not fit.
    int CheckWithDefinition(const ZUB_CObjPlavexCfg& definition);

private:
    int acceptType(wchar_t wanted);
    void freeText();

    int m_changed = 0;
    wchar_t m_name[kMaxName + 1] = {};
    wchar_t m_type = L'X';
    int m_hasValue = 0;
    short m_short = 0;
    double m_double = 0.0;
    wchar_t* m_text = nullptr;
};
