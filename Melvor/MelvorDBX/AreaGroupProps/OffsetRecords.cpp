/*
 * Keeps a list of points, offset vectors and numbers in one extended record, as a flat chain of
 * typed items. Reading checks the chain item by item against the count at its head, and writing
 * builds the whole chain in memory before it touches the dictionary. The two functions for a
 * single vector work on top of these: each reads all records, and the setter writes all of them
 * back. Chains are owned by a smart pointer, so every early return releases them.
 */
#include "OffsetRecords.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "adsdef.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

namespace {

// Passed to the check macro in entryOrNew as the source of the message.
constexpr const wchar_t* kSource = L"OffsetRecords";

// The key is used both for the lookup and for adding, so records filed under another key would no
// longer be found.
constexpr const wchar_t* kEntry = L"OFFSET";

// acutRelRb releases the whole chain from the item it is given, so owning the head is enough.
// Items must not be released one by one as well.
struct ReleaseChain {
    void operator()(resbuf* chain) const { acutRelRb(chain); }
};
using Chain = std::unique_ptr<resbuf, ReleaseChain>;

AcDbObjectId entryOf(AcDbObjectId dictionary) {
    // The opened dictionary is a local and gone on return, before entryOrNew asks for the same
    // dictionary for writing.
    auto opened = zub::detail::openScoped<AcDbDictionary>(dictionary, AcDb::kForRead);
    AcDbObjectId id;
    if (!opened || opened->getAt(kEntry, id) != Acad::eOk) return AcDbObjectId::kNull;
    return id;
}

// The entry "OFFSET", added as an empty extended record when it is missing.
AcDbObjectId entryOrNew(AcDbObjectId dictionary) {
    if (AcDbObjectId id = entryOf(dictionary); !id.isNull()) return id;
    auto opened = zub::detail::openScoped<AcDbDictionary>(dictionary, AcDb::kForWrite);
    if (!opened) return AcDbObjectId::kNull;
    auto* record = new AcDbXrecord();
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, opened->setAt(kEntry, record, id) == Acad::eOk)) {
        // After a failed setAt the database has not taken the record, so it still belongs to this
        // function and is deleted. After a successful one the database owns it and it may only be
        // closed.
        delete record;
        return AcDbObjectId::kNull;
    }
    // writeOffsetRecords opens the record for writing by its id right afterwards, which would fail
    // while it is still open here.
    record->close();
    return id;
}

// Appends a new item to the chain; false when none could be made.
bool append(Chain& head, resbuf*& tail, int code) {
    resbuf* item = acutNewRb(code);
    if (item == nullptr) return false;
    // The first item becomes the owned head and later ones hang on the tail. The tail owns
    // nothing, so a failure in mid-build still releases all items made so far.
    if (tail == nullptr) head.reset(item);
    else tail->rbnext = item;
    tail = item;
    return true;
}

}  // namespace

bool readOffsetRecords(AcDbObjectId dictionary, int& count, AcGePoint3dArray& points, AcGeVector3dArray& vectors,
                       AcGeDoubleArray& numbers) {
    auto record = zub::detail::openScoped<AcDbXrecord>(entryOf(dictionary), AcDb::kForRead);
    if (!record) return false;
    resbuf* raw = nullptr;
    if (record->rbChain(&raw) != Acad::eOk) return false;
    // The chain from rbChain belongs to the caller. The walk below uses a separate plain pointer,
    // so the head stays put for the release.
    const Chain chain(raw);
    const resbuf* item = raw;
    // A count of zero is refused here, although writeOffsetRecords can file one: an empty list
    // reads as false.
    if (item == nullptr || item->restype != 60 || item->resval.rint <= 0) return false;
    count = item->resval.rint;
    item = item->rbnext;
    // From here on the caller's count and arrays are changed even if a later item is missing or
    // has the wrong code, so they are to be used only when the result is true.
    points.setLogicalLength(count);
    vectors.setLogicalLength(count);
    numbers.setLogicalLength(count);
    // For a count of 2 the chain is 60, 10, 10, 11, 11, 38, 38. The three loops share one item
    // pointer, so each starts where the last one stopped; items after the last number are ignored.
    for (int i = 0; i < count; ++i, item = item->rbnext) {
        if (item == nullptr || item->restype != 10) return false;
        points[i].set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    }
    for (int i = 0; i < count; ++i, item = item->rbnext) {
        if (item == nullptr || item->restype != 11) return false;
        vectors[i].set(item->resval.rpoint[0], item->resval.rpoint[1], item->resval.rpoint[2]);
    }
    for (int i = 0; i < count; ++i, item = item->rbnext) {
        if (item == nullptr || item->restype != 38) return false;
        numbers[i] = item->resval.rreal;
    }
    return true;
}

bool writeOffsetRecords(AcDbObjectId dictionary, int count, const AcGePoint3dArray& points,
                        const AcGeVector3dArray& vectors, const AcGeDoubleArray& numbers) {
    // The upper bound comes from the item's integer field, which is a short. A larger count would
    // change its value in the cast below.
    if (count < 0 || count > points.length() || count > vectors.length() || count > numbers.length() || count > 32767)
        return false;
    Chain chain;
    resbuf* tail = nullptr;
    if (!append(chain, tail, 60)) return false;
    tail->resval.rint = static_cast<short>(count);
    for (int i = 0; i < count; ++i) {
        if (!append(chain, tail, 10)) return false;
        tail->resval.rpoint[0] = points[i].x;
        tail->resval.rpoint[1] = points[i].y;
        tail->resval.rpoint[2] = points[i].z;
    }
    for (int i = 0; i < count; ++i) {
        if (!append(chain, tail, 11)) return false;
        tail->resval.rpoint[0] = vectors[i].x;
        tail->resval.rpoint[1] = vectors[i].y;
        tail->resval.rpoint[2] = vectors[i].z;
    }
    for (int i = 0; i < count; ++i) {
        if (!append(chain, tail, 38)) return false;
        tail->resval.rreal = numbers[i];
    }
    // The entry is looked up or created only now, so a failure while building the chain leaves the
    // dictionary as it was.
    auto record = zub::detail::openScoped<AcDbXrecord>(entryOrNew(dictionary), AcDb::kForWrite);
    return record && record->setFromRbChain(*chain) == Acad::eOk;
}

bool getOffsetVector(AcDbObjectId dictionary, int index, AcGeVector3d& vector) {
    int count = 0;
    AcGePoint3dArray points;
    AcGeVector3dArray vectors;
    AcGeDoubleArray numbers;
    // The index runs from 0 to count - 1 and is tested after the read, which supplies the count.
    // The caller's vector stays untouched on false.
    if (!readOffsetRecords(dictionary, count, points, vectors, numbers) || index < 0 || index >= count) return false;
    vector = vectors[index];
    return true;
}

bool setOffsetVector(AcDbObjectId dictionary, int index, const AcGeVector3d& vector) {
    int count = 0;
    AcGePoint3dArray points;
    AcGeVector3dArray vectors;
    AcGeDoubleArray numbers;
    // Nothing is written unless the stored chain is complete and the index is in range, so this
    // function cannot add a record.
    if (!readOffsetRecords(dictionary, count, points, vectors, numbers) || index < 0 || index >= count) return false;
    vectors[index] = vector;
    // The points and numbers go back as they were read, since the record holds one chain that is
    // replaced as a whole.
    return writeOffsetRecords(dictionary, count, points, vectors, numbers);
}
