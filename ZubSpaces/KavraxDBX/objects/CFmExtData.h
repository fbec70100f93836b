// The typed values of FM fields. Every field (CFmExtensionElement) owns one value object made
// from its type code. A value has three text forms: the display form (getcStrValue with mode 0:
// prefix, value, suffix, numbers rounded), the plain form (any other mode) and the stored form
// (getDwgFileValue / setDwgFileValue) that a room or hierarchy keeps in its FM values.
//
// Entered kinds: yes/no, whole number, floating-point number, text, date and time. Computed kinds
// (calculator, automatic value, smallest rectangle, object data) compute their text each time it
// is asked for and store nothing.
#pragma once

#include "CString.h"
#include "collArray.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class CFmExtensionElement;

class KAVRAXDBX_EXPORT CFmExtData {
public:
    explicit CFmExtData(CFmExtensionElement* element);
    CFmExtData(const CFmExtData& other) = default;
    CFmExtData& operator=(const CFmExtData& other) = default;
    virtual ~CFmExtData();

    // Mode 0: the display form; any other mode: the plain form.
    virtual CString getcStrValue(const int& mode) const = 0;
    virtual CString getDwgFileValue() const = 0;
    // Sets the value from its stored form, without any limit check.
    virtual void setDwgFileValue(const CString& text) = 0;
    // 1 when the value lies within the field's limits, else the field's validation step.
    virtual int isValid() const = 0;
    // Sets the value from typed text when it passes the limit check.
    virtual void setValue(const CString& text) = 0;
    // Back to the field's DEFAULT; nothing without a field.
    virtual void init() = 0;
    // The text finished for its form: " varies" (message 5004) for a value that differs between
    // the objects being edited, the text itself in the plain form, else PREFIX + text + SUFFIX.
    virtual CString finalize(const CString& text, int mode) const;
    virtual CString getMin() const;
    virtual CString getMax() const;
    virtual CString getDefault() const;

    // 1 when the value is common to all objects being edited (see CFmExtensionElement).
    int getbUnicValue() const;
    void setbUnicValue(int flag) { m_bUnicValue = flag; }
    int doValidation() const;
    CFmExtensionElement* getpElement() const { return m_pElement; }

protected:
    int m_bUnicValue = 1;
    CFmExtensionElement* m_pElement = nullptr;  // not owned
};

class KAVRAXDBX_EXPORT CFmExtDataBoolean : public CFmExtData {
public:
    CFmExtDataBoolean(CFmExtensionElement* element, int value);
    CString getcStrValue(const int& mode) const override;
    CString getDwgFileValue() const override;
    void setDwgFileValue(const CString& text) override;
    int isValid() const override { return 1; }
    // 1 when the upper-cased MAX text occurs in the upper-cased text (an empty MAX everywhere).
    void setValue(const CString& text) override;
    void init() override;
    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }
    // Unique: flips. Else yes -> no -> varying -> yes.
    void switchValue();

private:
    int m_value = 0;
};

class KAVRAXDBX_EXPORT CFmExtDataInteger : public CFmExtData {
public:
    CFmExtDataInteger(CFmExtensionElement* element, int value);
    CString getcStrValue(const int& mode) const override;
    CString getDwgFileValue() const override;
    void setDwgFileValue(const CString& text) override;
    int isValid() const override { return isValid(m_value); }
    int isValid(int candidate) const;
    void setValue(const CString& text) override;
    void init() override;

private:
    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }
    int m_value = 0;
};

class KAVRAXDBX_EXPORT CFmExtDataFloating : public CFmExtData {
public:
    CFmExtDataFloating(CFmExtensionElement* element, double value, int decimals);
    CString getcStrValue(const int& mode) const override;
    CString getDwgFileValue() const override;
    void setDwgFileValue(const CString& text) override;
    int isValid() const override { return isValid(m_value); }
    int isValid(double candidate) const;
    void setValue(const CString& text) override;
    void init() override;

private:
    double getValue() const { return m_value; }
    void setValue(double value);
    double m_value = 0.0;
    int m_decimals = -1;  // negative: not rounded
};

class KAVRAXDBX_EXPORT CFmExtDataDateTime : public CFmExtData {
public:
    CFmExtDataDateTime(CFmExtensionElement* element, double date);
    CString getcStrValue(const int& mode) const override;
    CString getDwgFileValue() const override;
    void setDwgFileValue(const CString& text) override;
    int isValid() const override { return isValid(m_value); }
    int isValid(double candidate) const;
    void setValue(const CString& text) override;
    void init() override;
    double getDate() const { return m_value; }
    void setDate(double date) { setValue(date); }

private:
    double getValue() const { return m_value; }
    void setValue(double date);
    double m_value = 0.0;  // OLE date: days since 30 December 1899, time as the fraction
};

