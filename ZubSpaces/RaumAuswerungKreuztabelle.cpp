#include "RaumAuswerungKreuztabelle.h"

// The table's rows and style columns are not written yet: nothing is printed.
int KreuztabellenAuswertung(AcDbObjectIdArray&, int) { return 0; }
