// The index of a drawing scale in the product's scale table, as drawings store it (an int; -1
// stands for "no scale stored"): 0 the custom scale, 1..21 the listed scales from "M 10:1" to
// "M 1:10000", 12 "M 1:100".
//
// The table itself, with its texts and factors, is ZUB_CScale, which names this enumeration
// ZUB_CScale::eScales. It is defined here, beside the drawing preferences that store the current
// scale, so that they need nothing of the library that holds the table.
#pragma once

namespace zub {

enum eScales : int {
    eScaleCustom = 0,
    eScale10_1 = 1,
    eScale5_1 = 2,
    eScale2_1 = 3,
    eScale1_1 = 4,
    eScale1_2 = 5,
    eScale1_2_5 = 6,
    eScale1_5 = 7,
    eScale1_10 = 8,
    eScale1_20 = 9,
    eScale1_25 = 10,
    eScale1_50 = 11,
    eScale1_100 = 12,
    eScale1_200 = 13,
    eScale1_250 = 14,
    eScale1_500 = 15,
    eScale1_1000 = 16,
    eScale1_2000 = 17,
    eScale1_2500 = 18,
    eScale1_2880 = 19,
    eScale1_5000 = 20,
    eScale1_10000 = 21,
};

}  // namespace zub
