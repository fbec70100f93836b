// The label offsets of an opening: per plot scale, nine displacement vectors of the label pieces
// (0 width text, 1 height text, 2 to 5 label lines, 6 fire-protection text, 7 position-number
// block, 8 position-number text) and three switches (1 position number turned, 2 lintel line
// shown, 3 material change), kept in the opening's extended data under "ARCH_OFFS_50",
// "ARCH_OFFS_100" or "ARCH_OFFS_200" (any other scale).
#pragma once

#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "TundrelClass.h"
#include "adsdef.h"

class AcDbEntity;
class AecDbEntity;

// The application name of a scale.
TUNDRELDBX_EXPORT const ACHAR* labelOffsetsAppName(double scale);

// Appends the stored vectors to `offsets`; true when all nine and the three switches were read.
// An older chain of nine vectors alone gets the three switches (all clear) written back.
TUNDRELDBX_EXPORT bool getCurrOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool& turnPosNr,
                                      bool& showLintel, bool& materialChange);
// Writes nine zero vectors with switch 1 clear and the two switches given; appends nine zero
// vectors to `offsets`.
TUNDRELDBX_EXPORT void initOffsets(double scale, AcDbEntity* entity, AcGeVector3dArray& offsets, bool showLintel,
                                   bool materialChange);
// The chain of the first nine vectors and the switches; the caller releases it.
TUNDRELDBX_EXPORT resbuf* getOffsetEED(double scale, const AcGeVector3dArray& offsets, bool turnPosNr, bool showLintel,
                                       bool materialChange);
// The default switches 2 and 3 of an opening without stored offsets: the lintel line when the
// label properties in force for the label representation hold line code 2 (written only when
// they are found), the material change as the fire-protection switch of the installation
// properties in force (written only when found). Whether the installation properties were found.
TUNDRELDBX_EXPORT bool getFlagValuesForEED(double scale, AecDbEntity* entity, AcDbObjectId labelRepId,
                                           AcDbObjectId installRepId, bool& showLintel, bool& materialChange);
