// Least form of the area-group page command objects: they register no commands and add no
// pages yet.
#include "AreaGroupTextCmd.h"

AreaGroupTextCmd::~AreaGroupTextCmd() = default;
AreaGroupPaTextCmd::~AreaGroupPaTextCmd() = default;
