// A small drawing for the tests of the ADS entity level, selection sets and entity picks: a new
// document made current, a clean input queue and command line, and helpers that add entities,
// read entity lists and compare them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbFace.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbRegAppTable.h"
#include "AcDbText.h"
#include "aced/documents.h"
#include "aced/input.h"
#include "aced/output.h"
#include "acedads.h"
#include "acedsysvar.h"
#include "dxfcodes.h"
#include "win/ui_driver.h"

// Owns a result-buffer chain.
struct RbDeleter {
    // acutRelRb frees the whole chain, strings included, so the pointer must hold the head of a
    // list. Nodes returned by find point into that chain and live only as long as its RbPtr, while
    // unique_ptr skips the call for a null result.
    void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using RbPtr = std::unique_ptr<resbuf, RbDeleter>;

class AdsTest : public ::testing::Test {
protected:
    // What an earlier test left is cleared before the new drawing is made, and ERRNO is zeroed
    // last, so that a value read later comes from the test's own calls and not from the setup.
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::setStrict(false);
        aced::input::reset();
        aced::output::setEcho(false);
        aced::output::clearCaptured();
        // The sink captures this, so it must be replaced before the fixture goes; TearDown does so
        // with an empty one.
        aced::input::setBadAnswerSink([this](const aced::input::BadAnswer& bad) { bad_.push_back(bad.message); });
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        setErrno(0);
    }
    // Closing the documents ends the life of doc_ and of the ids a test holds. Echo goes back on
    // because SetUp turned it off for the whole process, not just for one test.
    void TearDown() override {
        aced::documents::closeAll(false);
        aced::input::setBadAnswerSink({});
        win::ui::inputQueue().clear();
        aced::output::setEcho(true);
    }

