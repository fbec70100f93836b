// Helpers shared by the clone tests: an object opened for the scope of a test step, and the
// clone an id mapping gives for an id.
#pragma once

#include "AcDbIdMapping.h"
#include "dbmain.h"

namespace clonetest {

// Opens an object for the scope of a test step (status tells whether it opened; erased
// objects open too).
template <class T>
class Opened {
public:
    explicit Opened(AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead) {
        status = acdbOpenObject(m_obj, id, mode, true);
    }
    ~Opened() {
        if (m_obj != nullptr) m_obj->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    T* operator->() const { return m_obj; }
    T* get() const { return m_obj; }
    Acad::ErrorStatus status;

private:
    T* m_obj = nullptr;
};

// The clone of id in the mapping; null when the mapping has no pair for it.
inline AcDbObjectId cloneOf(const AcDbIdMapping& idMap, AcDbObjectId id) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    return idMap.compute(pair) ? pair.value() : AcDbObjectId();
}

}  // namespace clonetest
