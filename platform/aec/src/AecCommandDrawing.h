// The drawing the host's AEC commands work on.
#pragma once

class AcDbDatabase;

namespace aeccmd {

// The working drawing with its standard AEC content (made when missing); throws a
// std::runtime_error naming what failed when there is no drawing or the content cannot be made.
AcDbDatabase* workingDrawing();

}  // namespace aeccmd
