// The label offsets of an opening: per plot scale, nine displacement vectors of the label pieces
// (0 width text, 1 height text, 2 to 5 label lines, 6 fire-protection text, 7 position-number
// block, 8 position-number text) and three switches (1 position number turned, 2 lintel line
// shown, 3 material change), kept in the opening's extended data under "ARCH_OFFS_50",
// "ARCH_OFFS_100" or "ARCH_OFFS_200" (any other scale).
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "TundrelClass.h"
#include "adsdef.h"

class AcDbEntity;
class AcRxClass;
class AecDbDispRep;
class AecDbEntity;

// The application name of a scale.
TUNDRELDBX_EXPORT const ACHAR* labelOffsetsAppName(double scale);

// Appends the stored vectors to `offsets`; true when all nine and the three switches were read.
// An older chain of nine vectors alone gets the three switches written back: switch 1 clear,
// switches 2 and 3 the defaults of getFlagValuesForEED (clear when the representations or their
// properties cannot be found); true when that write succeeds.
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

// The grip points of the label pieces the representation draws for the entity, in drawing
// order (width text, height text, visible label lines, fire-protection text, position-number
// block and text), found by drawing the entity into a grip stream. Status 0.
TUNDRELDBX_EXPORT Acad::ErrorStatus GetLabelGripPoints(const AecDbDispRep* rep, AcDbEntity* entity,
                                                       AcGePoint3dArray& gripPoints);
// Adds the displacement to the offsets of the moved label pieces (the position-number block
// takes its text along) and stores the chain of the scale. Nothing changes during "STRETCH"
// (status 0); a chain that cannot be stored gives the status of storing it.
TUNDRELDBX_EXPORT Acad::ErrorStatus MoveLabelGrips(double scale, AecDbDispRep* rep, AcDbEntity* entity,
                                                   const AcDbIntArray& gripIndices, const AcGeVector3d& displacement);

// The classes of the plan label representations of an opening kind (0 window, 1 door, 2 window
// assembly) at 1:50, 1:100 and 1:200, told by the module when it loads: the representations
// stand above the offsets, whose grips they draw.
using LabelRepClass = AcRxClass* (*)();
void setLabelRepClasses(int kind, LabelRepClass at50, LabelRepClass at100, LabelRepClass at200);
