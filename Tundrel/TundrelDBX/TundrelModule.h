// The module-wide objects of TundrelDBX, made by initApp and deleted by exitApp, and the record
// of where its message objects are attached, so that exitApp can detach them from every drawing
// before it deletes them.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "AcDbDatabaseReactor.h"
#include "TundrelClass.h"

class AcRxClass;
class AecMsgObject;
class ArchMsgObject;
class ArchNotification;
class ArchPosEdReaktor;
class BdpMsgObject;

// Where message objects are attached: per drawing, the (class, message object) pairs. A drawing
// that is deleted leaves the record.
class TUNDRELDBX_EXPORT TundrelAttachments : public AcDbDatabaseReactor {
public:
    ~TundrelAttachments() override;
    // Attaches (or detaches) the message object in the drawing's message manager for appends of
    // the class and records it.
    void modify(AcDbDatabase* db, AcRxClass* cls, AecMsgObject* object, bool attach);
    // Detaches the message object from every drawing it is attached in.
    void detachEverywhere(AecMsgObject* object);
    bool isAttached(AcDbDatabase* db, AcRxClass* cls, const AecMsgObject* object) const;

    void goodbye(const AcDbDatabase* db) override;

private:
    void forget(AcDbDatabase* db);
    std::map<AcDbDatabase*, std::vector<std::pair<AcRxClass*, AecMsgObject*>>> m_attached;
};

struct TundrelModuleObjects {
    ArchPosEdReaktor* editorReactor = nullptr;
    ArchMsgObject* numberingMessages = nullptr;
    BdpMsgObject* labelMessages = nullptr;
    ArchNotification* notification = nullptr;
    TundrelAttachments attachments;
};

TUNDRELDBX_EXPORT TundrelModuleObjects& tundrelObjects();
