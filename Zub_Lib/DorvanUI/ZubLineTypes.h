// The line types of the working drawing as a small object model: a list of line types, each with
// its list of dashes, read from the drawing's line-type table.
#pragma once

#include "AcGeVector2d.h"
#include "CObject.h"
#include "CString.h"
#include "collList.h"
#include "AcDbObjectId.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// One element of a pattern: length > 0 a dash, < 0 a gap, 0 a dot (drawing units). The shape
// fields are kept but not drawn.
class ZUB_CDash : public CObject {
public:
    ZUB_CDash(double length, AcDbObjectId shapeStyle, int shapeNumber, const AcGeVector2d& shapeOffset,
              double shapeScale)
        : m_length(length), m_shapeStyle(shapeStyle), m_shapeNumber(shapeNumber), m_shapeOffset(shapeOffset),
          m_shapeScale(shapeScale) {}

    double m_length;
    AcDbObjectId m_shapeStyle;
    int m_shapeNumber;
    AcGeVector2d m_shapeOffset;
    double m_shapeScale;
};

// Owns its dashes.
class ZUB_CListDash : public CObList {
public:
    ZUB_CListDash() : CObList(10) {}
    ~ZUB_CListDash() override;
    void deleteAll();
};

class ZUB_CLineType : public CObject {
public:
    ZUB_CLineType(const CString& name, double patternLength, int numDashes)
        : m_name(name), m_patternLength(patternLength), m_numDashes(numDashes) {}

    CString m_name;
    double m_patternLength;
    int m_numDashes;
    ZUB_CListDash m_dashes;  // in pattern order
};

// Owns its line types.
class ZUB_CListLineType : public CObList {
public:
    ZUB_CListLineType() : CObList(10) {}
    ~ZUB_CListLineType() override;
    void deleteAll();
};

// Reads the working drawing's line types into `list` (deleting what it held): 1 when at least
// one was read, else 0. A record that cannot be read ends the reading.
int ZUB_readLineTypes(ZUB_CListLineType& list);
