// Cloning named objects: a primary deep clone is refused, a clone owned by another object goes
// into the kind's dictionary, and merging one kind's dictionary into another by unique name.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbIdMapping.h"
#include "AcDbXrecord.h"
#include "ArchCBasisNOD.h"
#include "ZubReportRecorder.h"
#include "ZubPlvxDict.h"
#include "arch_fixtures.h"
#include "rxclass.h"
#include "win/ui_driver.h"
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

// Checks how objects of a named kind are cloned, merged and exchanged between drawings, using a
// small class that makes plain copies of itself and counts the requests. NamedCloneTest holds two
// drawings, src as the working one and dest, fills them through init and reads the kind's
// dictionary back as pairs of unique name and key. OtherDrawingTest saves dest to a file and drops
// it, after which the export and import calls open that file by the queued dialog answer. The
// counters, the callback and the need-save flag are static, so the derived fixture resets them
// around its tests.
class CloneNamedObject : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(CloneNamedObject);
    CloneNamedObject() = default;
    int setFrom(const ArchCBasisNOD*) override { return 1; }
    // Writes into the given drawing, or into the other drawing now open when none is given. The
    // request is counted and the callback runs before the copy is tried, so a failing copy counts
    // as well and a test can change the surroundings while the other drawing is open.
    int copyToOtherDrawing(AcDbDatabase* pDb) override {
        ++copiesTo;
        if (onCopyTo) onCopyTo();
        if (!copyInto(pDb != nullptr ? pDb : getpOtherDrawing())) return 0;
        setbOtherDrawingNeedSave(1);
        return 1;
    }
    // Copies into the working drawing, which SetUp makes src. The need-save flag stays untouched,
    // because the other drawing is just read here.
    int copyFromOtherDrawing() override {
        ++copiesFrom;
        return copyInto(acdbHostApplicationServices()->workingDatabase());
    }
    // Has to stay the same text as kDict, through which the fixture reads the entries back;
    // otherwise the tests would look into another dictionary.
    CString getcStrDictName() override { return L"ZUB_TEST_CLONES"; }
    static inline int copiesTo = 0;
    static inline int copiesFrom = 0;
    // Empty unless a test sets it. OtherDrawingTest::TearDown empties it again, because a test may
    // store a lambda that captures the fixture.
    static inline std::function<void()> onCopyTo;

private:
    // Builds a fresh object with the name and modified time of this one and lets init enter it. If
    // the name is in use in that drawing, the copy gets a leading '#': a second "Office" ends up
    // as "#Office" beside the first.
    int copyInto(AcDbDatabase* pDb) const {
        auto* copy = new CloneNamedObject();
        copy->setcStrUnicName(getcStrUnicName());
        copy->setModifiedAt(getLastModified());
        // Until init succeeds the copy belongs to this method and is deleted on failure.
        // Afterwards the drawing owns it, so it is closed and must not be deleted.
        if (copy->init(pDb) == 0) {
            delete copy;
            return 0;
        }
        copy->close();
        return 1;
    }
};

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(CloneNamedObject, ArchCBasisNOD, AcDb::kDHL_1800, 6, 0, ZUB_TEST_CLONE, ZubTest)

namespace {

constexpr const wchar_t* kDict = L"ZUB_TEST_CLONES";

class NamedCloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Class registration is process-wide, so a static local runs it once for however many
        // tests follow. The base class is registered before the class derived from it, and the
        // hierarchy is built after both.
        static const bool registered = [] {
            ArchCBasisNOD::rxInit();
            CloneNamedObject::rxInit();
            acrxBuildClassHierarchy();
            return true;
        }();
        (void)registered;
        src = std::make_unique<AcDbDatabase>(true, true);
        dest = std::make_unique<AcDbDatabase>(true, true);
        acdbHostApplicationServices()->setWorkingDatabase(src.get());
    }
    // Runs before the fixture's databases are destroyed, so the host services are not left
    // pointing at a deleted working drawing.
    void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    // Enters a new object named `name` into `db`; its id and key.
    static AcDbObjectId enter(AcDbDatabase* db, const CString& name, std::wstring* key = nullptr,
                              double modified = 0.0) {
        auto* obj = new CloneNamedObject();
        obj->setcStrUnicName(name);
        obj->setModifiedAt(modified);
        if (obj->init(db) == 0) {
            delete obj;
            return AcDbObjectId();
        }
        // The id is taken while the object is still open; after close() the pointer must not be
        // used, and callers reach the object through the id.
        const AcDbObjectId id = obj->objectId();
        obj->close();
        if (key != nullptr) *key = keyOf(db, id);
        return id;
    }
    // Gives an empty key when the drawing has no dictionary of this kind.
    static std::wstring keyOf(AcDbDatabase* db, AcDbObjectId id) {
        std::wstring key;
        if (AcDbDictionary* dict = getPlvxDict(kDict, AcDb::kForRead, db)) {
            dict->nameAt(id, key);
            dict->close();
        }
        return key;
    }
    // Unique name -> key of every entry of the kind's dictionary of `db`.
    static std::vector<std::pair<std::wstring, std::wstring>> entries(AcDbDatabase* db) {
        std::vector<std::pair<std::wstring, std::wstring>> out;
        AcDbDictionary* dict = getPlvxDict(kDict, AcDb::kForRead, db);
        if (dict == nullptr) return out;
        std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next()) {
            ArchCBasisNOD* obj = nullptr;
            // An entry that cannot be opened as a named object is skipped, so the list can be
            // shorter than the dictionary.
            if (acdbOpenObject(obj, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
            out.emplace_back(obj->getcStrUnicName().GetString(), it->name());
            obj->close();
        }
        // The iterator walks the open dictionary, so it is released before the dictionary is
        // closed.
        it.reset();
        dict->close();
        return out;
    }

    std::unique_ptr<AcDbDatabase> src;
    std::unique_ptr<AcDbDatabase> dest;
};

