// Deep clones within one database: the id mapping, what is cloned and how ids are translated,
// notifications, deferred translation, and an aborted clone. The reference kinds are also
// checked for a wblock clone into a second database here, where their test class lives.
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "clone_support.h"
#include "fixtures.h"

namespace {

// An object that files one id of each reference kind.
class CloneRefHolder : public AcDbObject {
public:
    // The slot values double as array indices and as key suffixes in the reference-kind test, so
    // the hard pointer is slot 2 and its target is filed under "T2". kSlots is the number of
    // slots, 4, and not itself a valid slot.
    ACRX_DECLARE_MEMBERS(CloneRefHolder);
    enum Slot { kHardOwner, kSoftOwner, kHardPointer, kSoftPointer, kSlots };

    AcDbObjectId at(Slot slot) const { return m_ids[slot]; }
    void set(Slot slot, AcDbObjectId id) {
        // Needs the object open for write; the call also marks it modified, so the change takes
        // part in undo.
        assertWriteEnabled();
        m_ids[slot] = id;
    }

    // The kind of each write call is what tells the filer how the id refers to its object, and
    // that kind decides whether a clone follows, keeps or drops it. The four ids are plain
    // AcDbObjectId members, so nothing else records the kind. The order must match dwgInFields,
    // which reads them back by position.
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(f); es != Acad::eOk) return es;
        f->writeHardOwnershipId(m_ids[kHardOwner]);
        f->writeSoftOwnershipId(m_ids[kSoftOwner]);
        f->writeHardPointerId(m_ids[kHardPointer]);
        f->writeSoftPointerId(m_ids[kSoftPointer]);
        return f->filerStatus();
    }
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbObject::dwgInFields(f); es != Acad::eOk) return es;
        // The ids are read into locals and stored only after the last read succeeds, so when that
        // read fails m_ids keeps its previous values.
        AcDbHardOwnershipId hardOwner;
        AcDbSoftOwnershipId softOwner;
        AcDbHardPointerId hardPointer;
        AcDbSoftPointerId softPointer;
        f->readHardOwnershipId(&hardOwner);
        f->readSoftOwnershipId(&softOwner);
        f->readHardPointerId(&hardPointer);
        if (f->readSoftPointerId(&softPointer) != Acad::eOk) return f->filerStatus();
        m_ids[kHardOwner] = hardOwner;
        m_ids[kSoftOwner] = softOwner;
        m_ids[kHardPointer] = hardPointer;
        m_ids[kSoftPointer] = softPointer;
        return f->filerStatus();
    }

private:
    AcDbObjectId m_ids[kSlots];
};

// A class that cannot be the primary object of a deep clone.
class CloneRefuser : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(CloneRefuser);

protected:
    Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                   Adesk::Boolean isPrimary) const override {
        // Cleared before the decision, so a refused call hands back no object. Only a primary
        // clone is refused; when the object is reached through an owner, the base class clones it
        // as usual.
        clone = nullptr;
        if (isPrimary) return Acad::eCopyIsPrimary;
        return AcDbObject::subDeepClone(owner, clone, idMap, isPrimary);
    }
};

// An entity whose clone follows the host's usual custom pattern: place the new object in its
// owner first, then copy the data in through a deep clone filer and record the pair.
class ClonePlacingFirst : public AcDbEntity {
public:
    ACRX_DECLARE_MEMBERS(ClonePlacingFirst);

protected:
    Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                   Adesk::Boolean isPrimary) const override {
        clone = nullptr;
        AcDbIdPair pair(objectId(), AcDbObjectId(), false, isPrimary);
        // A non-null value under this key means the object already has a counterpart in this
        // operation. The call then succeeds with clone left null and no second copy is made.
        if (idMap.compute(pair) && !pair.value().isNull()) return Acad::eOk;
        auto* block = AcDbBlockTableRecord::cast(owner);
        // Placing the copy needs a block to append to, so any other kind of owner, including null,
        // is refused.
        if (block == nullptr) return Acad::eCopyIsPrimary;
        auto* copy = static_cast<ClonePlacingFirst*>(isA()->create());
        AcDbObjectId copyId;
        if (Acad::ErrorStatus es = block->appendAcDbEntity(copyId, copy); es != Acad::eOk) {
            // The append failed, so the database did not take the object over and it has to be
            // freed here.
            delete copy;
            return es;
        }
        // Written and read back through one memory filer, hence the rewind between the two. The
        // copy already has an id and an owner by now, and reading the source's data must not
        // replace that owner; CloneKeepsTheOwnerItWasPlacedIn checks this.
        AcDbDwgMemoryFiler filer(AcDb::kDeepCloneFiler, database());
        dwgOut(&filer);
        filer.rewind();
        copy->dwgIn(&filer);
        // Recorded only once the data is in. Later lookups of the source then find copyId, and the
        // translation can turn references to the source into references to the copy.
        idMap.assign(AcDbIdPair(objectId(), copyId, true, isPrimary));
        clone = copy;
        return Acad::eOk;
    }
};

