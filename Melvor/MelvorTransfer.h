// The furniture transfer of the market manager: the objects of a drawing collected with the
// reference points that stand for them, tested against the outlines of named zones of the shell
// drawing, the department borders of those zones, and the check of the shell drawing's top area
// group. The transfer list is one list of the application; each use empties it first.
#pragma once

#include <memory>
#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CObject.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

class MELVOR_EXPORT CTransObject : public CObject {
public:
    ~CTransObject() override = default;
    int pointCount() const { return static_cast<int>(points.size()); }

    AcDbObjectId object;
    std::vector<AcGePoint3d> points;  // none for objects collected without points
    CString className;
    CString handle;  // hexadecimal
};

using CTransObjectList = std::vector<std::unique_ptr<CTransObject>>;

// The application's transfer list.
MELVOR_EXPORT const CTransObjectList& transObjects();
// Appends the model-space objects (null database: the working one) whose layer name begins with
// the prefix, ignoring case; zones and spaces are left out. The length of the list afterwards.
MELVOR_EXPORT int collectTransObjects(AcDbDatabase* database, const wchar_t* layerPrefix);
MELVOR_EXPORT void clearTransObjects();
// Appends the object of every transfer object, in list order.
MELVOR_EXPORT void appendTransObjectIds(AcDbObjectIdArray& ids);
// Appends, without points, every model-space entity whose layer is not the named one (ignoring
// case). The length of the list afterwards.
MELVOR_EXPORT int collectEntitiesOffLayer(AcDbDatabase* database, const wchar_t* layerName);
// Appends the transfer objects lying in the named zones of the shell drawing (once per zone) and
// the border polylines made there for the outlines of those zones; a zone that is missing is
// reported and passed over. False only when the drawing has no top area group.
MELVOR_EXPORT bool collectObjectsInZones(AcDbDatabase* shell, const std::vector<CString>& zoneNames,
                                         AcDbObjectIdArray& ids);
// True when the shell drawing's top area group is the root "Gross Floor Area" (stored as its top
// area group when none is held yet); otherwise the user is told what is wrong.
MELVOR_EXPORT bool checkShellRootAreaGroup(AcDbDatabase* shell);
