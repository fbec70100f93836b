// The texts of an opening's plan label: values rounded to the label's step and shown in metres,
// centimetres or millimetres, split widths, level lines with their sign, raised trailing digits,
// and the property names of a label. Prefixes and signs taken from the drawing are joined to the
// formatted number as they are, never used as a format.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "TundrelClass.h"

class AcDbDatabase;
class AecDispCompEnt;

// The value rounded to the step (the step 0 keeps it): n = floor(value / step + 0.5), raised by
// one when value / step + 0.5 lies within 1e-8 below n + 1; n x step.
TUNDRELDBX_EXPORT double RoundToStep(double value, double step);

// Raises the trailing digits of a formatted value: a centimetre value with at least one decimal
// is split at its last "."; any other value with at least three decimals two digits behind its
// last ".". A tail that reads as a number other than 0 becomes a stacked fraction of half the
// text height ("head\Q;{\A1;{\H<h/2>;\S tail;}}"); a zero tail is dropped.
TUNDRELDBX_EXPORT void FormatStackedDigits(std::wstring& text, int decimals, bool isCentimetres, double textHeight);

// Splits "a;b;c" into at most five parts (the fifth keeps any further ";"); the number of parts.
TUNDRELDBX_EXPORT int SplitPropertyNames(const std::wstring& text, std::wstring parts[5]);

// The unit a value in metres is shown in by the unit mode (0 metres, 1 centimetres, 2 metres
// from 1 m upwards and centimetres below, 3 millimetres) with the decimals for metres and for
// centimetres or millimetres. Centimetre values are stacked as such.
struct LabelUnit {
    double factor = 1.0;
    int decimals = 0;
    bool centimetres = false;
};
TUNDRELDBX_EXPORT LabelUnit labelUnitFor(int unitMode, double metres, int precision, int precisionCm);

// How a label's numbers look: the unit mode and decimals, whether trailing digits are raised,
// and the text height they are raised with.
struct LabelNumberStyle {
    int unitMode = 1;
    int precision = 0;
    int precisionCm = 0;
    bool stacked = false;
    double textHeight = 0.0;
};

// The width text: the rounded width in metres, and the rounded second part of a split width
// (shown when at least 0.001 in size): "<prefix> <larger>+<other>" (on a tie width minus part
// first) or "<prefix> <width>"; no blank without a prefix.
TUNDRELDBX_EXPORT std::wstring FormatWidthText(const std::wstring& prefix, double widthMetres, double secondMetres,
                                               const LabelNumberStyle& style);
// The height text: "<prefix> <height>", or the height alone.
TUNDRELDBX_EXPORT std::wstring FormatHeightText(const std::wstring& prefix, double heightMetres,
                                                const LabelNumberStyle& style);
// A sill or lintel line: the rounded value in metres; a level line gets a sign: the plus-minus
// mark (and the value 0) when the value is smaller in size than the rounding step, "+" for a
// value shown above 0, else none. "<prefix> <sign><value>", or "<sign><value>" without prefix.
TUNDRELDBX_EXPORT std::wstring FormatLineValueText(const std::wstring& prefix, double valueMetres, bool levelLine,
                                                   double rounding, const std::wstring& plusMinusMark,
                                                   const LabelNumberStyle& style);
// The plus-minus mark for a text style's font file: the host's "%%p" code for an SHX font, else
// the character itself.
TUNDRELDBX_EXPORT std::wstring plusMinusMark(const std::wstring& fontFileName);

// The project zero height stored by the companion application in the product dictionary
// "SETTINGS" (entry "ZNULL", first value of group 140); false (and 0) when there is none.
TUNDRELDBX_EXPORT bool ReadProjectZero(double& height, AcDbDatabase* database = nullptr);

// Whether a label piece of the display component is drawn: not when the component is off;
// always when the stream checks no layers and has no viewport; otherwise not when its layer
// cannot be opened, is off, frozen or not plotted (layer "0" always counts), nor when it is
// frozen in the stream's viewport.
TUNDRELDBX_EXPORT bool IsComponentVisible(const AecDispCompEnt* component, bool streamChecksLayers,
                                          AcDbObjectId viewportId);
