// The few reads and writes of stamp settings and area groups that the Space description page,
// the room creation dialog and the writing of designations make on objects of the drawing.
//
// Stamp settings per variant (0, 1, 2: the plot scales 1:50, 1:100, 1:200) go to the room's own
// accessors (the setters rebuild the stamp); area groups go through their wrapper
// (ZUB_CAecAreaGroup), which knows the drawing's groups from the spaces application.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;
class CWnd;
class QuorvelSpaceBase;

namespace zubpage {

KAVRAX_EXPORT int getbTakeBlock(const QuorvelSpaceBase* object, int variant);
KAVRAX_EXPORT CString getcStrBlockName(const QuorvelSpaceBase* object, int variant);
KAVRAX_EXPORT double getdTexthoehe(const QuorvelSpaceBase* object, int variant);
KAVRAX_EXPORT double getdBreitenfaktor(const QuorvelSpaceBase* object, int variant);
// The object must be open for write.
KAVRAX_EXPORT void setbTakeBlock(QuorvelSpaceBase* object, int variant, int shown);
KAVRAX_EXPORT void setcStrBlockName(QuorvelSpaceBase* object, int variant, const CString& name);
KAVRAX_EXPORT void setdTexthoehe(QuorvelSpaceBase* object, int variant, double height);
KAVRAX_EXPORT void setdBreitenfaktor(QuorvelSpaceBase* object, int variant, double factor);

// The area groups without a parent, in drawing order.
int getAllRootAreaGroups(AcDbObjectIdArray& roots, AcDbDatabase* db);
// The first area group of the drawing whose members hold the area or group `id`; null when none.
KAVRAX_EXPORT AcDbObjectId getParentAreaGroupOf(const AcDbObjectId& id);
// Makes the area (or group) a member of the group, out of a former parent in the trees above
// it; non-zero on success.
int addChildToAreaGroup(const AcDbObjectId& group, const AcDbObjectId& child);
// Whether the id names an area group that can be read.
bool isAreaGroup(const AcDbObjectId& id);
// Empties the combo box and adds the root area group of the room preferences with the groups
// below it, by name, their ids as item data.
int fillAreaGroupComboBox(CWnd* combo, AcDbDatabase* db);
// Selects the entry whose item data is `id`; -1 (no selection) when none matches.
int selectItemData(CWnd* combo, const AcDbObjectId& id);

// The defaults for new spaces: room name := preferences member 0, else the STANDARD room
// designation; floor covering := member 1, else the STANDARD covering; area group := member 2,
// else member 4, else the drawing's first root area group, else null.
void defaultDesignations(AcDbObjectId& name, AcDbObjectId& covering, AcDbObjectId& areaGroup);
// The varies marker " varies" (text 5004).
CString variesText();
// The block name cut before its first "." ("Raum1.dwg" -> "Raum1"; a name without "." -> "").
CString nameBeforeDot(const CString& name);
// The stamp block settings of spaces (true) or space groups (false) from the room preferences;
// the names, with ".dwg", only when both string arrays hold three entries each.
void readBlockSettings(bool spaces, int shown[3], double heights[3], double widths[3], CString names[3]);

}  // namespace zubpage
