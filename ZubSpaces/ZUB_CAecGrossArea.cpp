/*
 * Gathers room ids until an update hands them over, and records the global recomputation and
 * refresh calls in one process-wide structure.
 */
#include "ZUB_CAecGrossArea.h"

namespace {
int g_grossAreaSumError = 0;
}

int ZUB_CAecGrossArea::doCollectedUpdate(AcDbDatabase*) {
    // Replaces the previous hand-over, so a run with nothing collected leaves it empty. The copy
    // must precede the emptying.
    m_handedOver = m_rooms;
    m_rooms.setLogicalLength(0);
    ++m_updates;
    return 1;
}

int ZUB_CAecGrossArea::collectForUpdate(const AcDbObjectId& room, int) {
    if (room.isNull()) return 0;
    if (!m_rooms.contains(room)) m_rooms.append(room);
    return 1;
}

int ZUB_CAecGrossArea::getGrossAreaErrorFlag() { return g_grossAreaSumError; }
void ZUB_CAecGrossArea::setGrossAreaErrorFlag(int flag) { g_grossAreaSumError = flag; }

ZUB_GrossAreaCalls& ZUB_grossAreaCalls() {
    static ZUB_GrossAreaCalls calls;
    return calls;
}

int updateGrossAndConstructionArea() {
    ++ZUB_grossAreaCalls().recomputations;
    return 1;
}

int refreshAreaGroups(const AcDbObjectId& top) {
    ZUB_grossAreaCalls().refreshed.append(top);
    return 1;
}
