// What the entities' drawing code shares: the traits of nested entities, and a guard against
// blocks that contain themselves.
#pragma once

#include "AcCmColor.h"
#include "AcDbObjectId.h"
#include "acdb.h"

class AcDbEntity;
class AcGiSubEntityTraits;

namespace acdbdraw {

// The traits a block reference passes on: what ByBlock means for its entities, and the layer
// that entities on layer "0" take.
struct Inherited {
    AcCmColor color;
    AcDbObjectId layer;
    AcDbObjectId linetype;
    AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
};

// The traits now in force, to hand on and to restore.
Inherited current(const AcGiSubEntityTraits& traits);
void restore(AcGiSubEntityTraits& traits, const Inherited& saved);

// Sets the entity's own properties as traits: ByBlock colour, line type and line weight take
// the block reference's, and an entity on layer "0" takes the reference's layer.
void applyNested(AcGiSubEntityTraits& traits, const AcDbEntity* ent, const Inherited& parent);

// Counts nested block drawing; false when the nesting is too deep (a block that holds itself).
class NestingGuard {
public:
    NestingGuard();
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace acdbdraw
