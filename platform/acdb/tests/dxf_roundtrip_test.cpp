// A drawing built here survives save -> open -> save with the same DXF text: tables, xdata,
// dictionaries, xrecords, an object class with ids of every reference kind, and an object
// class without a DXF form (kept as DWG data in 310 chunks). Classes the reader does not know
// become proxies that are written back unchanged.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDbDxfFile.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbXrecord.h"
#include "dbents.h"
#include "dbmain.h"
#include "dxf_support.h"

namespace {

// ---- Test classes ------------------------------------------------------------------------------

// An entity with one point: DXF 100 "DxfTestMarker", 10 point.
class DxfTestMarker : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(DxfTestMarker);
    DxfTestMarker() = default;
    explicit DxfTestMarker(const AcGePoint3d& p) : m_point(p) {}
    AcGePoint3d point() const { return m_point; }

    // The base class's data goes first and the point after it; dwgInFields reads in the same
    // order, and as DWG data carries no group codes, the two must change together.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbEntity::dwgOutFields(f); es != Acad::eOk) return es;
        return f->writePoint3d(m_point);
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbEntity::dwgInFields(f); es != Acad::eOk) return es;
        return f->readPoint3d(&m_point);
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbEntity::dxfOutFields(f); es != Acad::eOk) return es;
        f->writeSubclassMarker(L"DxfTestMarker");
        return f->writePoint3d(AcDb::kDxfXCoord, m_point);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
        if (Acad::ErrorStatus es = AcDbEntity::dxfInFields(f); es != Acad::eOk) return es;
        // The marker has to be taken before the loop, since the point's group only belongs to this
        // class behind its own marker. Without it the filer is put into an error state, so the
        // object is refused rather than left with a default point.
        if (!f->atSubclassData(L"DxfTestMarker")) return f->setError(Acad::eBadDxfSequence, L"no marker");
        resbuf rb;
        while (f->readItem(&rb) == Acad::eOk) {
            // A group this class does not write belongs to whatever follows, so it is handed back
            // to be read again by the next reader instead of being lost.
            if (rb.restype != AcDb::kDxfXCoord) {
                f->pushBackItem();
                break;
            }
            m_point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        }
        // The loop also ends when readItem fails, so the filer's status, not the way the loop
        // ended, gives the result.
        return f->filerStatus();
    }

private:
    AcGePoint3d m_point;
};

