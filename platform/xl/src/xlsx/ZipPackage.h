// A zip archive built in memory, part by part, each part deflated as it is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace xl {

class ZipPackage {
public:
    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Starts the part `name`; the part before is finished first.
    void begin(std::string_view name);
    // Appends to the current part. Parts of any size are written in as many pieces as wanted;
    // a large piece is deflated on several threads.
    void write(std::string_view data);
    // The whole part `name` at once.
    void add(std::string_view name, std::string_view data) {
        begin(name);
        write(data);
    }

    // Finishes the archive and replaces `file` with it whole (win::writeFileAtomically); false
    // when it could not be written whole
    // (a part or the archive past the 4 GiB a plain zip can describe among the reasons).
    [[nodiscard]] bool save(const std::filesystem::path& file);

private:
    struct Part {
        std::string name;
        std::uint64_t offset = 0;  // of its local header
        std::uint32_t crc = 0;
        std::uint64_t packed = 0, size = 0;
    };
    void finishPart();

    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::string out_;  // the archive so far
    std::vector<Part> parts_;
    bool open_ = false;  // a part is being written
    bool failed_ = false;
};

}  // namespace xl
