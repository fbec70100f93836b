// The member store's layout, accessors and copy. Filing is in ZUB_CStdMember_filing.cpp.
#include "ZUB_CStdMember.h"

#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

#include "AcDbObject.h"
#include "PDB_Error.h"
#include "ZubArrayFiler.h"
#include "ZubBindUI.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

using zub::detail::kTolerance;
constexpr int kMemberTypeCount = 10;
constexpr Adesk::Int16 kPartialUndoOpCode = 0;

// A difference of exactly kTolerance already counts as a change. A NaN is never the same as
// anything, itself included, so setting one always goes through.
bool sameDouble(double a, double b) {
    return std::fabs(a - b) < kTolerance;
}

bool sameStrings(const CStringArray& a, const CStringArray& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Order and length count, and each element has the tolerance of sameDouble. One element outside it
// makes the whole array different.
bool sameDoubles(const AcGeDoubleArray& a, const AcGeDoubleArray& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i)
        if (!sameDouble(a[i], b[i])) return false;
    return true;
}

// Uses the tolerance of the geometry library through isEqualTo, not kTolerance.
bool samePoints(const AcGePoint3dArray& a, const AcGePoint3dArray& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i)
        if (!a[i].isEqualTo(b[i])) return false;
    return true;
}

Acad::ErrorStatus writeIdOfKind(AcDbDwgFiler* pFiler, const AcDbObjectId& id, int kind) {
    return dwgOutObjectIdOfKind(pFiler, id, kind);
}

}  // namespace

ZUB_CStdMember::ZUB_CStdMember() = default;

ZUB_CStdMember::~ZUB_CStdMember() = default;

// The three callbacks are optional. Without this one no partial undo is recorded, without the
// update callback nobody is notified, and without the write callback no write access is asked for;
// the setters store the value all the same.
void ZUB_CStdMember::setCallUndoFiler(ZUB_CallUndoFiler callback) {
    m_callUndoFiler = callback;
}

void ZUB_CStdMember::setCallPerformUpdate(ZUB_CallPerformUpdate callback) {
    m_callPerformUpdate = callback;
}

void ZUB_CStdMember::setCallAssertWriteEnabled(ZUB_CallAssertWriteEnabled callback) {
    m_callAssertWriteEnabled = callback;
}

// ---- layout ---------------------------------------------------------------------------------

int ZUB_CStdMember::initStandardMember(AcRxClass* ownerClass, AcDbObject* owner, const int& autoUndo,
                                       const int& recordModified, const int& nInt,
                                       const int& nDouble, const int& nObjectId, const int& nPoint3d,
                                       const int& nCString, const int& nIntArray,
                                       const int& nDoubleArray, const int& nObjectIdArray,
                                       const int& nPoint3dArray, const int& nCStringArray) {
    // The owner is stored before it is checked, so after a call with a null class or object the
    // store is bound to nothing, and operator= refuses to copy members into it.
    m_ownerClass = ownerClass;
    m_owner = owner;
    m_autoUndo = autoUndo;
    m_recordModified = recordModified;
    if (ownerClass == nullptr || owner == nullptr) {
        m_valid = 0;
        return 0;
    }
    // The order must follow the numbers of the member types, because the loop below reads
    // counts[type] for kIntMember to kCStringMember.
    const int counts[kMemberTypeCount] = {nInt,      nDouble,      nObjectId,      nPoint3d,
                                          nCString,  nIntArray,    nDoubleArray,   nObjectIdArray,
                                          nPoint3dArray, nCStringArray};
    // All counts are checked before the first member is created, so a negative one leaves no
    // half-built layout.
    for (int count : counts)
        if (count < 0) return 0;

    m_valid = 1;
    try {
        for (int type = kIntMember; type <= kCStringMember; ++type)
            for (int i = 0; i < counts[type]; ++i) appendMember(type);

        // Gives every slot an array of its own, even an empty one. The getters and setters
        // dereference arrayAt without a null test and depend on this.
        auto fill = [](auto& holder, int count) {
            using ArrayT = typename std::remove_reference_t<decltype(holder)>::ArrayType;
            holder.deleteAll();
            // The new slots are null until the loop fills them. If an allocation fails in between,
            // the holder can still be destroyed, since deleting null does nothing.
            holder.SetSize(count);
            for (int i = 0; i < count; ++i) holder.SetAt(i, new ArrayT());
        };
        fill(m_intArrays, nIntArray);
        fill(m_doubleArrays, nDoubleArray);
        fill(m_idArrays, nObjectIdArray);
        // Each id array needs an entry in m_idArrayKinds, or isValidMember rejects its index.
        for (int i = 0; i < nObjectIdArray; ++i) m_idArrayKinds.append(kSoftPointerId);
        fill(m_pointArrays, nPoint3dArray);
        fill(m_stringArrays, nCStringArray);
    } catch (const std::bad_alloc&) {
        // Marks the store invalid, so that isValidMember turns away every access to the partly
        // built members.
        m_valid = 0;
        return 0;
    }
    return 1;
}

