// Least form of the area tree's node colours: the tree window is not built yet, so no node keeps
// a colour and every zone answers 0 (no colour), which the evaluations take as "uncoloured".
#include "MelvorAreaTreeNodes.h"

int getTreeNodeNumber(const AcDbObjectId&) { return 0; }
