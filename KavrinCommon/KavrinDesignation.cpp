/*
 * Connects the member stores of the three designation classes to their owning objects and files
 * each class's own part to DWG and DXF. A store knows its owner only as a class descriptor and an
 * object pointer, so the callbacks installed by layOutStore compare that descriptor with the three
 * classes and pass the call on to the owner. The write and read functions mirror each other:
 * version first, then the store, with the first failing status ending the work.
 */
#include "KavrinDesignation.h"

#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"

namespace kavrin {

namespace {

// The store records no partial undo of its own: the object's automatic undo covers it.
AcDbDwgFiler* noUndoFiler(AcRxClass*, AcDbObject*) { return nullptr; }

// The result tells whether the class is one of the three, not whether an update ran: a null owner
// of a known class still gives 1. An unknown class gives 0.
int memberChanged(AcRxClass* ownerClass, AcDbObject* owner, int memberType, int index) {
    const auto type = static_cast<ZUB_CStdMember::eMemberType>(memberType);
    if (ownerClass == ArchCRaumbezeichnung::desc()) {
        if (auto* entry = ArchCRaumbezeichnung::cast(owner)) entry->performUpdate(type, index);
        return 1;
    }
    if (ownerClass == ArchCBodenbelag::desc()) {
        if (auto* entry = ArchCBodenbelag::cast(owner)) entry->performUpdate(type, index);
        return 1;
    }
    if (ownerClass == ArchCHierarchiebezeichnung::desc()) {
        if (auto* entry = ArchCHierarchiebezeichnung::cast(owner)) entry->performUpdate(type, index);
        return 1;
    }
    return 0;
}

void writeEnable(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo, int recordModified) {
    // Objects of other classes, a null owner and an owner that does not match its descriptor are
    // left alone, so the write assertion reaches only designation entries.
    const bool ours = ownerClass == ArchCRaumbezeichnung::desc() || ownerClass == ArchCBodenbelag::desc() ||
                      ownerClass == ArchCHierarchiebezeichnung::desc();
    if (!ours || owner == nullptr || !owner->isKindOf(ownerClass)) return;
    owner->assertWriteEnabled(autoUndo != 0, recordModified != 0);
}

}  // namespace

// The counts go to the store in the order given at MemberCounts; c[2] = 2, for example, lays out
// two single ids, numbered 0 and 1.
void layOutStore(ZUB_CStdMember& store, AcRxClass* ownerClass, AcDbObject* owner,
                 const MemberCounts& c) {
    store.setCallUndoFiler(noUndoFiler);
    store.setCallPerformUpdate(memberChanged);
    store.setCallAssertWriteEnabled(writeEnable);
    store.initStandardMember(ownerClass, owner, 1, 1, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                             c[8], c[9]);
}

AcDbObjectIdArray mapByUnicName(const AcDbObjectIdArray& children, const CString& dictName,
                                AcDbDatabase* target) {
    AcDbObjectIdArray mapped;
    for (int i = 0; i < children.length(); ++i) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, children[i], AcDb::kForRead) != Acad::eOk || obj == nullptr) continue;
        const auto* child = ArchCBasisNOD::cast(obj);
        // The name is copied while the object is open; after close() `child` is only tested for
        // null.
        const CString name = child != nullptr ? child->getcStrUnicName() : CString();
        obj->close();
        if (child == nullptr) continue;
        AcDbObjectId there;
        ArchCBasisNOD::getIdFromUnicName(there, dictName, name, target);
        // Left-out children close the gap, so positions may shift: of three children with the
        // middle one unknown in `target`, the result holds two ids, the third child's at index 1.
        // Equal ids are not filtered out.
        if (!there.isNull()) mapped.append(there);
    }
    return mapped;
}

Acad::ErrorStatus dwgOutOwnPart(AcDbDwgFiler* pFiler, const ZUB_CStdMember& store) {
    if (pFiler->writeInt16(kDesignationVersion) != Acad::eOk) return pFiler->filerStatus();
    const Acad::ErrorStatus es = store.dwgOutStdMember(pFiler);
    return es != Acad::eOk ? es : pFiler->filerStatus();
}

Acad::ErrorStatus dwgInOwnPart(AcDbDwgFiler* pFiler, Adesk::Int16& version, ZUB_CStdMember& store) {
    // Reads into a local, so that `version` keeps its old value when the number or the store
    // cannot be read.
    Adesk::Int16 read = 0;
    if (pFiler->readInt16(&read) != Acad::eOk) return pFiler->filerStatus();
    const Acad::ErrorStatus es = store.dwgInStdMember(pFiler);
    if (es != Acad::eOk) return es;
    // Raises lower numbers to the current version and keeps higher ones: 0 becomes 1, 3 stays 3.
    version = read < kDesignationVersion ? kDesignationVersion : read;
    return pFiler->filerStatus();
}

Acad::ErrorStatus dxfOutOwnPart(AcDbDxfFiler* pFiler, const wchar_t* className,
                                const ZUB_CStdMember& store) {
    if (pFiler->writeSubclassMarker(className) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, kDesignationVersion) != Acad::eOk) return pFiler->filerStatus();
    const Acad::ErrorStatus es = store.dxfOutStdMember(pFiler);
    return es != Acad::eOk ? es : pFiler->filerStatus();
}

Acad::ErrorStatus dxfInOwnPart(AcDbDxfFiler* pFiler, const wchar_t* className,
                               ReadExpectedGroup readExpected, Adesk::Int16& version,
                               ZUB_CStdMember& store) {
    // Without this class's marker nothing is read, and `version` and `store` stay as they were.
    if (!pFiler->atSubclassData(className)) return pFiler->filerStatus();
    resbuf rb;
    if (!readExpected(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    version = rb.resval.rint;
    const Acad::ErrorStatus es = store.dxfInStdMember(pFiler);
    return es != Acad::eOk ? es : pFiler->filerStatus();
}

}  // namespace kavrin
