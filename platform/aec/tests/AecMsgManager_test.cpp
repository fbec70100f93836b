// The message manager: appends of registered classes, per drawing, once each, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecMsgManager.h"

namespace {

// Logs each report twice, the class name in heard and the id in ids, so a test can compare both
// lists with the order of its appends.
struct Listener : AecMsgObject {
    std::vector<std::wstring> heard;
    std::vector<AcDbObjectId> ids;
    void objectAppended(AcDbObject* object) override {
        heard.push_back(object->isA()->name());
        ids.push_back(object->objectId());
        // The report has to arrive while the object is still open for write, not after it was
        // closed.
        EXPECT_TRUE(object->isWriteEnabled());
    }
};

AcDbObjectId addSpace(AcDbDatabase& db, bool area = false) {
    std::unique_ptr<AecDbSpace> space(area ? new AecDbArea : new AecDbSpace);
    space->setProfile(AecGeProfile(AecGeRing::rectangle({0, 0}, {1, 1})));
    AcDbObjectId id;
    // release() gives up the pointer, so the unique_ptr deletes nothing after the post.
    EXPECT_EQ(aecPostToDatabase(space.release(), &db, id), Acad::eOk);
    return id;
}

}  // namespace

TEST(AecMsgManager, RegisteredObjectsHearAppendsOfTheirClasses) {
    AcDbDatabase db(true, true), other(true, true);
    Listener listener;
    AecMsgManager* manager = AecMsgManager::forDatabase(&db);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, AecMsgManager::forDatabase(&db));
    ASSERT_EQ(manager->addObjectAppended(AecDbSpace::desc(), &listener), Acad::eOk);
    // The key is the pair of class and listener: the same pair is refused, while the next line
    // registers the same listener for another class.
    EXPECT_EQ(manager->addObjectAppended(AecDbSpace::desc(), &listener), Acad::eDuplicateKey);
    ASSERT_EQ(manager->addObjectAppended(AecDbArea::desc(), &listener), Acad::eOk);   // still once per append

    // An AecDbArea is also an AecDbSpace and the listener is registered for both classes, yet the
    // area may enter heard only once.
    const AcDbObjectId s = addSpace(db), a = addSpace(db, true);
    AcDbObjectId zone;
    ASSERT_EQ(aecAddZone(&db, L"Z", AcDbObjectId(), {0, 0, 0}, zone), Acad::eOk);   // not registered
    addSpace(other);                                                                 // another drawing
    EXPECT_EQ(listener.heard, (std::vector<std::wstring>{L"AecDbSpace", L"AecDbArea"}));
    EXPECT_EQ(listener.ids, (std::vector<AcDbObjectId>{s, a}));

    EXPECT_EQ(manager->removeObjectAppended(AecDbSpace::desc(), &listener), Acad::eOk);
    EXPECT_EQ(manager->removeObjectAppended(AecDbSpace::desc(), &listener), Acad::eKeyNotFound);
    EXPECT_EQ(manager->removeObjectAppended(AecDbArea::desc(), &listener), Acad::eOk);
    addSpace(db);
    EXPECT_EQ(listener.heard.size(), 2u);

    // A message object deleted while registered is forgotten.
    {
        Listener gone;
        ASSERT_EQ(manager->addObjectAppended(AecDbSpace::desc(), &gone), Acad::eOk);
    }
    // Nothing is asserted here: the append would reach the destroyed listener if its registration
    // had outlived it.
    addSpace(db);
}
