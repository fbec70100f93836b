/*
 * Keeps an ordered list of short numbers in storage of fixed capacity: `size` is the room, `count`
 * the entries in use, and positions run from 0 to count - 1. Inserting, deleting before the end
 * and growing all go through one work array: the entries are saved there, the storage is replaced
 * if it is full, and the entries are written back with the change. That array is shared by the
 * whole program, so such operations must not overlap, not even on different polygons or threads.
 * Two free functions create and destroy arrays of polygons.
 */
#include "ZUB_CPolygon.h"

#include <algorithm>
#include <climits>
#include <new>

#include "PDB_Error.h"
#include "detail/ZubCheck.h"

namespace {

const wchar_t* const kSource = L"CPOLYGON";

// Value of an entry that was never written.
constexpr short kUnsetNumber = 5000;

// The work array shared by all polygons; it holds entries only while one polygon operation
// runs (never nested).
std::vector<short>& sharedWork() {
    static std::vector<short> work;
    return work;
}

}  // namespace

ZUB_CPolygon::ZUB_CPolygon() = default;

// A constructor cannot return the result, so a refused size leaves the polygon without storage.
ZUB_CPolygon::ZUB_CPolygon(unsigned int size) { SetPolygonSize(size); }

ZUB_CPolygon::ZUB_CPolygon(const ZUB_CPolygon& other) { CopyPolygon(other); }

// This empties the shared work array too, so no polygon may be destroyed while another is between
// saveToWork and freeWork.
ZUB_CPolygon::~ZUB_CPolygon() {
    NullPolygonSize();
    freeWork();
}

void ZUB_CPolygon::CopyPolygon(const ZUB_CPolygon* source) {
    // Copying onto itself must stop here, since the next step would wipe the source.
    if (source == nullptr || source == this) return;
    NullPolygonSize();
    if (source->allocated == 0) return;
    // The capacity is copied along with the entries: a source with room for 10 and 3 in use gives
    // the same here.
    if (!SetPolygonSize(static_cast<unsigned>(source->size))) return;
    numbers = source->numbers;
    count = source->count;
}

void ZUB_CPolygon::CopyPolygon(const ZUB_CPolygon& source) { CopyPolygon(&source); }

ZUB_CPolygon& ZUB_CPolygon::operator=(const ZUB_CPolygon* source) {
    CopyPolygon(source);
    return *this;
}

ZUB_CPolygon& ZUB_CPolygon::operator=(const ZUB_CPolygon& source) {
    CopyPolygon(source);
    return *this;
}

// Works only on a polygon without storage; call NullPolygonSize first to change the size. The
// limit is 32767 because size and count are shorts.
int ZUB_CPolygon::SetPolygonSize(unsigned int n) {
    if (allocated != 0) return 0;
    if (n > static_cast<unsigned>(SHRT_MAX)) return 0;
    try {
        numbers.assign(n, kUnsetNumber);
    } catch (const std::bad_alloc&) {
        numbers.clear();
        return 0;
    }
    size = static_cast<short>(n);
    count = 0;
    allocated = 1;
    return 1;
}

void ZUB_CPolygon::NullPolygonSize() {
    if (allocated == 0) return;
    numbers.clear();
    numbers.shrink_to_fit();
    count = 0;
    size = 0;
    allocated = 0;
}

// Saves only the entries in use. An empty polygon gives 0, the same as a lack of memory.
int ZUB_CPolygon::saveToWork() {
    auto& work = sharedWork();
    work.clear();
    workSize = 0;
    if (count <= 0) return 0;
    try {
        work.assign(numbers.begin(), numbers.begin() + count);
    } catch (const std::bad_alloc&) {
        work.clear();
        return 0;
    }
    workSize = count;
    return 1;
}

int ZUB_CPolygon::restoreFromWork() {
    const auto& work = sharedWork();
    // The storage may have been replaced since the save, so its room is checked against workSize,
    // not against count, which SetPolygonSize has reset.
    if (work.empty() || allocated == 0 || size < workSize || static_cast<short>(work.size()) < workSize) return 0;
    std::copy(work.begin(), work.begin() + workSize, numbers.begin());
    count = workSize;
    return 1;
}

// With 10, 20, 30 saved, number 99 at position 1 gives 10, 99, 20, 30 and count 4.
int ZUB_CPolygon::insertFromWork(short number, short position) {
    const auto& work = sharedWork();
    // One more entry than the work array holds must fit.
    if (work.empty() || allocated == 0 || size <= workSize || static_cast<short>(work.size()) < workSize) return 0;
    if (position < 0 || position > workSize) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    short target = 0;
    for (short i = 0; i < workSize; ++i) {
        if (i == position) numbers[target++] = number;
        numbers[target++] = work[i];
    }
    // The loop only inserts before a saved entry, so a position behind the last one is handled
    // here.
    if (position == workSize) numbers[target++] = number;
    count = target;
    return 1;
}

