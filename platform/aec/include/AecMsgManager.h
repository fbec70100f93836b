// The message manager of a drawing: message objects registered for a class hear of every object
// of that class (or a subclass) appended to that drawing, after the append, with the object
// still open for write by whoever appended it. Each message object hears an append once, in the
// order of registration. A message object that is deleted unregisters itself everywhere.
#pragma once

#include "AcDbDatabase.h"
#include "CObject.h"

class AecMsgObject : public CObject {
public:
    AecMsgObject() = default;
    ~AecMsgObject() override;
    // An object of a class the message object is registered for was appended.
    virtual void objectAppended(AcDbObject* object);
};

class AecMsgManager {
public:
    // The manager of the drawing, made on first use; null for no drawing.
    static AecMsgManager* forDatabase(AcDbDatabase* db);

    // Registers the message object for appends of `cls`; eDuplicateKey when it is registered
    // for that class already, eInvalidInput for a null class or object.
    Acad::ErrorStatus addObjectAppended(AcRxClass* cls, AecMsgObject* object);
    // eKeyNotFound when it was not registered for that class.
    Acad::ErrorStatus removeObjectAppended(AcRxClass* cls, AecMsgObject* object);

    AecMsgManager(const AecMsgManager&) = delete;
    AecMsgManager& operator=(const AecMsgManager&) = delete;

private:
    AecMsgManager() = default;
    friend class AecMsgReactor;
};