    AcDbDatabase* db() const { return doc_->database(); }
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }
    const std::vector<std::wstring>& badAnswers() const { return bad_; }

    // Gives -1 when the variable cannot be read, so a failed read does not pass for the 0 that
    // SetUp stores.
    static int errnoValue() {
        resbuf rb{};
        return acedGetVar(L"ERRNO", &rb) == RTNORM ? rb.resval.rint : -1;
    }
    // restype tells acedSetVar which member of the union to read, so it has to agree with rint
    // being filled.
    static void setErrno(int value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(value);
        acedSetVar(L"ERRNO", &rb);
    }

    // ---- Drawing -------------------------------------------------------------------------

    AcDbObjectId layer(const ACHAR* name, bool locked = false) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        // An existing layer is returned as it stands and locked is ignored for it. Tests rely on
        // this to look up a layer by calling layer() again with its name.
        if (table->getAt(name, id) != Acad::eOk) {
            auto* rec = new AcDbLayerTableRecord;
            rec->setName(name);
            EXPECT_EQ(table->add(id, rec), Acad::eOk);
            // The new record is still open for write after the add, so the lock can be set here,
            // before the close.
            rec->setIsLocked(locked);
            rec->close();
        }
        table->close();
        return id;
    }

    // The ASSERT leaves only this helper, not the test that called it. The helpers that return an
    // id use EXPECT instead, since ASSERT needs a void function.
    void regApp(const ACHAR* name) {
        AcDbRegAppTable* table = nullptr;
        ASSERT_EQ(db()->getRegAppTable(table, AcDb::kForWrite), Acad::eOk);
        if (!table->has(name)) {
            auto* rec = new AcDbRegAppTableRecord;
            rec->setName(name);
            table->add(rec);
            rec->close();
        }
        table->close();
    }

    // Appends to a block table record (model space by default); the entity is closed.
    AcDbObjectId append(AcDbEntity* ent, const ACHAR* layerName = nullptr, AcDbObjectId space = {}) {
        // The layer is made first, because setLayer looks the name up and needs an existing
        // record.
        if (layerName != nullptr) {
            layer(layerName);
            ent->setLayer(layerName);
        }
        AcDbBlockTableRecord* btr = nullptr;
        // A null space stands for model space; a test passes paperSpaceId() to draw there instead.
        EXPECT_EQ(acdbOpenObject(btr, space.isNull() ? db()->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(btr->appendAcDbEntity(id, ent), Acad::eOk);
        btr->close();
        // The database owns the entity once it is appended. Closing it lets later calls open it,
        // and the caller must go on with the returned id, not with the pointer.
        ent->close();
        return id;
    }

    AcDbObjectId line(double x0, double y0, double x1, double y1, const ACHAR* layerName = nullptr) {
        return append(new AcDbLine(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0)), layerName);
    }
    AcDbObjectId circle(double x, double y, double r, const ACHAR* layerName = nullptr) {
        return append(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r), layerName);
    }

    // A block with a line from (0,0) to (1,0) and an attribute definition "TAG"; its reference
    // at pos with the attribute "A1".
    AcDbObjectId blockWithAttribute(const ACHAR* name) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* btr = new AcDbBlockTableRecord;
        btr->setName(name);
        AcDbObjectId id;
        // The record joins the table before it gets entities, since a block must be in a database
        // to take them. The table can close at once while the record stays open.
        EXPECT_EQ(table->add(id, btr), Acad::eOk);
        table->close();
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        btr->appendAcDbEntity(line);
        line->close();
        auto* def = new AcDbAttributeDefinition(AcGePoint3d(0, 1, 0), L"", L"TAG", L"Tag?");
        btr->appendAcDbEntity(def);
        def->close();
        btr->close();
        return id;
    }
    AcDbObjectId insertWithAttribute(AcDbObjectId block, const AcGePoint3d& pos) {
        auto* ref = new AcDbBlockReference(pos, block);
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        // The reference goes into model space first, because it must be in the database before it
        // can take an attribute. It stays open until the attribute is appended.
        EXPECT_EQ(space->appendAcDbEntity(id, ref), Acad::eOk);
        space->close();
        // The attribute sits one unit above pos, as the definition does above the block's origin:
        // a reference at (5,5,0) gets its attribute at (5,6,0).
        auto* attr = new AcDbAttribute(pos + AcGeVector3d(0, 1, 0), L"A1", L"TAG");
        EXPECT_EQ(ref->appendAttribute(attr), Acad::eOk);
        attr->close();
        ref->close();
        return id;
    }

    AcDbObjectId polyline2d(std::initializer_list<AcGePoint3d> points, double elevation) {
        AcGePoint3dArray pts;
        for (const auto& p : points) pts.append(p);
        return append(new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, elevation));
    }

    // ---- Names and lists -----------------------------------------------------------------

    static void nameOf(AcDbObjectId id, ads_name out) {
        ads_name name;
        acdbGetAdsName(name, id);
        // An ads_name is an array of two values and cannot be assigned whole, so it is copied by
        // element.
        out[0] = name[0];
        out[1] = name[1];
    }
    static AcDbObjectId idOf(const ads_name name) {
        AcDbObjectId id;
        acdbGetObjectId(id, name);
        return id;
    }
    // The caller owns the list through the RbPtr, which is null when acdbEntGet gives nothing, as
    // for an erased entity.
    static RbPtr get(AcDbObjectId id) {
        ads_name name;
        nameOf(id, name);
        return RbPtr(acdbEntGet(name));
    }
    // Keeps the order of the list and its repeated codes, so a test can compare the exact layout
    // of an entity list.
    static std::vector<int> codes(const resbuf* rb) {
        std::vector<int> out;
        for (; rb != nullptr; rb = rb->rbnext) out.push_back(rb->restype);
        return out;
    }
    // Returns the first node with the code; later ones with the same code are not reached. The
    // node still belongs to the list.
    static const resbuf* find(const resbuf* rb, int code) {
        for (; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == code) return rb;
        return nullptr;
    }
    static std::wstring text(const resbuf* rb, int code) {
        const resbuf* node = find(rb, code);
        return node != nullptr && node->resval.rstring != nullptr ? node->resval.rstring : L"<none>";
    }
    // The cast is sound because rb came in as a mutable list.
    static resbuf* findMutable(resbuf* rb, int code) { return const_cast<resbuf*>(find(rb, code)); }

    // Uses malloc and free to match how the list's strings are released. The size includes the
    // terminator, so "AB" takes 3 characters. value must not point into the old string, which is
    // freed first.
    static void setText(resbuf* node, const ACHAR* value) {
        std::free(node->resval.rstring);
        node->resval.rstring = static_cast<ACHAR*>(std::malloc((std::wcslen(value) + 1) * sizeof(ACHAR)));
        std::wcscpy(node->resval.rstring, value);
    }

    // Not owned: the document belongs to aced::documents and goes with closeAll.
    AcApDocument* doc_ = nullptr;

private:
    // Filled by the sink set in SetUp; each test has its own fixture object, so it starts empty.
    std::vector<std::wstring> bad_;
};
