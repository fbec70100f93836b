/*
 * Steps through a CObList with positions that already point past the record handed out. Starting a
 * walk cancels both directions first, so at most one is under way, and current() follows whichever
 * step was last.
 */
#include "CfgDefWalk.h"

namespace cfglib {

CObject* CfgDefWalk::first(CObList& list) {
    end(nullptr);
    m_forwardPos = list.GetHeadPosition();
    if (!m_forwardPos) return nullptr;
    m_forward = true;
    m_current = list.GetNext(m_forwardPos);
    return m_current;
}

CObject* CfgDefWalk::last(CObList& list) {
    end(nullptr);
    m_backwardPos = list.GetTailPosition();
    if (!m_backwardPos) return nullptr;
    m_backward = true;
    m_current = list.GetPrev(m_backwardPos);
    return m_current;
}

CObject* CfgDefWalk::next(CObList& list) {
    // Running off the end leaves m_current on the last record handed out; only the walk is over.
    if (!m_forward || !m_forwardPos) {
        m_forward = false;
        return nullptr;
    }
    m_current = list.GetNext(m_forwardPos);
    return m_current;
}

CObject* CfgDefWalk::prev(CObList& list) {
    if (!m_backward || !m_backwardPos) {
        m_backward = false;
        return nullptr;
    }
    m_current = list.GetPrev(m_backwardPos);
    return m_current;
}

void CfgDefWalk::end(CObject* current) {
    m_forwardPos = m_backwardPos = nullptr;
    m_forward = m_backward = false;
    m_current = current;
}

void CfgDefWalk::forget(CObList& list, POSITION removed) {
    if (!removed) return;
    // GetNext is called just to advance the position, which needs the element still linked in the
    // list.
    if (m_forwardPos == removed) list.GetNext(m_forwardPos);
    if (m_backwardPos == removed) list.GetPrev(m_backwardPos);
    if (m_current == list.GetAt(removed)) m_current = nullptr;
}

}  // namespace cfglib
