// The cursor of the definition-file lists: one forward and one backward walk over a CObList, and
// the record last handed out.
//
// A walk keeps the position of the element it hands out next (null at the end). Removing an
// element must go through forget(), so that no walk is left holding the removed position.
#pragma once

#include "collList.h"

namespace cfglib {

class CfgDefWalk {
public:
    // Starts a forward (backward) walk: the head (tail), null for an empty list.
    CObject* first(CObList& list);
    CObject* last(CObList& list);
    // The next (previous) element of the walk under way; null at its end or without a walk.
    CObject* next(CObList& list);
    CObject* prev(CObList& list);
    // Ends both walks; `current` becomes the given element.
    void end(CObject* current);
    // Call before the element at `removed` leaves the list: walks standing on it move past it.
    void forget(CObList& list, POSITION removed);
    CObject* current() const { return m_current; }

private:
    POSITION m_forwardPos = nullptr;
    bool m_forward = false;
    POSITION m_backwardPos = nullptr;
    bool m_backward = false;
    CObject* m_current = nullptr;
};

}  // namespace cfglib
