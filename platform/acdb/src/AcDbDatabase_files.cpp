// Reading and writing drawing files: the database members hand over to the DXF file reader and
// writer (drawings are kept as DXF files; ".dwg" and ".dwt" names are served by them).
#include "AcDbDatabase.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "AcDbDxfFile.h"
#include "win/paths.h"
#include "win/text.h"

namespace acdbcore {
std::vector<const AcDbDatabase*>& liveDatabases();
}  // namespace acdbcore

namespace {

constexpr int kShareExclusive = 0x10, kShareDenyRead = 0x30, kShareDenyWrite = 0x20;

// The host keeps the file of an open drawing open for reading and writing and lets others only
// read it: a reader that denies others to read cannot have it.
bool heldByDocument(const AcDbDatabase* reader, const ACHAR* fileName) {
    for (const AcDbDatabase* db : acdbcore::liveDatabases()) {
        const ACHAR* held = nullptr;
        if (db == reader || !db->hasDocument() || db->getFilename(held) != Acad::eOk || held == nullptr) continue;
        if (*held != 0 && win::equalNoCase(held, fileName)) return true;
    }
    return false;
}

// The file held with the sharing the reader asked for, against other processes (and other
// handles of this one): denying reading takes it exclusively, denying writing shares it with
// other readers. Released when the reading is done.
class SharedFile {
public:
    SharedFile(const ACHAR* fileName, int shmode) {
        const int kind = shmode == kShareExclusive || shmode == kShareDenyRead ? LOCK_EX
                         : shmode == kShareDenyWrite                            ? LOCK_SH
                                                                                : 0;
        if (kind == 0) return;
        const std::optional<std::string> path = acdbDrawingFilePath(fileName);
        if (!path) return;  // the reader says what is missing
        m_fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd >= 0 && ::flock(m_fd, kind | LOCK_NB) != 0) m_refused = errno == EWOULDBLOCK;
    }
    ~SharedFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    bool refused() const { return m_refused; }

private:
    int m_fd = -1;
    bool m_refused = false;
};

}  // namespace

Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, int shmode, bool, const wchar_t*) {
    if (fileName != nullptr && (shmode == kShareExclusive || shmode == kShareDenyRead) && heldByDocument(this, fileName))
        return Acad::eFileAccessErr;
    const SharedFile held(fileName, shmode);
    if (held.refused()) return Acad::eFileAccessErr;
    return acdbReadDrawingFile(this, fileName);
}

Acad::ErrorStatus AcDbDatabase::saveAs(const ACHAR* fileName, bool bBakAndRename, AcDb::AcDbDwgVersion,
                                       const void*) {
    return acdbSaveDrawingFile(this, fileName, bBakAndRename);
}

// Reads the DXF file; when a log file is named, what went wrong is appended to it.
Acad::ErrorStatus AcDbDatabase::dxfIn(const ACHAR* dxfFilename, const ACHAR* logFilename) {
    std::wstring message;
    Acad::ErrorStatus es = acdbReadDxfFile(this, dxfFilename, &message);
    if (es != Acad::eOk && logFilename != nullptr && !message.empty()) {
        if (auto path = win::paths::toNative(logFilename)) {
            if (std::FILE* log = std::fopen(path->c_str(), "ab")) {
                std::string line = win::toUtf8(message) + "\r\n";
                std::fwrite(line.data(), 1, line.size(), log);
                std::fclose(log);
            }
        }
    }
    return es;
}

Acad::ErrorStatus AcDbDatabase::dxfOut(const ACHAR* fileName, int precision, AcDb::AcDbDwgVersion, bool) {
    return acdbWriteDxfFile(this, fileName, precision);
}
