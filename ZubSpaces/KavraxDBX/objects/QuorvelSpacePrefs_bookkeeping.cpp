// The bookkeeping of the room settings beyond plain member access: the automatic area annotation
// record, the connection text of the room-book database, the database function handed over to
// the database modules, and the collection of polylines by layer-name patterns.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbXrecord.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesUtil.h"
#include "acedads.h"
#include "acedcmd.h"
#include "adsdef.h"
#include "dxfcodes.h"

namespace {

constexpr const ACHAR* kAnnotationDict = L"AREA_ANNOTATION";
constexpr const ACHAR* kAnnotationRecord = L"Settings";
constexpr int kFlagCode = 170;
constexpr int kNameCode = 1;
constexpr int kScaleCode = 140;
constexpr int kHandleBuffer = 17;  // 16 hexadecimal digits and the terminator
constexpr int kMaxLayerPatterns = 8;

// Returns a malloc copy that the caller owns, or null for a null text or a failed allocation. The
// count includes the terminator, so L"AB" copies three characters.
wchar_t* copyText(const wchar_t* text) {
    if (text == nullptr) return nullptr;
    const std::size_t n = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy != nullptr) std::wmemcpy(copy, text, n);
    return copy;
}

// A complete copy of a result-buffer chain, texts and binary chunks included, for acutRelRb.
resbuf* copyChain(const resbuf* chain) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
        resbuf* copy = acutNewRb(node->restype);
        // When a node cannot be allocated, the chain built so far is returned, shorter than the
        // source but properly ended.
        if (copy == nullptr) break;
        // Copying the whole union covers numbers and points. For texts and binary chunks it copies
        // only the pointer, which the branches below replace; otherwise both chains would release
        // the same memory.
        copy->resval = node->resval;
        const AcDbDxf::ValueType type = AcDbDxf::valueTypeOf(node->restype);
        if (type == AcDbDxf::ValueType::kText || type == AcDbDxf::ValueType::kHandle) {
            copy->resval.rstring = copyText(node->resval.rstring);
        } else if (type == AcDbDxf::ValueType::kBinary) {
            // Cleared first, so that an empty chunk or a failed allocation does not leave the
            // pointer of the source chain in the copy.
            copy->resval.rbinary.buf = nullptr;
            if (node->resval.rbinary.buf != nullptr && node->resval.rbinary.clen > 0) {
                copy->resval.rbinary.buf = static_cast<char*>(std::malloc(node->resval.rbinary.clen));
                if (copy->resval.rbinary.buf != nullptr)
                    std::memcpy(copy->resval.rbinary.buf, node->resval.rbinary.buf, node->resval.rbinary.clen);
            }
        }
        // The new node ends the chain before it is linked: the first one becomes the head, each
        // later one hangs behind the tail.
        copy->rbnext = nullptr;
        (head == nullptr ? head : tail->rbnext) = copy;
        tail = copy;
    }
    return head;
}

// The next element of the annotation record, when it has the expected group code.
const resbuf* expect(const resbuf* node, int code) {
    // Null stands both for the end of the chain and for another group code, so a caller needs a
    // single test before it reads the value.
    return node != nullptr && node->restype == code ? node : nullptr;
}

}  // namespace

void QuorvelSpacePrefs::ReleaseRb::operator()(resbuf* rb) const {
    if (rb != nullptr) acutRelRb(rb);
}

// ---- area annotation -----------------------------------------------------------------------------

int QuorvelSpacePrefs::getAnnoSettings(bool& totalAreas, bool& partialAreas, CString& propertySet,
                                       CString& mvBlock, double& scale) {
    // Declared outside the inner block so that the record stays open for reading after the holder
    // of the dictionary has closed it.
    AcDbObjectPointer<AcDbObject> obj;
    {
        AcDbDictionary* openedDict = getPlvxDict(kAnnotationDict, AcDb::kForRead, nullptr);
        AcDbObjectPointer<AcDbDictionary> dict;
        if (dict.acquire(openedDict) != Acad::eOk) return 0;
        AcDbObject* opened = nullptr;
        if (dict->getAt(kAnnotationRecord, opened, AcDb::kForRead) != Acad::eOk) return 0;
        obj.acquire(opened);
    }
    // rbChain allocates the chain it hands back, so from here on every path has to reach
    // acutRelRb.
    resbuf* list = nullptr;
    if (auto* record = AcDbXrecord::cast(obj)) record->rbChain(&list);
    if (list == nullptr) return 0;
    // The elements are read strictly in the order 170, 170, 1, 1, 140 that setAnnoSettings writes.
    // After the first mismatch node stays null and the remaining steps are skipped. Outputs found
    // before that point are already overwritten: a record ending after the second flag changes
    // both booleans and still gives 0.
    int result = 0;
    const resbuf* node = expect(list, kFlagCode);
    if (node != nullptr) {
        totalAreas = node->resval.rint != 0;
        node = expect(node->rbnext, kFlagCode);
    }
    if (node != nullptr) {
        partialAreas = node->resval.rint != 0;
        node = expect(node->rbnext, kNameCode);
    }
    if (node != nullptr) {
        // CString takes its own copy of the text, which is why the list can be released before
        // returning.
        propertySet = node->resval.rstring;
        node = expect(node->rbnext, kNameCode);
    }
    if (node != nullptr) {
        mvBlock = node->resval.rstring;
        node = expect(node->rbnext, kScaleCode);
    }
    if (node != nullptr) {
        scale = node->resval.rreal;
        result = 1;
    }
    acutRelRb(list);
    return result;
}