// Returns the index of the new member, or -1 for a type it does not handle. Array members cannot
// be added here; initStandardMember alone creates them.
int ZUB_CStdMember::appendMember(const int& memberType) {
    switch (memberType) {
    case kIntMember: return m_ints.append(0);
    case kDoubleMember: return m_doubles.append(0.0);
    case kObjectIdMember:
        // m_idKinds runs parallel to m_ids, so both grow together. setIdType can change the kind
        // afterwards.
        m_idKinds.append(kSoftPointerId);
        return m_ids.append(AcDbObjectId::kNull);
    case kPoint3dMember: return m_points.append(AcGePoint3d::kOrigin);
    case kCStringMember: return static_cast<int>(m_strings.Add(CString()));
    default: return -1;
    }
}

// Returns how many members of the type remain, or -1 on failure, so 0 is a success: the last one
// was removed. Index -1 means the last member. Members behind the removed one move down, and
// indexes held by callers must follow.
int ZUB_CStdMember::removeMember(const int& memberType, const int& index) {
    auto removeFrom = [&index](auto& arr, int count, auto removeAt) {
        if (count <= 0 || index < -1 || index >= count) return -1;
        removeAt(arr, index == -1 ? count - 1 : index);
        return count - 1;
    };
    auto removeAc = [](auto& arr, int i) { arr.removeAt(i); };
    switch (memberType) {
    case kIntMember: return removeFrom(m_ints, m_ints.length(), removeAc);
    case kDoubleMember: return removeFrom(m_doubles, m_doubles.length(), removeAc);
    case kObjectIdMember: {
        const int count = m_ids.length();
        // The position is worked out before the removal, because -1 must name the same element in
        // both arrays. With three ids, -1 means index 2 in m_ids and in m_idKinds.
        const int at = index == -1 ? count - 1 : index;
        const int result = removeFrom(m_ids, count, removeAc);
        // Dropping the kind along with the id keeps the later ids paired with their own kinds. A
        // failed removal leaves both arrays as they were.
        if (result >= 0 && at < m_idKinds.length()) m_idKinds.removeAt(at);
        return result;
    }
    case kPoint3dMember: return removeFrom(m_points, m_points.length(), removeAc);
    case kCStringMember:
        return removeFrom(m_strings, static_cast<int>(m_strings.GetSize()),
                          [](CStringArray& arr, int i) { arr.RemoveAt(i); });
    default: return -1;
    }
}

// An unknown type counts as 0 members, so no index is in range for it.
int ZUB_CStdMember::countOf(int memberType) const {
    switch (memberType) {
    case kIntMember: return m_ints.length();
    case kDoubleMember: return m_doubles.length();
    case kObjectIdMember: return m_ids.length();
    case kPoint3dMember: return m_points.length();
    case kCStringMember: return static_cast<int>(m_strings.GetSize());
    case kIntArrayMember: return static_cast<int>(m_intArrays.GetSize());
    case kDoubleArrayMember: return static_cast<int>(m_doubleArrays.GetSize());
    case kObjectIdArrayMember: return static_cast<int>(m_idArrays.GetSize());
    case kPoint3dArrayMember: return static_cast<int>(m_pointArrays.GetSize());
    case kCStringArrayMember: return static_cast<int>(m_stringArrays.GetSize());
    default: return 0;
    }
}

