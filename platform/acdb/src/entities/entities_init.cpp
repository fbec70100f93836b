// Registration of the entity classes in the class dictionary when the library is loaded.
#include "dbents.h"

#include "rxclass.h"

void acdbInitEntityClasses() {
    AcDbCurve::rxInit();
    AcDbLine::rxInit();
    AcDbCircle::rxInit();
    AcDbArc::rxInit();
    AcDbEllipse::rxInit();
    AcDbPolyline::rxInit();
    // POLYLINE and VERTEX name several classes: the plain 2D kinds come first, so that a lookup
    // by DXF name alone finds them (acdbClassForDxfRecord tells the kinds apart).
    AcDb2dPolyline::rxInit();
    AcDb3dPolyline::rxInit();
    AcDbPolyFaceMesh::rxInit();
    AcDbVertex::rxInit();
    AcDb2dVertex::rxInit();
    AcDb3dPolylineVertex::rxInit();
    AcDbPolyFaceMeshVertex::rxInit();
    AcDbFaceRecord::rxInit();
    AcDbSequenceEnd::rxInit();
    AcDbObjectIterator::rxInit();
    AcDbText::rxInit();
    AcDbMText::rxInit();
    AcDbAttributeDefinition::rxInit();
    AcDbAttribute::rxInit();
    AcDbBlockReference::rxInit();
    AcDbFace::rxInit();
    AcDbSolid::rxInit();
    AcDbHatch::rxInit();
    AcDbRegion::rxInit();
    AcDbViewport::rxInit();
    AcDbPoint::rxInit();
    AcDbMline::rxInit();
    AcDbDimension::rxInit();
    AcDbRotatedDimension::rxInit();
    acrxBuildClassHierarchy();
}

namespace {

struct RegisterEntityClasses {
    RegisterEntityClasses() { acdbInitEntityClasses(); }
};

const RegisterEntityClasses registerEntityClasses;

}  // namespace
