// AcGeEntity2d: root of the planar geometric entities (lines, segments, arcs).
//
// Entities are values with a virtual interface: copy() gives a new object that the caller owns
// and deletes. type() is the entity's run-time type code, isKindOf also answers for the base
// classes (a segment is a kind of linear entity, curve and entity).
#pragma once

#include "AcGe.h"
#include "AcGeContext.h"
#include "AcGePoint2d.h"

class AcGeMatrix2d;

class AcGeEntity2d {
public:
    virtual ~AcGeEntity2d() = default;

    virtual AcGe::EntityId type() const = 0;
    virtual bool isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity2d; }
    virtual AcGeEntity2d* copy() const = 0;

    virtual AcGeEntity2d& transformBy(const AcGeMatrix2d& xfm) = 0;
    // The point lies on the entity within tol.equalPoint().
    virtual bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;

protected:
    AcGeEntity2d() = default;
    AcGeEntity2d(const AcGeEntity2d&) = default;
    AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
