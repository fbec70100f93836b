// AcGiSubEntityTraits: the properties the primitives drawn next take (colour, layer, line type,
// selection marker, fill, line weight, ...), and AcGiDrawableTraits, the traits a drawable is
// given before it draws (AcGiDrawable::setAttributes, AcDbEntity::setAttributes).
//
// A trait set stays in force for every primitive until it is set again. Colours are ACI
// numbers (0 by block, 256 by layer); the true colour is an AcCmColor. A selection marker
// (the host's graphics-system marker, "gs marker") tells which part of an entity a primitive
// is, for picks and object snaps; 0 (none) by default, markers of entities count from 1.
#pragma once

#include "AcCmColor.h"
#include "AcDbObjectId.h"
#include "AcGiDrawable.h"
#include "acdb.h"
#include "adesk.h"

class AcGiSubEntityTraits {
public:
    virtual ~AcGiSubEntityTraits() = default;

    virtual void setColor(Adesk::UInt16 color) = 0;
    virtual void setTrueColor(const AcCmColor& color) = 0;
    virtual void setLayer(AcDbObjectId layerId) = 0;
    virtual void setLineType(AcDbObjectId linetypeId) = 0;
    virtual void setSelectionMarker(Adesk::LongPtr markerId) = 0;
    virtual void setFillType(AcGiFillType fillType) = 0;
    virtual void setLineWeight(AcDb::LineWeight lineWeight) = 0;
    virtual void setLineTypeScale(double scale = 1.0) = 0;
    virtual void setThickness(double thickness) = 0;

    virtual Adesk::UInt16 color() const = 0;
    virtual AcCmColor trueColor() const = 0;
    virtual AcDbObjectId layerId() const = 0;
    virtual AcDbObjectId lineTypeId() const = 0;
    virtual Adesk::LongPtr selectionMarker() const = 0;
    virtual AcGiFillType fillType() const = 0;
    virtual AcDb::LineWeight lineWeight() const = 0;
    virtual double lineTypeScale() const = 0;
    virtual double thickness() const = 0;
};

class AcGiDrawableTraits : public AcGiSubEntityTraits {};