// An object with a text, a real, a point and ids of every reference kind.
// DXF: 100 "DxfTestRefs", 1 text, 40 real, 10 point, 90 count, then one group per id: 330 soft
// pointer, 340 hard pointer, 350 soft ownership, 360 hard ownership.
class DxfTestRefs : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(DxfTestRefs);
    std::wstring text;
    double real = 0.0;
    AcGePoint3d point;
    // Each entry pairs the DXF group code with the id. The code alone carries the kind of
    // reference: it picks the write call in dwgOutFields and is itself the group code in
    // dxfOutFields.
    std::vector<std::pair<int, AcDbObjectId>> refs;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(f); es != Acad::eOk) return es;
        f->writeString(text);
        f->writeDouble(real);
        f->writePoint3d(point);
        // The count goes before the ids because the reader of the DWG data has no group code by
        // which to see the end of the list.
        f->writeInt32(static_cast<Adesk::Int32>(refs.size()));
        for (const auto& [code, id] : refs) {
            // The code is stored beside each id, since dwgInFields reads every id with the same
            // call and can restore the kind only from this number. A code other than 330, 340 or
            // 350 is written as a hard ownership id.
            f->writeInt16(static_cast<Adesk::Int16>(code));
            if (code == 330) f->writeSoftPointerId(id);
            else if (code == 340) f->writeHardPointerId(id);
            else if (code == 350) f->writeSoftOwnershipId(id);
            else f->writeHardOwnershipId(id);
        }
        return f->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbObject::dwgInFields(f); es != Acad::eOk) return es;
        // Starts at zero so that a failed read of the count leaves the loop below with nothing to
        // do.
        Adesk::Int32 n = 0;
        f->readString(text);
        f->readDouble(&real);
        f->readPoint3d(&point);
        f->readInt32(&n);
        // Reading replaces the list; without this, data read into an object that already has ids
        // would be added to the old ones.
        refs.clear();
        // The status is tested on each pass, so a count larger than the data stops soon after the
        // first failed read instead of running to n.
        for (Adesk::Int32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
            Adesk::Int16 code = 0;
            f->readInt16(&code);
            AcDbHardOwnershipId id;   // every kind reads into an id
            f->readHardOwnershipId(&id);
            refs.emplace_back(code, id);
        }
        return f->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(f); es != Acad::eOk) return es;
        f->writeSubclassMarker(L"DxfTestRefs");
        f->writeString(AcDb::kDxfText, text.c_str());
        f->writeDouble(AcDb::kDxfReal, real);
        f->writePoint3d(AcDb::kDxfXCoord, point);
        // The DXF reader skips this count and collects ids for as long as their groups follow, so
        // the number is there for the file's form and not for reading.
        f->writeInt32(AcDb::kDxfInt32, static_cast<Adesk::Int32>(refs.size()));
        // The stored code becomes the group code as it is, so an entry must hold a code from the
        // id range, 330 to 369, or dxfInFields will not take it back as a reference.
        for (const auto& [code, id] : refs) f->writeObjectId(static_cast<AcDb::DxfCode>(code), id);
        return f->filerStatus();
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
        if (Acad::ErrorStatus es = AcDbObject::dxfInFields(f); es != Acad::eOk) return es;
        if (!f->atSubclassData(L"DxfTestRefs")) return f->setError(Acad::eBadDxfSequence, L"no marker");
        resbuf rb;
        refs.clear();
        while (f->readItem(&rb) == Acad::eOk) {
            // The literal codes here are the ones written above by name: 1 is kDxfText, 40 is
            // kDxfReal, 10 is kDxfXCoord and 90 is kDxfInt32.
            if (rb.restype == 1) text = rb.resval.rstring;
            else if (rb.restype == 40) real = rb.resval.rreal;
            else if (rb.restype == 10) point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            else if (rb.restype == 90) continue;
            else if (rb.restype >= 330 && rb.restype <= 369) {
                // The group's value arrives as an ads_name and has to be turned into an id. The
                // group code is kept with it, so a 340 read here is written as a 340 again.
                AcDbObjectId id;
                acdbGetObjectId(id, rb.resval.rlname);
                refs.emplace_back(rb.restype, id);
            } else {
                f->pushBackItem();
                break;
            }
        }
        return f->filerStatus();
    }
};

// An object without a DXF form, as the display classes of later modules are: DXF output to a
// file answers status 1 (eNotImplementedYet) and writes nothing of its own; DXF input into a new
// object is refused with 52. DWG: String name, Double value, hard pointer target, Int16 count.
class DxfTestOpaque : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(DxfTestOpaque);
    std::wstring name;
    double value = 0.0;
    AcDbObjectId target;
    Adesk::Int16 count = 0;

    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(f); es != Acad::eOk) return es;
        f->writeString(name);
        f->writeDouble(value);
        f->writeHardPointerId(target);
        f->writeInt16(count);
        return f->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbObject::dwgInFields(f); es != Acad::eOk) return es;
        // The id is read through the typed hard pointer id that readHardPointerId takes and then
        // copied into the plain target. The four reads follow the order of the four writes above.
        AcDbHardPointerId t;
        f->readString(name);
        f->readDouble(&value);
        f->readHardPointerId(&t);
        f->readInt16(&count);
        target = t;
        return f->filerStatus();
    }
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* f) const override {
        // Only a filer that writes to a file gets the refusal, and it comes before the base class
        // has written a group. Other filers receive the base class's groups.
        if (f->filerType() == AcDb::kFileFiler) return Acad::eNotImplementedYet;
        return AcDbObject::dxfOutFields(f);
    }
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* f) override {
        if (!f->isModifyingExistingObject()) return Acad::eBadDxfSequence;
        return AcDbObject::dxfInFields(f);
    }
};

// The fifth argument holds the proxy flags: 0 for the marker, 1 for the two objects. The proxy
// tests depend on these values, as a proxy of the marker refuses to be erased and one of
// DxfTestRefs allows it. The sixth argument is the DXF name that those tests replace in the saved
// text.
ACRX_DXF_DEFINE_MEMBERS(DxfTestMarker, AcDbEntity, 0, 0, 0, DXFTEST_MARKER, DxfTests)
ACRX_DXF_DEFINE_MEMBERS(DxfTestRefs, AcDbObject, 0, 0, 1, DXFTEST_REFS, DxfTests)
ACRX_DXF_DEFINE_MEMBERS(DxfTestOpaque, AcDbObject, 23, 3, 1, DXFTEST_OPAQUE, DxfTests)

