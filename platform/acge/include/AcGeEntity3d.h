// AcGeEntity3d: root of the spatial geometric entities (lines, segments, arcs, planes).
//
// Entities are values with a virtual interface: copy() gives a new object that the caller owns
// and deletes. type() is the entity's run-time type code, isKindOf also answers for the base
// classes (a segment is a kind of linear entity, curve and entity).
#pragma once

#include "AcGe.h"
#include "AcGeContext.h"
#include "AcGePoint3d.h"

class AcGeMatrix3d;

class AcGeEntity3d {
public:
    virtual ~AcGeEntity3d() = default;

    virtual AcGe::EntityId type() const = 0;
    virtual bool isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity3d; }
    virtual AcGeEntity3d* copy() const = 0;

    virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) = 0;
    // The point lies on the entity within tol.equalPoint().
    virtual bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;

protected:
    AcGeEntity3d() = default;
    AcGeEntity3d(const AcGeEntity3d&) = default;
    AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
