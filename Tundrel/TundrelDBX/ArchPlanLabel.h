// The steps the door, window and window-assembly plan representations share before they hand a
// label to the label core: the drawing's label cache, the installation and formula
// representations found by name, the property set the label settings name, and values read
// through the settings' keys.
#pragma once

#include <string>

#include "AcDbObjectId.h"
#include "AecDispProps.h"
#include "AecPropertySets.h"
#include "AecStream.h"
#include "DispLookup.h"
#include "LabelOffsets.h"
#include "ArchFormeln.h"
#include "ArchInsertDisp.h"
#include "ArchOpLabelDispProps.h"
#include "ArchOpeningLabelDraw.h"
#include "BDP_Settings.h"
#include "LabelCache.h"
#include "TundrelClass.h"

namespace archplan {

using tundrel::heldOpen;

// The properties of exactly `wanted` in force for the entity (of `style`) under the
// representation, open for read; null when the representation or the properties are missing.
AecDbDispProps* propsInForce(AcDbObjectId repId, const AcDbObject* entity, const AcDbObject* style, AcRxClass* wanted);

// The property set the kind's label settings name, open for read, when the label properties
// use the settings, the settings are valid and name a set the object has; else null.
AecDbPropertySet* openLabelSet(const ArchOpLabelDispProps& props, const BDP_Settings& settings, const AcDbObject* object);

// A value of a label key: read from the set when the set is open and the key on (true); a read
// that fails leaves 0 and an empty text.
struct KeyValue {
    double number = 0.0;
    std::wstring text;
    bool isText = false;
};
bool readKey(const BDP_Settings& settings, const AecDbPropertySet* set, int keyIndex, KeyValue& value);

// The fire-protection text: the value of key "BKL" read as text when the set is open and the
// key on (empty when unreadable), else `fallback`.
std::wstring fireClassText(const BDP_Settings& settings, const AecDbPropertySet* set, const std::wstring& fallback);

// The label of a window or window assembly as far as its installation values, formula set and
// label settings decide it: the value table (1 to 11, value 8 given), the formula values, the
// width and height by the label's dimension mode (0 the size or keys "RB_BREITE"/"RB_HOEHE",
// 1 the size plus the width and height formulas or keys "D_BREITE"/"D_HOEHE", 2 the size less
// twice value 5, other modes `ownSize` or 0), the sill offsets (minus the finished-sill and
// raw-sill formulas when the label shows those lines), value 11 as lintel offset, the
// fire-protection text and the property set. The caller adds the rest.
ArchLabelInput windowLabelInput(const ArchWindowInsertValues& values, double value8, const ArchFormelnDispProps& formulas,
                                ArchOpLabelDispProps& props, const BDP_Settings& settings, AecDbPropertySet* set,
                                double width, double height, bool ownSize);

// Drawing through a scale class: the scale stored, default label properties made for a
// representation that has none (handed to the drawing data for this draw), then `drawBody`.
template <class Rep, class DrawBody>
int drawAtScale(Rep* rep, double scale, AecStreamAcad* stream, AecDispRepTData* data, DrawBody drawBody);

}  // namespace archplan

// Declared in the body of a plan representation's base class.
#define ARCH_DECLARE_PLAN_REP_DRAW()                                         \
    int draw(AecStreamAcad* stream, AecDispRepTData* data) override;        \
    /* The grips of the label pieces (GetLabelGripPoints at m_dScale). */  \
    Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override; \
    /* Moves nothing: only the scale classes move label grips. */           \
    Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices, \
                                       const AcGeVector3d& offset) override; \
    /* The plot scale's denominator, stored by the scale classes (also by their grip calls); */ \
    /* 0 until then. */                                                     \
    mutable double m_dScale = 0.0;

// The grip operations of a plan representation's base class.
#define ARCH_DEFINE_PLAN_REP_GRIPS(CLASS)                                                              \
    Acad::ErrorStatus CLASS::getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const {       \
        return GetLabelGripPoints(this, entity, points);                                               \
    }                                                                                                  \
    Acad::ErrorStatus CLASS::moveGripPointsAt(AcDbEntity*, const AcDbIntArray&, const AcGeVector3d&) { \
        return Acad::eOk;                                                                              \
    }

// A scale class of a plan representation that draws at its scale.
#define ARCH_DECLARE_SCALE_PLAN_REP(CLASS, BASE)                             \
    class TUNDRELDBX_EXPORT CLASS : public BASE {                           \
    public:                                                                 \
        TUNDREL_DECLARE_MEMBERS(CLASS)                                      \
        TUNDREL_DECLARE_REP_NAMING()                                        \
        int draw(AecStreamAcad* stream, AecDispRepTData* data) override;    \
        Acad::ErrorStatus getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const override; \
        /* 157 for an offset of zero length; else the label grips move. */  \
        Acad::ErrorStatus moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices, \
                                           const AcGeVector3d& offset) override; \
    };

#define ARCH_DEFINE_SCALE_PLAN_DRAW(CLASS, BASE, SCALE)                                                \
    int CLASS::draw(AecStreamAcad* stream, AecDispRepTData* data) {                                    \
        return archplan::drawAtScale(this, SCALE, stream, data,                                        \
                                     [this](AecStreamAcad* s, AecDispRepTData* d) { return BASE::draw(s, d); }); \
    }                                                                                                  \
    Acad::ErrorStatus CLASS::getGripPoints(AcDbEntity* entity, AcGePoint3dArray& points) const {       \
        m_dScale = SCALE;                                                                              \
        return BASE::getGripPoints(entity, points);                                                    \
    }                                                                                                  \
    Acad::ErrorStatus CLASS::moveGripPointsAt(AcDbEntity* entity, const AcDbIntArray& indices,         \
                                              const AcGeVector3d& offset) {                            \
        if (offset.isZeroLength()) return Acad::eInvalidOffset;                                        \
        return MoveLabelGrips(SCALE, this, entity, indices, offset);                                   \
    }

// ---- template definitions ----

namespace archplan {

template <class Rep, class DrawBody>
int drawAtScale(Rep* rep, double scale, AecStreamAcad* stream, AecDispRepTData* data, DrawBody drawBody) {
    rep->m_dScale = scale;
    // Default properties made for this draw are lent to the data while it runs.
    AcDbObjectPointer<AecDbDispProps> made;
    if (data != nullptr && data->displayProps() == nullptr && data->entity() != nullptr) {
        made = heldOpen(EnsureDefaultDisplayProps(data->entity()->database(), rep));
        data->setDisplayProps(made);
    }
    const int result = drawBody(stream, data);
    if (made) data->setDisplayProps(nullptr);
    return result;
}

}  // namespace archplan