// A persistent reactor that counts the copies it hears of.
class CloneCopyWatcher : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(CloneCopyWatcher);
    // Static because the watcher is a database object that is reached through its id, so the test
    // has no instance at hand to give a log to. While it is null, copied() records nothing.
    static std::vector<std::wstring>* log;   // set by the test that listens; not owned
    void copied(const AcDbObject*, const AcDbObject*) override {
        if (log != nullptr) log->push_back(L"persistent copied");
    }
};

std::vector<std::wstring>* CloneCopyWatcher::log = nullptr;

}  // namespace

// The macros supply the class descriptor and the pseudo-constructor behind isA()->create(), which
// ClonePlacingFirst uses to make its copy. Each class also needs its rxInit() call in SetUp.
ACRX_CONS_DEFINE_MEMBERS(CloneRefHolder, AcDbObject, 1)
ACRX_CONS_DEFINE_MEMBERS(CloneRefuser, AcDbObject, 1)
ACRX_CONS_DEFINE_MEMBERS(CloneCopyWatcher, AcDbObject, 1)
ACRX_CONS_DEFINE_MEMBERS(ClonePlacingFirst, AcDbEntity, 1)

namespace {

using Log = std::vector<std::wstring>;

using clonetest::cloneOf;
using clonetest::Opened;

// Registered for exactly its own lifetime. It keeps a reference to the log, so the tests declare
// the log first and the listener after it; destruction in reverse order then ends the registration
// while the log still exists.
class RecordingListener : public AcDbCloneListener {
public:
    explicit RecordingListener(Log& log) : m_log(log) { acdbAddCloneListener(this); }
    ~RecordingListener() override { acdbRemoveCloneListener(this); }
    void beginDeepClone(AcDbDatabase*, AcDbIdMapping&) override { m_log.push_back(L"beginDeepClone"); }
    void beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) override {
        m_log.push_back(L"beginDeepCloneXlation");
    }
    void abortDeepClone(AcDbIdMapping&) override { m_log.push_back(L"abortDeepClone"); }
    void endDeepClone(AcDbIdMapping&) override { m_log.push_back(L"endDeepClone"); }

private:
    Log& m_log;
};

// A transient reactor: the objects it is added to hold a bare pointer to it, so it has to be
// removed from them before it is destroyed. It shares the log with the listener, which is how a
// test sees the order of copies relative to the other notifications.
class CopyReactor : public AcDbObjectReactor {
public:
    explicit CopyReactor(Log& log) : m_log(log) {}
    void copied(const AcDbObject* source, const AcDbObject* copy) override {
        m_log.push_back(L"copied");
        // Ids are kept rather than object pointers, since the objects are closed by the time the
        // test looks. This also requires that the copy already has its id when copied is sent.
        pairs.emplace_back(source->objectId(), copy->objectId());
    }
    std::vector<std::pair<AcDbObjectId, AcDbObjectId>> pairs;

private:
    Log& m_log;
};

class DeepCloneTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // All four classes must be registered before the class hierarchy is built, and both steps
        // must come before a test creates or clones one of these objects.
        CloneRefHolder::rxInit();
        CloneRefuser::rxInit();
        CloneCopyWatcher::rxInit();
        ClonePlacingFirst::rxInit();
        acrxBuildClassHierarchy();
        ms = db->modelSpaceId();
        nod = db->namedObjectsDictionaryId();
    }

    // Closes the entity, so callers go on with the returned id and not with the pointer. A null
    // blockId stands for model space.
    AcDbObjectId append(AcDbEntity* ent, AcDbObjectId blockId = AcDbObjectId()) {
        Opened<AcDbBlockTableRecord> block(blockId.isNull() ? ms : blockId, AcDb::kForWrite);
        AcDbObjectId id;
        // EXPECT and not ASSERT, as in the other helpers here: ASSERT macros return without a
        // value and cannot be used in a function that returns an id.
        EXPECT_EQ(block->appendAcDbEntity(id, ent), Acad::eOk);
        ent->close();
        return id;
    }

    AcDbObjectId addBlock(const wchar_t* name) {
        Opened<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
        auto* record = new AcDbBlockTableRecord;
        record->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        record->close();
        return id;
    }

    // A reference to a new block "B" in model space with attributes NR = 1 and NAME = Hall.
    AcDbObjectId addReferenceWithAttributes() {
        // Sets the fixture's block and adds to attributes, which the tests read afterwards. It is
        // meant for one call per test: a second one would replace block and shift what the indices
        // in attributes mean.
        block = addBlock(L"B");
        const AcDbObjectId ref = append(new AcDbBlockReference(AcGePoint3d(5, 5, 0), block));
        // Opened again because append() has closed the reference.
        Opened<AcDbBlockReference> open(ref, AcDb::kForWrite);
        // The order counts: attributes[0] is NR and attributes[1] is NAME, and tests pick them by
        // index.
        for (auto [tag, text] : {std::pair{L"NR", L"1"}, std::pair{L"NAME", L"Hall"}}) {
            auto* attr = new AcDbAttribute(AcGePoint3d(5, 5, 0), text, tag);
            AcDbObjectId attrId;
            EXPECT_EQ(open->appendAttribute(attrId, attr), Acad::eOk);
            attr->close();
            attributes.push_back(attrId);
        }
        return ref;
    }

    // An object added to the database, owned by owner (a dictionary entry when key is given).
    template <class T>
    AcDbObjectId addOwned(T* obj, AcDbObjectId owner, const wchar_t* key = nullptr) {
        AcDbObjectId id;
        if (key != nullptr) {
            Opened<AcDbDictionary> dict(owner, AcDb::kForWrite);
            // setAt both adds the object to the database and gives it its owner and key.
            EXPECT_EQ(dict->setAt(key, obj, id), Acad::eOk);
        } else {
            // Without a key the object gets its owner id but the owner is not told about it. For a
            // CloneRefHolder the caller has to put the id into an ownership slot as well, or a
            // clone has no path from the holder to this object.
            EXPECT_EQ(db->addAcDbObject(id, obj), Acad::eOk);
            obj->setOwnerId(owner);
        }
        obj->close();
        return id;
    }

    // Ids in the block's own order, which several tests compare exactly. Erased entities are left
    // out, so clones that an aborted operation has erased do not show up.
    std::vector<AcDbObjectId> liveEntities(AcDbObjectId blockId) {
        Opened<AcDbBlockTableRecord> block(blockId);
        std::vector<AcDbObjectId> ids;
        for (AcDbObjectId id : block->entityIds())
            if (!id.isErased()) ids.push_back(id);
        return ids;
    }

    // block and attributes stay null and empty until addReferenceWithAttributes() is called.
    AcDbObjectId ms, nod, block;
    std::vector<AcDbObjectId> attributes;
};

// Three accepted assignments leave two pairs: a to b, then b to c, then a to c over the first. The
// walk therefore gives a to c followed by b to c.
TEST(AcDbIdMappingTest, PairsKeepTheirOrderAndAreReplacedInPlace) {
    AcDbDatabase db(true, true);
    const AcDbObjectId a = db.blockTableId(), b = db.layerTableId(), c = db.linetypeTableId();
    AcDbIdMapping idMap;
    EXPECT_EQ(idMap.assign(AcDbIdPair(AcDbObjectId(), a, true)), Acad::eNullObjectId);
    ASSERT_EQ(idMap.assign(AcDbIdPair(a, b, false)), Acad::eOk);
    ASSERT_EQ(idMap.assign(AcDbIdPair(b, c, true, true, false)), Acad::eOk);
    ASSERT_EQ(idMap.assign(AcDbIdPair(a, c, true)), Acad::eOk);   // replaces, keeps its place

    // c occurs in the mapping only as a value. Lookup goes by key, so c is not found.
    AcDbIdPair pair(c, a, true);
    EXPECT_FALSE(idMap.compute(pair));
    EXPECT_EQ(pair.value(), a) << "a missed lookup leaves the pair as it was";
    // change() does not insert a missing key; the walk below, which still finds two pairs,
    // confirms it.
    EXPECT_FALSE(idMap.change(AcDbIdPair(c, a, true)));

    std::vector<AcDbIdPair> walked;
    AcDbIdMappingIter it(idMap);
    for (it.start(); !it.done(); it.next()) {
        AcDbIdPair p;
        ASSERT_TRUE(it.getMap(p));
        walked.push_back(p);
    }
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked[0].key(), a);
    EXPECT_EQ(walked[0].value(), c);
    EXPECT_TRUE(walked[0].isCloned());
    EXPECT_EQ(walked[1].key(), b);
    EXPECT_TRUE(walked[1].isPrimary());
    // The false comes from the fifth constructor argument given for b above.
    EXPECT_FALSE(walked[1].isOwnerXlated());

    EXPECT_TRUE(idMap.del(a));
    EXPECT_FALSE(idMap.del(a));
    AcDbIdPair left(b, AcDbObjectId(), false);
    EXPECT_TRUE(idMap.compute(left));
    EXPECT_EQ(left.value(), c);
    // Starts out non-null, so the null seen afterwards must have been written by destDb. A mapping
    // that has not been through a clone has no destination and reports the plain copy context.
    AcDbDatabase* none = &db;
    EXPECT_EQ(idMap.destDb(none), Acad::eNullObjectPointer);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(idMap.deepCloneContext(), AcDb::kDcCopy);
}

