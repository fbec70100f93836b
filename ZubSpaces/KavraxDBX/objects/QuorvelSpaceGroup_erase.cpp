// Erasing and unerasing a hierarchy node: its children lose it as parent and get it back, its
// polylines lose its reactor and get it back, and it leaves and rejoins its own parent's list.
#include "QuorvelSpaceGroup.h"

int QuorvelSpaceGroup::LoescheObjekt(int eraseFlag) {
    const AcDbObjectIdArray children = getObjectIdArrayMember(kIdsChildren);
    const AcDbObjectIdArray polylines = getObjectIdArrayMember(kIdsSpaces);
    if (eraseFlag != 0) {
        for (int i = 0; i < children.length(); ++i) setzeAlsParentVerloren(children[i]);
        for (int i = 0; i < polylines.length(); ++i) addOrRemovePolyReactor(polylines[i], 0);
    }
    QuorvelSpaceBase::LoescheObjekt(eraseFlag);
    if (eraseFlag == 0) {
        // A child that has got another parent meanwhile stays with it.
        for (int i = 0; i < children.length(); ++i) setzeAlsParent(children[i]);
        for (int i = 0; i < polylines.length(); ++i) addOrRemovePolyReactor(polylines[i], 1);
    }
    return 1;
}
