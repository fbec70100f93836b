// Switches the block reactor of a room or hierarchy node off for the lifetime of the scope, so
// that the object's own changes of its stamp are not taken for the user's.
#pragma once

#include "QuorvelSpaceBase.h"

class BlockReactorOff {
public:
    explicit BlockReactorOff(QuorvelSpaceBase* object) : m_object(object) { m_object->schalteBlockReactor(0); }
    ~BlockReactorOff() { m_object->schalteBlockReactor(1); }
    BlockReactorOff(const BlockReactorOff&) = delete;
    BlockReactorOff& operator=(const BlockReactorOff&) = delete;

private:
    QuorvelSpaceBase* m_object;
};