TEST_F(DeepCloneTest, LineIsCopiedIntoModelSpace) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 3, 0)));
    AcDbObjectIdArray ids;
    ids.append(line);
    AcDbIdMapping idMap;
    ASSERT_EQ(db->deepCloneObjects(ids, ms, idMap), Acad::eOk);

    // Starts with a null value and both flags false, so whatever the checks below see was filled
    // in from the mapping.
    AcDbIdPair pair(line, AcDbObjectId(), false);
    ASSERT_TRUE(idMap.compute(pair));
    EXPECT_TRUE(pair.isCloned());
    EXPECT_TRUE(pair.isPrimary());
    ASSERT_FALSE(pair.value().isNull());
    ASSERT_NE(pair.value(), line);
    // The clone call has set this; an unused mapping reports kDcCopy, as the mapping test above
    // shows.
    EXPECT_EQ(idMap.deepCloneContext(), AcDb::kDcObjects);
    AcDbDatabase *orig = nullptr, *dest = nullptr;
    EXPECT_EQ(idMap.origDb(orig), Acad::eOk);
    EXPECT_EQ(idMap.destDb(dest), Acad::eOk);
    EXPECT_EQ(orig, db.get());
    EXPECT_EQ(dest, db.get());

    Opened<AcDbLine> source(line), copy(pair.value());
    ASSERT_EQ(copy.status, Acad::eOk);
    EXPECT_EQ(copy->startPoint(), AcGePoint3d(0, 0, 0));
    EXPECT_EQ(copy->endPoint(), AcGePoint3d(4, 3, 0));
    EXPECT_EQ(copy->layerId(), source->layerId());
    EXPECT_EQ(copy->ownerId(), ms);
    // The exact list also proves that one entity was added and that it comes after the source in
    // the block.
    EXPECT_EQ(liveEntities(ms), (std::vector<AcDbObjectId>{line, pair.value()}));
}

// Reading the data into a clone that is placed already keeps the owner it was given: the
// source's owner is not copied along (and the translation leaves a translated owner alone).
TEST_F(DeepCloneTest, CloneKeepsTheOwnerItWasPlacedIn) {
    const AcDbObjectId source = append(new ClonePlacingFirst);
    // Not const, unlike the ids around it, because deepCloneObjects takes the owner id by
    // non-const reference.
    AcDbObjectId target = addBlock(L"Target");
    AcDbObjectIdArray ids;
    ids.append(source);
    AcDbIdMapping idMap;
    ASSERT_EQ(db->deepCloneObjects(ids, target, idMap), Acad::eOk);
    const AcDbObjectId copyId = cloneOf(idMap, source);
    Opened<ClonePlacingFirst> copy(copyId);
    ASSERT_EQ(copy.status, Acad::eOk);
    EXPECT_EQ(copy->ownerId(), target);
    // The two lists together show that the copy is in the target block alone and that the source
    // has not moved.
    EXPECT_EQ(liveEntities(target), std::vector<AcDbObjectId>{copyId});
    EXPECT_EQ(liveEntities(ms), std::vector<AcDbObjectId>{source});
}

