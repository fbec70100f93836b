/*
 * Looks up a directory entry without regard to case through an index kept per folder path. A
 * lookup takes the lock, applies the waiting inotify notices, then checks with stat that the path
 * still leads to the folder that was indexed. A folder not yet known is watched and listed, after
 * which notices keep its names current. Whenever the index loses track of a folder it drops the
 * record, and the next lookup builds it anew. Without inotify, or when a folder cannot be kept,
 * the lookup lists the directory for that one call.
 */
#include "folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "win/text.h"

namespace win::paths {

namespace {

// Every key is built here, for stored entries and for queries alike, so the two sides match only
// while they share this folding.
std::wstring keyOf(const std::string& name) {
    std::wstring key = fromUtf8(name);
    for (wchar_t& c : key) c = upperChar(c);
    return key;
}

struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    int watch = -1;
    // Upper-case name -> the entry's own spelling; `variants` when two names differ in case only.
    std::unordered_map<std::wstring, std::string> names;
    bool variants = false;

    void add(const std::string& entry) {
        // The first spelling stays. An entry made while the folder is being listed can arrive
        // twice, from the listing and from a notice; the same spelling again is not a variant.
        auto [it, added] = names.try_emplace(keyOf(entry), entry);
        if (!added && it->second != entry) variants = true;
    }
};

// Lists `dir` into `names`; false when it cannot be read.
bool list(const std::string& dir, Folder& folder) {
    // An empty path means the current directory, as in the stat and watch calls.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    while (dirent* e = ::readdir(d)) folder.add(e->d_name);
    ::closedir(d);
    return true;
}

// Builds an index for one call and discards it, so it needs neither the inotify descriptor nor the
// kept folders.
std::optional<std::string> scan(const std::string& dir, const std::string& name) {
    Folder once;
    if (!list(dir, once)) return std::nullopt;
    auto it = once.names.find(keyOf(name));
    if (it == once.names.end()) return std::nullopt;
    return it->second;
}

class Index {
public:
    ~Index() {
        if (m_fd >= 0) ::close(m_fd);
    }

    std::optional<std::string> find(const std::string& dir, const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Creation is tried once. After a failure m_failed stays set and each lookup scans.
        if (m_fd < 0 && !m_failed) {
            // Without IN_NONBLOCK the read in drain would wait for the next change once the queue
            // is empty.
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            m_failed = m_fd < 0;
        }
        if (m_fd < 0) return scan(dir, name);
        drain();
        struct stat st {};
        // A renamed parent sends this folder no notice, so device and inode are compared on each
        // lookup to detect that the path now leads elsewhere.
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
        Folder* folder = folderOf(dir, st);
        if (folder == nullptr) return scan(dir, name);
        auto it = folder->names.find(keyOf(name));
        if (it == folder->names.end()) return std::nullopt;
        return it->second;
    }

private:
    // The kept index of `dir` when it is the folder `st` describes; listed and watched anew
    // otherwise. Null when it cannot be watched.
    Folder* folderOf(const std::string& dir, const struct stat& st) {
        auto it = m_folders.find(dir);
        if (it != m_folders.end() && it->second.device == st.st_dev && it->second.inode == st.st_ino)
            return &it->second;
        if (it != m_folders.end()) forget(it);
        // Nothing is evicted: with 4096 folders kept, a further one is scanned at each lookup. A
        // stale record of the same path has already given up its place above.
        if (m_folders.size() >= kMaxFolders) return nullptr;
        // The watch comes first: what changes while the folder is listed arrives as a notice.
        const int watch = ::inotify_add_watch(m_fd, dir.empty() ? "." : dir.c_str(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                                  IN_MOVE_SELF | IN_ONLYDIR);
        if (watch < 0) return nullptr;
        Folder folder;
        folder.device = st.st_dev;
        folder.inode = st.st_ino;
        folder.watch = watch;
        if (!list(dir, folder)) {
            ::inotify_rm_watch(m_fd, watch);
            return nullptr;
        }
        // inotify gives one watch per inode: another path to the same folder shares it.
        for (auto other = m_folders.begin(); other != m_folders.end(); ++other)
            if (other->second.watch == watch) {
                // m_byWatch holds one path per watch, so a second record would get no more notices
                // and go stale. The dropped path is listed again when it is next asked for.
                m_folders.erase(other);
                break;
            }
        m_byWatch[watch] = dir;
        return &m_folders.insert_or_assign(dir, std::move(folder)).first->second;
    }

    // The watch number is read from the record, so the record goes last. The IN_IGNORED notice
    // that the removal causes finds no entry in m_byWatch and is skipped.
    void forget(std::unordered_map<std::string, Folder>::iterator it) {
        ::inotify_rm_watch(m_fd, it->second.watch);
        m_byWatch.erase(it->second.watch);
        m_folders.erase(it);
    }

    void forgetAll() {
        for (auto& [dir, folder] : m_folders) ::inotify_rm_watch(m_fd, folder.watch);
        m_folders.clear();
        m_byWatch.clear();
    }

    // Applies the notices that arrived since the last lookup.
    void drain() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) return;
            for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Records vary in size: len counts the name with its terminator and padding, and
                // is 0 when there is no name.
                at += sizeof(inotify_event) + e->len;
                apply(*e);
            }
        }
    }

    void apply(const inotify_event& e) {
        // The kernel has dropped notices and does not say for which folders, so every index is
        // given up.
        if ((e.mask & IN_Q_OVERFLOW) != 0) {
            forgetAll();
            return;
        }
        auto w = m_byWatch.find(e.wd);
        if (w == m_byWatch.end()) return;
        auto it = m_folders.find(w->second);
        if (it == m_folders.end()) return;
        Folder& folder = it->second;
        if ((e.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
            forget(it);
            return;
        }
        if (e.len == 0) return;
        const std::string entry(e.name);
        if ((e.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
            folder.add(entry);
        } else if ((e.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
            auto named = folder.names.find(keyOf(entry));
            // With "A.txt" kept and "a.txt" deleted, the kept entry still exists and must stay.
            if (named == folder.names.end() || named->second != entry) return;
            // Another spelling of the name may still be there: the folder is listed again.
            if (folder.variants) forget(it);
            else folder.names.erase(named);
        }
    }

    static constexpr std::size_t kMaxFolders = 4096;
    std::mutex m_mutex;
    int m_fd = -1;
    bool m_failed = false;
    std::unordered_map<std::string, Folder> m_folders;
    std::unordered_map<int, std::string> m_byWatch;
};

}  // namespace

std::optional<std::string> indexedEntryNoCase(const std::string& dir, const std::string& name) {
    static Index index;
    return index.find(dir, name);
}

}  // namespace win::paths
