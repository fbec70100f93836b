// Whether the numbers of the node's children are unique among them.
#include "QuorvelSpaceGroup.h"

#include <vector>

#include "CRnummer.h"
#include "PDB_Error.h"

void QuorvelSpaceGroup::numberCheck() {
    const int n = anzahl();
    AcDbIntArray info;
    if (n == 1) {
        info.append(kEindeutig);
    } else {
        const std::vector<int> unique = whileReadable([this] { return CRnumManager(this).getArrayNumberInfo(); });
        for (const int value : unique) info.append(value);
        if (info.length() != n) ZubInternalError(0, __FILE__, __LINE__);
    }
    setArrayNumberInfo(info);
}