// The gate in front of every getter and setter. m_valid is set to 1 only when class and owner are
// known, which is why callers may use m_owner without a null test once this returns 1.
int ZUB_CStdMember::isValidMember(const int& memberType, const int& index) const {
    if (!ZUB_CHECK(m_valid != 0 && index >= 0)) return 0;
    if (!ZUB_CHECK(memberType >= kIntMember && memberType <= kCStringArrayMember)) return 0;
    // An id member or id-array member without a kind entry is not addressable.
    const bool hasKind = (memberType != kObjectIdMember || index < m_idKinds.length()) &&
                         (memberType != kObjectIdArrayMember || index < m_idArrayKinds.length());
    if (!ZUB_CHECK(index < countOf(memberType) && hasKind)) return 0;
    return 1;
}

// Falls back to a soft pointer, the kind that new ids also start with, when no entry exists.
int ZUB_CStdMember::idKindOf(int index) const {
    return index < m_idKinds.length() ? m_idKinds[index] : kSoftPointerId;
}

int ZUB_CStdMember::idArrayKindOf(int index) const {
    return index < m_idArrayKinds.length() ? m_idArrayKinds[index] : kSoftPointerId;
}

// Changes only how the id is treated from now on. Set the kind before storing an id:
// setObjectIdMember reads it at that moment, and an id stored earlier is not given this object as
// its owner.
void ZUB_CStdMember::setIdType(const int& index, eObjectIdType type) {
    if (!isValidMember(kObjectIdMember, index)) return;
    m_idKinds[index] = type;
}

void ZUB_CStdMember::setIdArrayType(const int& index, eObjectIdType type) {
    if (!isValidMember(kObjectIdArrayMember, index)) return;
    m_idArrayKinds[index] = type;
}

// ---- copy -----------------------------------------------------------------------------------

ZUB_CStdMember& ZUB_CStdMember::operator=(const ZUB_CStdMember& other) {
    // Needed for more than speed: the array holders delete their own arrays before they copy.
    if (&other == this) return *this;
    m_autoUndo = other.m_autoUndo;
    m_recordModified = other.m_recordModified;
    // Owner, class and callbacks are not taken from `other`; the target stays bound to its own
    // object. Without such a binding only the two flags are copied.
    if (m_ownerClass == nullptr || m_owner == nullptr) {
        m_valid = 0;
        return *this;
    }
    // The members are replaced directly, without the steps of the setters: no write request, no
    // undo record, no notification and no new owner for hard-ownership ids. The caller must see to
    // these where they are needed.
    m_ints = other.m_ints;
    m_doubles = other.m_doubles;
    m_ids = other.m_ids;
    m_idKinds = other.m_idKinds;
    m_points = other.m_points;
    m_strings.Copy(other.m_strings);
    // The holders make deep copies, so the two stores share no array afterwards.
    m_intArrays = other.m_intArrays;
    m_doubleArrays = other.m_doubleArrays;
    m_idArrays = other.m_idArrays;
    m_idArrayKinds = other.m_idArrayKinds;
    m_pointArrays = other.m_pointArrays;
    m_stringArrays = other.m_stringArrays;
    m_valid = 1;
    return *this;
}

// ---- getters --------------------------------------------------------------------------------

int ZUB_CStdMember::getIntMember(const int& index) const {
    // All getters follow this pattern: a bad address gives a neutral value such as 0, an empty
    // string or the origin, which a caller cannot tell from a stored one. The address check must
    // come first, since it also guarantees that m_owner is set.
    if (!isValidMember(kIntMember, index)) return 0;
    m_owner->assertReadEnabled();
    return m_ints[index];
}

double ZUB_CStdMember::getDoubleMember(const int& index) const {
    if (!isValidMember(kDoubleMember, index)) return 0.0;
    m_owner->assertReadEnabled();
    return m_doubles[index];
}

AcDbObjectId ZUB_CStdMember::getObjectIdMember(const int& index) const {
    if (!isValidMember(kObjectIdMember, index)) return AcDbObjectId::kNull;
    m_owner->assertReadEnabled();
    return m_ids[index];
}

