/*
 * Turns lengths in metres into label texts and reads what labels need from the drawing: the
 * project zero height and the visibility of a component. The three text functions share one path:
 * labelUnitFor picks factor and decimals, formatNumber prints, withPrefix adds the prefix, and
 * stackIfAsked raises trailing digits last. They do not round to the label's step themselves, so
 * values must go through RoundToStep first. No state is kept between calls.
 */
#include "ArchOpeningLabel.h"

#include <cmath>
#include <cstdio>
#include <cwctype>

#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AcDbViewport.h"
#include "AcDbXrecord.h"
#include "AecDispProps.h"
#include "PlvxDict.h"

namespace {

std::wstring formatNumber(double value, int decimals) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*f", decimals < 0 ? 0 : decimals, value);
    return buffer;
}

std::wstring withPrefix(const std::wstring& prefix, const std::wstring& text) {
    return prefix.empty() ? text : prefix + L" " + text;
}

// Uses the decimals of the chosen unit, not those of the style, because the unit decides where the
// number is split.
void stackIfAsked(std::wstring& text, const LabelUnit& unit, const LabelNumberStyle& style) {
    if (style.stacked) FormatStackedDigits(text, unit.decimals, unit.centimetres, style.textHeight);
}

// The tolerance lets a value just short of a metre through computing error, such as 0.99995, count
// as 1 m.
bool atLeastOneMetre(double metres) { return metres > 1.0 || std::fabs(metres - 1.0) <= 1e-4; }

}  // namespace

double RoundToStep(double value, double step) {
    if (step == 0.0) return value;
    const double scaled = value / step + 0.5;
    double n = std::floor(scaled);
    // Catches halves that floating point leaves a hair too low: 1.0025 with step 0.005 should
    // reach 201, and if it comes out as 200.999999999 it is still raised to 201, giving 1.005.
    if (n + 1.0 - scaled < 1e-8) n += 1.0;
    return n * step;
}

void FormatStackedDigits(std::wstring& text, int decimals, bool isCentimetres, double textHeight) {
    // The last point is taken so that a point in the prefix does no harm; in a split width only
    // the second number is therefore raised.
    const std::size_t point = text.rfind(L'.');
    if (point == std::wstring::npos) return;
    std::size_t split = 0;
    if (isCentimetres && decimals >= 1)
        split = point + 1;
    else if (!isCentimetres && decimals >= 3)
        split = point + 3;
    else
        return;
    if (split > text.size()) return;
    // Centimetres lose the point, as the raised digit replaces it: "88.5" gives "88" and "5".
    // Metres keep it: "1.885" gives "1.88" and "5", while "1.880" ends as "1.88".
    const std::wstring head = text.substr(0, isCentimetres ? point : split);
    const std::wstring tail = text.substr(split);
    if (std::wcstol(tail.c_str(), nullptr, 10) == 0) {
        text = head;
        return;
    }
    wchar_t height[64];
    std::swprintf(height, 64, L"%.4f", textHeight / 2.0);
    text = head + L"\\Q;{\\A1;{\\H" + height + L";\\S " + tail + L";}}";
}

int SplitPropertyNames(const std::wstring& text, std::wstring parts[5]) {
    for (int i = 0; i < 5; ++i) parts[i].clear();
    int count = 0;
    std::size_t start = 0;
    // Stops after four separators, so "a;b;c;d;e;f" leaves "e;f" in the fifth part. An empty text
    // still counts as one, empty, part.
    for (std::size_t found; count < 4 && (found = text.find(L';', start)) != std::wstring::npos; start = found + 1)
        parts[count++] = text.substr(start, found - start);
    parts[count++] = text.substr(start);
    return count;
}

LabelUnit labelUnitFor(int unitMode, double metres, int precision, int precisionCm) {
    switch (unitMode) {
    case 0: return {1.0, precision, false};
    case 1: return {100.0, precisionCm, true};
    case 2: return atLeastOneMetre(metres) ? LabelUnit{1.0, precision, false} : LabelUnit{100.0, precisionCm, true};
    // Millimetres use the centimetre decimals but are not marked as centimetres, so their digits
    // are raised only from three decimals on.
    case 3: return {1000.0, precisionCm, false};
    default: return {1.0, precision, false};
    }
}

