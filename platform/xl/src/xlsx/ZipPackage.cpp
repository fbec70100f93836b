#include "ZipPackage.h"

#include <zlib.h>

#include "win/atomic_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

namespace xl {

namespace {

constexpr std::uint64_t kZipLimit = 0xFFFFFFFFu;  // sizes and offsets of a zip without its 64-bit extension
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01: the parts carry no clock time

void put16(std::string& out, std::uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint64_t v) {
    put16(out, std::uint32_t(v & 0xFFFF));
    put16(out, std::uint32_t((v >> 16) & 0xFFFF));
}

void set32(std::string& out, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Raw deflate at the fastest level: the parts are XML, which packs well even so.
bool openStream(z_stream& z) { return deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }

// Deflates `size` bytes through `z` onto `out`, then flushes as `flush` asks.
bool deflateAll(z_stream& z, const unsigned char* data, std::size_t size, int flush, std::string& out) {
    unsigned char chunk[1 << 16];
    z.next_in = const_cast<unsigned char*>(data);
    // zlib counts its input in 32 bits: larger pieces go in slices.
    std::size_t left = size;
    do {
        const std::size_t slice = std::min<std::size_t>(left, 1u << 30);
        z.avail_in = unsigned(slice);
        left -= slice;
        const int mode = left == 0 ? flush : Z_NO_FLUSH;
        do {
            z.next_out = chunk;
            z.avail_out = sizeof chunk;
            if (deflate(&z, mode) == Z_STREAM_ERROR) return false;
            out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - z.avail_out);
        } while (z.avail_out == 0);
    } while (left > 0);
    return true;
}

constexpr std::size_t kWindow = 32768;           // how far deflate looks back
constexpr std::size_t kSlice = std::size_t(1) << 20;  // the least worth a thread of its own
constexpr unsigned kMostThreads = 4;

// Deflates `data` as slices on threads of their own onto `out`, and carries `crc` on over it.
// Each slice goes on from the text before it (its last 32 KiB as the dictionary) and ends on a
// byte boundary without ending the stream, so that the slices join into one stream.
bool deflateSlices(const unsigned char* data, std::size_t size, std::size_t slices, std::string& out,
                   std::uint32_t& crc) {
    std::vector<std::string> packed(slices);
    std::vector<char> ok(slices, 0);
    std::vector<uLong> crcs(slices);
    auto pack = [&](std::size_t i) {
        const std::size_t from = size * i / slices, to = size * (i + 1) / slices;
        crcs[i] = crc32_z(crc32(0, nullptr, 0), data + from, to - from);
        z_stream z{};
        if (!openStream(z)) return;
        const std::size_t seen = std::min(from, kWindow);
        ok[i] = (seen == 0 || deflateSetDictionary(&z, data + from - seen, unsigned(seen)) == Z_OK) &&
                deflateAll(z, data + from, to - from, Z_SYNC_FLUSH, packed[i]);
        deflateEnd(&z);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < slices; ++i) {
        try {
            threads.emplace_back(pack, i);
        } catch (const std::system_error&) {
            pack(i);  // no thread to be had: this one does it
        }
    }
    pack(0);
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < slices; ++i) {
        if (!ok[i]) return false;
        out += packed[i];
        crc = std::uint32_t(crc32_combine(crc, crcs[i], z_off_t(size * (i + 1) / slices - size * i / slices)));
    }
    return true;
}

}  // namespace

struct ZipPackage::Stream {
    z_stream z{};
    bool ready = false;
    Stream() { ready = openStream(z); }
    ~Stream() {
        if (ready) deflateEnd(&z);
    }
};

ZipPackage::ZipPackage() : stream_(std::make_unique<Stream>()) { failed_ = !stream_->ready; }

ZipPackage::~ZipPackage() = default;

