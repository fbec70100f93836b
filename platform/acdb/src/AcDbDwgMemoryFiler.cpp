/*
 * Writes typed items to a byte stream in memory and reads them back. An item is a one-byte tag
 * followed by its value, and reads check the tag, so items must be read in the order and with the
 * types they were written in. Items pass through beginItem, which counts them and refuses them
 * once an error is set; the error stays until the status is reset. Ids are stored as a handle and
 * a session number, and writing them also gathers the owned and hard reference lists. After
 * writing, rewind brings the filer to the first item for reading.
 */
#include "AcDbDwgMemoryFiler.h"

#include <cstdlib>
#include <cstring>

#include "AcDbDatabase.h"
#include "core/ByteStream.h"
#include "core/Store.h"
#include "win/text.h"

namespace {

// Item tags of the byte format (see the header).
enum Tag : std::uint8_t {
    // The four id tags must stay next to each other, because readId accepts the range from
    // kTagSoftPointerId (20) to kTagHardOwnershipId (23). A tag inserted earlier renumbers the
    // ones after it, and bytes written before that change no longer match.
    kTagInt8 = 1, kTagUInt8, kTagInt16, kTagUInt16, kTagInt32, kTagUInt32, kTagInt64,
    kTagUInt64, kTagBoolean, kTagDouble, kTagPoint2d, kTagPoint3d, kTagVector2d, kTagVector3d,
    kTagScale3d, kTagString, kTagBytes, kTagBChunk, kTagHandle, kTagSoftPointerId,
    kTagHardPointerId, kTagSoftOwnershipId, kTagHardOwnershipId, kTagAddress
};

}  // namespace

AcDbDwgMemoryFiler::AcDbDwgMemoryFiler(AcDb::FilerType type, AcDbDatabase* pDb)
    : m_stream(std::make_unique<acdbcore::ByteStream>()), m_type(type), m_db(pDb) {
    // The count-only mode follows from the filer type, so setFilerType has to set it again.
    // writeId gathers its reference lists in either mode.
    m_stream->setCountOnly(type == AcDb::kIdFiler);
}

AcDbDwgMemoryFiler::~AcDbDwgMemoryFiler() = default;

// Keeps the bytes, the reference lists and a failure set by failAtItem. As the item count restarts
// at 0, that failure applies to the next pass as well.
void AcDbDwgMemoryFiler::rewind() {
    m_stream->setPos(0);
    m_status = Acad::eOk;
    m_items = 0;
}

// Drops the bytes and the reference lists, but a failure set by failAtItem stays armed.
void AcDbDwgMemoryFiler::clear() {
    m_stream->clear();
    m_status = Acad::eOk;
    m_items = 0;
    clearReferences();
}

const std::vector<std::uint8_t>& AcDbDwgMemoryFiler::bytes() const { return m_stream->data(); }

// Takes over the bytes and starts at their first item. The reference lists still hold what was
// gathered before.
void AcDbDwgMemoryFiler::setBytes(std::vector<std::uint8_t> bytes) {
    m_stream->data() = std::move(bytes);
    rewind();
}

void AcDbDwgMemoryFiler::setFilerType(AcDb::FilerType type) {
    m_type = type;
    m_stream->setCountOnly(type == AcDb::kIdFiler);
}
void AcDbDwgMemoryFiler::setDatabase(AcDbDatabase* pDb) { m_db = pDb; }
int AcDbDwgMemoryFiler::itemCount() const { return m_items; }

// Arms a failure at a zero-based item index. With itemIndex 2, two items pass and the third
// returns es; later items return it too, since the status stays set.
void AcDbDwgMemoryFiler::failAtItem(int itemIndex, Acad::ErrorStatus es) {
    m_failAt = itemIndex;
    m_failStatus = es;
}

const AcDbObjectIdArray& AcDbDwgMemoryFiler::ownedIds() const { return m_owned; }
const AcDbObjectIdArray& AcDbDwgMemoryFiler::hardReferences() const { return m_hard; }

void AcDbDwgMemoryFiler::clearReferences() {
    m_owned.setLogicalLength(0);
    m_hard.setLogicalLength(0);
}

Acad::ErrorStatus AcDbDwgMemoryFiler::filerStatus() const { return m_status; }
AcDb::FilerType AcDbDwgMemoryFiler::filerType() const { return m_type; }
void AcDbDwgMemoryFiler::setFilerStatus(Acad::ErrorStatus es) { m_status = es; }
void AcDbDwgMemoryFiler::resetFilerStatus() { m_status = Acad::eOk; }
AcDbDatabase* AcDbDwgMemoryFiler::database() const { return m_db; }

