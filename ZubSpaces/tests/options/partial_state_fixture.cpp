// The Partial Areas and Area Groups page's split target, for the sheet's tests: kept here.
#include "ProPagePartialSpace_ui.h"

namespace zubpartial {

namespace {
AcDbObjectId g_partialSpace;
archPartialSpaceImp* g_leaf = nullptr;
}  // namespace

void setSplitTarget(const AcDbObjectId& partialSpace, archPartialSpaceImp* leaf) {
    g_partialSpace = partialSpace;
    g_leaf = leaf;
}

archPartialSpaceImp* splitLeaf() { return g_leaf; }

}  // namespace zubpartial