TEST_F(NamedCloneTest, PrimaryDeepCloneIsRefusedAndOwnedCloneGoesIntoKindsDictionary) {
    const AcDbObjectId id = enter(src.get(), L"Office");
    ASSERT_FALSE(id.isNull());
    // An Xrecord serves as the owner because it is not a dictionary and so cannot take the clone
    // as an entry itself.
    auto* owner = new AcDbXrecord();
    AcDbObjectId ownerId;
    ASSERT_EQ(src->addAcDbObject(ownerId, owner), Acad::eOk);

    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    AcDbIdMapping primaryMap;
    // Starts as a non-null dummy that is not dereferenced, so the check below proves that the
    // refused clone sets the pointer to null.
    AcDbObject* clone = reinterpret_cast<AcDbObject*>(1);
    EXPECT_EQ(obj->deepClone(owner, clone, primaryMap, Adesk::kTrue), Acad::eCopyIsPrimary);
    EXPECT_EQ(clone, nullptr);
    EXPECT_EQ(entries(src.get()).size(), 1u);

    // Owned by an object that is no dictionary: the clone lands in the kind's dictionary.
    AcDbIdMapping ownedMap;
    ASSERT_EQ(obj->deepClone(owner, clone, ownedMap, Adesk::kFalse), Acad::eOk);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->objectId().isNull());
    // The pair goes in with the source id and a null value; compute() looks the source up in the
    // map and fills in the clone's id and flags.
    AcDbIdPair pair(id, AcDbObjectId(), false);
    ASSERT_TRUE(ownedMap.compute(pair));
    EXPECT_EQ(pair.value(), clone->objectId());
    EXPECT_TRUE(pair.isCloned());
    clone->close();
    obj->close();
    owner->close();
    const auto list = entries(src.get());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].first, L"Office");
    // The clone keeps the name "Office" without a '#', unlike an object entered through init, so
    // the key alone tells the two entries apart.
    EXPECT_NE(list[1].second, list[0].second);
}

TEST_F(NamedCloneTest, MergeMapsKnownNamesAndClonesNewOnesUnderFreeOrGeneratedKey) {
    for (const bool labKeyTaken : {false, true}) {
        SCOPED_TRACE(labKeyTaken ? "key taken" : "key free");
        // Called by hand so that each turn starts with two new drawings; TearDown at the end of
        // the loop body is its counterpart.
        SetUp();
        std::wstring labKey;
        const AcDbObjectId srcOffice = enter(src.get(), L"Office");
        ASSERT_FALSE(enter(src.get(), L"Lab", &labKey).isNull());
        const AcDbObjectId destOffice = enter(dest.get(), L"Office");
        ASSERT_FALSE(destOffice.isNull());
        if (labKeyTaken) {
            // Another object sits under the key that "Lab" has in the source.
            AcDbDictionary* d = getPlvxDict(kDict, AcDb::kForWrite, dest.get());
            ASSERT_NE(d, nullptr);
            auto* other = new CloneNamedObject();
            other->setcStrUnicName(L"Other");
            AcDbObjectId otherId;
            // Goes round init, which would pick the key itself. This puts "Other" under exactly
            // the key that "Lab" is about to bring along.
            ASSERT_EQ(d->setAt(labKey.c_str(), other, otherId), Acad::eOk);
            other->close();
            d->close();
        }

        AcDbDictionary* s = getPlvxDict(kDict, AcDb::kForRead, src.get());
        AcDbDictionary* d = getPlvxDict(kDict, AcDb::kForWrite, dest.get());
        ASSERT_NE(s, nullptr);
        ASSERT_NE(d, nullptr);
        AcDbIdMapping idMap;
        EXPECT_EQ(ArchCBasisNOD::copyFromDictToDict(s, d, idMap, 0), 1);
        // Both dictionaries are closed before entries() opens them again; dest's is open for
        // write, which excludes a second opening.
        s->close();
        d->close();

        AcDbIdPair pair(srcOffice, AcDbObjectId(), false);
        ASSERT_TRUE(idMap.compute(pair));
        // "Office" exists on both sides, so the source id is mapped to the object already in dest
        // and no second one is made.
        EXPECT_EQ(pair.value(), destOffice);
        const auto list = entries(dest.get());
        // With the key free, dest ends with "Office" and "Lab"; with the key taken, "Other" is
        // there too, which makes three.
        ASSERT_EQ(list.size(), labKeyTaken ? 3u : 2u);
        int offices = 0;
        for (const auto& [name, key] : list) {
            if (name == L"Office") ++offices;
            if (name == L"Lab") {
                if (labKeyTaken) EXPECT_NE(key, labKey);
                else EXPECT_EQ(key, labKey);
            }
        }
        EXPECT_EQ(offices, 1);
        EXPECT_EQ(entries(src.get()).size(), 2u);  // nothing erased without the flag
        TearDown();
    }
}