// Gate for one item, read or written. Items refused because of an earlier error are not counted,
// while the item that triggers the armed failure is.
bool AcDbDwgMemoryFiler::beginItem() {
    if (m_status != Acad::eOk) return false;
    const int index = m_items++;
    if (index == m_failAt) {
        m_status = m_failStatus;
        return false;
    }
    return true;
}

namespace {

// Reads a tag and checks it; sets the filer's status on a mismatch or at the end.
bool expectTag(acdbcore::ByteStream& s, std::uint8_t expected, Acad::ErrorStatus& status) {
    std::uint8_t tag = 0;
    const std::size_t start = s.pos();
    if (!s.get(tag)) {
        status = Acad::eEndOfFile;
        return false;
    }
    if (tag != expected) {
        // Step back over the tag, so that after resetFilerStatus the same item can be read with
        // the right type.
        s.setPos(start);
        status = Acad::eFilerError;
        return false;
    }
    return true;
}

// The type T, not the tag, decides what is put after the tag, so readScalar must be used with the
// same T for that tag.
template <class T>
Acad::ErrorStatus writeScalar(acdbcore::ByteStream& s, std::uint8_t tag, const T& value) {
    s.put(tag);
    s.put(value);
    return Acad::eOk;
}

// Reads into a local first, so *out changes only when the whole value was there. A null out skips
// the item. If the value is cut short, the position returns to before the tag.
template <class T>
void readScalar(acdbcore::ByteStream& s, std::uint8_t tag, T* out, Acad::ErrorStatus& status) {
    const std::size_t start = s.pos();
    if (!expectTag(s, tag, status)) return;
    T value{};
    if (!s.get(value)) {
        s.setPos(start);
        status = Acad::eEndOfFile;
        return;
    }
    if (out != nullptr) *out = value;
}

// Reads n doubles in one block, 16 bytes for a 2D item and 24 for a 3D one. n must not exceed 3,
// the size of the local array; out is filled only after the full read.
void readDoubles(acdbcore::ByteStream& s, std::uint8_t tag, double* out, int n,
                 Acad::ErrorStatus& status) {
    const std::size_t start = s.pos();
    if (!expectTag(s, tag, status)) return;
    double values[3] = {0.0, 0.0, 0.0};
    if (!s.read(values, sizeof(double) * n)) {
        s.setPos(start);
        status = Acad::eEndOfFile;
        return;
    }
    for (int i = 0; i < n; ++i) out[i] = values[i];
}

}  // namespace

// Defines the read and write methods for one scalar type. The item is counted by beginItem before
// the tag is checked, so a read that fails on its tag still uses up an item index.
#define ACDB_SCALAR_FILING(NAME, TYPE, TAG)                                      \
    Acad::ErrorStatus AcDbDwgMemoryFiler::read##NAME(TYPE* pVal) {               \
        if (!beginItem()) return m_status;                                        \
        readScalar(*m_stream, TAG, pVal, m_status);                               \
        return m_status;                                                          \
    }                                                                             \
    Acad::ErrorStatus AcDbDwgMemoryFiler::write##NAME(TYPE val) {                 \
        if (!beginItem()) return m_status;                                        \
        writeScalar(*m_stream, TAG, val);                                         \
        return m_status;                                                          \
    }

ACDB_SCALAR_FILING(Int8, Adesk::Int8, kTagInt8)
ACDB_SCALAR_FILING(UInt8, Adesk::UInt8, kTagUInt8)
ACDB_SCALAR_FILING(Int16, Adesk::Int16, kTagInt16)
ACDB_SCALAR_FILING(UInt16, Adesk::UInt16, kTagUInt16)
ACDB_SCALAR_FILING(Int32, Adesk::Int32, kTagInt32)
ACDB_SCALAR_FILING(UInt32, Adesk::UInt32, kTagUInt32)
ACDB_SCALAR_FILING(Int64, Adesk::Int64, kTagInt64)
ACDB_SCALAR_FILING(UInt64, Adesk::UInt64, kTagUInt64)
ACDB_SCALAR_FILING(Double, double, kTagDouble)
#undef ACDB_SCALAR_FILING

