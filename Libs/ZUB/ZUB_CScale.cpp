/*
 * Translates between scale factors, table indices, texts and layer digits through one constant
 * table whose rows must stay in the order of eScales. Setting a scale turns the factor into an
 * index and stores only that index in the drawing preferences; reading takes the index back and
 * looks up its row. The custom row holds placeholders, so its factor and text come from a
 * process-wide object that is filled before the index is stored.
 */
#include "ZUB_CScale.h"

#include <cmath>
#include <string>

#include "ArchCDrawingPrefs.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"ZUB_CScale";
// Factors closer than this are the same scale.
using zub::detail::kTolerance;
constexpr const wchar_t* kCustomText = L"...anderer";

struct ScaleEntry {
    const wchar_t* text;  // null for the custom entry
    double factor;        // 0 for the custom entry (its factor is kept apart)
    // Several scales share a digit (1:20 and 1:25 both have 4, custom and 1:1000 both have 9), so
    // a digit cannot be turned back into a scale.
    wchar_t layerDigit;
};

// Indexed by ZUB_CScale::eScales.
constexpr ScaleEntry kScaleTable[ZUB_CScale::kNumberOfScales] = {
    {nullptr, 0.0, L'9'},         {L"M 10:1", 0.1, L'0'},      {L"M 5:1", 0.2, L'0'},
    {L"M 2:1", 0.5, L'0'},        {L"M 1:1", 1.0, L'0'},       {L"M 1:2", 2.0, L'1'},
    {L"M 1:2.5", 2.5, L'1'},      {L"M 1:5", 5.0, L'2'},       {L"M 1:10", 10.0, L'3'},
    {L"M 1:20", 20.0, L'4'},      {L"M 1:25", 25.0, L'4'},     {L"M 1:50", 50.0, L'5'},
    {L"M 1:100", 100.0, L'6'},    {L"M 1:200", 200.0, L'7'},   {L"M 1:250", 250.0, L'7'},
    {L"M 1:500", 500.0, L'8'},    {L"M 1:1000", 1000.0, L'9'}, {L"M 1:2000", 2000.0, L'9'},
    {L"M 1:2500", 2500.0, L'9'},  {L"M 1:2880", 2880.0, L'9'}, {L"M 1:5000", 5000.0, L'9'},
    {L"M 1:10000", 10000.0, L'9'},
};

// The custom scale, one for the whole process.
struct CustomScale {
    double factor = 0.0;
    std::wstring text = kCustomText;
};

// The object is built at the first call, so it does not depend on the order in which static
// objects of other source files are initialised.
CustomScale& customScale() {
    static CustomScale custom;
    return custom;
}

bool inTable(int scale) { return scale >= 0 && scale < ZUB_CScale::kNumberOfScales; }

// The tolerance is absolute, not relative: 100.000005 is still 1:100, while 100.001 becomes a
// custom scale.
bool sameFactor(double a, double b) { return std::fabs(a - b) <= kTolerance; }

// The stored scale of the working drawing, or the default scale when none is stored.
ZUB_CScale::eScales currentOrDefault() {
    // The stored value may be -1, so it is tested here; passed on as it is, it would make the
    // getters report an error for a drawing that merely has no scale yet.
    const int scale = ZUB_CScale::getCurrentScale();
    return inTable(scale) ? static_cast<ZUB_CScale::eScales>(scale) : ZUB_CScale::kDefaultScale;
}

}  // namespace

ZUB_CScale::~ZUB_CScale() = default;

ZUB_CScale::eScales ZUB_CScale::getScaleFromFactor(double factor) {
    if (sameFactor(factor, 0.0)) return kDefaultScale;
    // The search starts behind the custom row, whose 0.0 is only a placeholder. A negative factor
    // matches no row and ends as custom.
    for (int scale = eScale10_1; scale < kNumberOfScales; ++scale)
        if (sameFactor(factor, kScaleTable[scale].factor)) return static_cast<eScales>(scale);
    return eScaleCustom;
}

double ZUB_CScale::getScaleFactor(eScales scale) {
    if (!ZUB_CHECK_AS(kSource, inTable(scale))) return kScaleTable[kDefaultScale].factor;
    return scale == eScaleCustom ? customScale().factor : kScaleTable[scale].factor;
}

double ZUB_CScale::getScaleFactor() { return getScaleFactor(currentOrDefault()); }

CString ZUB_CScale::getScaleText(eScales scale) {
    if (!ZUB_CHECK_AS(kSource, inTable(scale))) return CString();
    return scale == eScaleCustom ? CString(customScale().text.c_str()) : CString(kScaleTable[scale].text);
}

CString ZUB_CScale::getCurrentScaleText() { return getScaleText(currentOrDefault()); }

ZUB_CScale::eScales ZUB_CScale::getCurrentScale() {
    // The preferences answer -1 when the working drawing has none.
    return ArchCDrawingPrefs::getCurrentScale(nullptr);
}

void ZUB_CScale::setCurrentScale(double factor) {
    const eScales scale = getScaleFromFactor(factor);
    auto& custom = customScale();
    // A factor of 75 gives index 0, factor 75 and the text "M 1:75.000". A factor of 0 does not
    // come here, because it has already been mapped to the default scale.
    if (scale == eScaleCustom) {
        custom.factor = factor;
        CString text;
        text.Format(L"M 1:%.3lf", factor);
        custom.text = text.GetString();
    } else {
        custom.text = kCustomText;
    }
    ArchCDrawingPrefs::setCurrentScale(scale);
}

int ZUB_CScale::getNumberOfScales() { return kNumberOfScales; }

// Called by the fillComboBox template, which keeps the error reporting call out of the header.
int ZUB_CScale::reportNullComboBox() {
    ZubInternalError(0, kSource, __LINE__);
    return 0;
}

void ZUB_CScale::makeLayerToScaleLayer(CString& layerName, eScales scale) {
    if (!ZUB_CHECK_AS(kSource, inTable(scale))) return;
    // The fifth character carries the scale.
    constexpr int kDigitPosition = 4;
    while (layerName.GetLength() <= kDigitPosition) layerName += L"_";
    // The padding guarantees that this position exists: "AB" at 1:50 grows to "AB___" and becomes
    // "AB__5". A longer name keeps its tail, so "WAND-X" becomes "WAND5X".
    layerName.SetAt(kDigitPosition, kScaleTable[scale].layerDigit);
}