class KAVRAXDBX_EXPORT CFmExtDataString : public CFmExtData {
public:
    CFmExtDataString(CFmExtensionElement* element, const CString& value);
    CString getcStrValue(const int& mode) const override;
    CString getDwgFileValue() const override { return m_value; }
    void setDwgFileValue(const CString& text) override { m_value = text; }
    int isValid() const override { return isValid(m_value); }
    // The length of the text between MIN and MAX (read as whole numbers).
    int isValid(const CString& candidate) const;
    void setValue(const CString& text) override;
    void init() override;

private:
    CString getValue() const { return m_value; }
    CString m_value;
};

// The computed kinds: nothing to set or store, always valid.
class KAVRAXDBX_EXPORT CFmExtComputed : public CFmExtData {
public:
    using CFmExtData::CFmExtData;
    CString getDwgFileValue() const override { return CString(); }
    void setDwgFileValue(const CString&) override {}
    int isValid() const override { return 1; }
    void setValue(const CString&) override {}
    void init() override {}
};

// Codes 200-207: A + B, A - B, A x B, A / B, Left(A), Right(A), Mid(A), A ++ B; MIN names A,
// MAX names B or gives a count, DEFAULT the count of Mid.
class KAVRAXDBX_EXPORT CFmExtDataCalculator : public CFmExtComputed {
public:
    CFmExtDataCalculator(CFmExtensionElement* element, int decimals);
    CString getcStrValue(const int& mode) const override;
    int isValid(const CString&) const { return 1; }
    using CFmExtComputed::isValid;
    void init() override;

private:
    int m_decimals = -1;
};

// Codes -5 to -1: the room's outline handle, modification date, drawing folder and name, handle.
class KAVRAXDBX_EXPORT CFmExtAutoValue : public CFmExtComputed {
public:
    explicit CFmExtAutoValue(CFmExtensionElement* element) : CFmExtComputed(element) {}
    CString getcStrValue(const int& mode) const override;
};

// Codes 50 and 51: the shorter and the longer side of the smallest rectangle around the room.
class KAVRAXDBX_EXPORT CFmExtAutoRectangle : public CFmExtComputed {
public:
    explicit CFmExtAutoRectangle(CFmExtensionElement* element) : CFmExtComputed(element) {}
    CString getcStrValue(const int& mode) const override;
};

// Codes 208-212: length, insertion point and end point of an object assigned to the room.
class KAVRAXDBX_EXPORT CFmExtSachdaten : public CFmExtComputed {
public:
    explicit CFmExtSachdaten(CFmExtensionElement* element) : CFmExtComputed(element) {}
    CString getcStrValue(const int& mode) const override;
    int isValid(const CString&) const { return 1; }
    using CFmExtComputed::isValid;
};

// Codes 60-64: the value of another field or stamp attribute of the room (60), the entry of a
// reference-list file in the room's row (61), the same or the user's choice among the row's
// further columns when the entry is empty (62), a number unique among the rooms of a prefix
// (63), the room's key translated into the drawing's language (64). The reference-list file is
// LISTFILE in the FM folder: "#" lines are comments, the first other line names the columns
// (MIN names the key column, NAME the value column, for 64 MIN + "_" + language postfix), every
// line is split at ";". Computed anew on every request; only the user's choice is stored.
class KAVRAXDBX_EXPORT CFmExtAutoAttribute : public CFmExtData {
public:
    explicit CFmExtAutoAttribute(CFmExtensionElement* element) : CFmExtData(element) {}
    CString getcStrValue(const int& mode) const override;
    // The choice while the room's row offers choices, else "".
    CString getDwgFileValue() const override { return m_bVariable ? m_value : CString(); }
    // Both keep the text as the choice only while the row offers choices.
    void setDwgFileValue(const CString& text) override;
    int isValid() const override { return 1; }
    void setValue(const CString& text) override { setDwgFileValue(text); }
    void init() override;

    // Code 62: the choices of the current room's row and whether the user picks the value (the
    // row's entry is empty); the first choice becomes the value of a room without one.
    void checkIfList();
    const CStringArray& getChoices() const { return m_choices; }
    int getbVariable() const { return m_bVariable; }
    void setbVariable(int flag) { m_bVariable = flag; }
    int getbListPrepared() const { return m_bListPrepared; }

private:
    CString m_value;
    CStringArray m_choices;
    int m_bVariable = 0;
    int m_bListPrepared = 0;
};

// Whole number of a text as the C library's atoi reads it ("12abc" 12, "abc" 0).
KAVRAXDBX_EXPORT int ZubFmAtoi(const CString& text);
// A double printed with "%lf".
CString ZubFmLf(double value);