void registerClasses() {
    // The hierarchy is built after the last rxInit, because new classes take their place in the
    // class tree only then. SetUp and buildDrawing both call this function, so it has to stand
    // being run more than once in a process.
    DxfTestMarker::rxInit();
    DxfTestRefs::rxInit();
    DxfTestOpaque::rxInit();
    acrxBuildClassHierarchy();
}

// ---- Helpers -----------------------------------------------------------------------------------

using dxftest::appendTo;
using dxftest::narrow;
using dxftest::open;
using dxftest::save;
using dxftest::settled;

// "" when equal, else the first line that differs with a few lines around it.
std::string difference(const std::string& a, const std::string& b) {
    if (a == b) return "";
    // Lines are counted from 1 while the bytes agree. In DXF a group takes two lines, so an odd
    // number points at a group code and an even one at a value.
    std::size_t line = 1, at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        if (a[at] == '\n') ++line;
        ++at;
    }
    auto around = [&](const std::string& s) {
        // Shows up to 200 bytes before the difference and 200 from it on: a difference at byte 500
        // gives bytes 300 to 699. When one text is the beginning of the other, at equals the
        // shorter length, so from is still a valid start in both.
        std::size_t from = at > 200 ? at - 200 : 0;
        return s.substr(from, 400);
    };
    return "line " + std::to_string(line) + "\n--- first:\n" + around(a) + "\n--- second:\n" + around(b);
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. With "DXFTEST_REFS" found at 50 and "OTHER_REFS" put in, the next search
// starts at 60. The searched text must not be empty, since that is found at every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A dictionary that cannot be opened gives a null id, which then fails the caller's comparison
// with the expected id.
AcDbObjectId findIn(AcDbDatabase& db, AcDbObjectId dictId, const wchar_t* key) {
    AcDbDictionary* dict = nullptr;
    if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id;
    dict->getAt(key, id);
    dict->close();
    (void)db;
    return id;
}

// The name is set before the record is added, since the table files it by name. The record is
// closed here, so callers set its other properties first; the table stays open for them to add
// more and close.
AcDbObjectId addRecord(AcDbSymbolTable* table, AcDbSymbolTableRecord* rec, const wchar_t* name) {
    rec->setName(name);
    AcDbObjectId id;
    // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest can only be used in functions
    // that return void.
    EXPECT_EQ(table->add(id, rec), Acad::eOk);
    rec->close();
    return id;
}

// setAt puts the new object into the dictionary's database and leaves it open, so both are closed
// here. The caller's pointer must not be used afterwards; a later change has to open the object
// again by the returned id.
AcDbObjectId addToDictionary(AcDbObjectId dictId, const wchar_t* key, AcDbObject* obj) {
    AcDbDictionary* dict = nullptr;
    EXPECT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(dict->setAt(key, obj, id), Acad::eOk);
    obj->close();
    dict->close();
    return id;
}

// The drawing of these tests, built through the database's own interfaces.
struct Drawing {
    // The database lives on the heap, so returning a Drawing moves only the pointer and the ids
    // below still refer to the same database.
    std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>(true, true);
    // These ids belong to db and are good only while it lives. In a database read from the saved
    // text the same objects have other ids and are found by their handles.
    AcDbObjectId walls, marker, paperMarker, dict, data, refs, owned, hardOwned, opaque;
};

