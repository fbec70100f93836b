// Builds a database from a parsed DXF file (DxfDocument.h).
//
// Handles are kept as read. Records without a handle, with an empty one or with one that an
// earlier record holds already get new handles above every handle of the file; references to
// a handle held twice go to its first holder. The file's tables and named-object dictionary
// become the database's own (the database made with AcDbDatabase(false) has them already).
// References to objects further down the file are resolved through stubs made for their handles
// before the objects come. Objects of classes that are not loaded, or whose class refuses the
// data, become proxies (AcDbProxyObject.h); objects saved as DWG data in 310 chunks (because
// their class has no DXF form) are read back through dwgInFields.
//
// Files from older programs are completed as the host does: subclass markers are supplied for
// records without any, the model and paper space blocks, layer "0", the line types ByBlock,
// ByLayer and Continuous, the text and dimension style "Standard", the application "ACAD", the
// viewport "*Active", the "ACAD_GROUP" dictionary and the "ACAD_MLINESTYLE" dictionary with its
// style "STANDARD" are made when the file lacks them, and the applications named by extended
// data are registered.
#pragma once

#include "dxf/DxfDocument.h"
#include "dxf/DxfExtras.h"

class AcDbDatabase;

namespace acdbdxf {

// The subclass marker under which objects without a DXF form keep their DWG data.
inline constexpr const wchar_t* kDwgStreamMarker = L"AcDbDwgStream";

// db must be a database made with AcDbDatabase(false) and not changed since. Building does not
// fail: whatever a file can get wrong is found while it is parsed, before db is touched, and a
// record whose object does not fit is kept as a proxy or left out, as documented above.
void buildDatabase(const DxfDocument& doc, AcDbDatabase* db, DxfExtras& extras);

// Whether db is as AcDbDatabase(false) made it: its tables and named-object dictionary, empty.
bool isEmptyDatabase(const AcDbDatabase* db);

}  // namespace acdbdxf
