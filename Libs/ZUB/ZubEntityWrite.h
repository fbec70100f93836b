// What the library's entity creators and the block writer share: the layer and colour rule and
// the append to model space.
#pragma once

#include "adsdef.h"

class AcDbDatabase;
class AcDbEntity;

namespace zub::detail {

// The working database of the host (the one GetCurrentDataBase answers); null when there is
// none. Asked of the host directly, so that the creators need nothing of the module frame.
[[nodiscard]] AcDbDatabase* workingDatabase();

// Puts the entity on the layer: test_layer makes sure it exists (not made current, with the
// colour and line type of the layer-definition file when it is new) and the layer is set by
// name. 1 when the layer was set.
[[nodiscard]] int setEntityLayer(AcDbEntity* entity, const ACHAR* layer);

// The colour index an entity receives: -1 becomes 256 (by layer); other values are taken as
// 16-bit colour indices.
[[nodiscard]] int entityColor(int color);

// Appends the entity (not yet in a database) to model space ("*Model_Space", opened for write
// through the block table) of the database and closes it: 1. 0 when the block table or model
// space cannot be opened or the append is refused; the entity is then still the caller's.
[[nodiscard]] int appendToModelSpace(AcDbDatabase* db, AcDbEntity* entity);

// The host's point transforms (acedTrans): user coordinates to the world, and the world to the
// object coordinate system of an extrusion direction. 1 done; 0 when the host refuses (a zero
// direction, for instance). `out` may be `in`.
[[nodiscard]] int transUcsToWcs(const ads_point in, ads_point out);
[[nodiscard]] int transWcsToOcs(const ads_point in, const ads_real* direction, ads_point out);

}  // namespace zub::detail
