// Room areas and deductions.
#include "QuorvelSpace.h"

// Leaves both reference arguments untouched, so they keep the caller's values.
int QuorvelSpace::calculateArea(double&, double&) { return 0; }
int QuorvelSpace::calculateAreaZurRaumart(double&, double&, int) const { return 0; }
int QuorvelSpace::calculateAreaCheck(double&, double&) { return 0; }
// Stores nothing; it passes on what getdFlaecheBrutto returns.
double QuorvelSpace::setdFlaecheBrutto() { return getdFlaecheBrutto(); }
double QuorvelSpace::getdFussboden() const { return 0.0; }
CString QuorvelSpace::getcStrRaumhoehe() { return CString(); }
