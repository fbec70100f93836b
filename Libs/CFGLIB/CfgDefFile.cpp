#include "CfgDefFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "PDB_Error.h"
#include "ZubEnv.h"
#include "fileapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "detail/ZubCheck.h"

namespace cfglib {

namespace {

constexpr char kCtrlZ = 0x1A;  // end of file in text mode
constexpr unsigned long kLastByteCharacter = 0xFF;

// Closes a file descriptor and, unless released, removes the file it was opened for.
class TempFile {
public:
    TempFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~TempFile() {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_kept) ::unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    [[nodiscard]] bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void keep() { m_kept = true; }

private:
    int m_fd;
    std::string m_path;
    bool m_kept = false;
};

// A new, empty file beside `target`, created exclusively so that nothing is overwritten.
std::optional<TempFile> createTempBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = target + ".~" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::optional<TempFile>(std::in_place, fd, std::move(name));
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::wstring defFilePath(int projectFlag, LPCWSTR fileName, bool& folderSet) {
    const LPCWSTR value = CM_Getenv(projectFlag ? L"PLVXPRJ" : L"PLAVEX", 1);
    folderSet = value && *value;
    if (!folderSet) return {};
    std::wstring path = value;
    path += projectFlag ? L"\\" : L"\\COMMON\\";
    path += fileName;
    return path;
}

bool defFileExists(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring withDefExtension(LPCWSTR fileName) {
    std::wstring name;
    for (const wchar_t* c = fileName; *c; ++c) name += win::upperChar(*c);
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos || dot + 4 < name.size()) return name + L".DEF";
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, L"DEF") == 0) return name;
    return name.substr(0, dot) + L".DEF";
}

bool readDefLines(const std::wstring& path, std::vector<std::wstring>& pieces) {
    const auto native = win::paths::toNative(path);
    if (!native) return false;
    std::ifstream in(*native, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;

    // Text mode: Ctrl-Z ends the file, CR LF becomes LF (a lone CR stays).
    if (const auto end = bytes.find(kCtrlZ); end != std::string::npos) bytes.resize(end);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    std::wstring wide;
    wide.reserve(text.size());
    for (const char byte : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));

    pieces.clear();
    std::size_t start = 0;
    while (start < wide.size()) {
        std::size_t end = wide.find(L'\n', start);
        end = end == std::wstring::npos ? wide.size() : end + 1;
        end = std::min(end, start + kMaxLinePiece);
        pieces.emplace_back(wide, start, end - start);
        start = end;
    }
    return true;
}

bool writeDefLines(const std::wstring& path, const std::vector<std::wstring>& lines) {
    // Everything is encoded before the disk is touched: a character without a byte fails the
    // whole write instead of leaving a half-written file.
    std::string bytes;
    for (const auto& line : lines) {
        for (const wchar_t c : line) {
            if (static_cast<unsigned long>(c) > kLastByteCharacter) {
                ZubInternalErrorText(0, __FILE__, __LINE__, L"character without a byte in the file");
                return false;
            }
            bytes += static_cast<char>(static_cast<unsigned char>(c));
        }
        bytes += "\r\n";
    }

    auto native = win::paths::toNative(path);
    if (!ZUB_CHECK(native)) return false;
    // A link is followed, so that the file it names is replaced and the link stays.
    std::error_code ignored;
    if (const auto real = std::filesystem::canonical(*native, ignored); !ignored) native = real.string();
    struct stat old {};
    const bool existed = ::stat(native->c_str(), &old) == 0;
    if (existed && (GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY)) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"file is read-only");
        return false;
    }

    auto temp = createTempBeside(*native);
    if (!ZUB_CHECK(temp)) return false;
    if (existed) (void)::fchmod(temp->fd(), old.st_mode & 07777);  // keep the file's permissions
    if (!writeAll(temp->fd(), bytes) || ::fsync(temp->fd()) != 0 || !temp->close() ||
        ::rename(temp->path().c_str(), native->c_str()) != 0) {
        ZubInternalError(0, __FILE__, __LINE__);
        return false;
    }
    temp->keep();
    return true;
}

}  // namespace cfglib
