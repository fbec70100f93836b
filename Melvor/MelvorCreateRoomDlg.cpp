// Least form of the create-room dialog of the retail edition: no window and no pending items
// yet; the frame can hold, destroy and ask it.
#include "MelvorCreateRoomDlg.h"

CDlgCreateRoom::~CDlgCreateRoom() = default;

namespace {
int g_destroyed = 0;
}

int CDlgCreateRoom::DestroyWindow() {
    ++g_destroyed;
    return 1;
}

CDlgCreateRoom* newCreateRoomDlg() { return new CDlgCreateRoom(); }

int createRoomDlgsDestroyed() { return g_destroyed; }

bool pendingSpaceItemsRecording() { return false; }

void applyPendingSpaceItems() {}

void recordAppendedObject(AcDbObject*) {}
