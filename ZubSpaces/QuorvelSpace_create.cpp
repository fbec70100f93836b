// Room creation and initialisation from the room preferences.
#include "QuorvelSpace.h"

AcDbObjectId QuorvelSpace::createFromZUB_AecSpace(ZUB_CAecGeometry*) { return AcDbObjectId::kNull; }
int QuorvelSpace::initFromPreferences(const AcGePoint3d&, int) { return 0; }
int QuorvelSpace::checkPolylineForTypeAndClosed(const AcDbObjectId&) { return 0; }
