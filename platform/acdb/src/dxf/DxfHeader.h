// The HEADER section: the database's header variables by their $ names.
//
// Known variables (one table for reading and writing):
//   $INSBASE 10  $EXTMIN 10  $EXTMAX 10  $LIMMIN 10 (2D)  $LIMMAX 10 (2D)  $REGENMODE 70
//   $LTSCALE 40  $ATTMODE 70  $TEXTSIZE 40  $TEXTSTYLE 7  $CLAYER 8  $CELTYPE 6  $CECOLOR 62
//   $CELTSCALE 40  $ELEVATION 40  $THICKNESS 40  $LUNITS 70  $LUPREC 70  $AUNITS 70
//   $AUPREC 70  $MIRRTEXT 70  $PDMODE 70  $PDSIZE 40  $TILEMODE 70  $ANGBASE 50  $ANGDIR 70
//   $HANDSEED 5  $USERI1-5 70  $USERR1-5 40  $UCSORG/$UCSXDIR/$UCSYDIR 10
//   $PUCSORG/$PUCSXDIR/$PUCSYDIR 10  $CELWEIGHT 370  $INSUNITS 70  $MEASUREMENT 70
//   $PROXYGRAPHICS 70
// written after $ACADVER "AC1024", $ACADMAINTVER 6 and $DWGCODEPAGE "ANSI_1252". Variables the
// database has no member for are kept with the database (DxfExtras.h) and written back after
// the known ones, in the order read, each with its one value (a second value or point, and
// groups of negative code, are dropped, as other readers refuse them). A value the database
// refuses (a UCS whose axes are not perpendicular, a name of no record) leaves the variable at
// its default.
#pragma once

#include "dxf/DxfDocument.h"
#include "dxf/DxfExtras.h"
#include "dxf/DxfGroupWriter.h"

class AcDbDatabase;

namespace acdbdxf {

// Sets the known variables of the file in db (after its tables are read); the others go into
// extras.
void applyHeader(const DxfDocument& doc, AcDbDatabase* db, DxfExtras& extras);

// Writes the HEADER section (with its SECTION and ENDSEC groups).
void writeHeader(const AcDbDatabase* db, const DxfExtras* extras, GroupWriter& out);

}  // namespace acdbdxf
