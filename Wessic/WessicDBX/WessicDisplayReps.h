// Helpers over the AEC display system of a drawing: the display properties in force for an
// object, display representations by name, their place in the display sets, and the name of the
// current display configuration.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class AcDbDatabase;
class AcDbObject;
class AcRxClass;
class AecDbDispProps;
class AecDbDispRep;
class CStringArray;

// The display properties of exactly the class `propsClass` in force for `object` of style `style`
// under the representation `repId` (`rep`, when given, is that representation open): the object's
// override, else the style's, else the representation's default. Overrides whose properties are
// of another class (a derived one included) are passed over; a default of another class gives
// false. On true `props` is open for read and the caller closes it.
WESSICDBX_EXPORT bool getCurrentDisplayProps(AcDbObject* object, AcDbObject* style, AecDbDispRep* rep,
                                             const AcDbObjectId& repId, AcRxClass* propsClass,
                                             AecDbDispProps*& props);

// The representation of the working drawing for objects of `objectClass` whose view-type display
// name is `name` without regard to case; the null id when there is none.
WESSICDBX_EXPORT AcDbObjectId getDispRep(AcRxClass* objectClass, const CString& name);

// In every display set of the working drawing that holds one of the representations of
// `objectClass` named in `viewNames` (exact names), puts the representation of `repClass` before
// them: those are taken out, the representation added, and they are added again in the order of
// the drawing's representations. Sets holding none of them are left as they are.
WESSICDBX_EXPORT void rearrangeDispReps(AcRxClass* objectClass, AcRxClass* repClass, const CStringArray& viewNames);

// In every display set of the working drawing that holds the representation of `repClass`, moves
// the set's other representations for exactly `objectClass` to the end of the set, behind it.
WESSICDBX_EXPORT void setMyViewFirst(AcRxClass* repClass, AcRxClass* objectClass);

// Adds the representations of the given classes (each may be null) to the standard plan display
// sets of `db`: the 1:200 one to "Plan 1-200", else to the drawing's low-detail plan set; the 1:100
// one to "Plan 1-100", else to the medium-detail set; the 1:50 one to "Plan 1-50", else to the
// high-detail set. A set that holds the representation already is not written.
WESSICDBX_EXPORT void registerViewsForCurrDwg(AcRxClass* repClass50, AcRxClass* repClass100, AcRxClass* repClass200,
                                              AcDbDatabase* db);

// The name of the current display configuration of `db` (null: the working drawing); empty when
// the drawing has none.
WESSICDBX_EXPORT CString ArchGetCurrDispConfName(AcDbDatabase* db = nullptr);
