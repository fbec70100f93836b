/*
 * Sends named notifications to the reactors that were added to one process-wide list. A post goes
 * to them in the order they were added, and a reactor takes itself off the list when it is
 * destroyed.
 */
#include "AecNotification.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<AecNotificationReactor*>& added() {
    static std::vector<AecNotificationReactor*> reactors;
    return reactors;
}

bool isAdded(AecNotificationReactor* reactor) {
    const auto& list = added();
    return std::find(list.begin(), list.end(), reactor) != list.end();
}

}  // namespace

// Without this, a later post would call a destroyed reactor.
AecNotificationReactor::~AecNotificationReactor() { std::erase(added(), this); }

void AecNotificationReactor::notification(AcDbDatabase*, const ACHAR*) {}

AecNotificationService* AecNotificationService::instance() {
    static AecNotificationService service;
    return &service;
}

Acad::ErrorStatus AecNotificationService::addReactor(AecNotificationReactor* reactor) {
    if (reactor == nullptr) return Acad::eInvalidInput;
    if (isAdded(reactor)) return Acad::eDuplicateKey;
    added().push_back(reactor);
    return Acad::eOk;
}

Acad::ErrorStatus AecNotificationService::removeReactor(AecNotificationReactor* reactor) {
    if (!isAdded(reactor)) return Acad::eKeyNotFound;
    std::erase(added(), reactor);
    return Acad::eOk;
}

Acad::ErrorStatus AecNotificationService::postNotification(AcDbDatabase* db, const ACHAR* name) {
    // A post needs a name, but db is passed on unchecked, so reactors must expect whatever the
    // poster gave.
    if (name == nullptr || *name == 0) return Acad::eInvalidInput;
    // A copy: reactors may add or remove reactors while they hear the post; one removed
    // meanwhile is skipped.
    const std::vector<AecNotificationReactor*> now = added();
    for (AecNotificationReactor* reactor : now)
        if (isAdded(reactor)) reactor->notification(db, name);
    return Acad::eOk;
}