Acad::ErrorStatus AcDbDwgMemoryFiler::readBoolean(Adesk::Boolean* pVal) {
    if (!beginItem()) return m_status;
    std::uint8_t byte = 0;
    readScalar(*m_stream, kTagBoolean, &byte, m_status);
    // Any nonzero byte reads as true, though writeBoolean stores only 0 or 1.
    if (m_status == Acad::eOk && pVal != nullptr) *pVal = byte != 0;
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeBoolean(Adesk::Boolean val) {
    if (!beginItem()) return m_status;
    writeScalar(*m_stream, kTagBoolean, static_cast<std::uint8_t>(val ? 1 : 0));
    return m_status;
}

// Defines the read method of a type made of doubles. The trailing arguments name elements of the
// local array v, so Point2d with N = 2 ends as AcGePoint2d(v[0], v[1]). The write methods below
// must put the same number of doubles in the same order.
#define ACDB_DOUBLES_FILING(NAME, TYPE, TAG, N, ...)                              \
    Acad::ErrorStatus AcDbDwgMemoryFiler::read##NAME(TYPE* pVal) {               \
        if (!beginItem()) return m_status;                                        \
        double v[3] = {0.0, 0.0, 0.0};                                            \
        readDoubles(*m_stream, TAG, v, N, m_status);                              \
        if (m_status == Acad::eOk && pVal != nullptr) *pVal = TYPE(__VA_ARGS__);  \
        return m_status;                                                          \
    }

ACDB_DOUBLES_FILING(Point2d, AcGePoint2d, kTagPoint2d, 2, v[0], v[1])
ACDB_DOUBLES_FILING(Point3d, AcGePoint3d, kTagPoint3d, 3, v[0], v[1], v[2])
ACDB_DOUBLES_FILING(Vector2d, AcGeVector2d, kTagVector2d, 2, v[0], v[1])
ACDB_DOUBLES_FILING(Vector3d, AcGeVector3d, kTagVector3d, 3, v[0], v[1], v[2])
ACDB_DOUBLES_FILING(Scale3d, AcGeScale3d, kTagScale3d, 3, v[0], v[1], v[2])
#undef ACDB_DOUBLES_FILING

