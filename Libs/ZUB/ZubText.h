// A single-line text in model space of the working drawing, with style, layer, colour and
// alignment.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Creates the text and fills `entityName` with its name; 1 on success.
//   insertPoint    the position (the point (0, 0, 1) when null);
//   alignPoint     the alignment point, set when either mode is not 0 (the position when null);
//   rotation, height as the text takes them; `unused` is not read;
//   styleName      a text style of the drawing, whose width factor the text takes; null, empty or
//                  unknown: the drawing's default style and width factor 1.0;
//   layer          made sure to exist (not made current) and set when given;
//   color          below 0 or above 256 is by layer (256); other values than 256 are set;
//   normal         the text's normal (the z axis when null);
//   horizontalMode, verticalMode  the host's text alignment modes (AcDb::TextHorzMode/VertMode).
// 0, reported, for an empty text, without a working drawing, when the text cannot be made, and
// when the drawing refuses to take it (the text is then deleted; `entityName` is not touched).
DORVAN18_EXPORT int ZUB_CreateText(const ACHAR* text, const ACHAR* layer, int color,
                                   const ads_real* insertPoint, const ads_real* alignPoint,
                                   ads_real rotation, ads_real unused, ads_real height,
                                   const ACHAR* styleName, const ads_real* normal,
                                   ads_name entityName, int horizontalMode, int verticalMode);
