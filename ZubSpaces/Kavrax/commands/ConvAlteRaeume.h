// Rooms of the older, block-based format: a room-information block reference with extended data
// of "PLAVEX-ARCH" linking it to its outline elements, deductions, parent and child blocks.
// COldRoom reads one such block; ConvertOldRooms turns every old room of the current drawing into
// rooms and space groups and erases the old blocks.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CObject.h"
#include "CString.h"

class KAVRAX_EXPORT COldRoom : public CObject {
public:
    enum eKind { kRoom = 0, kGroup = 1 };

    // Sets the initial values and, with `read`, reads the block.
    COldRoom(const AcDbObjectId& block, int read);

    int m_bValid = 0;
    int m_iKind = kRoom;
    CString m_cStrNumber = L"1";
    CString m_cStrName = L"STANDARD";
    CString m_cStrCovering = L"STANDARD";
    CString m_cStrHeight;
    CString m_cStrBlockName;
    double m_dTextHeight = 1.0;
    double m_dWidthFactor = 1.0;
    AcDbObjectId m_idBlock;
    AcDbObjectIdArray m_aIdsOutline;
    AcDbObjectIdArray m_aIdsDeductions;
    AcDbObjectId m_idNewObject;
    AcDbObjectId m_idParent;
    AcDbObjectIdArray m_aIdsChildren;

private:
    void read(const AcDbObjectId& block);
    void readAttributes();
};

// 1 when the block is an old room that can be converted.
KAVRAX_EXPORT int IsConvertibleOldRoom(const AcDbObjectId& block);
// Converts all old rooms of the current drawing.
KAVRAX_EXPORT void ConvertOldRooms();
// The denominator of the active room-stamp scale: 50, 100 or 200 (none active: 50).
KAVRAX_EXPORT int oldRoomScaleDenominator();
