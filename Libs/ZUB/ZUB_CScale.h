// ZUB_CScale: the drawing scales the product knows (a table of 22 entries, index
// ZUB_CScale::eScales), their display texts and factors, the current scale of the working
// drawing and the scale variant of a layer name.
//
// Entry 0 is the custom scale. Its factor (0 at start) and its text ("...anderer" at start) are
// held once for the whole process, not per drawing: setting a custom factor overwrites both,
// setting any standard scale puts the text back to "...anderer" and keeps the factor.
//
// Factors are compared with the tolerance 1e-5; a factor of 0 stands for the default scale
// "M 1:100" (index 12). The current scale itself is stored in the drawing's preferences object
// (ArchCDrawingPrefs); this class keeps only the table.
#pragma once

#include "CString.h"
#include "ZubScaleIndex.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class DORVAN18_EXPORT ZUB_CScale {
public:
    // The table index, stored as an int in drawings; -1 stands for "no scale stored".
    using eScales = zub::eScales;
    using enum zub::eScales;
    // The number of table entries.
    static constexpr int kNumberOfScales = 22;
    // The scale a factor of 0 stands for, and the one taken when a drawing has no scale yet.
    static constexpr eScales kDefaultScale = eScale1_100;

    virtual ~ZUB_CScale();

    // 12 for a factor within 1e-5 of 0; else the first index 1..21 whose factor lies within
    // 1e-5; else 0 (custom).
    static eScales getScaleFromFactor(double factor);
    // The factor of the table entry (the custom factor for 0). An index outside the table is
    // reported and gives the factor of the default scale.
    static double getScaleFactor(eScales scale);
    // The factor of the working drawing's current scale; the default scale's factor when the
    // drawing has no scale stored (no preferences object, no working drawing).
    static double getScaleFactor();
    // The text of the table entry ("M 1:100", the custom text for 0). An index outside the
    // table is reported and gives an empty text.
    static CString getScaleText(eScales scale);
    // The text of the working drawing's current scale (the default scale's text when the drawing
    // has no scale stored).
    static CString getCurrentScaleText();
    // The current scale of the working drawing as stored in its preferences object; -1 when the
    // drawing has none (or there is no working drawing): no index of the table.
    static eScales getCurrentScale();
    // Stores the index of the factor as the working drawing's current scale (creating its
    // preferences when missing). A factor of no table entry becomes the custom scale with the
    // text "M 1:<factor with three decimals>".
    static void setCurrentScale(double factor);
    // The number of table entries (22).
    static int getNumberOfScales();
    // Empties the combo box and adds the 22 texts in index order; 1. A null combo box is
    // reported and gives 0. Any combo box with ResetContent and AddString (CComboBox).
    template <class ComboBox>
    static int fillComboBox(ComboBox* comboBox) {
        if (comboBox == nullptr) return reportNullComboBox();
        comboBox->ResetContent();
        for (int scale = zub::eScaleCustom; scale < kNumberOfScales; ++scale)
            comboBox->AddString(getScaleText(static_cast<eScales>(scale)));
        return 1;
    }
    // The layer name padded with "_" to at least five characters, its fifth character replaced
    // by the layer digit of the scale (WAND and 12 give WAND6). An index outside the table is
    // reported and leaves the name unchanged.
    static void makeLayerToScaleLayer(CString& layerName, eScales scale);

private:
    // Reports a missing combo box; 0.
    static int reportNullComboBox();
};
