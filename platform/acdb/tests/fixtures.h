// Small fixtures shared by the database tests: a fresh default drawing, a test entity and a
// test object class with fields of their own.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dbmain.h"

// An entity with one point, filed in DWG and DXF (group 10 under "TestEntity").
class TestEntity : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(TestEntity);
    TestEntity() = default;
    explicit TestEntity(const AcGePoint3d& p) : m_point(p) {}

    AcGePoint3d point() const {
        assertReadEnabled();
        return m_point;
    }
    Acad::ErrorStatus setPoint(const AcGePoint3d& p) {
        if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
        assertWriteEnabled();
        m_point = p;
        return Acad::eOk;
    }

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(f); es != Acad::eOk) return es;
        f->writePoint3d(m_point);
        return f->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(f); es != Acad::eOk) return es;
        AcGePoint3d p;
        if (f->readPoint3d(&p) != Acad::eOk) return f->filerStatus();
        m_point = p;
        return f->filerStatus();
    }

private:
    AcGePoint3d m_point;
};

// A persistent reactor object that writes what it hears into a shared log.
class TestPersistentReactor : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(TestPersistentReactor);
    static std::vector<std::wstring>* log;   // set by the test that listens; not owned

    void modified(const AcDbObject*) override { write(L"persistent modified"); }
    void erased(const AcDbObject*, Adesk::Boolean erasing) override {
        write(erasing ? L"persistent erased" : L"persistent unerased");
    }
    void openedForModify(const AcDbObject*) override { write(L"persistent openedForModify"); }
    void objectClosed(const AcDbObjectId) override { write(L"persistent objectClosed"); }

private:
    static void write(const wchar_t* text) {
        if (log != nullptr) log->push_back(text);
    }
};

// Registers the test classes once.
void registerTestClasses();

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestClasses();
        db = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
    }
    void TearDown() override {
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }

    // A new xrecord in the named-object dictionary under key, closed.
    AcDbObjectId addXrecord(const wchar_t* key);
    // A new test entity in model space, closed.
    AcDbObjectId addEntity(const AcGePoint3d& p = AcGePoint3d(1, 2, 3));

    std::unique_ptr<AcDbDatabase> db;
};
