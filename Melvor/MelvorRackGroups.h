// Rack group labels: a row of racks of one rotation gets a multi-line text along one long side,
// marked at both ends by short lines, and racks, label and the members of the racks' earlier
// groups go into one new rack group.
#pragma once

#include "AcDbObjectId.h"
#include "AcEditorReactor.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "CString.h"
#include "adsdef.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbExtents;

// The row of racks measured from the box around them and their rotation.
struct RackRow {
    double theta = 0.0;   // the rotation reduced below pi, with its sign
    double depth = 0.0;   // h
    double length = 0.0;  // w
    AcGePoint3d centre, corner;
    AcGeVector3d xDir, yDir;
};
// False where length and depth cannot be had from the box (rotations where cos^2 = sin^2).
MELVOR_EXPORT bool measureRackRow(const AcDbExtents& box, double rotation, RackRow& row);

// The ends of the label line (p1, p2) and of its ticks (p3, p4) on the side of the pick.
struct RackLabelPoints {
    AcGePoint3d p1, p2, p3, p4;
};
MELVOR_EXPORT RackLabelPoints rackLabelPoints(const RackRow& row, const AcGePoint3d& pick, double textSize);

// Waits for the MTEXT command that ARCH_GROUP_RACKS starts and puts the text it makes into the
// rack group.
class MELVOR_EXPORT MtextGroupEditorReact : public AcEditorReactor {
public:
    MtextGroupEditorReact(const ads_name lastEntity, AcDbObjectId groupId);
    ~MtextGroupEditorReact() override;

    void commandEnded(const ACHAR* cmdStr) override;
    void commandCancelled(const ACHAR* cmdStr) override;
    void commandFailed(const ACHAR* cmdStr) override;

private:
    ads_name m_lastEntity;  // {0, 0} when the drawing had no entity
    AcDbObjectId m_groupId;
};

// The common body of ARCH_GROUP_RACKS (empty text: the user types the label) and
// ARCH_GROUP_RACKS_TEXT.
MELVOR_EXPORT void labelRackGroup(const CString& text);
// Removes, deletes and forgets the pending MTEXT reactor; nothing when none is pending.
MELVOR_EXPORT void removeMtextReactor();
// The pending MTEXT reactor; null when none is.
MELVOR_EXPORT MtextGroupEditorReact* pendingMtextReactor();
