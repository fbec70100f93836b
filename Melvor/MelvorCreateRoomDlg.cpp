// Least form of the create-room dialog of the retail edition: no window and no pending items
// yet; the frame can hold, destroy and ask it.
#include "MelvorCreateRoomDlg.h"

CDlgCreateRoom::~CDlgCreateRoom() = default;

int CDlgCreateRoom::DestroyWindow() { return 1; }

bool pendingSpaceItemsRecording() { return false; }

void applyPendingSpaceItems() {}

void recordAppendedObject(AcDbObject*) {}