TEST_F(DeepCloneTest, AttributesOfAReferenceAreClonedAndOwnedByTheCopy) {
    const AcDbObjectId ref = addReferenceWithAttributes();
    AcDbObjectIdArray ids;
    ids.append(ref);
    AcDbIdMapping idMap;
    ASSERT_EQ(db->deepCloneObjects(ids, ms, idMap), Acad::eOk);
    const AcDbObjectId copyId = cloneOf(idMap, ref);
    ASSERT_FALSE(copyId.isNull());

    Opened<AcDbBlockReference> copy(copyId);
    // The definition is only pointed to, not owned, so both references share it and no second
    // block is made.
    EXPECT_EQ(copy->blockTableRecord(), block);
    EXPECT_EQ(copy->position(), AcGePoint3d(5, 5, 0));
    std::vector<std::wstring> texts;
    AcDbObjectIterator* it = copy->attributeIterator();
    for (it->start(); !it->done(); it->step()) {
        const AcDbObjectId attrId = it->objectId();
        EXPECT_TRUE(attrId != attributes[0] && attrId != attributes[1])
            << "the copy has attributes of its own";
        Opened<AcDbAttribute> attr(attrId);
        ASSERT_EQ(attr.status, Acad::eOk);
        EXPECT_EQ(attr->ownerId(), copyId);
        texts.push_back(std::wstring(attr->tagConst()) + L"=" + attr->textStringConst());
    }
    delete it;
    // Compares order as well as content: the copy lists its attributes in the order in which the
    // source got them.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"NR=1", L"NAME=Hall"}));
    for (AcDbObjectId attrId : attributes) {
        Opened<AcDbAttribute> attr(attrId);
        EXPECT_EQ(attr->ownerId(), ref) << "the source keeps its attributes";
    }
    Opened<AcDbBlockTableRecord> definition(block);
    AcDbObjectIdArray refs;
    definition->getBlockReferenceIds(refs);
    // The definition knows both references, so the clone was entered in its list as a newly
    // appended reference would be.
    EXPECT_EQ(refs.length(), 2);
    EXPECT_TRUE(refs.contains(ref) && refs.contains(copyId));
}

TEST_F(DeepCloneTest, VerticesOfAPolylineAreClonedWithIt) {
    AcGePoint3dArray points;
    for (double x : {0.0, 2.0, 5.0}) points.append(AcGePoint3d(x, x, 0));
    const AcDbObjectId poly = append(new AcDb2dPolyline(AcDb::k2dSimplePoly, points));
    AcDbObjectIdArray ids;
    ids.append(poly);
    AcDbIdMapping idMap;
    ASSERT_EQ(db->deepCloneObjects(ids, ms, idMap), Acad::eOk);
    const AcDbObjectId copyId = cloneOf(idMap, poly);
    ASSERT_FALSE(copyId.isNull());

    // Used for the source and the copy alike, so the owner check inside covers both: each vertex
    // must belong to the polyline it was reached through.
    auto vertices = [](AcDbObjectId polyId) {
        std::vector<std::pair<AcDbObjectId, AcGePoint3d>> out;
        Opened<AcDb2dPolyline> p(polyId);
        AcDbObjectIterator* it = p->vertexIterator();
        for (it->start(); !it->done(); it->step()) {
            Opened<AcDb2dVertex> v(it->objectId());
            EXPECT_EQ(v->ownerId(), polyId);
            out.emplace_back(it->objectId(), v->position());
        }
        delete it;
        return out;
    };
    const auto source = vertices(poly);
    const auto copy = vertices(copyId);
    ASSERT_EQ(copy.size(), 3u);
    ASSERT_EQ(source.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Pairs by position and through the mapping at once: the i-th vertex of the copy must be
        // the clone of the i-th vertex of the source, so the order along the line is kept.
        EXPECT_EQ(copy[i].first, cloneOf(idMap, source[i].first));
        EXPECT_EQ(copy[i].second, source[i].second);
    }
}