// With 10, 20, 30 saved, position 1 gives 10, 30 and count 2. The capacity stays as it was.
int ZUB_CPolygon::deleteFromWork(short position) {
    const auto& work = sharedWork();
    if (work.empty() || allocated == 0 || size < workSize || static_cast<short>(work.size()) < workSize) return 0;
    short target = 0;
    for (short i = 0; i < workSize; ++i) {
        if (i != position) numbers[target++] = work[i];
    }
    count = target;
    return 1;
}

void ZUB_CPolygon::freeWork() {
    auto& work = sharedWork();
    work.clear();
    work.shrink_to_fit();
    workSize = 0;
}

// Full storage grows by just one entry, so each further append copies the whole list; setting the
// size beforehand avoids that.
int ZUB_CPolygon::AddNummerToEnd(short number) {
    if (allocated == 0) {
        if (!SetPolygonSize(1)) return 0;
        numbers[0] = number;
        count = 1;
        return 1;
    }
    if (count >= size) {
        if (size == SHRT_MAX) return 0;
        if (!saveToWork()) return 0;
        const short grown = static_cast<short>(size + 1);
        NullPolygonSize();
        if (!SetPolygonSize(static_cast<unsigned>(grown)) || !restoreFromWork()) {
            freeWork();
            return 0;
        }
        freeWork();
    }
    numbers[count] = number;
    ++count;
    return 1;
}

int ZUB_CPolygon::ChangeNummer(short number, short position) {
    if (allocated == 0 || position < 0 || position >= count) return 0;
    numbers[position] = number;
    return 1;
}

int ZUB_CPolygon::AppendNummerAfter(short number, short position) {
    if (allocated == 0 || position < 0 || position >= count) return 0;
    // After the last entry this equals count, which insertFromWork accepts as an append.
    return insertGrowing(number, static_cast<short>(position + 1));
}

int ZUB_CPolygon::AppendNummerBefore(short number, short position) {
    if (allocated == 0 || position < 0 || position >= count) return 0;
    return insertGrowing(number, position);
}

int ZUB_CPolygon::insertGrowing(short number, short at) {
    // The save must come before NullPolygonSize, which clears both the entries and count.
    if (!saveToWork()) return 0;
    if (count >= size) {
        if (size == SHRT_MAX) {
            freeWork();
            return 0;
        }
        const short grown = static_cast<short>(size + 1);
        NullPolygonSize();
        if (!SetPolygonSize(static_cast<unsigned>(grown))) {
            freeWork();
            return 0;
        }
    }
    const int ok = insertFromWork(number, at);
    freeWork();
    return ok;
}

short ZUB_CPolygon::ReadNummer(short position) const {
    if (allocated == 0 || position < 0 || position >= count) return -1;
    return numbers[position];
}

// Gives the position of the first match when the number occurs more than once, and -1 when it is
// absent.
short ZUB_CPolygon::FindNummer(short number) const {
    if (allocated == 0) return -1;
    for (short i = 0; i < count; ++i) {
        if (numbers[i] == number) return i;
    }
    return -1;
}

int ZUB_CPolygon::DeleteNummer(short position) {
    if (allocated == 0 || position < 0 || position >= size) return 0;
    // Removing the last entry only lowers count and needs no work array.
    if (count == position + 1) {
        --count;
        return 1;
    }
    if (!saveToWork()) return 0;
    const int ok = deleteFromWork(position);
    freeWork();
    return ok;
}

// The caller owns the array and must release it with DeleteArrayOfPolygons. Once `out` itself is
// valid, a failure leaves the caller's pointer null.
int AllocArrayOfPolygons(ZUB_CPolygon** out, int n) {
    if (!ZUB_CHECK_AS(kSource, out != nullptr)) return 0;
    *out = nullptr;
    if (!ZUB_CHECK_AS(kSource, n > 0)) return 0;
    *out = new (std::nothrow) ZUB_CPolygon[static_cast<std::size_t>(n)];
    if (!ZUB_CHECK_AS(kSource, *out != nullptr)) return 0;
    return 1;
}

// Takes the address of the pointer so that it can be set to null; a second call then does nothing.
void DeleteArrayOfPolygons(ZUB_CPolygon** array) {
    if (array == nullptr || *array == nullptr) return;
    delete[] *array;
    *array = nullptr;
}
