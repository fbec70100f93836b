/*
 * Passes each object appended to a drawing on to the message objects registered for its class. A
 * static map holds one reactor per drawing, made on first request, and the manager that callers
 * get is a member of that reactor, found again by its address. The reactor lives until its drawing
 * says goodbye.
 */
#include "AecMsgManager.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "AcDbDatabaseReactor.h"
#include "AcDbObject.h"

// Listens to one drawing and hands its appends to the message objects registered there.
class AecMsgReactor : public AcDbDatabaseReactor {
public:
    AecMsgManager manager;
    std::vector<std::pair<AcRxClass*, AecMsgObject*>> registered;

    void objectAppended(const AcDbDatabase*, const AcDbObject* appended) override;
    void goodbye(const AcDbDatabase* db) override;
};

namespace {

std::map<const AcDbDatabase*, std::unique_ptr<AecMsgReactor>>& reactors() {
    static std::map<const AcDbDatabase*, std::unique_ptr<AecMsgReactor>> all;
    return all;
}

AecMsgReactor* reactorOf(const AecMsgManager* manager) {
    for (auto& [db, reactor] : reactors())
        if (&reactor->manager == manager) return reactor.get();
    return nullptr;
}

}  // namespace

void AecMsgReactor::objectAppended(const AcDbDatabase*, const AcDbObject* appended) {
    if (appended == nullptr) return;
    // A copy: message objects may register, unregister or append in turn.
    const auto now = registered;
    std::vector<AecMsgObject*> told;
    for (const auto& [cls, object] : now) {
        // An object registered for both AcDbEntity and AcDbLine hears of a new line once, not
        // twice.
        if (!appended->isKindOf(cls) || std::find(told.begin(), told.end(), object) != told.end()) continue;
        // An earlier call may have unregistered or destroyed this object, so the live list is
        // asked before the pointer is used.
        if (std::find(registered.begin(), registered.end(), std::pair{cls, object}) == registered.end()) continue;
        told.push_back(object);
        object->objectAppended(const_cast<AcDbObject*>(appended));
    }
}

// Erasing the entry destroys the reactor this runs on, so nothing may follow that touches its
// members.
void AecMsgReactor::goodbye(const AcDbDatabase* db) { reactors().erase(db); }

AecMsgObject::~AecMsgObject() {
    // Clears the object from every drawing, so no reactor keeps a dangling pointer.
    for (auto& [db, reactor] : reactors())
        std::erase_if(reactor->registered, [this](const auto& entry) { return entry.second == this; });
}

void AecMsgObject::objectAppended(AcDbObject*) {}

AecMsgManager* AecMsgManager::forDatabase(AcDbDatabase* db) {
    if (db == nullptr) return nullptr;
    auto& slot = reactors()[db];
    if (!slot) {
        slot = std::make_unique<AecMsgReactor>();
        db->addReactor(slot.get());
    }
    return &slot->manager;
}

Acad::ErrorStatus AecMsgManager::addObjectAppended(AcRxClass* cls, AecMsgObject* object) {
    AecMsgReactor* reactor = reactorOf(this);
    if (cls == nullptr || object == nullptr || reactor == nullptr) return Acad::eInvalidInput;
    auto& list = reactor->registered;
    // Only the same pair is a duplicate; one object may register for several classes.
    if (std::find(list.begin(), list.end(), std::pair{cls, object}) != list.end()) return Acad::eDuplicateKey;
    list.emplace_back(cls, object);
    return Acad::eOk;
}

Acad::ErrorStatus AecMsgManager::removeObjectAppended(AcRxClass* cls, AecMsgObject* object) {
    AecMsgReactor* reactor = reactorOf(this);
    if (reactor == nullptr) return Acad::eKeyNotFound;
    auto& list = reactor->registered;
    const auto it = std::find(list.begin(), list.end(), std::pair{cls, object});
    if (it == list.end()) return Acad::eKeyNotFound;
    list.erase(it);
    return Acad::eOk;
}
