// The modeless create-room dialog of the retail edition and its pending space items, as far as
// the application frame uses them.
#pragma once

class AcDbObject;

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class MELVOR_EXPORT CDlgCreateRoom {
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
