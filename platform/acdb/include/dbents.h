// The concrete entity classes of the object database, as one include, and their registration.
//
// Each class also has its own header (AcDbLine.h, AcDbPolyline.h, ...), which is what the
// library's own sources include.
#pragma once

#include "AcDb2dPolyline.h"
#include "AcDb3dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbCurve.h"
#include "AcDbEllipse.h"
#include "AcDbFace.h"
#include "AcDbHatch.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbMline.h"
#include "AcDbPoint.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbPolyline.h"
#include "AcDbRegion.h"
#include "AcDbRotatedDimension.h"
#include "AcDbSequenceEnd.h"
#include "AcDbSolid.h"
#include "AcDbText.h"
#include "AcDbVertex.h"
#include "AcDbViewport.h"

// Registers the entity classes with their parents and DXF names in the class dictionary, bases
// before derived classes; where several classes share a DXF name (POLYLINE, VERTEX) the most
// common kind is registered first. Runs when the library is loaded; calling it again does
// nothing.
void acdbInitEntityClasses();
