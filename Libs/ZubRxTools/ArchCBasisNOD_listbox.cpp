// Listing the named objects of a kind in a list or combo box.
#include "ArchCBasisNOD.h"

#include "PDB_Error.h"

int ArchCBasisNOD::fillListBox(const CString& dictName, CWnd* pWnd, const int&, AcDbDatabase*) {
    if (dictName.IsEmpty() || pWnd == nullptr) return 0;
    // The platform has no window classes yet, so no control can be emptied or filled here.
    ZubInternalError(0, __FILE__, __LINE__);
    return 0;
}
