// A small drawing for the tests of the host's drawing and editing commands: the entity helpers of
// the ADS tests, a log of the editor's command notifications and of the object notifications of
// the entities watched, and a snapshot of the drawing's entities (their DXF) to compare before and
// after undo.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbObjectReactor.h"
#include "AcDbPolyline.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "aced/command_exec.h"
#include "ads_fixture.h"
#include "arch_fixtures.h"
#include "win/text.h"

class EditCommandTest : public AdsTest {
protected:
    struct Log : AcEditorReactor, AcDbObjectReactor {
        std::vector<std::string> lines;
        void add(const char* what, const std::wstring& text) { lines.push_back(std::string(what) + " " + win::toUtf8(text)); }
        void commandWillStart(const ACHAR* c) override { add("commandWillStart", c); }
        void commandEnded(const ACHAR* c) override { add("commandEnded", c); }
        void commandCancelled(const ACHAR* c) override { add("commandCancelled", c); }
        void commandFailed(const ACHAR* c) override { add("commandFailed", c); }
        void modified(const AcDbObject* o) override { add("modified", o->isA()->name()); }
        void erased(const AcDbObject* o, Adesk::Boolean e) override { add(e ? "erased" : "unerased", o->isA()->name()); }
        void copied(const AcDbObject* o, const AcDbObject*) override { add("copied", o->isA()->name()); }
    };

    void SetUp() override {
        AdsTest::SetUp();
        acedEditor->addReactor(&log_);
    }
    void TearDown() override {
        acedEditor->removeReactor(&log_);
        for (AcDbObjectId id : watched_) {
            AcDbObject* obj = nullptr;
            if (acdbOpenAcDbObject(obj, id, AcDb::kForNotify, true) == Acad::eOk) {
                obj->removeReactor(&log_);
                obj->close();
            }
        }
        AdsTest::TearDown();
    }

    // Object notifications of the entity go to the log.
    void watch(AcDbObjectId id) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForNotify), Acad::eOk);
        obj->addReactor(&log_);
        obj->close();
        watched_.push_back(id);
    }

    // Runs a command typed with its answers (the script's tokens); the status.
    aced::CommandResult::Status run(const std::wstring& command, const std::wstring& answers = {}) {
        script(answers);
        return aced::runTypedCommand(command).status;
    }

    // The ENTITIES section of the drawing as DXF.
    std::string entities() {
        const arch::testing::TempFolder dir("edit-snapshot");
        const std::string file = dir.file("snapshot.dxf");
        EXPECT_EQ(db()->dxfOut(win::fromUtf8(file).c_str()), Acad::eOk);
        const std::string all = read(file);
        const auto from = all.find("ENTITIES");
        const auto to = all.find("ENDSEC", from);
        return from == std::string::npos ? all : all.substr(from, to - from);
    }

    // The whole file as text.
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The number of live entities in a drawing's model space.
    static std::size_t modelSpaceOf(AcDbDatabase* d) {
        AcDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(acdbOpenObject(ms, d->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        std::size_t n = 0;
        for (AcDbObjectId id : ms->entityIds()) n += id.isErased() ? 0 : 1;
        ms->close();
        return n;
    }

    // The ids of model space's entities, in order.
    std::vector<AcDbObjectId> modelSpace() {
        AcDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(acdbOpenObject(ms, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        std::vector<AcDbObjectId> out;
        for (AcDbObjectId id : ms->entityIds())
            if (!id.isErased()) out.push_back(id);
        ms->close();
        return out;
    }

    static std::wstring token(AcDbObjectId id) {
        ACHAR hex[17];
        id.handle().getIntoAsciiBuffer(hex);
        return std::wstring(L"#") + hex;
    }

    // A closed light-weight polyline through the points, each with its bulge.
    AcDbObjectId polyline(std::initializer_list<std::pair<AcGePoint2d, double>> vertices, bool closed = true) {
        auto* pl = new AcDbPolyline;
        unsigned int i = 0;
        for (const auto& [p, bulge] : vertices) pl->addVertexAt(i++, p, bulge);
        pl->setClosed(closed);
        return append(pl);
    }

    template <class T>
    T read(AcDbObjectId id, auto get) {
        AcDbEntity* ent = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
        T value = get(*ent);
        ent->close();
        return value;
    }
    double area(AcDbObjectId id) {
        return read<double>(id, [](AcDbEntity& e) {
            double a = 0.0;
            EXPECT_EQ(AcDbCurve::cast(&e)->getArea(a), Acad::eOk);
            return a;
        });
    }
    std::string className(AcDbObjectId id) {
        return read<std::string>(id, [](AcDbEntity& e) { return win::toUtf8(e.isA()->name()); });
    }

    Log log_;
    std::vector<AcDbObjectId> watched_;
};