TEST_F(DeepCloneTest, DictionaryIsClonedWithItsEntriesUnderTheirKeys) {
    struct Case {
        const char* desc;
        const wchar_t* key;        // of the cloned dictionary in the named-object dictionary
        const wchar_t* ownerKey;   // a dictionary of the named-object dictionary; null: that one
        const wchar_t* expectedKey;
    };
    // The source stays in the named-object dictionary. In the second case the copy goes into that
    // same dictionary, where D2 is taken, and it is found under $0$D2. In the first case E has no
    // D1 yet, so the key is unchanged.
    const Case cases[] = {
        {"into another dictionary the key stays", L"D1", L"E", L"D1"},
        {"into its own dictionary a taken key is mangled", L"D2", nullptr, L"$0$D2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId dict = addOwned(new AcDbDictionary, nod, c.key);
        auto* xrec = new AcDbXrecord;
        resbuf* chain = acutBuildList(1, L"hello", RTNONE);
        xrec->setFromRbChain(*chain);
        // The xrecord holds its own copy of the data, so the chain is released here; the chain
        // that rbChain() returns further down is likewise the caller's to release.
        acutRelRb(chain);
        const AcDbObjectId xrecId = addOwned(xrec, dict, L"X");
        AcDbObjectId owner = nod;
        if (c.ownerKey != nullptr) owner = addOwned(new AcDbDictionary, nod, c.ownerKey);

        AcDbObjectIdArray ids;
        ids.append(dict);
        AcDbIdMapping idMap;
        ASSERT_EQ(db->deepCloneObjects(ids, owner, idMap), Acad::eOk);

        AcDbObjectId copyId;
        {
            Opened<AcDbDictionary> target(owner);
            ASSERT_EQ(target->getAt(c.expectedKey, copyId), Acad::eOk);
        }
        // The object found under the key and the one in the mapping must be the same, so the
        // dictionary entry and the id mapping agree.
        EXPECT_EQ(copyId, cloneOf(idMap, dict));
        Opened<AcDbDictionary> copy(copyId);
        EXPECT_EQ(copy->ownerId(), owner);
        EXPECT_EQ(copy->numEntries(), 1u);
        AcDbObjectId entry;
        ASSERT_EQ(copy->getAt(L"X", entry), Acad::eOk);
        EXPECT_NE(entry, xrecId);
        Opened<AcDbXrecord> entryCopy(entry);
        EXPECT_EQ(entryCopy->ownerId(), copyId);
        resbuf* data = nullptr;
        ASSERT_EQ(entryCopy->rbChain(&data), Acad::eOk);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::wstring(data->resval.rstring), L"hello");
        acutRelRb(data);
        Opened<AcDbXrecord> original(xrecId);
        EXPECT_EQ(original->ownerId(), dict);
    }
}

