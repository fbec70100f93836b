// Room geometry from walls and bounding polylines.
#include "QuorvelSpace.h"

int QuorvelSpace::updateFromWallModified() { return 0; }
