/*
 * Gives a scope the use of an object and puts back on exit just what the constructor changed. An
 * object already held for write is borrowed and left open; otherwise m_opened or m_upgraded
 * records what the destructor must undo.
 */
#include "clone/ObjectAccess.h"

#include "core/Store.h"

namespace acdbclone {

namespace {

// Open for write by somebody in this process (database-resident objects only).
bool heldForWrite(const AcDbObject* obj) {
    return obj != nullptr && !obj->objectId().isNull() && obj->isWriteEnabled();
}

}  // namespace

ReadAccess::ReadAccess(AcDbObjectId id, bool openErased) {
    if (id.isNull()) {
        m_status = Acad::eNullObjectId;
        return;
    }
    AcDbObject* obj = acdbcore::Store::peek(id);
    // An erased object held for write is borrowed only with openErased; without it the normal open
    // decides the status.
    if (heldForWrite(obj) && (openErased || !obj->isErased())) {
        m_obj = obj;
        return;
    }
    m_status = acdbOpenAcDbObject(m_obj, id, AcDb::kForRead, openErased);
    m_opened = m_status == Acad::eOk;
}

ReadAccess::~ReadAccess() {
    if (m_opened) m_obj->close();
}

WriteAccess::WriteAccess(AcDbObjectId id, bool openErased) {
    if (id.isNull()) {
        m_status = Acad::eNullObjectId;
        return;
    }
    AcDbObject* obj = acdbcore::Store::peek(id);
    // Erased objects are borrowed here whatever openErased says, so a caller that minds must test
    // isErased, as replaceData does.
    if (heldForWrite(obj)) {
        m_obj = obj;
        return;
    }
    m_status = acdbOpenAcDbObject(m_obj, id, AcDb::kForWrite, openErased);
    m_opened = m_status == Acad::eOk;
}

WriteAccess::WriteAccess(AcDbObject* obj) : m_obj(obj) {
    if (obj == nullptr) {
        m_status = Acad::eNullObjectPointer;
        return;
    }
    if (obj->isWriteEnabled()) return;
    m_status = obj->upgradeOpen();
    m_upgraded = m_status == Acad::eOk;
    // The pointer is cleared so that get() gives null after a failed upgrade.
    if (!m_upgraded) m_obj = nullptr;
}

WriteAccess::~WriteAccess() {
    if (m_opened) m_obj->close();
    if (m_upgraded) m_obj->downgradeOpen();
}

}  // namespace acdbclone
