// The room-book protocol drawn as a table of texts and lines into the drawing.
#include "MakeExlProt.h"

// The table is not drawn yet: nothing is written into the drawing.
int ZUB_CExlProtokoll::printToDrawing() { return 0; }
