// Marks the room preferences of the working drawing as being updated for the time of a scope
// and clears the mark again on every way out; a mark that was set before is left alone.
#pragma once

#include "QuorvelSpacePrefs.h"

namespace zubspaces {

class UpdateMark {
public:
    UpdateMark() {
        if (QuorvelSpacePrefs::getbIsInUpdate(nullptr) == 0) {
            QuorvelSpacePrefs::setbIsInUpdate(1, nullptr);
            m_set = true;
        }
    }
    ~UpdateMark() {
        if (m_set) QuorvelSpacePrefs::setbIsInUpdate(0, nullptr);
    }
    UpdateMark(const UpdateMark&) = delete;
    UpdateMark& operator=(const UpdateMark&) = delete;

private:
    bool m_set = false;
};

}  // namespace zubspaces