AcGePoint3d ZUB_CStdMember::getPoint3dMember(const int& index) const {
    if (!isValidMember(kPoint3dMember, index)) return AcGePoint3d::kOrigin;
    m_owner->assertReadEnabled();
    return m_points[index];
}

CString ZUB_CStdMember::getCStringMember(const int& index) const {
    if (!isValidMember(kCStringMember, index)) return CString();
    m_owner->assertReadEnabled();
    return m_strings[index];
}

AcDbIntArray ZUB_CStdMember::getIntArrayMember(const int& index) const {
    if (!isValidMember(kIntArrayMember, index)) return AcDbIntArray();
    m_owner->assertReadEnabled();
    // Returns a copy, which stays usable after the member changes; intArrayMemberRef avoids the
    // copy.
    return *m_intArrays.arrayAt(index);
}

AcGeDoubleArray ZUB_CStdMember::getDoubleArrayMember(const int& index) const {
    if (!isValidMember(kDoubleArrayMember, index)) return AcGeDoubleArray();
    m_owner->assertReadEnabled();
    return *m_doubleArrays.arrayAt(index);
}

AcDbObjectIdArray ZUB_CStdMember::getObjectIdArrayMember(const int& index) const {
    if (!isValidMember(kObjectIdArrayMember, index)) return AcDbObjectIdArray();
    m_owner->assertReadEnabled();
    return *m_idArrays.arrayAt(index);
}

// Gives the stored array itself. The reference is good only until setIntArrayMember changes this
// member, because replaceAt deletes the old array; copy it if it must last longer.
const AcDbIntArray& ZUB_CStdMember::intArrayMemberRef(const int& index) const {
    static const AcDbIntArray empty;
    if (!isValidMember(kIntArrayMember, index)) return empty;
    m_owner->assertReadEnabled();
    return *m_intArrays.arrayAt(index);
}

const AcDbObjectIdArray& ZUB_CStdMember::objectIdArrayMemberRef(const int& index) const {
    // One shared empty array answers every bad address, so the reference is valid even then.
    static const AcDbObjectIdArray empty;
    if (!isValidMember(kObjectIdArrayMember, index)) return empty;
    m_owner->assertReadEnabled();
    return *m_idArrays.arrayAt(index);
}

AcGePoint3dArray ZUB_CStdMember::getPoint3dArrayMember(const int& index) const {
    if (!isValidMember(kPoint3dArrayMember, index)) return AcGePoint3dArray();
    m_owner->assertReadEnabled();
    return *m_pointArrays.arrayAt(index);
}