// The order of the steps matters: layers and the application name come before the marker that uses
// them, and the reactor is added last because it needs the id of an object made near the end.
Drawing buildDrawing() {
    registerClasses();
    Drawing d;
    AcDbDatabase& db = *d.db;

    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* walls = new AcDbLayerTableRecord;
    AcCmColor red;
    red.setColorIndex(1);
    walls->setColor(red);
    d.walls = addRecord(layers, walls, L"Walls");
    auto* doors = new AcDbLayerTableRecord;
    doors->setIsFrozen(true);
    // The umlaut sends a table name through the encoding of texts that are not ASCII.
    addRecord(layers, doors, L"Türen");
    layers->close();

    AcDbRegAppTable* apps = nullptr;
    EXPECT_EQ(db.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
    // Extended data may only be attached under a registered application name, so this record has
    // to exist before setXData below.
    addRecord(apps, new AcDbRegAppTableRecord, L"DXFTEST");
    apps->close();

    // The three values strain the number format: 0.1 has no exact binary form, 1/3 needs sixteen
    // digits and the last one needs an exponent. The reading test compares the second and third
    // without tolerance.
    auto* marker = new DxfTestMarker(AcGePoint3d(0.1, 1.0 / 3.0, -2.5e-20));
    marker->setLayer(d.walls);
    d.marker = appendTo(db.modelSpaceId(), marker);
    d.paperMarker = appendTo(db.paperSpaceId(), new DxfTestMarker(AcGePoint3d(123456789.123, 0, 0)));

    // Extended data with a handle, a point, a nested list and texts that need escapes.
    AcDbObject* obj = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(obj, d.marker, AcDb::kForWrite), Acad::eOk);
    // A handle has 64 bits, which is at most 16 hexadecimal digits, plus the terminating zero.
    ACHAR paperHandle[17];
    d.paperMarker.handle().getIntoAsciiBuffer(paperHandle, 17);
    const ads_point p = {1.5, -2.25, M_PI};
    // The application name must lead the list, the braces of the 1002 groups must pair up, and the
    // 0 ends the arguments. That makes nine groups, the number the reading test counts. The 1005
    // group holds the handle as text, so it names the paper-space marker only if handles survive
    // saving.
    resbuf* xd = acutBuildList(1001, L"DXFTEST", 1000, L"Größe Ω € ^caret", 1002, L"{", 1070, 42,
                               1040, 0.1, 1010, p, 1005, paperHandle, 1002, L"}", 1071, 1234567, 0);
    EXPECT_EQ(obj->setXData(xd), Acad::eOk);
    // setXData does not take over the list, so it is released here.
    acutRelRb(xd);
    EXPECT_EQ(obj->createExtensionDictionary(), Acad::eOk);
    // The id is taken while the marker is still open; the dictionary itself is filled later
    // through this id alone.
    const AcDbObjectId xdict = obj->extensionDictionary();
    obj->close();

    // The object without a DXF form lives in the marker's extension dictionary.
    auto* opaque = new DxfTestOpaque;
    opaque->name = L"Anzeige\nzwei Zeilen";
    opaque->value = 2.0 / 3.0;
    // A reference inside the DWG data, which must lead to the paper-space marker of the new
    // database after reading.
    opaque->target = d.paperMarker;
    opaque->count = 7;
    d.opaque = addToDictionary(xdict, L"DISPLAY", opaque);

    // A dictionary of the drawing with an xrecord and the object with ids of every kind.
    d.dict = addToDictionary(db.namedObjectsDictionaryId(), L"DXFTEST_DICT", new AcDbDictionary);
    auto* xrec = new AcDbXrecord;
    std::vector<char> bytes(300);
    // The bytes run through the whole range, zero and values above 127 included: index 36 gives
    // 252, and index 37 gives 259, which is cut to 3.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ads_binary bin{static_cast<short>(bytes.size()), bytes.data()};
    ads_name layerName;
    // A result buffer carries a reference as an ads_name, so the layer's id is converted for the
    // 330 group below.
    acdbGetAdsName(layerName, d.walls);
    resbuf* chain = acutBuildList(1, L"Zeile 1\nZeile 2\ttab", 40, M_PI, 70, -3, 10, p, 290, 1,
                                  310, &bin, 330, layerName, 0);
    EXPECT_EQ(xrec->setFromRbChain(*chain), Acad::eOk);
    acutRelRb(chain);
    d.data = addToDictionary(d.dict, L"DATA", xrec);

    auto* refs = new DxfTestRefs;
    refs->text = L"refs";
    refs->real = 1e-7;
    refs->point = AcGePoint3d(1, 2, 3);
    // The object is stored with an empty list first. The two owned records need its id as their
    // owner, and it has no id before it is in the database; the list in turn needs the ids of the
    // records.
    d.refs = addToDictionary(d.dict, L"REFS", refs);
    AcDbDatabase* pDb = &db;
    auto* owned = new AcDbXrecord;
    EXPECT_EQ(pDb->addAcDbObject(d.owned, owned), Acad::eOk);
    // The owner is set by hand because addAcDbObject only puts the record into the database. It
    // makes the back reference agree with the 350 and 360 entries of the owning object.
    owned->setOwnerId(d.refs);
    owned->close();
    auto* hardOwned = new AcDbXrecord;
    EXPECT_EQ(pDb->addAcDbObject(d.hardOwned, hardOwned), Acad::eOk);
    hardOwned->setOwnerId(d.refs);
    hardOwned->close();
    // addToDictionary closed the object, so it is opened again to receive its list: one id for
    // each of the four kinds of reference.
    EXPECT_EQ(acdbOpenObject(refs, d.refs, AcDb::kForWrite), Acad::eOk);
    refs->refs = {{330, d.marker}, {340, d.walls}, {350, d.owned}, {360, d.hardOwned}};
    refs->close();
    // The object listens to the marker (102 {ACAD_REACTORS in the marker's groups).
    EXPECT_EQ(acdbOpenAcDbObject(obj, d.marker, AcDb::kForWrite), Acad::eOk);
    obj->addPersistentReactor(d.refs);
    obj->close();
    return d;
}

