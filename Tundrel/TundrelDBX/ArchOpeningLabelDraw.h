// Drawing the plan label of a door, window or window assembly into a drawing stream: width and
// height texts across the wall, label lines along it, the fire-protection text, the
// position-number symbol, centre line, leader and the material-change line.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "TundrelClass.h"

class AcDbAttributeDefinition;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbMText;
class AcDbText;
class AcGePoint3d;
class AcGeVector3d;
class AecDbDispRep;
class AecDbOpenFiller;
class AecDbPropertySet;
class AecDbWindowAssembly;
class AecStreamAcad;
class ArchOpLabelDispProps;

// What a plan representation hands to the label core for one label.
struct ArchLabelInput {
    AecDbDispRep* rep = nullptr;
    AecStreamAcad* stream = nullptr;
    ArchOpLabelDispProps* props = nullptr;
    AecDbOpenFiller* opening = nullptr;      // none for a window assembly
    double scale = 100.0;
    double frameDepth = 0.0;                 // drawing units (0 for assemblies)
    double width = 0.0, height = 0.0;        // drawing units
    double metresPerUnit = 0.001;
    double finishedSillOffset = 0.0, rawSillOffset = 0.0, lintelOffset = 0.0;
    int kind = 0;                            // 0 window, 1 door, 2 window assembly
    bool hasFireClass = false;
    std::wstring fireClassText;
    AecDbWindowAssembly* assembly = nullptr; // kind 2 only
    double secondWidth = 0.0;                // second part of a split width; 0: none
    AecDbPropertySet* propertySetData = nullptr;
    bool widthIsText = false, heightIsText = false;
    std::wstring widthText, heightText;
    double leafOffset = 0.0;                 // doors: material-change line at frameDepth - leafOffset
    bool usePassedWidth = false;
    bool secondLabel = false;                // the turned second label of a two-part window
    double secondAngle = 0.0, secondShift = 0.0;
};

// Draws the label; 1 when drawn, 0 when the opening's anchor or its wall cannot be opened
// (nothing drawn then). The caller keeps opening, assembly and property set open for read.
TUNDRELDBX_EXPORT int DrawOpeningLabel(const ArchLabelInput& input);
// The same with the values one by one, in the order of ArchLabelInput.
TUNDRELDBX_EXPORT int DrawOpeningLabel(AecDbDispRep* rep, AecStreamAcad* stream, ArchOpLabelDispProps* props,
                                       AecDbOpenFiller* opening, double scale, double frameDepth, double width,
                                       double height, double metresPerUnit, double finishedSillOffset,
                                       double rawSillOffset, double lintelOffset, int kind, bool hasFireClass,
                                       const std::wstring& fireClassText, AecDbWindowAssembly* assembly,
                                       double secondWidth, AecDbPropertySet* propertySetData, bool widthIsText,
                                       bool heightIsText, const std::wstring& widthText, const std::wstring& heightText,
                                       double leafOffset, bool usePassedWidth, bool secondLabel, double secondAngle,
                                       double secondShift);

// A new multiline text the caller owns: bottom-left attachment, the height, style and contents,
// at the location, turned to the direction less the UCS angle kept by the label cache.
TUNDRELDBX_EXPORT AcDbMText* CreateLabelText(AcDbObjectId textStyle, const AcGePoint3d& location,
                                             const AcGeVector3d& direction, const std::wstring& contents,
                                             double height);

// The block of the position-number symbol in the drawing; false when the drawing has none of
// that name.
TUNDRELDBX_EXPORT bool FindPosNumberBlock(const std::wstring& name, AcDbDatabase* database, AcDbObjectId& blockId);

// A new single-line text (the caller's) made from the block's first attribute definition tagged
// "POSNR" (any case): its properties, style, sizes, modes, position and alignment point.
TUNDRELDBX_EXPORT bool CopyPosNumberAttribute(AcDbBlockTableRecord* block, AcDbText*& text);
