// The modeless create-room dialog of the retail edition and its pending space items, as far as
// the application frame uses them.
#pragma once

class AcDbObject;

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Kavrax has a dialog class of the same name; this one stays inside Melvor.
class CDlgCreateRoom {
public:
    virtual ~CDlgCreateRoom();
    // Ends the dialog's window.
    virtual int DestroyWindow();
};

// Whether new spaces are being recorded as pending items while the space command runs.
bool pendingSpaceItemsRecording();
// Gives the recorded pending spaces the items chosen in the dialog.
void applyPendingSpaceItems();
// Notes a space or tag appended to the drawing.
void recordAppendedObject(AcDbObject* object);

// A new dialog, not shown yet; the caller hands it to the application object.
MELVOR_EXPORT CDlgCreateRoom* newCreateRoomDlg();
// How many dialogs were destroyed in this process.
MELVOR_EXPORT int createRoomDlgsDestroyed();