// Fills an array of the caller because CStringArray has no copy constructor and cannot be returned
// by value.
int ZUB_CStdMember::getCStringArrayMember(const int& index, CStringArray& strings) const {
    if (!isValidMember(kCStringArrayMember, index)) return 0;
    m_owner->assertReadEnabled();
    const CStringArray* member = m_stringArrays.arrayAt(index);
    if (member == &strings) return 1;  // the caller holds the member itself: nothing to insert
    try {
        // Inserts in front and keeps what the caller had: with three strings in the member and two
        // in `strings`, the result has five, the member's at 0 to 2. Pass an empty array to get
        // the member alone.
        strings.InsertAt(0, member);
    } catch (const std::bad_alloc&) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

// ---- setters --------------------------------------------------------------------------------
// One order for all kinds: check the address, compare, ask for write access, record the old
// value for partial undo, keep ownership of hard-ownership ids, store, notify.

template <class WriteOld>
bool ZUB_CStdMember::beginChange(int memberType, int index, WriteOld writeOld) {
    // Write access is asked for before the undo record and before the value changes. The two flags
    // from initStandardMember are handed on for the callback to use.
    if (m_callAssertWriteEnabled != nullptr)
        m_callAssertWriteEnabled(m_ownerClass, m_owner, m_autoUndo, m_recordModified);
    // With automatic undo switched on no partial record is written. Without a filer there is
    // nothing to record, and the change goes ahead.
    if (m_autoUndo != 0 || m_callUndoFiler == nullptr) return true;
    AcDbDwgFiler* undo = m_callUndoFiler(m_ownerClass, m_owner);
    if (undo == nullptr) return true;
    // The class address comes first because ObjectARX lets each class in the hierarchy recognise
    // its own partial undo record by it. Operation code, member type, index and old value follow,
    // and the code that reads the record back must keep this order and these widths.
    undo->writeAddress(m_ownerClass);
    undo->writeInt16(kPartialUndoOpCode);
    undo->writeInt16(static_cast<Adesk::Int16>(memberType));
    undo->writeInt32(index);
    const Acad::ErrorStatus es = writeOld(undo);
    // Only an id member gives up when its old value cannot be recorded.
    return memberType != kObjectIdMember || es == Acad::eOk;
}

// Called after the value is stored, so the callback reads the new one through the getters. A
// `notify` of 0 suppresses only this call; write access and undo have been dealt with by then.
void ZUB_CStdMember::endChange(int memberType, int index, int notify) {
    if (notify != 0 && m_callPerformUpdate != nullptr)
        m_callPerformUpdate(m_ownerClass, m_owner, memberType, index);
}

void ZUB_CStdMember::setOwnerOf(const AcDbObjectId& id) const {
    // Makes the object that holds this store the owner of `id`, as a hard-ownership reference
    // requires.
    ArchSetOwnerId(id, m_owner->objectId());
}

void ZUB_CStdMember::setIntMember(const int& index, const int& value, const int& notify) {
    if (!isValidMember(kIntMember, index)) return;
    const int old = m_ints[index];
    // An equal value ends here, before beginChange, so it asks for no write access and leaves no
    // undo record.
    if (old == value) return;
    // The old value is captured by copy and written by beginChange just behind the address of the
    // member.
    if (!beginChange(kIntMember, index, [old](AcDbDwgFiler* f) { return f->writeInt32(old); }))
        return;
    m_ints[index] = value;
    endChange(kIntMember, index, notify);
}

void ZUB_CStdMember::setDoubleMember(const int& index, const double& value, const int& notify) {
    if (!isValidMember(kDoubleMember, index)) return;
    const double old = m_doubles[index];
    // Compares with the stored value, not with the last one passed in. Small steps that are
    // dropped one by one therefore still take effect once their sum reaches the tolerance.
    if (sameDouble(old, value)) return;
    if (!beginChange(kDoubleMember, index, [old](AcDbDwgFiler* f) { return f->writeDouble(old); }))
        return;
    m_doubles[index] = value;
    endChange(kDoubleMember, index, notify);
}

void ZUB_CStdMember::setObjectIdMember(const int& index, const AcDbObjectId& value, const int& notify) {
    if (!isValidMember(kObjectIdMember, index)) return;
    const AcDbObjectId old = m_ids[index];
    if (old == value) return;
    const int kind = idKindOf(index);
    // The old id is filed under its kind, so the kind must not change between recording and
    // undoing.
    if (!beginChange(kObjectIdMember, index,
                     [&old, kind](AcDbDwgFiler* f) { return writeIdOfKind(f, old, kind); }))
        return;
    // Done only after beginChange has agreed, so a refused change does not alter the owner of the
    // new id.
    if (kind == kHardOwnershipId) setOwnerOf(value);
    m_ids[index] = value;
    endChange(kObjectIdMember, index, notify);
}

void ZUB_CStdMember::setPoint3dMember(const int& index, const AcGePoint3d& value, const int& notify) {
    if (!isValidMember(kPoint3dMember, index)) return;
    const AcGePoint3d old = m_points[index];
    // A move within the geometry tolerance is ignored, and the stored point keeps its exact old
    // coordinates.
    if (old.isEqualTo(value)) return;
    if (!beginChange(kPoint3dMember, index, [&old](AcDbDwgFiler* f) { return f->writePoint3d(old); }))
        return;
    m_points[index] = value;
    endChange(kPoint3dMember, index, notify);
}

void ZUB_CStdMember::setCStringMember(const int& index, const CString& value, const int& notify) {
    if (!isValidMember(kCStringMember, index)) return;
    // A copy and not a reference, so the old text is still there for the undo record whatever the
    // write callback does.
    const CString old = m_strings[index];
    if (old == value) return;
    if (!beginChange(kCStringMember, index,
                     [&old](AcDbDwgFiler* f) { return f->writeString(old.GetString()); }))
        return;
    m_strings[index] = value;
    endChange(kCStringMember, index, notify);
}

void ZUB_CStdMember::setIntArrayMember(const int& index, const AcDbIntArray& value, const int& notify) {
    if (!isValidMember(kIntArrayMember, index)) return;
    const AcDbIntArray& old = *m_intArrays.arrayAt(index);
    // Also covers a caller that passes the result of intArrayMemberRef for the same member: it
    // equals itself, and the array is not replaced by way of its own reference.
    if (old == value) return;
    if (!beginChange(kIntArrayMember, index, [&old](AcDbDwgFiler* f) { return dwgOutIntArray(f, old); }))
        return;
    // The copy of `value` is made before replaceAt runs, so a failed allocation leaves the old
    // array in its slot. `old` refers to the array deleted here and must not be used afterwards.
    m_intArrays.replaceAt(index, std::make_unique<AcDbIntArray>(value));
    endChange(kIntArrayMember, index, notify);
}

void ZUB_CStdMember::setDoubleArrayMember(const int& index, const AcGeDoubleArray& value,
                                          const int& notify) {
    if (!isValidMember(kDoubleArrayMember, index)) return;
    const AcGeDoubleArray& old = *m_doubleArrays.arrayAt(index);
    // When one element differs, the whole array is recorded and replaced, including elements that
    // changed by less than the tolerance.
    if (sameDoubles(old, value)) return;
    if (!beginChange(kDoubleArrayMember, index,
                     [&old](AcDbDwgFiler* f) { return dwgOutDoubleArray(f, old); }))
        return;
    m_doubleArrays.replaceAt(index, std::make_unique<AcGeDoubleArray>(value));
    endChange(kDoubleArrayMember, index, notify);
}

void ZUB_CStdMember::setObjectIdArrayMember(const int& index, const AcDbObjectIdArray& value,
                                            const int& notify) {
    if (!isValidMember(kObjectIdArrayMember, index)) return;
    const AcDbObjectIdArray& old = *m_idArrays.arrayAt(index);
    if (old == value) return;
    // One kind applies to all ids of the array; they cannot differ within a member.
    const int kind = idArrayKindOf(index);
    if (!beginChange(kObjectIdArrayMember, index,
                     [&old, kind](AcDbDwgFiler* f) { return dwgOutObjectIdArrayOfKind(f, old, kind); }))
        return;
    // Null ids may stand in the array but have no object whose owner could be set.
    if (kind == kHardOwnershipId)
        for (const AcDbObjectId& id : value)
            if (!id.isNull()) setOwnerOf(id);
    m_idArrays.replaceAt(index, std::make_unique<AcDbObjectIdArray>(value));
    endChange(kObjectIdArrayMember, index, notify);
}

void ZUB_CStdMember::setPoint3dArrayMember(const int& index, const AcGePoint3dArray& value,
                                           const int& notify) {
    if (!isValidMember(kPoint3dArrayMember, index)) return;
    const AcGePoint3dArray& old = *m_pointArrays.arrayAt(index);
    // Compares point by point in order, so the same points in another sequence count as a change.
    if (samePoints(old, value)) return;
    if (!beginChange(kPoint3dArrayMember, index,
                     [&old](AcDbDwgFiler* f) { return dwgOutPoint3dArray(f, old); }))
        return;
    m_pointArrays.replaceAt(index, std::make_unique<AcGePoint3dArray>(value));
    endChange(kPoint3dArrayMember, index, notify);
}

void ZUB_CStdMember::setCStringArrayMember(const int& index, const CStringArray& value,
                                           const int& notify) {
    if (!isValidMember(kCStringArrayMember, index)) return;
    CStringArray& stored = *m_stringArrays.arrayAt(index);
    if (sameStrings(stored, value)) return;
    // The undo record is written from the stored array itself, so it must be complete before Copy
    // overwrites the strings.
    if (!beginChange(kCStringArrayMember, index,
                     [&stored](AcDbDwgFiler* f) { return dwgOutCStringArray(f, stored); }))
        return;
    // Copies into the existing array and does not replace it, so the slot keeps its pointer,
    // unlike in the other array setters.
    stored.Copy(value);
    endChange(kCStringArrayMember, index, notify);
}
