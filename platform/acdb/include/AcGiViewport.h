// AcGiViewport: the viewport a drawable is drawn in by viewportDraw, with its view.
//
// Eye coordinates look along the negative z axis of the eye system from the camera location
// towards the target.
#pragma once

#include "AcGeMatrix3d.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "adesk.h"

class AcGiViewport {
public:
    virtual ~AcGiViewport() = default;

    virtual void getModelToEyeTransform(AcGeMatrix3d& modelToEye) const = 0;
    virtual void getEyeToModelTransform(AcGeMatrix3d& eyeToModel) const = 0;
    virtual void getWorldToEyeTransform(AcGeMatrix3d& worldToEye) const = 0;
    virtual void getEyeToWorldTransform(AcGeMatrix3d& eyeToWorld) const = 0;
    virtual Adesk::Boolean isPerspective() const = 0;
    virtual void getCameraLocation(AcGePoint3d& location) const = 0;
    virtual void getCameraTarget(AcGePoint3d& target) const = 0;
    virtual void getCameraUpVector(AcGeVector3d& upVector) const = 0;
    // The direction from the target to the camera (the host's VIEWDIR).
    virtual AcGeVector3d viewDir() const = 0;
    virtual Adesk::ULongPtr viewportId() const = 0;
    virtual Adesk::Int16 acadWindowId() const = 0;
    virtual void getViewportDcCorners(AcGePoint2d& lowerLeft, AcGePoint2d& upperRight) const = 0;
};
