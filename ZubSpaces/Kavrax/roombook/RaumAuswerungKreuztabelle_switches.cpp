// The cross table's three switches, which the options sheet's "Evaluation" page sets.
#include "RaumAuswerungKreuztabelle.h"

int g_bSummenBilden = 1;
int g_bProzentWerte = 1;
int g_bGruppenBilden = 1;