// Gives 1 only when the record was filled and the dictionary accepted it. An existing record of
// the same name is replaced as a whole, so the caller has to pass all five values.
int QuorvelSpacePrefs::setAnnoSettings(bool totalAreas, bool partialAreas, const CString& propertySet,
                                       const CString& mvBlock, double scale) {
    AcDbDictionary* opened = getPlvxDict(kAnnotationDict, AcDb::kForWrite, nullptr);
    AcDbObjectPointer<AcDbDictionary> dict;
    if (dict.acquire(opened) != Acad::eOk) return 0;
    // The order of the pairs is the format getAnnoSettings expects, so both must change together.
    // The final 0 ends the variable argument list and is not an element of the record.
    resbuf* list = acutBuildList(kFlagCode, totalAreas ? 1 : 0, kFlagCode, partialAreas ? 1 : 0, kNameCode,
                                 propertySet.GetString(), kNameCode, mvBlock.GetString(), kScaleCode, scale, 0);
    // Closed by the holder once the dictionary owns it, deleted when it was refused.
    AcDbObjectPointer<AcDbXrecord> record;
    record.create();
    const bool filled = list != nullptr && record->setFromRbChain(*list) == Acad::eOk;
    // setFromRbChain copies the values into the record, so the list is released whether filling
    // succeeded or not.
    if (list != nullptr) acutRelRb(list);
    AcDbObjectId id;
    return filled && dict->setAt(kAnnotationRecord, record, id) == Acad::eOk ? 1 : 0;
}

// ---- room-book database --------------------------------------------------------------------------

int QuorvelSpacePrefs::GetMdbConnection(CString& connection, AcDbDatabase* pDb) {
    // The output is overwritten in either case; the return value only tells whether the text is
    // non-empty.
    connection = getCStringMember(kDbConnection, pDb);
    return connection.IsEmpty() ? 0 : 1;
}

// The result depends on the text alone: an empty one is passed on for storing like any other, and
// the 0 then means that no connection is set.
int QuorvelSpacePrefs::SetMdbConnection(const CString& connection, AcDbDatabase* pDb) {
    setCStringMember(kDbConnection, connection, pDb);
    return connection.IsEmpty() ? 0 : 1;
}

// Holds one function at a time: a new call replaces the kind, the handles and the arguments of the
// previous one. The caller keeps ownership of args, because only a copy is stored.
int QuorvelSpacePrefs::setVbaFunction(int kind, const AcDbObjectIdArray& ids, const resbuf* args, AcDbDatabase* pDb) {
    QuorvelSpacePrefs* opened = nullptr;
    AcDbObjectPointer<QuorvelSpacePrefs> prefs;
    // The pending function is transient: reading access is enough.
    if (openForRead(opened, pDb) == 0 || prefs.acquire(opened) != Acad::eOk) return 1;
    prefs->m_dbFunction = kind;
    prefs->m_dbFunctionHandles.RemoveAll();
    // The objects are remembered as handle texts, in the order of ids; getVbaFunction hands out
    // the first of them.
    for (int i = 0; i < ids.length(); ++i) prefs->m_dbFunctionHandles.Add(ZUB_GetcStrHandle(ids[i]));
    prefs->m_dbFunctionArgs.reset(args != nullptr ? copyChain(args) : nullptr);
    return 1;
}

// A non-null handle must offer room for 17 characters and is left untouched when no handle is
// stored. On success args receives a fresh chain, or null without arguments, which the caller
// releases with acutRelRb. Reading does not clear the stored function.
int QuorvelSpacePrefs::getVbaFunction(AcDbDatabase* pDb, int& kind, wchar_t* handle, resbuf*& args) {
    QuorvelSpacePrefs* opened = nullptr;
    AcDbObjectPointer<QuorvelSpacePrefs> prefs;
    if (openForRead(opened, pDb) == 0 || prefs.acquire(opened) != Acad::eOk) return 0;
    kind = prefs->m_dbFunction;
    if (prefs->m_dbFunctionHandles.GetSize() > 0 && handle != nullptr) {
        const CString& first = prefs->m_dbFunctionHandles[0];
        // wcsncpy writes no terminator when the text fills all 16 places, so the last place is set
        // separately.
        std::wcsncpy(handle, first.GetString(), kHandleBuffer - 1);
        handle[kHandleBuffer - 1] = L'\0';
    }
    args = copyChain(prefs->m_dbFunctionArgs.get());
    return 1;
}

// The command line carries no arguments; what setVbaFunction stored has to be fetched through
// getVbaFunction.
int QuorvelSpacePrefs::runVba() {
    acedCommand(RTSTR, L"ARCH_DB_COMMAND", RTNONE);
    return 1;
}

