// The vector image files of a picture set: the index of 172-byte records and the data file of
// float pairs, both untrusted: every offset and length is checked against the file before it is
// read.
#include <cmath>
#include <cstring>

#include "BldState.h"
#include "win/paths.h"

namespace bld {

namespace {

// Puts the number together byte by byte, lowest first, so neither the host's byte order nor the
// alignment of `p` matters.
uint32_t u32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t u16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

float f32(const unsigned char* p) {
    const uint32_t bits = u32(p);
    float value;
    // Copying the bits gives the stored float without reading an integer through a float pointer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A kind or colour stored as a float, truncated; false when it is no number of 16 bits.
bool smallInt(float value, int& out) {
    // The finite test keeps NaN and infinity from the cast, which is undefined for them. The limit
    // leaves -32767 to 32767 after truncation, so 2.9 becomes 2.
    if (!std::isfinite(value) || std::fabs(value) >= 32768.f) return false;
    out = static_cast<int>(value);
    return true;
}

// The name field: UTF-16 code units ended by a zero within the field.
bool recordName(const unsigned char* field, std::wstring& name) {
    name.clear();
    for (std::size_t i = 0; i < kNameUnits; ++i) {
        const uint16_t unit = u16(field + 2 * i);
        if (unit == 0) return true;
        // A high unit followed by a low one makes a single character: 0xD83D and 0xDE00 give
        // 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without its partner is kept as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < kNameUnits) {
            const uint16_t low = u16(field + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                name += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        name += static_cast<wchar_t>(unit);
    }
    return false;  // no terminator within the field
}

bool readAt(const OpenFile& f, long offset, void* buffer, std::size_t bytes) {
    if (f.file == nullptr || std::fseek(f.file, offset, SEEK_SET) != 0) return false;
    // A short read counts as failure, so callers never work on a partly filled buffer.
    return std::fread(buffer, 1, bytes, f.file) == bytes;
}

bool openOne(const std::wstring& path, OpenFile& f) {
    const auto native = win::paths::toNative(path);
    if (!native) return false;
    f.file = std::fopen(native->c_str(), "rb");
    if (f.file == nullptr) return false;
    if (std::fseek(f.file, 0, SEEK_END) != 0 || (f.size = std::ftell(f.file)) < 0) {
        std::fclose(f.file);
        f = OpenFile{};
        return false;
    }
    return true;
}

void closeOne(OpenFile& f) {
    if (f.file != nullptr) std::fclose(f.file);
    // Resetting the handle makes a second close do nothing.
    f = OpenFile{};
}

}  // namespace

// Each element is a header pair (kind, colour) followed by its points, and a negative y marks the
// last one. So (2, 5), (0, 0), (10, -4) becomes kind 2, colour 5 with the points (0, 0) and (10,
// 4).
PDB_VEKT_EL* elementsFromPairs(const std::vector<float>& first, const std::vector<float>& second) {
    PDB_VEKT_EL* head = nullptr;
    const std::size_t pairs = std::min(first.size(), second.size());
    std::vector<float> x, y;
    for (std::size_t i = 0; i < pairs;) {
        int kind = 0, colour = 0;
        if (!smallInt(first[i], kind) || !smallInt(second[i], colour)) break;
        ++i;
        x.clear();
        y.clear();
        bool ended = false;
        while (i < pairs && !ended) {
            const float py = second[i];
            x.push_back(first[i]);
            y.push_back(py < 0.f ? -py : py);
            ended = py < 0.f;
            ++i;
        }
        if (!ended) break;  // the pairs after the last ended element are ignored
        if (x.size() > static_cast<std::size_t>(kMaxPoints) ||
            !PDB_Cr_Vekt_El(&head, kind, colour, static_cast<int>(x.size()), x.data(), y.data())) {
            // Frees the elements already built as well, so one bad element makes the whole picture
            // unreadable.
            PDB_Dl_Vekt_El(&head);
            return nullptr;
        }
    }
    return head;
}

bool readPicture(PictureSet& set, PDB_VEKT_BILD*& image, std::wstring& name) {
    image = nullptr;
    name.clear();
    // A tail shorter than a record counts as the end, in line with the rounding down in
    // recordCount.
    if (set.index.size - set.indexPosition < kRecordSize) return false;
    unsigned char record[kRecordSize];
    if (!readAt(set.index, set.indexPosition, record, sizeof record)) {
        report(__LINE__);
        return false;
    }
    // Moves on before the contents are checked, so a damaged record costs one picture and the next
    // call reads the one after it.
    set.indexPosition += kRecordSize;

    std::wstring recordedName;
    // The name fills bytes 0 to 159, then come offset, length and a signed 16-bit colour. The last
    // two bytes of the 172 are not read.
    const uint32_t offset = u32(record + 160), length = u32(record + 164);
    const int colour = static_cast<int16_t>(u16(record + 168));
    if (!recordName(record, recordedName) || length % 8 != 0 || length > kMaxDataBytes) {
        reportText(__LINE__, L"index record");
        return true;
    }
    // The data must lie within the data file.
    if (static_cast<long>(offset) > set.data.size || static_cast<long>(length) > set.data.size - static_cast<long>(offset))
        return true;
    // A length of 0 passes the checks, but gives no pairs and therefore no elements, so the image
    // stays null.
    std::vector<unsigned char> bytes(length);
    if (length > 0 && !readAt(set.data, static_cast<long>(offset), bytes.data(), bytes.size())) {
        report(__LINE__);
        return true;
    }
    std::vector<float> first(length / 8), second(length / 8);
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = f32(bytes.data() + 8 * i);
        second[i] = f32(bytes.data() + 8 * i + 4);
    }
    PDB_VEKT_EL* elements = elementsFromPairs(first, second);
    if (elements == nullptr) return true;
    image = PDB_Vc_Creat_Bld(elements, recordedName.c_str(), colour);
    if (image == nullptr) {
        // The list is freed here only when no picture was made from it.
        PDB_Dl_Vekt_El(&elements);
        return true;
    }
    // Set only along with an image, so an unreadable record returns true with a null image and an
    // empty name.
    name = recordedName;
    return true;
}

bool openFiles(PictureSet& set) {
    if (!openOne(set.dataPath, set.data)) {
        reportText(__LINE__, set.dataPath);
        return false;
    }
    if (!openOne(set.indexPath, set.index)) {
        reportText(__LINE__, set.indexPath);
        // The pair is open as a whole or not at all, so a failure leaves nothing for the caller to
        // close.
        closeOne(set.data);
        return false;
    }
    return true;
}

void closeFiles(PictureSet& set) {
    closeOne(set.data);
    closeOne(set.index);
}

long recordCount(const PictureSet& set) { return set.index.size / kRecordSize; }

}  // namespace bld
