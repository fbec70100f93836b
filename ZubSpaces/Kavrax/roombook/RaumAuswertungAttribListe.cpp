// The attribute list of the room book: a flat table of the attributes chosen for the evaluation.
#include "MakeExlProt.h"

// The list's columns and values are not written yet: the list is empty and reports that.
int ZUB_CExlProtokoll::AttributListeAuswertung(AcDbObjectIdArray&, AcDbObjectIdArray&) { return 0; }
