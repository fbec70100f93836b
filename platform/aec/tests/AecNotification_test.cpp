// The notification service: who hears a post, how often and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AecNotification.h"

namespace {

// Writes "tag:name" into a log shared by several listeners, which makes the order between them
// visible. It can also remove another reactor from inside its own call, to test changes during a
// post.
struct Listener : AecNotificationReactor {
    std::vector<std::wstring>* heard;
    std::wstring tag;
    AecNotificationReactor* removeWhenHeard = nullptr;
    Listener(std::vector<std::wstring>* log, std::wstring name) : heard(log), tag(std::move(name)) {}
    void notification(AcDbDatabase*, const ACHAR* name) override {
        heard->push_back(tag + L":" + name);
        if (removeWhenHeard != nullptr) AecNotificationService::instance()->removeReactor(removeWhenHeard);
    }
};

}  // namespace

TEST(AecNotification, ReactorsHearEachPostOnceInTheOrderAdded) {
    AecNotificationService* service = AecNotificationService::instance();
    std::vector<std::wstring> heard;
    Listener a(&heard, L"a"), b(&heard, L"b"), c(&heard, L"c");
    // b is added before a, so the log shows the order of adding and not that of names or
    // declarations.
    ASSERT_EQ(service->addReactor(&b), Acad::eOk);
    ASSERT_EQ(service->addReactor(&a), Acad::eOk);
    EXPECT_EQ(service->addReactor(&b), Acad::eDuplicateKey);
    ASSERT_EQ(service->addReactor(&c), Acad::eOk);
    // a removes c while the post runs: c hears nothing of it.
    a.removeWhenHeard = &c;
    AcDbDatabase db(true, true);
    ASSERT_EQ(service->postNotification(&db, kAecArchOpNotification), Acad::eOk);
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"b:ArchOp", L"a:ArchOp"}));
    // The removal made by a during the post was final, so a second one finds nothing.
    EXPECT_EQ(service->removeReactor(&c), Acad::eKeyNotFound);
    EXPECT_EQ(service->postNotification(&db, L""), Acad::eInvalidInput);
    {
        // A deleted reactor leaves the service.
        Listener gone(&heard, L"gone");
        service->addReactor(&gone);
    }
    heard.clear();
    // c has left already, so a must not try to remove it again in the next post.
    a.removeWhenHeard = nullptr;
    service->postNotification(&db, L"Other");
    // No "gone:Other" may appear: the reactor's end took it out of the service.
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"b:Other", L"a:Other"}));
    // The service is one shared instance, so the test takes its reactors out again.
    service->removeReactor(&a);
    service->removeReactor(&b);
}
