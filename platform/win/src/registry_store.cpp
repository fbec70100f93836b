/*
 * Keeps three registry hives in memory, each backed by a text file that other processes may
 * rewrite. Store creates a Hive on first use, and sync() has to run before the tree is read: it
 * compares the file's stamp and calls load() when that differs. Changes go through apply() into
 * the tree and into pending_; flush() takes in a newer file, makes the pending changes again on
 * top and writes the result. Of the code here only the exit handler takes the Store's mutex, so
 * other callers do their own locking.
 */
#include "registry_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "registry_file.h"
#include "win/atomic_file.h"
#include "win/paths.h"
#include "win/text.h"
#include "winreg.h"

namespace win::registry {

namespace {

// The position is the index that predefinedHive() returns, so the order must follow the predefined
// handles: 0x80000001 gives 1, HKEY_CURRENT_USER.
constexpr std::array<const wchar_t*, Store::kHiveCount> kRootNames = {
    L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER", L"HKEY_LOCAL_MACHINE"};

// Far more than the settings of every product need; a larger file is refused unread.
constexpr off_t kMaxFileSize = off_t(64) << 20;

// A missing file gives the default stamp, which load() takes as an empty hive and not as damage.
FileStamp stampOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool makeFolders(const std::string& folder) {
    std::string path;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from one past the last slash skips the root of an absolute path: "/a/b" makes
        // "/a", then "/a/b".
        pos = folder.find('/', pos + 1);
        path = folder.substr(0, pos);
        if (path.empty()) continue;
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string parentFolder(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace

Hive::Hive(std::wstring rootName, std::string file) : rootName_(std::move(rootName)), file_(std::move(file)) {}

void Hive::sync() {
    FileStamp now = stampOf(file_);
    if (loaded_ && now == stamp_) return;
    // The stamp is taken before the read, so a write landing between the two shows up as a
    // difference at the next sync().
    stamp_ = now;
    loaded_ = true;
    load();
}

void Hive::load() {
    root_.clear();
    damaged_ = false;
    if (stamp_.exists) {
        std::optional<ParseError> error;
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream bytes;
        // The limit is 64 << 20 = 67108864 bytes; a file of exactly that size is still read.
        if (stamp_.size > kMaxFileSize) error = ParseError{0, "the file is larger than " + std::to_string(kMaxFileSize >> 20) + " MB"};
        else if (in) bytes << in.rdbuf();
        if (!error && !in) error = ParseError{0, std::strerror(errno)};
        else if (!error) error = parseRegFile(bytes.str(), rootName_, root_);
        if (error) {
            damaged_ = true;
            // A failed parse can leave half a tree, which must not be served as the hive's
            // content.
            root_.clear();
            problem_ = file_ + (error->line > 0 ? ", line " + std::to_string(error->line) : std::string()) + ": " +
                       error->reason;
            // Damaged content is reported once per stamp; a later successful read, or the file's
            // removal, resets this.
            if (reportedStamp_ != stamp_) {
                reportedStamp_ = stamp_;
                std::cerr << "registry: cannot read " << problem_ << ". The file is left as it is; "
                          << toUtf8(rootName_) << " reads as empty and refuses changes until it is repaired";
                if (!pending_.empty()) std::cerr << " (this process's unsaved changes to it are dropped)";
                std::cerr << ".\n";
            }
            pending_.clear();
            return;
        }
    }
    reportedStamp_.reset();
    // A change that no longer applies, such as deleting a key that has gained subkeys elsewhere,
    // is passed over and the rest still run.
    for (const auto& change : pending_) make(change);
}

Key* Hive::find(const KeyPath& path) {
    Key* key = &root_;
    for (const auto& name : path)
        if (!(key = key->findSubkey(name))) return nullptr;
    return key;
}

bool Hive::make(const Change& change) {
    switch (change.kind) {
    case Change::Kind::CreateKey:
    case Change::Kind::SetValue: {
        // Checked before the loop, so a path that is too deep leaves no partly created keys
        // behind.
        if (change.path.size() > kMaxKeyDepth) return false;
        Key* key = &root_;
        for (const auto& name : change.path) key = &key->subkeyOrNew(name);
        if (change.kind == Change::Kind::SetValue) key->setValue(change.value);
        return true;
    }
    case Change::Kind::DeleteValue:
        if (Key* key = find(change.path)) key->removeValue(change.value.name);
        return true;
    case Change::Kind::DeleteKey: {
        // The root itself cannot be deleted, and the iterator arithmetic and back() below need a
        // non-empty path.
        if (change.path.empty()) return false;
        KeyPath parentPath(change.path.begin(), change.path.end() - 1);
        Key* parent = find(parentPath);
        Key* key = parent ? parent->findSubkey(change.path.back()) : nullptr;
        if (!key) return true;
        if (!key->subkeys.empty()) return false;
        parent->removeSubkey(change.path.back());
        return true;
    }
    }
    return false;
}

bool Hive::apply(const Change& change) {
    // Only changes that took effect are kept, so a refused one is not made again by load().
    if (damaged_ || !make(change)) return false;
    pending_.push_back(change);
    return true;
}

bool Hive::flush() {
    if (pending_.empty()) return true;
    sync();  // takes in what another process wrote meanwhile
    if (damaged_) return false;
    std::string text = formatRegFile(root_, rootName_);
    // Replaced whole, so the file is never half written.
    std::string failure;
    if (!makeFolders(parentFolder(file_))) failure = file_ + ": " + std::strerror(errno);
    else if (auto failed = writeFileAtomically(file_, text)) failure = *failed;
    if (!failure.empty()) {
        // Reported once until a write succeeds. pending_ stays filled, so the next flush() tries
        // again.
        if (!writeFailureReported_) {
            writeFailureReported_ = true;
            std::cerr << "registry: cannot write " << failure << "; the changes are kept in memory and written again later.\n";
        }
        return false;
    }
    writeFailureReported_ = false;
    // Taking the stamp of our own write keeps the next sync() from reading the file back.
    stamp_ = stampOf(file_);
    pending_.clear();
    return true;
}

Store& Store::instance() {
    // Never destroyed, so that calls made while the process ends still find it; the hives are
    // written by the exit handler.
    static Store* store = [] {
        auto* s = new Store;
        std::atexit([] {
            Store& st = Store::instance();
            std::lock_guard lock(st.mutex());
            st.flushAll();
        });
        return s;
    }();
    return *store;
}

// A hive's file path is fixed when it is created, so the hives are written to the old folder,
// dropped, and created again on demand. References from hive() do not survive this call.
void Store::setFolder(const std::string& folder) {
    flushAll();
    for (auto& h : hives_) h.reset();
    folderSetting_ = folder;
}

// The first non-empty source wins; a variable set to an empty text counts as unset.
std::string Store::folder() const {
    if (!folderSetting_.empty()) return folderSetting_;
    if (const char* env = std::getenv("ARCH_REGISTRY_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/archrooms/registry";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/archrooms/registry";
    return win::paths::tempFolder() + "/archrooms-registry";
}

// Goes on after a failure, so one unwritable hive does not keep the others from being saved.
bool Store::flushAll() {
    bool ok = true;
    for (auto& h : hives_)
        if (h && !h->flush()) ok = false;
    return ok;
}

int Store::predefinedHive(HKEY key) {
    // The cast through LONG sign-extends as the predefined handles do: with a 64-bit ULONG_PTR,
    // index 1 is compared as 0xFFFFFFFF80000001.
    for (int i = 0; i < kHiveCount; ++i)
        if (reinterpret_cast<ULONG_PTR>(key) == static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000 + i)))
            return i;
    return -1;
}

// The index must be 0 to 2; a -1 from predefinedHive() has to be caught by the caller. Nothing is
// read from disk yet.
Hive& Store::hive(int index) {
    auto& h = hives_[static_cast<std::size_t>(index)];
    if (!h) {
        std::wstring root = kRootNames[static_cast<std::size_t>(index)];
        h = std::make_unique<Hive>(root, folder() + "/" + toUtf8(root) + ".reg");
    }
    return *h;
}

// The handle is the address of its record, owned by handles_, so isOpen() can test a stale handle
// without following it.
HKEY Store::open(int hive, KeyPath path, DWORD access) {
    auto handle = std::make_unique<HKEY__>();
    handle->hive = hive;
    handle->path = std::move(path);
    handle->access = access;
    HKEY key = handle.get();
    handles_.emplace(key, std::move(handle));
    return key;
}

void Store::close(HKEY key) { handles_.erase(key); }

}  // namespace win::registry
