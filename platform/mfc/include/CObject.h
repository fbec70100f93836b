// The root class of the class library and the position type of its lists.
#pragma once

#include "wintypes.h"

// An opaque place in a list (CObList, CStringList, ...): the element's node. Null means "none".
struct ArchListPosition;
using POSITION = ArchListPosition*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<LONG_PTR>(-1)))

// Objects of the class library are deleted through this virtual destructor, which is what the
// owning collections of the system rely on. As in the original, objects are not copyable through
// CObject: classes that want copies write their own copy constructor.
class CObject {
public:
    virtual ~CObject() = default;
    virtual void AssertValid() const {}

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
