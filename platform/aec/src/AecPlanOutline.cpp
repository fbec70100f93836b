/*
 * Scales, centres and places plan outline rings by 2D matrices.
 */
#include "AecPlanOutline.h"

Acad::ErrorStatus aecFitOutline(AecGeRing& ring, double width, double depth) {
    AcGePoint2d a, b;
    ring.getExtents(a, b);
    // Here a is the upper left corner and b the lower right.
    const double sizeX = b.x - a.x, sizeY = a.y - b.y;
    if (!(sizeX > 0.0) || !(sizeY > 0.0)) return Acad::eInvalidInput;
    AcGeMatrix2d fit;
    // An x extent from 2 to 6 fitted to width 8 scales by 2 and shifts by -8, giving -4 to 4.
    fit.setCoordSystem(AcGePoint2d(-(a.x + b.x) / 2 * (width / sizeX), -(a.y + b.y) / 2 * (depth / sizeY)),
                       AcGeVector2d(width / sizeX, 0.0), AcGeVector2d(0.0, depth / sizeY));
    ring.transformBy(fit);
    return Acad::eOk;
}

void aecPlaceOutline(AecGeRing& ring, const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis) {
    AcGeMatrix2d place;
    place.setCoordSystem(AcGePoint2d(origin.x, origin.y), AcGeVector2d(xAxis.x, xAxis.y), AcGeVector2d(yAxis.x, yAxis.y));
    ring.transformBy(place);
}
