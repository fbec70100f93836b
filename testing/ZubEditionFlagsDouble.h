// Stands in for the frame's edition flags in tests of the core libraries: the tool-set flag can be
// cleared again, and the WessicDBX file is always "WessicDBX.dbx".
#pragma once

namespace zubtest {

// The tool-set flag that GetIsBDPinDBX answers (0 at start).
int& toolsetRegistered();

}  // namespace zubtest