Acad::ErrorStatus AcDbDwgMemoryFiler::writePoint2d(const AcGePoint2d& val) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagPoint2d));
    m_stream->put(val.x);
    m_stream->put(val.y);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writePoint3d(const AcGePoint3d& val) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagPoint3d));
    m_stream->put(val.x);
    m_stream->put(val.y);
    m_stream->put(val.z);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeVector2d(const AcGeVector2d& val) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagVector2d));
    m_stream->put(val.x);
    m_stream->put(val.y);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeVector3d(const AcGeVector3d& val) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagVector3d));
    m_stream->put(val.x);
    m_stream->put(val.y);
    m_stream->put(val.z);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeScale3d(const AcGeScale3d& val) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagScale3d));
    m_stream->put(val.sx);
    m_stream->put(val.sy);
    m_stream->put(val.sz);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readString(std::wstring& val) {
    if (!beginItem()) return m_status;
    const std::size_t start = m_stream->pos();
    if (!expectTag(*m_stream, kTagString, m_status)) return m_status;
    std::uint32_t n = 0;
    std::string utf8;
    if (m_stream->get(n)) {
        // n counts UTF-8 bytes, not characters. val is assigned only after all of them were read.
        utf8.resize(n);
        if (m_stream->read(utf8.data(), n)) {
            val = win::fromUtf8(utf8);
            return m_status;
        }
    }
    // Reached when either the length or the text is cut short; the position goes back to before
    // the tag.
    m_stream->setPos(start);
    m_status = Acad::eEndOfFile;
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeString(const std::wstring& val) {
    if (!beginItem()) return m_status;
    const std::string utf8 = win::toUtf8(val);
    m_stream->put(static_cast<std::uint8_t>(kTagString));
    // The length is taken after conversion: "é" is one character but is stored as length 2 and two
    // bytes. It must be 32 bits wide, as readString expects.
    m_stream->put(static_cast<std::uint32_t>(utf8.size()));
    m_stream->write(utf8.data(), utf8.size());
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readString(ACHAR** pVal) {
    std::wstring text;
    // The other overload does the filing, including beginItem, so this counts as one item.
    if (readString(text) != Acad::eOk) return m_status;
    if (pVal == nullptr) return m_status;
    // The copy comes from malloc and passes to the caller, who has to release it with free.
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy == nullptr) {
        // The item has already been read at this point, so the position stays after it.
        m_status = Acad::eOutOfMemory;
        return m_status;
    }
    std::wmemcpy(copy, text.c_str(), text.size() + 1);
    *pVal = copy;
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeString(const ACHAR* pVal) {
    // A null pointer is filed as an empty string and therefore reads back as empty, not as null.
    return writeString(std::wstring(pVal != nullptr ? pVal : L""));
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readBChunk(ads_binary* pVal) {
    if (!beginItem()) return m_status;
    const std::size_t start = m_stream->pos();
    if (!expectTag(*m_stream, kTagBChunk, m_status)) return m_status;
    Adesk::Int16 n = 0;
    // The length is checked against the bytes left before memory is taken for it. At position 10
    // in a stream of 14 bytes, n = 5 would end at 15 and is refused as end of file.
    if (!m_stream->get(n) || n < 0 || m_stream->pos() + static_cast<std::size_t>(n) > m_stream->size()) {
        m_stream->setPos(start);
        m_status = Acad::eEndOfFile;
        return m_status;
    }
    char* buf = n > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(n))) : nullptr;
    m_stream->read(buf, static_cast<std::size_t>(n));
    if (pVal == nullptr) {
        // With no destination the item is skipped, and the buffer has no other owner.
        std::free(buf);
        return m_status;
    }
    pVal->clen = n;
    // The caller now owns the malloc buffer. An empty chunk gives a null buffer and clen 0.
    pVal->buf = buf;
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeBChunk(const ads_binary& val) {
    if (!beginItem()) return m_status;
    // A negative length is filed as 0, since readBChunk refuses negative ones.
    const Adesk::Int16 n = val.clen > 0 ? val.clen : 0;
    m_stream->put(static_cast<std::uint8_t>(kTagBChunk));
    m_stream->put(n);
    m_stream->write(val.buf, static_cast<std::size_t>(n));
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readBytes(void* pDest, Adesk::UIntPtr nBytes) {
    if (!beginItem()) return m_status;
    const std::size_t start = m_stream->pos();
    if (!expectTag(*m_stream, kTagBytes, m_status)) return m_status;
    std::uint64_t n = 0;
    // The stored count must equal the requested one; a block cannot be read in parts. After
    // writing 8 bytes, asking for 4 gives eFilerError and leaves the position before the tag. The
    // count is tested first, so pDest is not touched on a mismatch.
    if (!m_stream->get(n) || n != nBytes || !m_stream->read(pDest, nBytes)) {
        m_stream->setPos(start);
        m_status = n != nBytes ? Acad::eFilerError : Acad::eEndOfFile;
    }
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeBytes(const void* pSrc, Adesk::UIntPtr nBytes) {
    if (!beginItem()) return m_status;
    m_stream->put(static_cast<std::uint8_t>(kTagBytes));
    // The count is 64 bits wide whatever the pointer size, matching the read side.
    m_stream->put(static_cast<std::uint64_t>(nBytes));
    m_stream->write(pSrc, nBytes);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readAcDbHandle(AcDbHandle* pVal) {
    if (!beginItem()) return m_status;
    std::uint64_t value = 0;
    readScalar(*m_stream, kTagHandle, &value, m_status);
    if (m_status == Acad::eOk && pVal != nullptr) *pVal = AcDbHandle(value);
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeAcDbHandle(const AcDbHandle& val) {
    if (!beginItem()) return m_status;
    writeScalar(*m_stream, kTagHandle, val.value());
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readAddress(void** pVal) {
    if (!beginItem()) return m_status;
    std::uint64_t value = 0;
    readScalar(*m_stream, kTagAddress, &value, m_status);
    // The address travels as a 64-bit integer, so it means something only within the process that
    // wrote it.
    if (m_status == Acad::eOk && pVal != nullptr)
        *pVal = reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeAddress(const void* pVal) {
    if (!beginItem()) return m_status;
    writeScalar(*m_stream, kTagAddress,
                static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pVal)));
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeId(const AcDbObjectId& id, int tag) {
    if (!beginItem()) return m_status;
    std::uint64_t handle = 0;
    std::uint64_t session = 0;
    // An id with no stub or no store is filed as handle 0 and session 0, which readId turns back
    // into a null id.
    if (AcDbStub* stub = id.stub(); stub != nullptr && stub->store != nullptr) {
        handle = stub->handle.value();
        session = stub->store->sessionNumber();
    }
    m_stream->put(static_cast<std::uint8_t>(tag));
    m_stream->put(handle);
    m_stream->put(session);
    // A hard ownership id goes into both lists, a soft ownership id only into m_owned, a hard
    // pointer only into m_hard, and a soft pointer into neither. Null ids are filed but not
    // listed.
    if (!id.isNull()) {
        if (tag == kTagSoftOwnershipId || tag == kTagHardOwnershipId) m_owned.append(id);
        if (tag == kTagHardPointerId || tag == kTagHardOwnershipId) m_hard.append(id);
    }
    return m_status;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::readId(AcDbObjectId& id) {
    if (!beginItem()) return m_status;
    const std::size_t start = m_stream->pos();
    std::uint8_t tag = 0;
    std::uint64_t handle = 0;
    std::uint64_t session = 0;
    if (!m_stream->get(tag)) {
        m_status = Acad::eEndOfFile;
        return m_status;
    }
    // Any of the four id tags will do, so an id written as a hard pointer can be read as a soft
    // one. This is looser than expectTag, which wants one exact tag.
    if (tag < kTagSoftPointerId || tag > kTagHardOwnershipId) {
        m_stream->setPos(start);
        m_status = Acad::eFilerError;
        return m_status;
    }
    if (!m_stream->get(handle) || !m_stream->get(session)) {
        m_stream->setPos(start);
        m_status = Acad::eEndOfFile;
        return m_status;
    }
    id = AcDbObjectId();
    // Handle 0 stands for the null id and is a successful read.
    if (handle == 0) return m_status;
    // A file's ids name handles of the database being read; in-process ids their own.
    acdbcore::Store* store = nullptr;
    if (m_type == AcDb::kFileFiler && m_db != nullptr) {
        store = &m_db->store();
        id = AcDbObjectId(store->makeStub(AcDbHandle(handle)));
        return m_status;
    }
    // The session number leads back to the store the id was written from. If no such store is
    // found, the filer's own database is used; with neither, the id stays null and the status
    // stays eOk.
    store = acdbcore::Store::bySessionNumber(session);
    if (store == nullptr && m_db != nullptr) store = &m_db->store();
    if (store != nullptr) id = AcDbObjectId(store->stubOf(AcDbHandle(handle)));
    return m_status;
}

// The four typed readers share readId and do not check which kind of id was written. The
// destination changes only on success, and a null one skips the item.
Acad::ErrorStatus AcDbDwgMemoryFiler::readHardOwnershipId(AcDbHardOwnershipId* pVal) {
    AcDbObjectId id;
    if (readId(id) == Acad::eOk && pVal != nullptr) *pVal = id;
    return m_status;
}
Acad::ErrorStatus AcDbDwgMemoryFiler::readSoftOwnershipId(AcDbSoftOwnershipId* pVal) {
    AcDbObjectId id;
    if (readId(id) == Acad::eOk && pVal != nullptr) *pVal = id;
    return m_status;
}
Acad::ErrorStatus AcDbDwgMemoryFiler::readHardPointerId(AcDbHardPointerId* pVal) {
    AcDbObjectId id;
    if (readId(id) == Acad::eOk && pVal != nullptr) *pVal = id;
    return m_status;
}
Acad::ErrorStatus AcDbDwgMemoryFiler::readSoftPointerId(AcDbSoftPointerId* pVal) {
    AcDbObjectId id;
    if (readId(id) == Acad::eOk && pVal != nullptr) *pVal = id;
    return m_status;
}
// The tag passed by each of the four writers decides which reference lists writeId adds the id to.
Acad::ErrorStatus AcDbDwgMemoryFiler::writeHardOwnershipId(const AcDbHardOwnershipId& val) {
    return writeId(val, kTagHardOwnershipId);
}
Acad::ErrorStatus AcDbDwgMemoryFiler::writeSoftOwnershipId(const AcDbSoftOwnershipId& val) {
    return writeId(val, kTagSoftOwnershipId);
}
Acad::ErrorStatus AcDbDwgMemoryFiler::writeHardPointerId(const AcDbHardPointerId& val) {
    return writeId(val, kTagHardPointerId);
}
Acad::ErrorStatus AcDbDwgMemoryFiler::writeSoftPointerId(const AcDbSoftPointerId& val) {
    return writeId(val, kTagSoftPointerId);
}

// Moves by nOffset from the current position (nMethod 1), the end (2) or the start (other values).
// In a stream of 20 bytes, seek(-4, 2) goes to 16, seek(0, 2) to the end at 20, and seek(1, 2) is
// refused. A refusal is only returned, not stored in m_status, so later items still work. The next
// read needs the position to be at a tag, such as one obtained from tell.
Acad::ErrorStatus AcDbDwgMemoryFiler::seek(Adesk::Int64 nOffset, int nMethod) {
    Adesk::Int64 base = 0;
    if (nMethod == 1) base = static_cast<Adesk::Int64>(m_stream->pos());
    else if (nMethod == 2) base = static_cast<Adesk::Int64>(m_stream->size());
    const Adesk::Int64 target = base + nOffset;
    if (target < 0 || target > static_cast<Adesk::Int64>(m_stream->size())) return Acad::eInvalidInput;
    m_stream->setPos(static_cast<std::size_t>(target));
    return Acad::eOk;
}

Adesk::Int64 AcDbDwgMemoryFiler::tell() const { return static_cast<Adesk::Int64>(m_stream->pos()); }
