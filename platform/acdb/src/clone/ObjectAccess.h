// Scoped access to objects during a clone operation.
//
// Clone operations run inside the host's single thread while their callers may hold some of
// the objects open (the owner passed to deepCloneObjects, a clone that is still being built up
// the call stack). An object that is open for write already is therefore used as it is; any
// other is opened for the scope and closed at its end. Read access to an object open for write
// elsewhere reads it as it is, too.
#pragma once

#include "AcDbObject.h"
#include "acadstrc.h"

namespace acdbclone {

class ReadAccess {
public:
    explicit ReadAccess(AcDbObjectId id, bool openErased = false);
    ~ReadAccess();
    ReadAccess(const ReadAccess&) = delete;
    ReadAccess& operator=(const ReadAccess&) = delete;

    Acad::ErrorStatus status() const { return m_status; }
    AcDbObject* get() const { return m_obj; }
    AcDbObject* operator->() const { return m_obj; }

private:
    AcDbObject* m_obj = nullptr;
    bool m_opened = false;
    Acad::ErrorStatus m_status = Acad::eOk;
};

class WriteAccess {
public:
    // By id: an object open for write is used in place, else it is opened for write.
    explicit WriteAccess(AcDbObjectId id, bool openErased = false);
    // An object the caller holds: one open for read (by the caller alone) is upgraded for the
    // scope and downgraded again.
    explicit WriteAccess(AcDbObject* obj);
    ~WriteAccess();
    WriteAccess(const WriteAccess&) = delete;
    WriteAccess& operator=(const WriteAccess&) = delete;

    Acad::ErrorStatus status() const { return m_status; }
    AcDbObject* get() const { return m_obj; }
    AcDbObject* operator->() const { return m_obj; }

private:
    AcDbObject* m_obj = nullptr;
    bool m_opened = false;
    bool m_upgraded = false;
    Acad::ErrorStatus m_status = Acad::eOk;
};

}  // namespace acdbclone
