// The registry's hives, their files and the open key handles.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <map>
#include <string>
#include <sys/types.h>

#include "registry_tree.h"
#include "wintypes.h"

// An open key: it names its key by hive and path, so a key deleted meanwhile (or a hive read
// again from disk) is noticed at the next call instead of leaving the handle dangling.
struct HKEY__ {
    int hive = 0;
    win::registry::KeyPath path;
    DWORD access = 0;
};

namespace win::registry {

// One change as the API made it, kept until the hive is written so that it can be made again
// on top of the file when another process changed the file meanwhile.
struct Change {
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey };
    Kind kind = Kind::CreateKey;
    KeyPath path;
    Value value;  // SetValue: the value; DeleteValue: its name
};

// The identity of the file's content as last read or written.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

class Hive {
public:
    Hive(std::wstring rootName, std::string file);

    const std::wstring& rootName() const { return rootName_; }
    // Reads the file again when it changed since it was last read or written (or was never
    // read), then makes this process's unsaved changes again on top.
    void sync();
    // The file could not be read: the hive reads as empty and refuses changes.
    bool damaged() const { return damaged_; }
    // Why: the file, the line and the reason.
    const std::string& problem() const { return problem_; }

    Key& root() { return root_; }
    // The key at the path, or null.
    Key* find(const KeyPath& path);

    // Makes the change and keeps it for the next write. Fails (false) only for a damaged hive
    // or, for DeleteKey, a key with subkeys; the caller checks existence first.
    bool apply(const Change& change);

    // Writes the file when there are unsaved changes; false when that failed.
    bool flush();

private:
    void load();
    bool make(const Change& change);

    std::wstring rootName_;
    std::string file_;
    Key root_;
    bool loaded_ = false;
    bool damaged_ = false;
    std::string problem_;
    FileStamp stamp_;
    std::optional<FileStamp> reportedStamp_;  // the damaged content already reported
    bool writeFailureReported_ = false;
    std::vector<Change> pending_;
};

class Store {
public:
    static constexpr int kHiveCount = 3;

    // The process's registry. It lives until the process ends and writes its hives then.
    static Store& instance();

    std::mutex& mutex() { return mutex_; }

    void setFolder(const std::string& folder);
    std::string folder() const;
    bool flushAll();

    // The hive behind a predefined key; -1 for a value that is none.
    static int predefinedHive(HKEY key);
    Hive& hive(int index);

    HKEY open(int hive, KeyPath path, DWORD access);
    bool isOpen(HKEY key) const { return handles_.count(key) != 0; }
    void close(HKEY key);

private:
    Store() = default;

    std::mutex mutex_;
    std::string folderSetting_;
    std::array<std::unique_ptr<Hive>, kHiveCount> hives_;
    std::map<HKEY, std::unique_ptr<HKEY__>> handles_;
};

}  // namespace win::registry
