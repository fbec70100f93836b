// CFmExtensionElement: one FM field, a line of an FM definition file. It holds the field's
// columns, owns its value object (made from TYPE) and belongs to one definition list, through
// which it reaches the list-wide unique flag and the room or hierarchy whose values the list
// holds.
#pragma once

#include "CObject.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class CFmExtData;
class CFmExtensionList;
class QuorvelSpaceBase;

class KAVRAXDBX_EXPORT CFmExtensionElement : public CObject {
public:
    enum eUiType {
        kNoUi = 0, kClick, kEditbox, kComboBox, kAutoValue, kAutoAttribute, kAutoRectangle, kCalculator, kSachdaten
    };
    enum eDataType { kBoolean = 0, kInteger = 1, kFloating = 2, kString = 3 };
    enum eValidation { kNoValidation = 0, kWarning, kStrong, kMust };

    explicit CFmExtensionElement(CFmExtensionList* list);
    ~CFmExtensionElement() override;

    // Resets the value to DEFAULT, or makes the value object when there is none yet.
    void init();
    // Fills the columns from one definition line (";" separated) and makes the value; 1.
    int createFromFile(const CString& line);
    // The fifteen columns, each followed by ";", then a line feed; 1.
    int writeToFile(CString& line) const;

    CString getcStrValue(int mode) const;
    CString getDwgFileValue() const;
    void setDwgFileValue(const CString& text);
    void setValue(const CString& text);
    int isValid() const;
    // Shows the validation message of a value outside its limits (by VALIDATION); 0 when the
    // value is to be refused.
    int doValidation() const;

    // 1 without a list or with the list-wide flag set, else the field's own flag.
    int getbUnicValue() const;
    void setbUnicValue(int flag);
    void setModified(int flag);
    // 1 for a calculator or auto-attribute field whose MIN or MAX is `name` (any case).
    int dependsOn(const CString& name) const;
    QuorvelSpaceBase* getCurSpace() const;

    // The display names of a UI kind (0 to 8) and of a type code; "" for a code without one.
    static CString uiTypeName(int ui);
    static CString dataTypeName(int code);

    CString getcStrUIType() const;
    CString getcStrValidationType() const;
    CString getcStrDataType() const;
    void setUiType(const CString& displayName);
    void setDataType(const CString& displayName);

    CString getMin() const { return m_min; }
    CString getMax() const { return m_max; }
    CString getDefault() const { return m_default; }
    CString getPrefix() const { return m_prefix; }
    CString getSuffix() const { return m_suffix; }
    CFmExtData* getpData() const { return m_pData; }
    CFmExtensionList* getpList() const { return m_pList; }

    // The columns, in file order.
    CString m_name, m_prompt, m_description;
    int m_ui = kEditbox;
    int m_type = kString;
    int m_validation = kNoValidation;
    CString m_warning, m_listFile;
    int m_nFloating = -1;
    int m_display = 1;
    CString m_min, m_max, m_default, m_prefix, m_suffix;

private:
    void createData();
    void deleteData();

    CFmExtensionList* m_pList = nullptr;  // not owned
    CFmExtData* m_pData = nullptr;        // owned
    int m_bUnicValue = 1;
};
