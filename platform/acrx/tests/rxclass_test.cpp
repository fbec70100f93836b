// The class dictionary: registration through rxInit and newAcRxClass, the hierarchy, casts and
// the "Class mismatch" abort.
#include <gtest/gtest.h>

#include "rxclass.h"
#include "rxdict.h"

// Named (not anonymous) so that the class protocol of classes never instantiated stays in use.
namespace rxtest {

// Root of the small test family: TestRoom and TestWall are siblings below it, which gives the
// tests a parent, a grandparent (AcRxObject) and an unrelated class to compare.
class TestShape : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(TestShape);
};
ACRX_CONS_DEFINE_MEMBERS(TestShape, AcRxObject, 1)

class TestRoom : public TestShape {
public:
    ACRX_DECLARE_MEMBERS(TestRoom);
};
// The numbers come back in KeepsWhatTheClassWasRegisteredWith: version 29, maintenance version 6,
// proxy flags 1.
ACRX_DXF_DEFINE_MEMBERS(TestRoom, TestShape, 29, 6, 1, TESTROOM, TestApp)

class TestWall : public TestShape {
public:
    ACRX_DECLARE_MEMBERS(TestWall);
};
// Registered without a pseudo-constructor, so create() on this class gives null.
ACRX_NO_CONS_DEFINE_MEMBERS(TestWall, TestShape)

// A class that a test deletes and registers again.
class TestTemporary : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(TestTemporary);
};
ACRX_NO_CONS_DEFINE_MEMBERS(TestTemporary, AcRxObject)

AcRxObject* makeNothing() { return nullptr; }

}  // namespace rxtest

