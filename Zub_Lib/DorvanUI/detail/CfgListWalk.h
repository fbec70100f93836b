// The walk state of the configuration lists: a forward and a backward position, a running flag
// for each, whether the list holds entries, and the entry handed out last. Starting one walk
// ends the other; a lookup by name ends both.
#pragma once

#include "collList.h"

namespace dorvanui::detail {

template <class T>
class CfgListWalk {
public:
    T* first(CObList& list) { return step(list, list.GetHeadPosition(), true); }
    T* next(CObList& list) { return m_forward ? step(list, m_nextPos, true) : finish(); }
    T* last(CObList& list) { return step(list, list.GetTailPosition(), false); }
    T* prev(CObList& list) { return m_backward ? step(list, m_prevPos, false) : finish(); }
    void stop() {
        m_forward = m_backward = false;
        m_nextPos = m_prevPos = nullptr;
    }
    void setFilled(bool filled) { m_filled = filled; }
    bool filled() const { return m_filled; }
    T* current() const { return m_current; }

private:
    T* step(CObList& list, POSITION at, bool forward) {
        stop();
        if (at == nullptr) return finish();
        POSITION position = at;
        T* item = static_cast<T*>(forward ? list.GetNext(position) : list.GetPrev(position));
        (forward ? m_nextPos : m_prevPos) = position;
        (forward ? m_forward : m_backward) = true;
        m_current = item;
        return item;
    }
    T* finish() {
        stop();
        m_current = nullptr;
        return nullptr;
    }

    POSITION m_nextPos = nullptr;
    POSITION m_prevPos = nullptr;
    bool m_forward = false;
    bool m_backward = false;
    bool m_filled = false;
    T* m_current = nullptr;
};

}  // namespace dorvanui::detail
