/*
 * Estimates the box of a text from its groups without measuring a font, with the lower left corner
 * at the origin.
 */
#include <cwchar>

#include "acedads.h"
#include "adscodes.h"
#include "adsdef.h"

int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2) {
    const ACHAR* text = nullptr;
    // The negative start value makes a missing height fail the check below, while a missing width
    // factor counts as 1.
    double height = -1.0, width = 1.0;
    for (const resbuf* rb = args; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == 1) text = rb->resval.rstring;
        else if (rb->restype == 40) height = rb->resval.rreal;
        else if (rb->restype == 41) width = rb->resval.rreal;
    }
    if (text == nullptr || height < 0.0 || pt1 == nullptr || pt2 == nullptr) return RTERROR;
    pt1[0] = pt1[1] = pt1[2] = 0.0;
    // Four characters at height 2.0 and factor 1.0 give 0.6 * 2.0 * 4 = 4.8.
    pt2[0] = 0.6 * height * width * static_cast<double>(std::wcslen(text));
    pt2[1] = height;
    pt2[2] = 0.0;
    return RTNORM;
}
