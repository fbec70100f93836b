// The persistent reactor of opening blocks: the attribute "T_BKL" copied into the element's data.
#include <gtest/gtest.h>

#include <string>

#include "AcApDocManager.h"
#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "ArchOpenBlocksPersReactor.h"
#include "ZubPlvxDict.h"
#include "aced/documents.h"
#include "acedads.h"

namespace {

// Checks that the text of a block reference's attribute reaches the extended data of another
// entity, the element, through a persistent reactor. The fixture builds both objects in a new
// drawing; watch links them, setAttribute changes a text and valueAfterLabel reads what arrived.
// Further tests cover the reuse of reactor objects and their filing to DWG and DXF. Objects are
// passed around as ids and opened only briefly, so that each step finds them closed.
class OpeningReactorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class stays registered between tests, so only the first one to run has to initialise
        // it.
        if (ArchOpenBlocksPersReactor::desc() == nullptr) ArchOpenBlocksPersReactor::rxInit();
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        // Extended data can be set only under an application name registered in the drawing, so
        // this is repeated for each new one.
        acdbRegApp(L"PLAVEX-ARCH");
    }
    void TearDown() override {
        // The switch is static and would otherwise outlive a test that left it at 1.
        ArchOpenBlocksPersReactor::SetStillReactor(0);
        aced::documents::closeAll(false);
    }
    AcDbDatabase* db() const { return doc_->database(); }

    // Takes a new entity; once appended it belongs to the database, and callers reach it by the
    // returned id only.
    AcDbObjectId appendToModel(AcDbEntity* ent) {
        AcDbObjectPointer<AcDbBlockTableRecord> space(db()->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, ent), Acad::eOk);
        ent->close();
        return id;
    }
    // An element whose data end with the label and, unless `labelLast`, the value "F30".
    AcDbObjectId element(bool labelLast = false) {
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        // With labelLast the list stops at "Brand_KL", so no item follows that could take a value.
        resbuf* data = labelLast ? acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"OEFF", 1000, L"Brand_KL", RTNONE)
                                 : acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"OEFF", 1000, L"Brand_KL",
                                                 1000, L"F30", 1002, L"}", RTNONE);
        EXPECT_EQ(line->setXData(data), Acad::eOk);
        // setXData keeps its own copy, so the list is still ours to release.
        acutRelRb(data);
        return appendToModel(line);
    }
    // A block reference with the attributes t_bkl and OTHER.
    AcDbObjectId reference() {
        // Model space's own record serves as the block, which saves defining one.
        auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), db()->modelSpaceId());
        const AcDbObjectId id = appendToModel(ref);
        // Reopened by id because the attributes are appended to a reference that is already in the
        // database.
        AcDbObjectPointer<AcDbBlockReference> open(id, AcDb::kForWrite);
        for (const ACHAR* tag : {L"t_bkl", L"OTHER"}) {
            auto* att = new AcDbAttribute(AcGePoint3d(0, 0, 0), L"F30", tag);
            AcDbObjectId attId;
            EXPECT_EQ(open->appendAttribute(attId, att), Acad::eOk);
            att->close();
        }
        return id;
    }
    void watch(const AcDbObjectId& ref, const AcDbObjectId& element) {
        AcDbObjectPointer<AcDbBlockReference> open(ref, AcDb::kForRead);
        ArchOpenBlocksPersReactor::AppendBlockRef(open.object(), element);
    }
    void setAttribute(const AcDbObjectId& ref, const ACHAR* tag, const ACHAR* text) {
        // The tag must match exactly, including case; an unknown tag changes nothing and raises no
        // error.
        AcDbObjectPointer<AcDbBlockReference> open(ref, AcDb::kForRead);
        AcDbObjectIterator* it = open->attributeIterator();
        for (; !it->done(); it->step()) {
            // Closed at the end of each pass, so a changed attribute is closed before the next one
            // is opened.
            AcDbObjectPointer<AcDbAttribute> att(it->objectId(), AcDb::kForWrite);
            if (std::wstring(att->tagConst()) == tag) att->setTextString(text);
        }
        delete it;
    }
    // Gives the string right after the label, "?" if the next item is not a string (code 1000),
    // and an empty text if the label is missing or last.
    std::wstring valueAfterLabel(const AcDbObjectId& element) {
        AcDbObjectPointer<AcDbEntity> open(element, AcDb::kForRead);
        resbuf* data = open->xData(L"PLAVEX-ARCH");
        std::wstring value;
        for (resbuf* rb = data; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1000 && std::wstring(rb->resval.rstring) == L"Brand_KL" && rb->rbnext != nullptr)
                value = rb->rbnext->restype == 1000 ? rb->rbnext->resval.rstring : L"?";
        acutRelRb(data);
        return value;
    }

    AcApDocument* doc_ = nullptr;
};

}  // namespace