class DxfRoundTrip : public ::testing::Test {
protected:
    // The classes must be known before a text is read, or the reader would make proxies of their
    // objects and the tests that open them by class would fail.
    void SetUp() override { registerClasses(); }
};

TEST_F(DxfRoundTrip, SaveOpenSaveGivesTheSameText) {
    Drawing d = buildDrawing();
    // The text to compare with is taken after one reading. A drawing made in memory gains layouts
    // when it is first read, which would show up as a difference that has nothing to do with the
    // round trip.
    const std::string first = settled(save(*d.db));
    auto again = open(first);
    const std::string second = save(*again);
    EXPECT_EQ(difference(first, second), "");
    // And a third generation, from a drawing that was itself read.
    EXPECT_EQ(difference(second, save(*open(second))), "");
}

TEST_F(DxfRoundTrip, ObjectHeldOpenForWriteIsSavedAsItIs) {
    Drawing d = buildDrawing();
    // Both texts come from the same database in memory, so no settling is needed and the open
    // object is the only thing that differs between the two saves.
    const std::string closed = save(*d.db);
    AcDbObject* obj = nullptr;
    // While this pointer is held, a second opening of the object would normally be refused. The
    // writer must still save it with all its groups, neither skipping it nor failing.
    ASSERT_EQ(acdbOpenAcDbObject(obj, d.refs, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(difference(closed, save(*d.db)), "");
    obj->close();
}

TEST_F(DxfRoundTrip, ObjectsComeBackWithTheirHandlesAndReferences) {
    Drawing d = buildDrawing();
    auto db = open(save(*d.db));

    // Ids are valid within one database only, so an original object is looked up here by its
    // handle, which the file carries. The false means that an unknown handle is reported and not
    // created.
    auto idOf = [&](AcDbObjectId original) {
        AcDbObjectId id;
        EXPECT_EQ(db->getAcDbObjectId(id, false, original.handle()), Acad::eOk);
        return id;
    };
    // The object with ids of every kind: same handles, same kinds, owned objects owned.
    DxfTestRefs* refs = nullptr;
    ASSERT_EQ(acdbOpenObject(refs, idOf(d.refs), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(refs->refs.size(), 4u);
    // The entries are compared by position, as the ids are written and read in list order. Handles
    // are compared because the ids belong to two databases.
    const std::pair<int, AcDbObjectId> expected[] = {
        {330, d.marker}, {340, d.walls}, {350, d.owned}, {360, d.hardOwned}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(refs->refs[i].first, expected[i].first);
        EXPECT_EQ(refs->refs[i].second.handle(), expected[i].second.handle());
        EXPECT_TRUE(refs->refs[i].second.isValid());
    }
    EXPECT_EQ(refs->text, L"refs");
    EXPECT_EQ(refs->real, 1e-7);
    refs->close();
    AcDbObject* owned = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(owned, idOf(d.hardOwned), AcDb::kForRead), Acad::eOk);
    // The owner set by hand in buildDrawing has to come back too, now as the id of the object in
    // the new database.
    EXPECT_EQ(owned->ownerId(), idOf(d.refs));
    owned->close();

    // The object without a DXF form came back through its DWG data, as its own class.
    DxfTestOpaque* opaque = nullptr;
    ASSERT_EQ(acdbOpenObject(opaque, idOf(d.opaque), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(opaque->name, L"Anzeige\nzwei Zeilen");
    EXPECT_EQ(opaque->value, 2.0 / 3.0);
    EXPECT_EQ(opaque->target, idOf(d.paperMarker));
    EXPECT_EQ(opaque->count, 7);
    opaque->close();

    // The marker: its point exactly, its layer, its extended data and extension dictionary.
    DxfTestMarker* marker = nullptr;
    ASSERT_EQ(acdbOpenObject(marker, idOf(d.marker), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(marker->point().y, 1.0 / 3.0);
    EXPECT_EQ(marker->point().z, -2.5e-20);
    EXPECT_EQ(marker->layerId(), idOf(d.walls));
    EXPECT_EQ(marker->ownerId(), db->modelSpaceId());
    EXPECT_TRUE(marker->hasPersistentReactor(idOf(d.refs)));
    EXPECT_EQ(findIn(*db, marker->extensionDictionary(), L"DISPLAY"), idOf(d.opaque));
    // xData returns a list that the caller has to release. It is a copy, so it can be looked at
    // after the marker is closed.
    resbuf* xd = marker->xData(L"DXFTEST");
    marker->close();
    ASSERT_NE(xd, nullptr);
    // The first buffer is the 1001 group with the application name, so the text is in the one
    // after it.
    EXPECT_STREQ(xd->rbnext->resval.rstring, L"Größe Ω € ^caret");
    int n = 0;
    for (resbuf* rb = xd; rb != nullptr; rb = rb->rbnext) ++n;
    // The groups 1001, 1000, 1002, 1070, 1040, 1010, 1005, 1002 and 1071.
    EXPECT_EQ(n, 9);
    acutRelRb(xd);

    // The paper-space entity stays in paper space.
    AcDbEntity* paper = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(paper, idOf(d.paperMarker), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(paper->ownerId(), db->paperSpaceId());
    paper->close();

    // The xrecord's groups, texts with control characters and 300 bytes of binary data.
    AcDbXrecord* xrec = nullptr;
    ASSERT_EQ(acdbOpenObject(xrec, idOf(d.data), AcDb::kForRead), Acad::eOk);
    const AcDbDxfItemList& items = xrec->items();
    // Seven groups went in, but the binary data may be spread over several 310 items, so only a
    // lower bound is checked and the bytes are added up below.
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items[0].text, L"Zeile 1\nZeile 2\ttab");
    // Sixteen digits, 3.141592653589793, are enough to give the same double again, so no tolerance
    // is needed.
    EXPECT_EQ(items[1].real(), M_PI);
    std::size_t binaryBytes = 0;
    for (const AcDbDxfItem& item : items)
        if (item.code == 310) binaryBytes += item.bytes.size();
    EXPECT_EQ(binaryBytes, 300u);
    xrec->close();
}

TEST_F(DxfRoundTrip, UnknownClassesBecomeProxiesWrittenBackUnchanged) {
    Drawing d = buildDrawing();
    // As a drawing saved by a program whose classes this one does not have.
    const std::string foreign = replaceAll(
        replaceAll(settled(save(*d.db)), "DXFTEST_REFS", "OTHER_REFS"), "DXFTEST_OPAQUE", "OTHER_DISPLAY");
    // The text was settled while the classes still had their own names, so it already contains the
    // layouts. A difference after this pass can therefore only come from reading and writing, with
    // the proxies in it.
    auto db = open(foreign);
    EXPECT_EQ(difference(foreign, save(*db)), "");

    AcDbObjectId refsId, opaqueId;
    ASSERT_EQ(db->getAcDbObjectId(refsId, false, d.refs.handle()), Acad::eOk);
    ASSERT_EQ(db->getAcDbObjectId(opaqueId, false, d.opaque.handle()), Acad::eOk);
    AcDbProxyObject* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, refsId, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(proxy->originalDxfName(), L"OTHER_REFS");
    // Only the DXF name was replaced in the text. The C++ class name and the application in the
    // CLASSES section are still those given to the macro.
    EXPECT_STREQ(proxy->originalClassName(), L"DxfTestRefs");
    EXPECT_STREQ(proxy->applicationDescription(), L"DxfTests");
    AcDbObjectIdArray ids;
    AcDbIntArray kinds;
    // The two arrays run in parallel, in the order of the groups: index 1 is the 340 to the layer
    // and index 3 the 360 to the hard-owned record.
    EXPECT_EQ(proxy->getReferences(ids, kinds), Acad::eOk);
    // A copy (made through the DWG filer, as undo and clones do) keeps all of it.
    std::unique_ptr<AcDbProxyObject> copy(AcDbProxyObject::cast(proxy->clone()));
    proxy->close();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->originalDxfName(), L"OTHER_REFS");
    // The value registered for DxfTestRefs, taken from the CLASSES section and carried over to the
    // copy.
    EXPECT_EQ(copy->proxyFlags(), 1);
    AcDbObjectIdArray copiedIds;
    AcDbIntArray copiedKinds;
    copy->getReferences(copiedIds, copiedKinds);
    EXPECT_EQ(copiedIds.length(), 4);
    ASSERT_EQ(ids.length(), 4);
    EXPECT_EQ(ids[3].handle(), d.hardOwned.handle());
    EXPECT_EQ(kinds[3], AcDb::kHardOwnershipRef);
    EXPECT_EQ(kinds[1], AcDb::kHardPointerRef);
    ASSERT_EQ(acdbOpenObject(proxy, opaqueId, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(proxy->originalDxfName(), L"OTHER_DISPLAY");
    proxy->close();

    // The proxy flags of the CLASSES record decide whether a proxy may be erased (1 allows it).
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, refsId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(obj->erase(), Acad::eOk);
    obj->close();
}

TEST_F(DxfRoundTrip, ProxyEntityKeepsItsLayerAndGroups) {
    Drawing d = buildDrawing();
    // Both markers, the one in model space and the one in paper space, become proxies by this
    // replacement.
    const std::string foreign = replaceAll(settled(save(*d.db)), "DXFTEST_MARKER", "OTHER_MARKER");
    auto db = open(foreign);
    EXPECT_EQ(difference(foreign, save(*db)), "");
    AcDbObjectId id;
    ASSERT_EQ(db->getAcDbObjectId(id, false, d.marker.handle()), Acad::eOk);
    AcDbProxyEntity* proxy = nullptr;
    ASSERT_EQ(acdbOpenObject(proxy, id, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(proxy->originalDxfName(), L"OTHER_MARKER");
    // The proxy has a class of its own; the name from the file is kept beside it and is the one
    // written back.
    EXPECT_STREQ(proxy->isA()->dxfName(), L"ACAD_PROXY_ENTITY");
    AcDbObjectId walls;
    ASSERT_EQ(db->getAcDbObjectId(walls, false, d.walls.handle()), Acad::eOk);
    // The layer is among the groups common to entities, so a proxy can tell it although the class
    // is not known.
    EXPECT_EQ(proxy->layerId(), walls);
    // Erasing is not allowed by the class's proxy flags (0).
    EXPECT_EQ(proxy->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(proxy->erase(), Acad::eNotApplicable);
    proxy->close();
}

TEST_F(DxfRoundTrip, ObjectWithoutDxfFormIsWrittenAsDwgChunks) {
    Drawing d = buildDrawing();
    const std::string text = save(*d.db);
    // The handle group behind the name picks the object itself. In the CLASSES section the same
    // name is followed by a group 2 with the C++ class name.
    const std::size_t at = text.find("\r\nDXFTEST_OPAQUE\r\n  5\r\n");
    ASSERT_NE(at, std::string::npos);
    const std::size_t marker = text.find("100\r\nAcDbDwgStream\r\n 90\r\n", at);
    ASSERT_NE(marker, std::string::npos);
    // The stream has to begin before the next group 0, otherwise it would belong to a later
    // object.
    EXPECT_LT(marker, text.find("  0\r\n", at + 4));
    // Chunks of at most 127 bytes.
    for (std::size_t c = text.find("310\r\n", marker); c != std::string::npos && c < text.find("  0\r\n", marker);
         c = text.find("310\r\n", c + 1)) {
        // Skips "310" and its line end, five characters, to the first hexadecimal digit. Two
        // digits make a byte, so 127 bytes take at most 254.
        const std::size_t begin = c + 5;
        EXPECT_LE(text.find("\r\n", begin) - begin, 254u);
    }
}

TEST_F(DxfRoundTrip, WhatEntitiesOwnFollowsTheDrawingsDictionaries) {
    // Objects nobody owns come last, in handle order; what the entities own comes before them,
    // for entities of plain classes as for others (the marker's class is the file's own).
    registerClasses();
    AcDbDatabase db(true, true);
    AcDbObjectId stray;
    auto* strayRecord = new AcDbXrecord;
    // The stray record is added before the entities and their dictionaries, so plain handle order
    // would put it in front of them. The checks below need it behind.
    ASSERT_EQ(db.addAcDbObject(stray, strayRecord), Acad::eOk);
    strayRecord->close();
    AcDbEntity* const entities[] = {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
                                    new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2),
                                    new DxfTestMarker(AcGePoint3d(1, 1, 0))};
    std::vector<AcDbObjectId> owned;
    for (AcDbEntity* ent : entities) {
        const AcDbObjectId id = appendTo(db.modelSpaceId(), ent);
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(obj->createExtensionDictionary(), Acad::eOk);
        const AcDbObjectId dict = obj->extensionDictionary();
        obj->close();
        // The list holds, entity by entity, the extension dictionary and then its record, which is
        // the order expected in the file.
        owned.push_back(dict);
        owned.push_back(addToDictionary(dict, L"NOTE", new AcDbXrecord));
    }
    std::string text = save(db);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    auto at = [&](AcDbObjectId id) {
        ACHAR handle[17];
        id.handle().getIntoAsciiBuffer(handle, 17);
        // The search starts at the OBJECTS section and includes the line ends around the handle,
        // so that 2A is not found inside 12A.
        return text.find("\n  5\n" + narrow(handle) + "\n", text.find("\nOBJECTS\n"));
    };
    const std::size_t strayAt = at(stray);
    ASSERT_NE(strayAt, std::string::npos);
    for (std::size_t i = 0; i < owned.size(); ++i) {
        SCOPED_TRACE(i);
        // An object that is missing gives npos, the largest value, and so fails here as well.
        EXPECT_LT(at(owned[i]), strayAt);
        if (i > 0) {
            EXPECT_LT(at(owned[i - 1]), at(owned[i]));
        }
    }
}


TEST(DxfHandles, ObjectsReadInAnyOrderAreFoundAndSavedInHandleOrder) {
    // Unowned records whose handles come ascending, descending, far apart and a few below the
    // highest one so far; the saved file lists them by handle, each handle finds its object,
    // the handles between them find none, and new objects get handles above all of them.
    struct Case { const char* desc; std::vector<unsigned> handles; };
    std::vector<unsigned> scattered;
    // 73 and 200 have no common factor, so each offset from 0 to 199 comes up once in a jumping
    // order: 0, 73, 146, 19 and so on. The handles fill 0x400 to 0x4C7 without a gap.
    for (unsigned i = 0; i < 200; ++i) scattered.push_back(0x400 + (i * 73) % 200);
    std::vector<unsigned> descending;
    // Steps of two, from 0x900 down to 0x83A, leave a free handle between neighbours for the check
    // of unknown handles.
    for (unsigned i = 0; i < 100; ++i) descending.push_back(0x900 - 2 * i);
    const Case cases[] = {
        {"ascending", {0x100, 0x101, 0x180, 0x1000}},
        {"just below the highest", {0x200, 0x210, 0x205, 0x220, 0x201, 0x21F}},
        {"scattered", scattered},
        {"descending", descending},
        {"far below, then near the top", {0x5000, 0x300, 0x4FFF, 0x310, 0x5001, 0x301}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The smallest text that does the job: an OBJECTS section alone, with records whose owner
        // is 0.
        std::string text = "  0\nSECTION\n  2\nOBJECTS\n";
        for (unsigned h : c.handles) {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%X", h);
            text += "  0\nXRECORD\n  5\n" + std::string(hex) + "\n330\n0\n100\nAcDbXrecord\n  1\nx\n";
        }
        text += "  0\nENDSEC\n  0\nEOF\n";
        auto db = open(text);
        std::vector<unsigned> sorted = c.handles;
        std::sort(sorted.begin(), sorted.end());
        for (unsigned h : sorted) {
            AcDbObjectId id;
            EXPECT_EQ(db->getAcDbObjectId(id, false, AcDbHandle(h)), Acad::eOk) << h;
            AcDbObjectId none;
            // A neighbour is asked for only when it is free and below the highest handle, since
            // the reader's own objects take handles above that. In the first case 0x101 is skipped
            // as present, while 0x102 and 0x181 must be unknown.
            if (h + 1 < sorted.back() && !std::binary_search(sorted.begin(), sorted.end(), h + 1)) {
                EXPECT_EQ(db->getAcDbObjectId(none, false, AcDbHandle(h + 1)), Acad::eUnknownHandle) << h + 1;
            }
        }
        EXPECT_GT(db->handseed().value(), sorted.back());   // the reader adds its own above them

        std::string saved = save(*db);
        saved.erase(std::remove(saved.begin(), saved.end(), '\r'), saved.end());
        std::vector<unsigned> written;
        // The searched text is 13 characters long, so the handle starts at at + 13. The eight
        // characters taken may reach into the next line, but stoul stops at the line end.
        for (std::size_t at = saved.find("\nXRECORD\n  5\n"); at != std::string::npos;
             at = saved.find("\nXRECORD\n  5\n", at + 1))
            written.push_back(static_cast<unsigned>(std::stoul(saved.substr(at + 13, 8), nullptr, 16)));
        // Comparing the whole lists also catches a record that is lost, doubled or added.
        EXPECT_EQ(written, sorted);
    }
}

}  // namespace
