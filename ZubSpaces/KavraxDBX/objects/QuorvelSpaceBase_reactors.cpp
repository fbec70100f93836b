// The reactors a room or hierarchy node owns: the graphics reactor on itself and the block reactor
// on its stamp, made again (the old ones taken off first), switched on and off, and deleted with
// the object.
#include "QuorvelSpaceBase.h"

#include "AcDbObjectPointer.h"
#include "QuorvelReactors.h"
#include "ZUB_MVBlock.h"
#include "ZubDbHelpers.h"

QuorvelSpaceBase::~QuorvelSpaceBase() {
    delete m_blockReactor;
    delete m_graphicsReactor;
}

int QuorvelSpaceBase::createAndAddReactors() {
    // A reactor made before is taken off the object first: the object must not keep a deleted one.
    if (m_graphicsReactor != nullptr) ZubRemoveReactor(this, m_graphicsReactor);
    delete m_graphicsReactor;
    m_graphicsReactor = new QuorvelSpaceGraphicsReact(objectId());
    ZubAddReactor(this, m_graphicsReactor);
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (m_blockReactor != nullptr && !stampId.isNull()) {
        AcDbObjectPointer<AcDbObject> stamp(stampId, AcDb::kForWrite);
        if (stamp.openStatus() == Acad::eOk) ZubRemoveReactor(stamp, m_blockReactor);
    }
    delete m_blockReactor;
    m_blockReactor = new QuorvelBlockReact(objectId());
    // The stamp keeps the offsets its back link names for this object.
    if (!stampId.isNull()) ZUB_CMvBLockRef(stampId).addReactors(this);
    return 1;
}

void QuorvelSpaceBase::schalteBlockReactor(int on) {
    if (m_blockReactor != nullptr) m_blockReactor->schalte(on);
}

void QuorvelSpaceBase::schalteGrafikReactor(int on) {
    if (m_graphicsReactor != nullptr) m_graphicsReactor->schalte(on);
}
