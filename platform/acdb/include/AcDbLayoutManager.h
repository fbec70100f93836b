// AcDbLayoutManager: the layouts of a drawing by name (acdbHostApplicationServices()->
// layoutManager()).
//
// A drawing's layouts are the entries of the dictionary "ACAD_LAYOUT" of its named-object
// dictionary; each one belongs to a block record of model or paper space. This platform keeps
// LAYOUT objects as proxies of the class AcDbLayout (with their plot settings as read); a layout
// is named by the name of its "AcDbLayout" part, or by its dictionary key when that part has none.
// Names are compared without regard to case, as the host compares them.
#pragma once

#include "AcDbObjectId.h"
#include "acadstrc.h"
#include "adesk.h"

class AcDbDatabase;

class AcDbLayoutManager {
public:
    // Null pDb: the working database.
    bool layoutExists(const ACHAR* name, const AcDbDatabase* pDb = nullptr) const;
    // The layout's id; null when there is none of that name (or no name, or no database).
    AcDbObjectId findLayoutNamed(const ACHAR* name, const AcDbDatabase* pDb = nullptr) const;
    // A new layout with its own paper-space block record ("*Paper_Space<n>") and default plot
    // settings, entered in the layout dictionary (made when missing). eDuplicateKey when a layout
    // of that name exists, eInvalidInput for an empty name, eNoDatabase without a database.
    Acad::ErrorStatus createLayout(const ACHAR* name, AcDbObjectId& layoutId, AcDbObjectId& blockTableRecId,
                                   AcDbDatabase* pDb = nullptr);
};