void ZipPackage::begin(std::string_view name) {
    finishPart();
    Part& part = parts_.emplace_back();
    part.name = name;
    part.offset = out_.size();
    put32(out_, 0x04034b50);
    put16(out_, 20);  // version needed: deflate
    put16(out_, 0);   // flags
    put16(out_, 8);   // deflated
    put16(out_, 0);   // time
    put16(out_, kDosDate);
    put32(out_, 0);  // crc, packed and plain size: set when the part is finished
    put32(out_, 0);
    put32(out_, 0);
    put16(out_, std::uint32_t(name.size()));
    put16(out_, 0);
    out_ += name;
    part.crc = std::uint32_t(crc32(0, nullptr, 0));
    if (stream_->ready) deflateReset(&stream_->z);
    open_ = true;
}

void ZipPackage::write(std::string_view data) {
    if (!open_ || failed_ || data.empty()) return;
    Part& part = parts_.back();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    part.size += data.size();
    z_stream& z = stream_->z;
    std::size_t slices = data.size() / kSlice;
    if (slices > 1) slices = std::min<std::size_t>({slices, std::max(std::thread::hardware_concurrency(), 1u), kMostThreads});
    if (slices <= 1) {
        part.crc = std::uint32_t(crc32_z(part.crc, bytes, data.size()));
        failed_ = !deflateAll(z, bytes, data.size(), Z_NO_FLUSH, out_);
        return;
    }
    // The part's stream is brought to a byte boundary, the slices follow, and the stream goes
    // on afresh, knowing the text a reader has last seen.
    const std::size_t seen = std::min(data.size(), kWindow);
    failed_ = !deflateAll(z, nullptr, 0, Z_SYNC_FLUSH, out_) || !deflateSlices(bytes, data.size(), slices, out_, part.crc) ||
              deflateReset(&z) != Z_OK ||
              deflateSetDictionary(&z, bytes + data.size() - seen, unsigned(seen)) != Z_OK;
}

void ZipPackage::finishPart() {
    if (!open_) return;
    open_ = false;
    Part& part = parts_.back();
    if (failed_) return;
    const std::size_t dataStart = part.offset + 30 + part.name.size();
    failed_ = !deflateAll(stream_->z, nullptr, 0, Z_FINISH, out_);
    part.packed = out_.size() - dataStart;
    if (part.packed > kZipLimit || part.size > kZipLimit) failed_ = true;
    set32(out_, part.offset + 14, part.crc);
    set32(out_, part.offset + 18, part.packed);
    set32(out_, part.offset + 22, part.size);
}

bool ZipPackage::save(const std::filesystem::path& file) {
    finishPart();
    const std::uint64_t directory = out_.size();
    for (const Part& part : parts_) {
        put32(out_, 0x02014b50);
        put16(out_, 20);  // made by
        put16(out_, 20);  // needed
        put16(out_, 0);
        put16(out_, 8);
        put16(out_, 0);
        put16(out_, kDosDate);
        put32(out_, part.crc);
        put32(out_, part.packed);
        put32(out_, part.size);
        put16(out_, std::uint32_t(part.name.size()));
        put16(out_, 0);  // extra
        put16(out_, 0);  // comment
        put16(out_, 0);  // disk
        put16(out_, 0);  // internal attributes
        put32(out_, 0);  // external attributes
        put32(out_, part.offset);
        out_ += part.name;
        if (part.offset > kZipLimit) failed_ = true;
    }
    const std::uint64_t directorySize = out_.size() - directory;
    put32(out_, 0x06054b50);
    put16(out_, 0);
    put16(out_, 0);
    put16(out_, std::uint32_t(parts_.size()));
    put16(out_, std::uint32_t(parts_.size()));
    put32(out_, directorySize);
    put32(out_, directory);
    put16(out_, 0);
    if (failed_ || parts_.size() > 0xFFFF || directory > kZipLimit) return false;
    return !win::writeFileAtomically(file.string(), out_);
}

}  // namespace xl