// What happens to each reference kind: a deep clone follows ownership and keeps pointers to
// objects it did not clone; a wblock clone into another drawing follows hard references and
// drops soft ones it did not follow.
TEST_F(DeepCloneTest, ReferenceKindsFollowTheCloneRules) {
    enum Outcome { kCloned, kKept, kNull };
    struct Case {
        const char* desc;
        CloneRefHolder::Slot slot;
        Outcome deep;
        Outcome wblock;
    };
    // For example, the soft pointer's target is not cloned in either operation: the deep clone
    // leaves the id on the original object, while in the other database that id would point into a
    // foreign drawing and becomes null.
    const Case cases[] = {
        {"hard ownership", CloneRefHolder::kHardOwner, kCloned, kCloned},
        {"soft ownership", CloneRefHolder::kSoftOwner, kCloned, kNull},
        {"hard pointer", CloneRefHolder::kHardPointer, kKept, kCloned},
        {"soft pointer", CloneRefHolder::kSoftPointer, kKept, kNull},
    };
    const AcDbObjectId holder = addOwned(new CloneRefHolder, nod, L"H");
    AcDbObjectId targets[CloneRefHolder::kSlots];
    for (const Case& c : cases) {
        // Only the ownership slots get targets owned by the holder. The pointer targets belong to
        // the named-object dictionary, so the holder does not reach them by ownership.
        const bool owned = c.slot == CloneRefHolder::kHardOwner || c.slot == CloneRefHolder::kSoftOwner;
        const std::wstring key = L"T" + std::to_wstring(c.slot);
        targets[c.slot] =
            owned ? addOwned(new AcDbXrecord, holder) : addOwned(new AcDbXrecord, nod, key.c_str());
        Opened<CloneRefHolder> h(holder, AcDb::kForWrite);
        h->set(c.slot, targets[c.slot]);
    }
    AcDbObjectIdArray ids;
    ids.append(holder);

    AcDbIdMapping deepMap;
    // Both clones start from the same unchanged holder, each with a mapping of its own, so their
    // results can be checked side by side.
    ASSERT_EQ(db->deepCloneObjects(ids, nod, deepMap), Acad::eOk);
    AcDbDatabase other(true, true);
    AcDbIdMapping wblockMap;
    AcDbObjectId otherNod = other.namedObjectsDictionaryId();
    ASSERT_EQ(db->wblockCloneObjects(ids, otherNod, wblockMap, AcDb::kDrcIgnore), Acad::eOk);

    for (auto [idMap, which] : {std::pair{&deepMap, "deep"}, std::pair{&wblockMap, "wblock"}}) {
        const AcDbObjectId copyId = cloneOf(*idMap, holder);
        ASSERT_FALSE(copyId.isNull());
        Opened<CloneRefHolder> copy(copyId);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(which) + ": " + c.desc);
            const Outcome expected = idMap == &deepMap ? c.deep : c.wblock;
            const AcDbObjectId got = copy->at(c.slot);
            switch (expected) {
            case kCloned:
                // Three checks are needed: equality alone would also pass if the target had never
                // been cloned and both sides were null, and the last one rules out an id that
                // still names the source.
                EXPECT_EQ(got, cloneOf(*idMap, targets[c.slot]));
                EXPECT_FALSE(got.isNull());
                EXPECT_NE(got, targets[c.slot]);
                break;
            case kKept: EXPECT_EQ(got, targets[c.slot]); break;
            case kNull: EXPECT_TRUE(got.isNull()); break;
            }
        }
        // Owned objects belong to the copy; a wblock-cloned pointer target to its own owner's
        // counterpart.
        Opened<AcDbXrecord> owned(copy->at(CloneRefHolder::kHardOwner));
        EXPECT_EQ(owned->ownerId(), copyId);
    }
    Opened<AcDbDictionary> dest(otherNod);
    AcDbObjectId pointee;
    // The target was not in the list of ids to clone; the hard pointer brought it along. It lands
    // in the other database's named-object dictionary, the counterpart of its own owner, under its
    // old key.
    EXPECT_EQ(dest->getAt(L"T2", pointee), Acad::eOk);
    EXPECT_EQ(pointee, cloneOf(wblockMap, targets[CloneRefHolder::kHardPointer]));
}

TEST_F(DeepCloneTest, PointerToAnObjectClonedLaterIsTranslatedWhenTheDeferredCloneEnds) {
    const AcDbObjectId target = addOwned(new AcDbXrecord, nod, L"P");
    const AcDbObjectId holder = addOwned(new CloneRefHolder, nod, L"H");
    {
        Opened<CloneRefHolder> h(holder, AcDb::kForWrite);
        // The target is not cloned together with the holder, since a soft pointer is not followed.
        // It gets a counterpart only in the second call.
        h->set(CloneRefHolder::kSoftPointer, target);
    }
    Log log;
    RecordingListener listener(log);
    AcDbIdMapping idMap;
    AcDbObjectIdArray first, second;
    first.append(holder);
    second.append(target);
    // The last argument defers the translation: the clones exist and are in idMap, but their ids
    // still name the source objects.
    ASSERT_EQ(db->deepCloneObjects(first, nod, idMap, true), Acad::eOk);
    {
        Opened<CloneRefHolder> copy(cloneOf(idMap, holder));
        EXPECT_EQ(copy->at(CloneRefHolder::kSoftPointer), target) << "not translated while deferred";
    }
    // Must use the same idMap, which holds the pairs of the first call. Without the defer argument
    // this call also translates the clones made earlier, so the holder's copy moves on from target
    // to its clone.
    ASSERT_EQ(db->deepCloneObjects(second, nod, idMap), Acad::eOk);
    Opened<CloneRefHolder> copy(cloneOf(idMap, holder));
    EXPECT_EQ(copy->at(CloneRefHolder::kSoftPointer), cloneOf(idMap, target));
    // Two calls, but one operation for the listeners: it begins with the first call, and
    // translation and end are reported once, by the second.
    EXPECT_EQ(log, (Log{L"beginDeepClone", L"beginDeepCloneXlation", L"endDeepClone"}));
}

