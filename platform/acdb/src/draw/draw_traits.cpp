// The traits of nested entities.
#include "draw/draw_traits.h"

#include "AcDbEntity.h"
#include "AcGiSubEntityTraits.h"
#include "core/Lookup.h"
#include "win/text.h"

namespace acdbdraw {

namespace {

// Blocks nested deeper than this are not drawn.
constexpr int kMaxNesting = 16;
// Each thread counts its own depth, so drawings running side by side do not use up each other's
// allowance.
thread_local int nesting = 0;

}  // namespace

Inherited current(const AcGiSubEntityTraits& traits) {
    Inherited s;
    s.color = traits.trueColor();
    s.layer = traits.layerId();
    s.linetype = traits.lineTypeId();
    s.lineWeight = traits.lineWeight();
    return s;
}

void restore(AcGiSubEntityTraits& traits, const Inherited& saved) {
    traits.setTrueColor(saved.color);
    traits.setLayer(saved.layer);
    traits.setLineType(saved.linetype);
    traits.setLineWeight(saved.lineWeight);
}

void applyNested(AcGiSubEntityTraits& traits, const AcDbEntity* ent, const Inherited& parent) {
    const AcCmColor color = ent->color();
    traits.setTrueColor(color.isByBlock() ? parent.color : color);
    const AcDbObjectId layer = ent->layerId();
    // The null test comes first, so recordName is asked only about a real layer id; a null layer
    // is treated like layer "0".
    traits.setLayer(layer.isNull() || acdbcore::recordName(layer) == L"0" ? parent.layer : layer);
    const AcDbObjectId linetype = ent->linetypeId();
    const bool byBlock = !linetype.isNull() && win::equalNoCase(acdbcore::recordName(linetype), L"ByBlock");
    traits.setLineType(byBlock ? parent.linetype : linetype);
    traits.setLineWeight(ent->lineWeight() == AcDb::kLnWtByBlock ? parent.lineWeight : ent->lineWeight());
    traits.setLineTypeScale(ent->linetypeScale());
    traits.setSelectionMarker(0);
}

// The count goes up even when ok() is then false, and the destructor takes it down in both cases,
// so a refused guard leaves no trace. The 17th guard alive at once on a thread is the first to be
// refused.
NestingGuard::NestingGuard() : ok_(++nesting <= kMaxNesting) {}
NestingGuard::~NestingGuard() { --nesting; }

}  // namespace acdbdraw