TEST_F(NamedCloneTest, MergeOfOneKey) {
    std::wstring labKey;
    ASSERT_FALSE(enter(src.get(), L"Lab", &labKey).isNull());
    AcDbDictionary* s = getPlvxDict(kDict, AcDb::kForRead, src.get());
    // Nothing has been entered into dest, yet opening for write is expected to give a dictionary,
    // which is still empty after the first two calls below.
    AcDbDictionary* d = getPlvxDict(kDict, AcDb::kForWrite, dest.get());
    ASSERT_NE(s, nullptr);
    ASSERT_NE(d, nullptr);
    AcDbIdMapping idMap;
    EXPECT_EQ(ArchCBasisNOD::copyFromDictToDict(s, d, idMap, CString()), 0);
    // An unknown key counts as success with nothing copied, whereas the empty key above gives 0. A
    // result of 1 is therefore no proof that an entry was added.
    EXPECT_EQ(ArchCBasisNOD::copyFromDictToDict(s, d, idMap, CString(L"NO_SUCH_KEY")), 1);
    EXPECT_EQ(d->numEntries(), 0);
    EXPECT_EQ(ArchCBasisNOD::copyFromDictToDict(s, d, idMap, CString(labKey.c_str())), 1);
    EXPECT_TRUE(d->has(labKey.c_str()));
    s->close();
    d->close();
}

// Exchange with a DXF drawing in a temporary folder, chosen by the queued file answer.
class OtherDrawingTest : public NamedCloneTest {
protected:
    void SetUp() override {
        NamedCloneTest::SetUp();
        file = (dir.path() / "other.dxf").wstring();
        win::ui::inputQueue().clear();
        CloneNamedObject::copiesTo = CloneNamedObject::copiesFrom = 0;
        ArchCBasisNOD::setbOtherDrawingNeedSave(0);
    }
    void TearDown() override {
        win::ui::inputQueue().clear();
        CloneNamedObject::onCopyTo = nullptr;
        NamedCloneTest::TearDown();
    }
    // Queues the answer for one file dialog. An export or import that shows the dialog uses it up,
    // so a second call needs a second answer.
    void answerFile() { win::ui::inputQueue().loadScript(L"@file \"" + file + L"\"\n"); }
    // Saves `dest` as the other drawing and drops it from memory.
    void saveOther() {
        ASSERT_EQ(dest->saveAs(file.c_str()), Acad::eOk);
        // From here on dest is null: whatever the other drawing should contain has to be entered
        // before this call.
        dest.reset();
    }
    std::string fileText() const {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Name and modified time of every entry of the other drawing, read back from the file.
    std::vector<std::pair<std::wstring, double>> otherContents() {
        // Built without default contents, because reading the file fills it.
        AcDbDatabase db(false, true);
        EXPECT_EQ(db.readDwgFile(file.c_str()), Acad::eOk);
        std::vector<std::pair<std::wstring, double>> out;
        for (const auto& [name, key] : entries(&db)) {
            AcDbObjectId id;
            // The drawing is passed explicitly, since this database is not the working one.
            ArchCBasisNOD::getIdFromUnicName(id, kDict, CString(name.c_str()), &db);
            ArchCBasisNOD* obj = nullptr;
            if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) continue;
            out.emplace_back(name, obj->getLastModified());
            obj->close();
        }
        return out;
    }

    const arch::testing::TempFolder dir{"zub-other"};
    std::wstring file;
};

