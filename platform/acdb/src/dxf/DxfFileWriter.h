// Writes a database as an ASCII DXF file of version AC1024 (R2010), UTF-8, CR LF.
//
// Sections: HEADER (DxfHeader.h), CLASSES (the classes of the saved objects that are no
// built-in DXF types, and the classes the drawing's file named, in that file's order first),
// TABLES (VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS (BLOCK,
// the block's entities, ENDBLK for every block table record; the entities of *Model_Space and
// *Paper_Space go to ENTITIES), ENTITIES, OBJECTS (the named-object dictionary first, then the
// objects it owns depth first, then the objects the other sections' objects own, then any
// other object in handle order), EOF. Complex entities are followed by their parts and SEQEND.
// Erased objects are left out.
//
// An object whose dxfOutFields refuses file output (status eNotImplementedYet, as classes
// without a DXF form answer) is written as its DXF name, the groups of its base (AcDbObject or
// AcDbEntity), the marker "100 AcDbDwgStream", "90 <byte count>" and its DWG-filer data in
// "310" chunks of at most 127 bytes, then its extended data. Proxies are written back under
// the DXF name they stand for, with their groups as read.
#pragma once

#include <string>

#include "dxf/DxfGroupReader.h"

class AcDbDatabase;

namespace acdbdxf {

// The text of the file; false (and the error) when an object could not be written.
[[nodiscard]] bool writeDxfText(AcDbDatabase* db, int precision, std::string& text,
                                DxfError& error);

}  // namespace acdbdxf