namespace {

using namespace rxtest;

class ClassDictionary : public ::testing::Test {
protected:
    // Runs before each test, parent before children. The classes stay registered between tests, so
    // from the second test on these calls rely on rxInit being harmless when repeated.
    void SetUp() override {
        TestShape::rxInit();
        TestRoom::rxInit();
        TestWall::rxInit();
    }
};

TEST_F(ClassDictionary, HierarchyFollowsTheRegisteredParents) {
    struct Case { const char* desc; AcRxClass* cls; AcRxClass* other; bool derived; };
    // The rows cover both directions of the relation: a class counts as derived from itself and
    // its ancestors, but not from its children, its siblings or null.
    const Case cases[] = {
        {"child of its parent", TestRoom::desc(), TestShape::desc(), true},
        {"grandchild of the root", TestRoom::desc(), AcRxObject::desc(), true},
        {"class of itself", TestWall::desc(), TestWall::desc(), true},
        {"parent of its child", TestShape::desc(), TestRoom::desc(), false},
        {"sibling", TestWall::desc(), TestRoom::desc(), false},
        {"null class", TestRoom::desc(), nullptr, false},
        {"runtime's own classes", AcRxDictionary::desc(), AcRxObject::desc(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ASSERT_NE(c.cls, nullptr);
        EXPECT_EQ(c.cls->isDerivedFrom(c.other), c.derived);
    }
    EXPECT_EQ(TestRoom::desc()->myParent(), TestShape::desc());
    // Only the root may end the parent chain this way; for another class a null parent means that
    // its parent is not registered yet.
    EXPECT_EQ(AcRxObject::desc()->myParent(), nullptr);
}

TEST_F(ClassDictionary, CastAndIsKindOfFollowTheObjectsClass) {
    // The object is made through the class's pseudo-constructor, so its type is known here only by
    // what isA() reports.
    std::unique_ptr<AcRxObject> room(TestRoom::desc()->create());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->isA(), TestRoom::desc());
    EXPECT_TRUE(room->isKindOf(TestShape::desc()));
    EXPECT_FALSE(room->isKindOf(TestWall::desc()));
    EXPECT_EQ(TestShape::cast(room.get()), room.get());
    EXPECT_EQ(TestRoom::cast(room.get()), room.get());
    // A cast to a sibling class gives null instead of a wrongly typed pointer, and casting null
    // gives null as well.
    EXPECT_EQ(TestWall::cast(room.get()), nullptr);
    EXPECT_EQ(TestRoom::cast(nullptr), nullptr);
    std::unique_ptr<AcRxObject> copy(room->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->isA(), TestRoom::desc());
    EXPECT_EQ(TestWall::desc()->create(), nullptr);  // no pseudo-constructor
}

TEST_F(ClassDictionary, KeepsWhatTheClassWasRegisteredWith) {
    const AcRxClass* room = TestRoom::desc();
    EXPECT_STREQ(room->name(), L"TestRoom");
    EXPECT_STREQ(room->dxfName(), L"TESTROOM");
    EXPECT_STREQ(room->appName(), L"TestApp");
    EXPECT_EQ(room->proxyFlags(), 1);
    int maintenance = 0;
    // The version is the return value, while the maintenance version comes back through the
    // reference argument.
    EXPECT_EQ(room->getClassVersion(maintenance), 29);
    EXPECT_EQ(maintenance, 6);
    // A DXF name that was not given reads as an empty string, not as null, so callers can compare
    // it directly.
    EXPECT_STREQ(TestWall::desc()->dxfName(), L"");
    EXPECT_EQ(acrxClassDictionary->at(L"TestRoom"), room);
}

TEST_F(ClassDictionary, RegisteringAgainIsANoOp) {
    AcRxClass* before = TestRoom::desc();
    // Counted before the repeated registrations, to show that they add no second entry under the
    // same name.
    Adesk::UInt32 entries = acrxClassDictionary->numEntries();
    TestRoom::rxInit();
    EXPECT_EQ(TestRoom::desc(), before);
    // Through newAcRxClass too: same parent, same pseudo-constructor.
    EXPECT_EQ(newAcRxClass(L"TestWall", L"TestShape"), TestWall::desc());
    EXPECT_EQ(acrxClassDictionary->numEntries(), entries);
}

TEST_F(ClassDictionary, ParentRegisteredLaterIsLinkedByName) {
    // The parent is unknown at this point. Registration still succeeds and keeps the parent's
    // name, which is what the later linking goes by.
    AcRxClass* child = newAcRxClass(L"TestLateChild", L"TestLateParent");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->myParent(), nullptr);
    EXPECT_STREQ(child->parentName(), L"TestLateParent");
    // With no link upwards the child is not even derived from the root, until its parent appears.
    EXPECT_FALSE(child->isDerivedFrom(AcRxObject::desc()));

    AcRxClass* parent = newAcRxClass(L"TestLateParent", L"AcRxObject");
    acrxBuildClassHierarchy();
    EXPECT_EQ(child->myParent(), parent);
    EXPECT_TRUE(child->isDerivedFrom(AcRxObject::desc()));

    // A deleted parent leaves its child waiting for a class of its name again.
    deleteAcRxClass(parent);
    EXPECT_EQ(child->myParent(), nullptr);
    EXPECT_FALSE(child->isDerivedFrom(AcRxObject::desc()));
    EXPECT_STREQ(child->parentName(), L"TestLateParent");
    parent = newAcRxClass(L"TestLateParent", L"AcRxObject");
    // No acrxBuildClassHierarchy call comes before this check: registering the missing parent is
    // enough to link the waiting child.
    EXPECT_EQ(child->myParent(), parent);
    // Both classes are removed again, so that later tests in the same process find neither name in
    // the dictionary.
    deleteAcRxClass(child);
    deleteAcRxClass(parent);
}

// Two classes that are each other's parent form a loop that never reaches a null parent. A plain
// walk up to null would not end here, so isDerivedFrom has to stop by itself.
TEST_F(ClassDictionary, ClassesNamingEachOtherAsParentEndTheWalkUp) {
    AcRxClass* first = newAcRxClass(L"TestCycleFirst", L"TestCycleSecond");
    AcRxClass* second = newAcRxClass(L"TestCycleSecond", L"TestCycleFirst");
    ASSERT_EQ(first->myParent(), second);
    ASSERT_EQ(second->myParent(), first);
    EXPECT_TRUE(first->isDerivedFrom(second));
    EXPECT_TRUE(second->isDerivedFrom(first));
    // The searched class is not in the loop, so this call returns only if the walk notices that it
    // goes round.
    EXPECT_FALSE(first->isDerivedFrom(AcRxObject::desc()));
    EXPECT_FALSE(TestRoom::desc()->isDerivedFrom(first));
    deleteAcRxClass(first);
    // Deleting one class cuts the loop: the other has no parent any more, yet still counts as
    // derived from itself.
    EXPECT_EQ(second->myParent(), nullptr);
    EXPECT_TRUE(second->isDerivedFrom(second));
    deleteAcRxClass(second);
}

TEST_F(ClassDictionary, DeletedClassCanBeRegisteredAgain) {
    TestTemporary::rxInit();
    ASSERT_NE(acrxFindClass(L"TestTemporary"), nullptr);
    deleteAcRxClass(TestTemporary::desc());
    EXPECT_EQ(acrxFindClass(L"TestTemporary"), nullptr);
    // Registers again after the deletion without clearing gpDesc first; desc() must then give the
    // class that the dictionary holds now.
    TestTemporary::rxInit();
    EXPECT_NE(acrxFindClass(L"TestTemporary"), nullptr);
    EXPECT_EQ(TestTemporary::desc(), acrxFindClass(L"TestTemporary"));
    deleteAcRxClass(TestTemporary::desc());
    // Clears the cached class pointer, which must not go on naming a class that has just been
    // deleted.
    TestTemporary::gpDesc = nullptr;
    deleteAcRxClass(nullptr);  // ignored
    EXPECT_EQ(newAcRxClass(nullptr, L"AcRxObject"), nullptr);
    EXPECT_EQ(newAcRxClass(L"", L"AcRxObject"), nullptr);
}

using ClassDictionaryDeathTest = ClassDictionary;

// Each statement runs in a child process, so the abort and the changes to the dictionary do not
// reach the other tests. The threadsafe style starts the test program afresh for the child instead
// of only forking it.
TEST_F(ClassDictionaryDeathTest, AnotherClassUnderARegisteredNameAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // TestRoom was registered under TestShape, so the same name with AcRxObject as parent is
    // another class.
    EXPECT_EXIT(newAcRxClass(L"TestRoom", L"AcRxObject"), ::testing::ExitedWithCode(70),
                "Class mismatch");
    // Here the parent agrees, but TestWall has no pseudo-constructor and this call brings one,
    // which is a mismatch too.
    EXPECT_EXIT(newAcRxClass(L"TestWall", L"TestShape", 0, 0, 0, makeNothing),
                ::testing::ExitedWithCode(70), "Class mismatch");
    // The cached class is no longer the one registered under its name.
    EXPECT_EXIT(
        {
            acrxClassDictionary->remove(L"TestShape");
            newAcRxClass(L"TestShape", L"AcRxObject");
            TestShape::rxInit();
        },
        ::testing::ExitedWithCode(70), "Class mismatch");
}

}  // namespace
