/*
 * Turns a definition line into a field and back, and passes reads and writes of the value to an
 * object chosen by the type code. The UI kind limits which type codes make sense, so changing the
 * kind also adjusts the code. The setters for both take display names, which are looked up in the
 * same tables that produce them. Values outside their limits come back here from the value object,
 * and the validation kind decides whether they are refused.
 */
#include "CFmExtensionElement.h"

#include <initializer_list>

#include "CFmExtData.h"
#include "ZubAtof.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "afxmsgbox.h"
#include "collArray.h"
#include "winuser.h"

namespace {

CString message(UINT number) { return CString(KavrinGetMessage(number)); }

// Display names of the UI kinds 0 to 8; "Sachdaten Info" is a fixed text.
CString uiName(int ui) {
    static const UINT numbers[] = {5298, 5299, 5300, 5301, 5310, 5329, 5330, 5333};
    // Kind 8 must be caught first, as the number table ends at kind 7. Any other kind outside the
    // table gets the name of kind 0.
    if (ui == CFmExtensionElement::kSachdaten) return L"Sachdaten Info";
    return message(ui >= 0 && ui < 8 ? numbers[ui] : 5298);
}

// The first and last code each UI kind takes, and the code it gives a field whose code does not
// fit (index = UI kind; kind 0 takes none).
struct UiCodes {
    int first, last, fallback;
};
// The range 1 to 0 of kind 0 is empty, so no code fits it. For a calculator, a string field's code
// 3 lies below 200 and becomes 202, whereas 205 is kept.
constexpr UiCodes kUiCodes[] = {{1, 0, 3},     {0, 3, 3},     {0, 3, 3},       {0, 3, 3},      {-5, -1, -4},
                                {60, 64, 60}, {50, 51, 50}, {200, 207, 202}, {208, 212, 208}};

struct TypeName {
    int code;
    UINT number;         // message number, 0 for a fixed text
    const wchar_t* text; // the fixed text
};
// Names are also compared when a type is chosen by name, so the leading blank in " A + B" is part
// of the name.
constexpr TypeName kTypeNames[] = {
    {-5, 0, L"Handle Raum Poly"}, {-4, 5311, nullptr}, {-3, 5312, nullptr}, {-2, 5313, nullptr},
    {-1, 5314, nullptr},          {0, 5302, nullptr},  {1, 5303, nullptr},  {2, 5304, nullptr},
    {3, 5305, nullptr},           {50, 5331, nullptr}, {51, 5332, nullptr}, {60, 5335, nullptr},
    {61, 5336, nullptr},          {62, 5441, nullptr}, {63, 5442, nullptr}, {64, 5443, nullptr},
    {200, 0, L" A + B"},          {201, 0, L" A - B"}, {202, 0, L" A x B"}, {203, 0, L" A / B"},
    {204, 0, L" Left(A)"},        {205, 0, L" Right(A)"}, {206, 0, L" Mid(A)"}, {207, 0, L" A ++ B"},
    {208, 0, L"Länge"},           {209, 0, L"Einfp_X"}, {210, 0, L"Einfp_Y"}, {211, 0, L"Endpkt_X"},
    {212, 0, L"Endpkt_Y"}};

// The display name of a type code; "" for a code outside the table.
CString typeName(int code) {
    for (const TypeName& t : kTypeNames)
        if (t.code == code) return t.number != 0 ? message(t.number) : CString(t.text);
    return CString();
}

bool sameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

CFmExtensionElement::CFmExtensionElement(CFmExtensionList* list) : m_pList(list) {}

CFmExtensionElement::~CFmExtensionElement() { deleteData(); }

void CFmExtensionElement::init() {
    if (m_pData != nullptr) m_pData->init();
    else createData();
}

void CFmExtensionElement::createData() {
    // Callers must make sure that no value object exists yet, because the pointer is overwritten
    // without a delete. A code outside all the ranges, such as 100, makes none, which is why the
    // forwarding methods test for null.
    CFmExtData* data = nullptr;
    if (m_type >= -5 && m_type <= -1) data = new CFmExtAutoValue(this);
    else if (m_type == kBoolean) data = new CFmExtDataBoolean(this, m_default.Compare(m_max) == 0 ? 1 : 0);
    else if (m_type == kInteger) data = new CFmExtDataInteger(this, ZubFmAtoi(m_default));
    else if (m_type == kFloating) data = new CFmExtDataFloating(this, ZUB_atof(m_default), m_nFloating);
    else if (m_type == kString) data = new CFmExtDataString(this, m_default);
    else if (m_type == 50 || m_type == 51) data = new CFmExtAutoRectangle(this);
    else if (m_type >= 60 && m_type <= 64) data = new CFmExtAutoAttribute(this);
    else if (m_type >= 200 && m_type <= 207) data = new CFmExtDataCalculator(this, m_nFloating);
    else if (m_type >= 208 && m_type <= 212) data = new CFmExtSachdaten(this);
    if (data != nullptr) m_pData = data;
}

void CFmExtensionElement::deleteData() {
    delete m_pData;
    m_pData = nullptr;
}

int CFmExtensionElement::createFromFile(const CString& line) {
    // The old value object was made for the old type code, so it goes before the columns change.
    deleteData();
    CStringArray pieces;
    const int count = getStringArray(pieces, line, L';');
    // The two tables run in parallel over the fifteen columns, and at each index exactly one of
    // them holds a pointer. Column 4, for instance, is null here and the type code below.
    CString* texts[] = {&m_name, &m_prompt, &m_description, nullptr, nullptr, &m_min,    &m_max,   &m_default,
                        nullptr, &m_warning, &m_prefix,     &m_suffix, &m_listFile, nullptr, nullptr};
    int* numbers[] = {nullptr, nullptr, nullptr, &m_ui,    &m_type,  nullptr, nullptr, nullptr,
                      &m_validation, nullptr, nullptr, nullptr, nullptr, &m_nFloating, &m_display};
    // A short line leaves its missing columns as they were, and pieces after the fifteenth are
    // ignored.
    for (int i = 0; i < count && i < 15; ++i) {
        const CString& piece = pieces[i];
        if (texts[i] != nullptr) *texts[i] = piece;
        else if (i == 13) m_nFloating = piece.IsEmpty() ? -1 : ZubFmAtoi(piece);
        else *numbers[i] = ZubFmAtoi(piece);
    }
    createData();
    return 1;
}

int CFmExtensionElement::writeToFile(CString& line) const {
    // The order must match the tables in createFromFile. Texts are written as they stand, so none
    // may contain the ";" that separates columns.
    line.Format(L"%s;%s;%s;%d;%d;%s;%s;%s;%d;%s;%s;%s;%s;%d;%d;\n", m_name.GetString(), m_prompt.GetString(),
                m_description.GetString(), m_ui, m_type, m_min.GetString(), m_max.GetString(), m_default.GetString(),
                m_validation, m_warning.GetString(), m_prefix.GetString(), m_suffix.GetString(),
                m_listFile.GetString(), m_nFloating, m_display);
    return 1;
}

CString CFmExtensionElement::getcStrValue(int mode) const {
    return m_pData != nullptr ? m_pData->getcStrValue(mode) : CString();
}
CString CFmExtensionElement::getDwgFileValue() const {
    return m_pData != nullptr ? m_pData->getDwgFileValue() : CString();
}
void CFmExtensionElement::setDwgFileValue(const CString& text) {
    if (m_pData != nullptr) m_pData->setDwgFileValue(text);
}
void CFmExtensionElement::setValue(const CString& text) {
    if (m_pData != nullptr) m_pData->setValue(text);
}
// Without a value object there is nothing to check, which counts as valid.
int CFmExtensionElement::isValid() const { return m_pData != nullptr ? m_pData->isValid() : 1; }

int CFmExtensionElement::doValidation() const {
    int result = 1;
    CString marker, label;
    // The limits of a string field are lengths, and the label says so in the message.
    if (m_type == kString) label = L"Länge des Textes: ";
    switch (m_validation) {
        case kNoValidation: break;
        // A warning shows its message but accepts the value; the two stronger kinds refuse it. The
        // marker surrounds the limits, as in "!! [2 ... 5] !!".
        case kWarning: marker = L"!"; break;
        case kStrong: marker = L"!!"; result = 0; break;
        case kMust: marker = L"!!!"; result = 0; break;
        default: return 1;
    }
    CString text;
    text.Format(L"%s\n\n%s: %s \n%s\n%s %s [%s ... %s] %s", L"Außerhalb der vorgegeben Grenzen", m_prompt.GetString(),
                m_name.GetString(), m_warning.GetString(), label.GetString(), marker.GetString(), m_min.GetString(),
                m_max.GetString(), marker.GetString());
    if (m_validation != kNoValidation) {
        CZubAecSpacesApp& app = GetAppFromDbx();
        // State 0 offers just OK. In any other state the user can also cancel, which is recorded
        // as state 2 for the whole application and does not alter the result returned here.
        if (app.iFmValidationState == 0) AfxMessageBox(text, MB_OK);
        else if (AfxMessageBox(text, MB_OKCANCEL) != IDOK) app.iFmValidationState = 2;
    }
    return result;
}

void CFmExtensionElement::setbUnicValue(int flag) {
    m_bUnicValue = flag;
    // Only setting is passed on. After clearing, the value's own flag decides whether it counts as
    // unique.
    if (flag != 0 && m_pData != nullptr) m_pData->setbUnicValue(1);
}

int CFmExtensionElement::dependsOn(const CString& name) const {
    // In these two kinds MIN and MAX can name other fields; in the rest they are not treated as
    // references.
    if (m_ui != kCalculator && m_ui != kAutoAttribute) return 0;
    return sameName(name, m_min) || sameName(name, m_max) ? 1 : 0;
}

CString CFmExtensionElement::uiTypeName(int ui) { return uiName(ui); }
CString CFmExtensionElement::dataTypeName(int code) { return typeName(code); }

CString CFmExtensionElement::getcStrUIType() const { return uiName(m_ui >= 0 && m_ui <= 8 ? m_ui : 0); }

CString CFmExtensionElement::getcStrValidationType() const {
    static const UINT numbers[] = {5306, 5307, 5308, 5338};
    return message(m_validation >= 0 && m_validation <= 3 ? numbers[m_validation] : 5306);
}

CString CFmExtensionElement::getcStrDataType() const {
    if (m_ui <= 0 || m_ui >= 9) return CString();
    // Code 60 and codes foreign to this kind share one message, the same one the name table gives
    // for 60.
    if (m_ui == kAutoAttribute) return m_type >= 61 && m_type <= 64 ? typeName(m_type) : message(5335);
    // Attribute codes under another UI kind are shown with the name of the string type, as are
    // codes without a name.
    if (m_type >= 60 && m_type <= 64) return message(5305);
    const CString name = typeName(m_type);
    return name.IsEmpty() ? message(5305) : name;
}

void CFmExtensionElement::setUiType(const CString& displayName) {
    // Choosing the current kind again must not wipe the columns below. Any other name clears them,
    // even one that matches no kind, while prefix and suffix stay.
    if (sameName(displayName, getcStrUIType())) return;
    m_min.Empty();
    m_max.Empty();
    m_default.Empty();
    m_warning.Empty();
    m_listFile.Empty();
    m_validation = kNoValidation;
    m_nFloating = -1;
    m_display = 1;
    for (int ui = kClick; ui <= kSachdaten; ++ui) {
        if (!sameName(displayName, uiName(ui))) continue;
        m_ui = ui;
        const UiCodes& codes = kUiCodes[ui];
        // A code that also fits the new kind survives: 2 stays 2 from edit box to combo box, but
        // becomes 208 for kSachdaten.
        if (m_type < codes.first || m_type > codes.last) m_type = codes.fallback;
        return;
    }
    m_ui = kNoUi;
    m_type = kString;
}

void CFmExtensionElement::setDataType(const CString& displayName) {
    // The codes a UI kind offers by name, and its code for any other name.
    struct Choice {
        int ui;
        std::initializer_list<int> codes;
        int otherwise;
    };
    // Each row leaves one code of its kind out of the list and gives it as the fallback. For a
    // calculator, " A - B" gives 201, while " A / B" and unknown names both give 203.
    static const Choice choices[] = {{kClick, {0, 1, 2}, 3},
                                     {kEditbox, {0, 1, 2}, 3},
                                     {kComboBox, {0, 1, 2}, 3},
                                     {kAutoValue, {-3, -2, -1, -5}, -4},
                                     {kAutoAttribute, {60, 61, 62, 64}, 63},
                                     {kAutoRectangle, {50}, 51},
                                     {kCalculator, {200, 201, 202, 204, 205, 206, 207}, 203},
                                     {kSachdaten, {208, 209, 210, 211}, 212}};
    for (const Choice& choice : choices) {
        if (choice.ui != m_ui) continue;
        // Set before the search, so it stands when no listed name matches. A field of kind 0 has
        // no row and keeps its code.
        m_type = choice.otherwise;
        for (int code : choice.codes)
            if (sameName(displayName, typeName(code))) {
                m_type = code;
                break;
            }
        return;
    }
}