TEST_F(OtherDrawingTest, ExportAddsAllButStandardAndKeepsTheOtherDrawingsValues) {
    enter(src.get(), L"STANDARD", nullptr, 1.0);
    enter(src.get(), L"Office", nullptr, 2.0);
    enter(src.get(), L"Lab", nullptr, 3.0);
    enter(dest.get(), L"Office", nullptr, 7.0);
    saveOther();
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::exportToOtherDrawing(kDict, CString()), 1);
    // Three objects are in src but "STANDARD" is left out, hence two copies. The other drawing's
    // "Office" keeps 7.0, and the exported one with 2.0 goes in beside it as "#Office".
    EXPECT_EQ(CloneNamedObject::copiesTo, 2);
    EXPECT_EQ(ArchCBasisNOD::getpOtherDrawing(), nullptr);
    EXPECT_EQ(ArchCBasisNOD::getbOtherDrawingNeedSave(), 0);
    const auto got = otherContents();
    const std::vector<std::pair<std::wstring, double>> want = {
        {L"Office", 7.0}, {L"#Office", 2.0}, {L"Lab", 3.0}};
    EXPECT_EQ(got, want);
}

TEST_F(OtherDrawingTest, ExportWithUnknownKeyOrCancelledDialogGivesZero) {
    enter(src.get(), L"Office");
    enter(dest.get(), L"Lab");
    saveOther();
    // The raw bytes are kept so that the comparison at the end shows the file was left alone by
    // both calls.
    const std::string before = fileText();
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::exportToOtherDrawing(kDict, CString(L"NO_SUCH_KEY")), 0);
    EXPECT_TRUE(win::ui::inputQueue().empty());  // the dialog was shown
    win::ui::inputQueue().loadScript(L"@file cancel\n");
    EXPECT_EQ(ArchCBasisNOD::exportToOtherDrawing(kDict, CString()), 0);
    EXPECT_EQ(ArchCBasisNOD::getpOtherDrawing(), nullptr);
    EXPECT_EQ(CloneNamedObject::copiesTo, 0);
    EXPECT_EQ(fileText(), before);
    // A missing dictionary ends before the dialog.
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::exportToOtherDrawing(CString(L"ZUB_NO_SUCH_DICT"), CString()), 0);
    // The answer is still queued, which proves that no dialog asked for it.
    EXPECT_FALSE(win::ui::inputQueue().empty());
}

TEST_F(OtherDrawingTest, ExportWhoseSaveFailsIsReportedAndGivesZero) {
    enter(src.get(), L"Office");
    saveOther();
    // The folder of the other drawing goes away while it is open.
    CloneNamedObject::onCopyTo = [this] { std::filesystem::remove_all(dir.path()); };
    // The list of reports outlives a test, so it is emptied to make the count below that of this
    // export alone.
    zubtest::recordedReports().clear();
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::exportToOtherDrawing(kDict, CString()), 0);
    // The copy into the open drawing takes place; it is the save afterwards that fails, as its
    // folder is gone by then.
    EXPECT_EQ(CloneNamedObject::copiesTo, 1);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    EXPECT_EQ(ArchCBasisNOD::getpOtherDrawing(), nullptr);
    EXPECT_EQ(ArchCBasisNOD::getbOtherDrawingNeedSave(), 0);
}

TEST_F(OtherDrawingTest, ImportCopiesByUniqueNameAndSavesNothing) {
    enter(src.get(), L"Office", nullptr, 2.0);
    enter(dest.get(), L"STANDARD");
    enter(dest.get(), L"Office", nullptr, 7.0);
    enter(dest.get(), L"Lab", nullptr, 3.0);
    saveOther();
    const std::string before = fileText();
    // A flag left set by an earlier export does not make the import save the file.
    ArchCBasisNOD::setbOtherDrawingNeedSave(1);
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::importFromOtherDrawing(kDict, CString(L"Lab")), 1);
    EXPECT_EQ(CloneNamedObject::copiesFrom, 1);
    answerFile();
    EXPECT_EQ(ArchCBasisNOD::importFromOtherDrawing(kDict, CString()), 1);
    EXPECT_EQ(CloneNamedObject::copiesFrom, 4);  // "STANDARD" included
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(ArchCBasisNOD::getpOtherDrawing(), nullptr);
    std::vector<std::wstring> names;
    for (const auto& [name, key] : entries(src.get())) names.push_back(name);
    const std::vector<std::wstring> want = {L"Office", L"Lab",     L"STANDARD",
                                            L"#Office", L"#Lab"};
    // The first import brings "Lab". The second brings all three entries, and as "Office" and
    // "Lab" are now taken they go in as "#Office" and "#Lab", while "STANDARD" is new to src and
    // keeps its name.
    EXPECT_EQ(names, want);
}

}  // namespace