TEST_F(OpeningReactorTest, TheWatchedAttributeIsCopiedAfterTheLabel) {
    const AcDbObjectId e = element(), r = reference();
    watch(r, e);
    // A change to the other attribute must leave the element at its initial "F30".
    setAttribute(r, L"OTHER", L"X1");
    EXPECT_EQ(valueAfterLabel(e), L"F30");
    setAttribute(r, L"t_bkl", L"F90");
    EXPECT_EQ(valueAfterLabel(e), L"F90");
    // While the switch is 1, "F60" is not copied and the element keeps "F90"; after the return to
    // 0 the next change, "F120", arrives.
    ArchOpenBlocksPersReactor::SetStillReactor(1);
    setAttribute(r, L"t_bkl", L"F60");
    EXPECT_EQ(valueAfterLabel(e), L"F90");
    ArchOpenBlocksPersReactor::SetStillReactor(0);
    setAttribute(r, L"t_bkl", L"F120");
    EXPECT_EQ(valueAfterLabel(e), L"F120");

    const AcDbObjectId last = element(true), r2 = reference();
    watch(r2, last);
    setAttribute(r2, L"t_bkl", L"F90");
    // Nothing followed the label, and the reactor must not add an item of its own.
    EXPECT_EQ(valueAfterLabel(last), L"");
}

TEST_F(OpeningReactorTest, OneReactorObjectPerReference) {
    const AcDbObjectId e = element(), r = reference(), other = reference();
    AcDbObjectId first, second;
    {
        AcDbObjectPointer<AcDbBlockReference> open(r, AcDb::kForRead);
        // The same reference and element twice: the second call must find the first object, hence
        // equal ids and a single dictionary entry.
        first = ArchOpenBlocksPersReactor::getPersistentObjReactor(db(), open.object(), e);
        second = ArchOpenBlocksPersReactor::getPersistentObjReactor(db(), open.object(), e);
    }
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first, second);
    AcDbDictionary* dict = getPlvxDict(L"ARCH_OPEN_BLOCK_PERS_OBJ_REACTOR", AcDb::kForRead, db());
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->numEntries(), 1);
    // The dictionary was handed over open, so it has to be closed here.
    dict->close();

    // A reference that carries a persistent reactor already gets none.
    {
        AcDbObjectPointer<AcDbBlockReference> open(other, AcDb::kForWrite);
        // Lends this reference the reactor made for the other one, so that watch finds one in
        // place.
        open->addPersistentReactor(first);
    }
    watch(other, e);
    AcDbObjectPointer<AcDbBlockReference> open(other, AcDb::kForRead);
    AcDbObjectId carried;
    EXPECT_EQ(ArchOpenBlocksPersReactor::hasIt(open.object(), carried), 1);
    EXPECT_EQ(carried, first);
    const AcDbVoidPtrArray* reactors = open->reactors();
    // Still one: watch added nothing to the reactor already carried.
    EXPECT_EQ(reactors->length(), 1);
}

// Filing keeps the element; data of a newer version are refused from DWG and DXF alike, and a
// refused DXF read leaves what later writes file untouched.
TEST_F(OpeningReactorTest, FilingKeepsTheElementAndRefusesNewerVersions) {
    const AcDbObjectId e = element();
    const ArchOpenBlocksPersReactor source(e);
    for (Adesk::Int16 version : {1, 2}) {
        SCOPED_TRACE(version);
        AcDbDwgMemoryFiler filer(AcDb::kFileFiler, db());
        // The qualified call writes only the base class part; the version and the element id
        // follow by hand, which lets the loop file version 2 as well.
        source.AcDbObject::dwgOutFields(&filer);
        filer.writeInt16(version);
        filer.writeSoftPointerId(AcDbSoftPointerId(e));
        filer.rewind();
        ArchOpenBlocksPersReactor read;
        EXPECT_EQ(read.dwgInFields(&filer), version == 1 ? Acad::eOk : Acad::eMakeMeProxy);
        // The id is in the stream for version 2 too, yet the object must stay without an element.
        EXPECT_EQ(read.elementId(), version == 1 ? e : AcDbObjectId());
    }

    AcDbDxfItemFiler out(AcDb::kFileFiler, db());
    ASSERT_EQ(source.dxfOutFields(&out), Acad::eOk);
    const AcDbDxfItemList written = out.items();
    std::size_t marker = 0;
    while (marker < written.size() && !(written[marker] == AcDbDxfItem::ofText(100, L"ArchOpenBlocksPersReactor")))
        ++marker;
    // The version and at least one more item must follow the marker, which keeps the index marker
    // + 1 used below within range.
    ASSERT_LT(marker + 2, written.size());
    ASSERT_EQ(written[marker + 1], AcDbDxfItem::ofInt(170, 1));

    struct Case {
        const char* name;
        AcDbDxfItemList items;
        Acad::ErrorStatus expected;
    };
    AcDbDxfItemList newer = written, unmarked = written;
    newer[marker + 1] = AcDbDxfItem::ofInt(170, 2);
    // Without the marker the reader meets the version where it expects its subclass, hence the
    // sequence error.
    unmarked.erase(unmarked.begin() + static_cast<long>(marker));
    const Case cases[] = {
        {"current", written, Acad::eOk},
        {"newer version", newer, Acad::eMakeMeProxy},
        {"not at the subclass", unmarked, Acad::eBadDxfSequence},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDxfItemFiler in(AcDb::kFileFiler, db());
        in.setItems(c.items);
        ArchOpenBlocksPersReactor read;
        EXPECT_EQ(read.dxfInFields(&in), c.expected);
        if (c.expected == Acad::eOk) {
            EXPECT_EQ(read.elementId(), e);
        }
    }
    // The source took no part in the reads, so a difference here would come from state that its
    // class shares.
    AcDbDxfItemFiler again(AcDb::kFileFiler, db());
    ASSERT_EQ(source.dxfOutFields(&again), Acad::eOk);
    EXPECT_EQ(again.items(), written) << "the refused version stays out of later writes";
}