TEST_F(DeepCloneTest, CopiedIsHeardPerCloneBeforeTheTranslation) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId ref = addReferenceWithAttributes();
    const AcDbObjectId watcher = addOwned(new CloneCopyWatcher, nod, L"W");
    Log log;
    CopyReactor reactor(log);
    // attributes[0] gets no reactor, so its copy leaves no entry in the log although it is cloned
    // too.
    for (AcDbObjectId id : {line, ref, attributes[1]}) {
        Opened<AcDbObject> obj(id, AcDb::kForWrite);
        obj->addReactor(&reactor);
        if (id == line) obj->addPersistentReactor(watcher);
    }
    CloneCopyWatcher::log = &log;
    RecordingListener listener(log);
    AcDbObjectIdArray ids;
    ids.append(line);
    ids.append(ref);
    AcDbIdMapping idMap;
    ASSERT_EQ(db->deepCloneObjects(ids, ms, idMap), Acad::eOk);
    CloneCopyWatcher::log = nullptr;

    // The line gives the first "copied" and the persistent one, the block reference the second and
    // attributes[1] the third. All of them come before the translation starts, when the ids inside
    // the copies still name the sources.
    EXPECT_EQ(log, (Log{L"beginDeepClone", L"copied", L"persistent copied", L"copied", L"copied",
                        L"beginDeepCloneXlation", L"endDeepClone"}));
    ASSERT_EQ(reactor.pairs.size(), 3u);
    const AcDbObjectId sources[] = {line, ref, attributes[1]};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reactor.pairs[i].first, sources[i]);
        EXPECT_EQ(reactor.pairs[i].second, cloneOf(idMap, sources[i]));
    }
    // The reactor is local to the test while the database belongs to the fixture and lives longer,
    // so the objects must let go of it here.
    for (AcDbObjectId id : {line, ref, attributes[1]}) {
        Opened<AcDbObject> obj(id, AcDb::kForWrite);
        obj->removeReactor(&reactor);
    }
}

// A refused primary clone ends the whole operation: what was cloned before goes again, and
// the sources (reached through the clones' untranslated ids) stay as they were.
TEST_F(DeepCloneTest, RefusedPrimaryCloneLeavesNoHalfClone) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId ref = addReferenceWithAttributes();
    const AcDbObjectId refuser = addOwned(new CloneRefuser, nod, L"R");
    Log log;
    RecordingListener listener(log);
    AcDbObjectIdArray ids;
    ids.append(line);
    ids.append(ref);
    // Last in the list, so the line and the reference with its attributes have been cloned by the
    // time the refusal comes.
    ids.append(refuser);
    AcDbIdMapping idMap;
    EXPECT_EQ(db->deepCloneObjects(ids, ms, idMap), Acad::eCopyIsPrimary);

    EXPECT_EQ(liveEntities(ms), (std::vector<AcDbObjectId>{line, ref}));
    // Undoing a clone of the reference must not reach the source's attributes, whose ids the
    // untranslated copy still holds.
    for (AcDbObjectId id : {line, ref, attributes[0], attributes[1]}) EXPECT_FALSE(id.isErased());
    AcDbIdMappingIter it(idMap);
    for (it.start(); !it.done(); it.next()) {
        AcDbIdPair pair;
        it.getMap(pair);
        // The mapping keeps its pairs after the abort, so the erased clones can be looked up
        // through it.
        if (pair.isCloned()) {
            EXPECT_TRUE(pair.value().isErased());
        }
    }
    EXPECT_TRUE(cloneOf(idMap, refuser).isNull());
    Opened<AcDbBlockTableRecord> definition(block);
    AcDbObjectIdArray refs;
    definition->getBlockReferenceIds(refs);
    // Only the source is left: the erased clone has gone from the definition's list of references
    // too.
    EXPECT_EQ(refs.length(), 1);
    // The abort takes the place of both the translation and the end notification.
    EXPECT_EQ(log, (Log{L"beginDeepClone", L"abortDeepClone"}));
}

TEST_F(DeepCloneTest, ObjectsOfAnotherDatabaseOrANullOwnerAreRefused) {
    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbDatabase other(true, true);
    AcDbObjectIdArray ids;
    ids.append(line);
    AcDbIdMapping idMap;
    AcDbObjectId otherSpace = other.modelSpaceId(), none;
    EXPECT_EQ(db->deepCloneObjects(ids, otherSpace, idMap), Acad::eWrongDatabase);
    EXPECT_EQ(db->deepCloneObjects(ids, none, idMap), Acad::eNullObjectId);
    // Neither refused call has added anything to model space; the line is still alone there.
    EXPECT_EQ(liveEntities(ms).size(), 1u);
}

}  // namespace
