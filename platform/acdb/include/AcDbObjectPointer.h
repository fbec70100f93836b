// An auto-closing pointer to a database object, shaped as the host offers it.
//
//     AcDbObjectPointer<AcDbCircle> circle(id, AcDb::kForWrite);
//     if (circle.openStatus() != Acad::eOk) return circle.openStatus();
//     circle->setRadius(2.0);
//     // closed on every way out
//
// An object that is not database-resident (made by create() or handed over by acquire()) is
// deleted instead of closed; acquire() also takes over an object opened elsewhere, and release()
// hands the object on and the pointer forgets it.
#pragma once

#include <utility>

#include "AcDbObject.h"

template <class T>
class AcDbObjectPointer {
public:
    AcDbObjectPointer() = default;
    AcDbObjectPointer(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        open(id, mode, openErased);
    }
    AcDbObjectPointer(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer& operator=(const AcDbObjectPointer&) = delete;
    AcDbObjectPointer(AcDbObjectPointer&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)),
          m_status(std::exchange(other.m_status, Acad::eNullObjectId)) {}
    AcDbObjectPointer& operator=(AcDbObjectPointer&& other) noexcept {
        if (this != &other) {
            close();
            m_object = std::exchange(other.m_object, nullptr);
            m_status = std::exchange(other.m_status, Acad::eNullObjectId);
        }
        return *this;
    }
    ~AcDbObjectPointer() { close(); }

    // Closes what the pointer holds, then opens id as a T. The status is also kept for
    // openStatus(); on a refusal the pointer holds nothing.
    Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
        close();
        T* object = nullptr;
        m_status = acdbOpenObject(object, id, mode, openErased);
        if (m_status == Acad::eOk) m_object = object;
        return m_status;
    }

    // Closes (or, when it is not in a database, deletes) the object held. eNullObjectId when the
    // pointer holds nothing.
    Acad::ErrorStatus close() {
        if (m_object == nullptr) return Acad::eNullObjectId;
        T* object = std::exchange(m_object, nullptr);
        m_status = Acad::eNullObjectId;
        if (object->objectId().isNull()) {
            delete object;
            return Acad::eOk;
        }
        return object->close();
    }

    // A new, not database-resident T held by the pointer.
    Acad::ErrorStatus create() {
        close();
        m_object = new T();
        m_status = Acad::eOk;
        return m_status;
    }

    // Takes an object over: one that is not database-resident, or a resident one that the
    // caller opened, which the pointer then closes. The caller's pointer is set to the one held
    // before (closed or deleted by the caller from now on), which is usually null.
    Acad::ErrorStatus acquire(T*& object) {
        if (object == nullptr) return Acad::eNullObjectId;
        std::swap(m_object, object);
        m_status = Acad::eOk;
        return m_status;
    }

    // Hands the object on without closing it; the pointer holds nothing afterwards.
    Acad::ErrorStatus release(T*& object) {
        if (m_object == nullptr) return Acad::eNullObjectId;
        object = std::exchange(m_object, nullptr);
        m_status = Acad::eNullObjectId;
        return Acad::eOk;
    }

    Acad::ErrorStatus openStatus() const { return m_status; }
    T* object() const { return m_object; }
    T* operator->() const { return m_object; }
    operator T*() const { return m_object; }

private:
    T* m_object = nullptr;
    Acad::ErrorStatus m_status = Acad::eNullObjectId;
};

class AcDbEntity;
using AcDbEntityPointer = AcDbObjectPointer<AcDbEntity>;
