// The AEC notification service: named notifications posted for a drawing and heard by the
// reactors added to the service. Delivery is synchronous: the post returns after every reactor
// added (once each, in the order of adding) has heard it. A reactor removed while a post runs,
// or deleted, hears nothing more, not even the rest of that post.
#pragma once

#include "AcDbDatabase.h"

// The notification the opening commands post when they end.
inline constexpr const ACHAR* kAecArchOpNotification = L"ArchOp";

class AecNotificationReactor {
public:
    AecNotificationReactor() = default;
    // Removes the reactor from the service.
    virtual ~AecNotificationReactor();
    AecNotificationReactor(const AecNotificationReactor&) = delete;
    AecNotificationReactor& operator=(const AecNotificationReactor&) = delete;
    // The notification `name` was posted for `db`.
    virtual void notification(AcDbDatabase* db, const ACHAR* name);
};

class AecNotificationService {
public:
    // The one service of the process.
    static AecNotificationService* instance();
    // Adds the reactor; eDuplicateKey when it was added already (it still hears each post
    // once), eInvalidInput for null.
    Acad::ErrorStatus addReactor(AecNotificationReactor* reactor);
    // eKeyNotFound when it was not added.
    Acad::ErrorStatus removeReactor(AecNotificationReactor* reactor);
    // Tells every reactor, in the order they were added; eInvalidInput for an empty name.
    Acad::ErrorStatus postNotification(AcDbDatabase* db, const ACHAR* name);

    AecNotificationService(const AecNotificationService&) = delete;
    AecNotificationService& operator=(const AecNotificationService&) = delete;

private:
    AecNotificationService() = default;
};
