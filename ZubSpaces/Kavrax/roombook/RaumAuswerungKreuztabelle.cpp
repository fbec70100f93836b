#include "RaumAuswerungKreuztabelle.h"

// The table's rows and style columns are not written yet: nothing is printed.
int KreuztabellenAuswertung(AcDbObjectIdArray&, int) { return 0; }

void naechsteSpalte(CString& column) {
    const int last = column.GetLength() - 1;
    if (last < 0 || last > 1) return;
    if (column[last] != L'Z') {
        column.SetAt(last, wchar_t(column[last] + 1));
    } else if (last == 0) {
        column = L"AA";
    } else if (column[0] != L'Z') {
        column.SetAt(0, wchar_t(column[0] + 1));
        column.SetAt(1, L'A');
    }
}