// ---- polylines by layer --------------------------------------------------------------------------

int QuorvelSpacePrefs::updatePolyArrays(AcDbBlockTableRecordIterator* iterator) {
    CStringArray patterns;
    m_member.getCStringArrayMember(kLayerPatterns, patterns);
    // The stored count is limited by the fixed size of the local arrays and by the patterns
    // present: a count of 10 with 5 patterns becomes 8, then 5.
    int n = m_member.getIntMember(kLayerPatternCount);
    if (n > kMaxLayerPatterns) n = kMaxLayerPatterns;
    if (n > patterns.GetSize()) n = static_cast<int>(patterns.GetSize());
    if (n <= 0 || iterator == nullptr) return 0;
    // Comes after the early return, so a call with nothing to do does not mark the object as
    // modified. It must precede the first change to m_member.
    assertWriteEnabled(true, true);

    // Polylines that bound rooms or are deducted from them stay out.
    AcDbObjectIdArray used;
    for (int i = 0; i < m_rooms.length(); ++i) {
        AcDbObjectPointer<QuorvelSpace> room(m_rooms[i], AcDb::kForRead);
        if (room.openStatus() != Acad::eOk) continue;
        used.append(room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren));
        // Rooms made from polylines keep them beside their walls.
        used.append(room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsPolylines));
        used.append(room->getObjectIdArrayMember(QuorvelSpace::kIdsAbzug1));
        used.append(room->getObjectIdArrayMember(QuorvelSpace::kIdsAbzug2));
    }

    AcDbObjectIdArray found[kMaxLayerPatterns];
    bool received[kMaxLayerPatterns] = {};
    const AcDbObjectId lastCollected = m_member.getObjectIdMember(kIdLastCollected);
    // Without a remembered entity there is no point to resume from, so everything is collected
    // anew.
    const bool fullScan = lastCollected.isNull();
    if (fullScan) {
        // The lists are emptied up front because only those that receive a polyline are written at
        // the end; a pattern without matches would otherwise keep its old list. The lists of the
        // patterns have consecutive member numbers from kCollected1.
        for (int k = 0; k < n; ++k) m_member.setObjectIdArrayMember(kCollected1 + k, AcDbObjectIdArray(), 1);
    } else {
        // New finds are added to the stored lists, so these are loaded first.
        for (int k = 0; k < n; ++k) found[k] = m_member.getObjectIdArrayMember(kCollected1 + k);
    }
    // A full scan runs forwards over the entities in use; a scan for new entities backwards from
    // the end, erased ones included, until it meets the last entity reached before.
    AcDbObjectId reached;
    // The flags mean "from the beginning" and "skip erased". Going backwards, erased entities have
    // to be visited because the remembered one may have been erased since.
    iterator->start(fullScan, fullScan);
    for (; !iterator->done(); iterator->step(fullScan, fullScan)) {
        AcDbObjectId id;
        if (iterator->getEntityId(id) != Acad::eOk) continue;
        // Keeps the last entity of the block in both directions. Forwards over A, B, C it is
        // overwritten until it holds C; backwards over E, D, C it takes E and stays there.
        if (fullScan || reached.isNull()) reached = id;
        if (used.contains(id)) continue;
        if (!fullScan && id == lastCollected) break;
        CString layer;
        {
            AcDbEntity* opened = nullptr;
            AcDbObjectPointer<AcDbEntity> entity;
            // The last argument also opens erased entities, which the backward scan meets; the
            // test below then leaves their layer empty.
            if (iterator->getEntity(opened, AcDb::kForRead, true) != Acad::eOk || entity.acquire(opened) != Acad::eOk)
                continue;
            if (AcDbPolyline::cast(entity) != nullptr && !entity->isErased()) {
                ACHAR* name = entity->layer();  // a copy for the caller
                layer = name != nullptr ? name : L"";
                std::free(name);
            }
        }
        // Only polylines in use on a layer get here.
        if (layer.IsEmpty()) continue;
        // acutWcMatch distinguishes upper and lower case, so layer and pattern are both raised
        // before comparing.
        layer.MakeUpper();
        for (int k = 0; k < n; ++k) {
            CString pattern = patterns[k];
            pattern.MakeUpper();
            // The first matching pattern takes the polyline, so their order matters: with "WALL*"
            // before "*", layer Wall_1 goes only to the first list.
            if (acutWcMatch(layer, pattern) != RTNORM) continue;
            if (!found[k].contains(id)) {
                // In a backward scan the newest polyline is appended first, so a list is not
                // sorted by creation.
                found[k].append(id);
                received[k] = true;
            }
            break;
        }
    }
    for (int k = 0; k < n; ++k)
        if (received[k]) m_member.setObjectIdArrayMember(kCollected1 + k, found[k], 1);
    // With nothing visited the remembered entity stays as it was; if that is null, the next call
    // is a full scan again.
    if (!reached.isNull()) m_member.setObjectIdMember(kIdLastCollected, reached, 1);
    return 1;
}
