// The FM values of a room or hierarchy node: two parallel string arrays (names, stored values)
// shown and edited through an FM definition list, with the question what becomes of values
// whose field the definition no longer has.
#include "QuorvelSpaceBase.h"

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "afxmsgbox.h"
#include "winuser.h"

namespace {

constexpr UINT kMsgFieldGone = 5321;
constexpr UINT kMsgKeepAllGone = 5322;
constexpr int kYesNo = 0;  // type code of yes/no fields

bool isEditedKind(int ui) {
    return ui == CFmExtensionElement::kClick || ui == CFmExtensionElement::kEditbox ||
           ui == CFmExtensionElement::kComboBox;
}

// The stored value `value` shown for one more object: the list's value when it shows one object,
// else the field loses its unique flag when the objects differ.
void takeValue(CFmExtensionList* list, CFmExtensionElement* field, const CString& value) {
    if (list->getbUnicValue() != 0) {
        field->setDwgFileValue(value);
    } else if (field->getbUnicValue() != 0 && field->getDwgFileValue() != value) {
        field->setbUnicValue(0);
        if (CFmExtData* data = field->getpData()) data->setbUnicValue(0);
    }
}

}  // namespace

CFmExtensionList* QuorvelSpaceBase::setToFmExtList() {
    CFmExtensionList* list = GetAppFromDbx().getFmExtensionListFromObj(this, nullptr);
    if (list == nullptr) return nullptr;
    list->init();
    return setToFmExtList(list) != 0 ? list : nullptr;
}

int QuorvelSpaceBase::setToFmExtList(CFmExtensionList* list) {
    if (list == nullptr) return 0;
    CStringArray names, values;
    if (getCStringArrayMember(kFmNames, names) == 0 || getCStringArrayMember(kFmValues, values) == 0) return 0;
    list->setCurSpace(this);
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* field = static_cast<CFmExtensionElement*>(list->GetNext(pos));
        if (field == nullptr) continue;
        int index = -1;
        const bool stored = ZUB_strArrayHas(field->m_name, names, index, 0) != 0 && index >= 0 && index < values.GetSize();
        if (isEditedKind(field->m_ui)) {
            if (stored) {
                takeValue(list, field, values.GetAt(index));
            } else if (field->m_type == kYesNo) {
                field->setDwgFileValue(field->getDefault() == field->getMin() ? L"0" : L"1");
            } else if (!field->getDefault().IsEmpty()) {
                field->setDwgFileValue(field->getDefault());
            }
        } else if (field->m_ui == CFmExtensionElement::kAutoAttribute && field->m_type == 62 && stored) {
            // A stored choice means the room's row offers choices.
            const CString& value = values.GetAt(index);
            if (auto* data = dynamic_cast<CFmExtAutoAttribute*>(field->getpData())) data->setbVariable(value.IsEmpty() ? 0 : 1);
            if (!value.IsEmpty()) takeValue(list, field, value);
        }
    }
    return 1;
}

int QuorvelSpaceBase::setFromFmExtList(CFmExtensionList* list) {
    if (list == nullptr) return 0;
    CStringArray names, values;
    if (getCStringArrayMember(kFmNames, names) == 0 || getCStringArrayMember(kFmValues, values) == 0) return 0;
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Stored values whose field is gone: asked one by one until the user keeps all of them.
    for (int i = 0; i < names.GetSize();) {
        if (list->getAt(names.GetAt(i)) != nullptr || app.getbKeepOldData() != 0) {
            ++i;
            continue;
        }
        CString question;
        question.Format(KavrinGetMessage(kMsgFieldGone), names.GetAt(i).GetString());
        if (AfxMessageBox(question, MB_YESNO) == IDYES) {
            if (AfxMessageBox(KavrinGetMessage(kMsgKeepAllGone), MB_YESNO) == IDYES) app.setbKeepOldData(1);
            ++i;
        } else {
            names.RemoveAt(i);
            if (i < values.GetSize()) values.RemoveAt(i);
        }
    }
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* field = static_cast<CFmExtensionElement*>(list->GetNext(pos));
        if (field == nullptr || field->getpData() == nullptr || field->getpData()->getbUnicValue() == 0) continue;
        int index = -1;
        if (ZUB_strArrayHas(field->m_name, names, index, 0) != 0 && index >= 0) {
            while (values.GetSize() <= index) values.Add(CString());
            values.SetAt(index, field->getDwgFileValue());
        } else {
            names.Add(field->m_name);
            while (values.GetSize() < names.GetSize() - 1) values.Add(CString());
            values.Add(field->getDwgFileValue());
        }
    }
    setCStringArrayMember(kFmNames, names);
    setCStringArrayMember(kFmValues, values);
    return 1;
}
