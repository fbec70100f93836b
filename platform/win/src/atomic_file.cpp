#include "win/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace win {

namespace {

std::string reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// The file a chain of symbolic links at `path` ends at; `path` itself when it is no link. A link
// whose target does not exist yet gives that target, so that the file is made where it points.
std::string followLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0) return at;
        target.resize(std::size_t(n));
        if (target.front() != '/') {
            const auto slash = at.rfind('/');
            if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
        }
        at = target;
    }
    return at;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Opens a new file with a name of its own beside the real target, with the target's mode; -1
// with the reason in `failure` when that cannot be done.
int openTempBeside(const std::string& target, std::string& temp, std::string& failure) {
    static std::atomic<unsigned> counter{0};
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        failure = target + " is no plain file";
        return -1;
    }
    if (existed && ::access(target.c_str(), W_OK) != 0) {
        failure = reason(target, errno);
        return -1;
    }
    // A name no other writer uses: the process and a counter, made exclusively.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) {
                failure = reason(target, errno);
                ::close(fd);
                ::unlink(temp.c_str());
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) break;
    }
    failure = reason(target, errno);
    return -1;
}

// Flushes the written temporary file to the disk and renames it over the target.
std::optional<std::string> commit(const std::string& temp, const std::string& target) {
    int error = 0;
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) error = errno;
    if (fd >= 0) ::close(fd);
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (!error) return std::nullopt;
    ::unlink(temp.c_str());
    return reason(target, error);
}

}  // namespace

std::optional<std::string> writeFileAtomically(const std::string& nativePath, std::string_view bytes) {
    const std::string target = followLinks(nativePath);
    std::string temp, failure;
    const int fd = openTempBeside(target, temp, failure);
    if (fd < 0) return failure;
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return reason(target, error);
    }
    return commit(temp, target);
}

std::optional<std::string> createTempBeside(const std::string& nativePath, std::string& temp) {
    std::string failure;
    const int fd = openTempBeside(followLinks(nativePath), temp, failure);
    if (fd < 0) return failure;
    ::close(fd);
    return std::nullopt;
}

std::optional<std::string> replaceByTemp(const std::string& temp, const std::string& nativePath) {
    return commit(temp, followLinks(nativePath));
}

}  // namespace win