std::wstring FormatWidthText(const std::wstring& prefix, double widthMetres, double secondMetres,
                             const LabelNumberStyle& style) {
    // The full width picks the unit, and its decimals serve both parts.
    const LabelUnit unit = labelUnitFor(style.unitMode, widthMetres, style.precision, style.precisionCm);
    const double w = widthMetres * unit.factor;
    std::wstring text;
    if (std::fabs(secondMetres) >= 0.001) {
        // In the mixed mode the second part keeps metres only from 1 m upwards.
        const double s = style.unitMode == 2 ? (atLeastOneMetre(secondMetres) ? secondMetres : secondMetres * 100.0)
                                             : secondMetres * unit.factor;
        const double rest = w - s;
        // In centimetres with one decimal, width 1.76 and second part 0.885 give s = 88.5 and rest
        // = 87.5, so the text is "88.5+87.5".
        const bool partFirst = s > rest;
        text = formatNumber(partFirst ? s : rest, unit.decimals) + L"+" + formatNumber(partFirst ? rest : s, unit.decimals);
    } else {
        text = formatNumber(w, unit.decimals);
    }
    text = withPrefix(prefix, text);
    stackIfAsked(text, unit, style);
    return text;
}

std::wstring FormatHeightText(const std::wstring& prefix, double heightMetres, const LabelNumberStyle& style) {
    const LabelUnit unit = labelUnitFor(style.unitMode, heightMetres, style.precision, style.precisionCm);
    std::wstring text = withPrefix(prefix, formatNumber(heightMetres * unit.factor, unit.decimals));
    stackIfAsked(text, unit, style);
    return text;
}

std::wstring FormatLineValueText(const std::wstring& prefix, double valueMetres, bool levelLine, double rounding,
                                 const std::wstring& plusMinusMark, const LabelNumberStyle& style) {
    const LabelUnit unit = labelUnitFor(style.unitMode, valueMetres, style.precision, style.precisionCm);
    double shown = valueMetres * unit.factor;
    std::wstring sign;
    if (levelLine) {
        // Compares in metres, before the unit factor, as the rounding step is in metres too.
        // Setting the value to 0 also avoids a printed "-0"; a larger negative value brings its
        // minus from the number format.
        if (std::fabs(valueMetres) < rounding) {
            sign = plusMinusMark;
            shown = 0.0;
        } else if (shown > 0.0) {
            sign = L"+";
        }
    }
    std::wstring text = withPrefix(prefix, sign + formatNumber(shown, unit.decimals));
    stackIfAsked(text, unit, style);
    return text;
}

std::wstring plusMinusMark(const std::wstring& fontFileName) {
    std::wstring upper = fontFileName;
    // The search below is case-sensitive, so "txt.shx" must be raised to capitals to match.
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper.find(L".SHX") != std::wstring::npos ? L"%%p" : L"\u00B1";
}

bool ReadProjectZero(double& height, AcDbDatabase* database) {
    height = 0.0;
    AcDbObjectPointer<AcDbDictionary> settings = tundrel::heldOpen(getPlvxDict(L"SETTINGS", false, database));
    AcDbObjectId recordId;
    if (!settings || settings->getAt(L"ZNULL", recordId) != Acad::eOk) return false;
    AcDbObjectPointer<AcDbXrecord> record(recordId, AcDb::kForRead);
    resbuf* items = nullptr;
    // The type is tested before the real is read, because resval is a union.
    const bool found = record.openStatus() == Acad::eOk && record->rbChain(&items) == Acad::eOk && items != nullptr &&
                       items->restype == 140;
    if (found) height = items->resval.rreal;
    // rbChain hands over a chain that the caller must release, whether or not its first item
    // fitted.
    acutRelRb(items);
    return found;
}

bool IsComponentVisible(const AecDispCompEnt* component, bool streamChecksLayers, AcDbObjectId viewportId) {
    if (component == nullptr || !component->isVisible()) return false;
    if (!streamChecksLayers && viewportId.isNull()) return true;
    {
        // The inner block closes the layer before the viewport is opened. Layer "0" returns early
        // and so skips the viewport test as well.
        AcDbObjectPointer<AcDbLayerTableRecord> layer(component->layerId(), AcDb::kForRead);
        const ACHAR* name = nullptr;
        if (layer.openStatus() != Acad::eOk || layer->getName(name) != Acad::eOk || name == nullptr) return false;
        if (std::wstring(name) == L"0") return true;
        if (layer->isOff() || layer->isFrozen() || !layer->isPlottable()) return false;
    }
    AcDbObjectPointer<AcDbViewport> viewport(viewportId, AcDb::kForRead);
    // If no viewport can be opened, the layer tests above have decided and the piece is drawn.
    return viewport.openStatus() != Acad::eOk || !viewport->isLayerFrozenInViewport(component->layerId());
}
