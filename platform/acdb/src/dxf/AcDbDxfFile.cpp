/*
 * Loads and saves drawings as DXF text, between a database and either a string in memory or a
 * file. Reading finds the file, takes it whole into a string, parses that into a DxfDocument and
 * only then fills the database; writing makes the whole text first and then replaces the file. A
 * .dwg or .dwt name stands for the .dxf beside it: on writing in every case, on reading when no
 * file has the name itself. The functions for drawing files also set the database's file name,
 * once the rest has succeeded.
 */
#include "AcDbDxfFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "AcDbDatabase.h"
#include "dxf/DxfDocument.h"
#include "dxf/DxfExtras.h"
#include "dxf/DxfFileReader.h"
#include "dxf/DxfFileWriter.h"
#include "win/atomic_file.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;
using acdbdxf::DxfError;

// Returns es unchanged, so a caller can set the message and leave in one statement; a null
// pMessage means that no text is wanted.
Acad::ErrorStatus report(std::wstring* pMessage, Acad::ErrorStatus es, const std::wstring& message) {
    if (pMessage != nullptr) *pMessage = message;
    return es;
}

std::optional<std::string> nativePath(const ACHAR* fileName) {
    if (fileName == nullptr || *fileName == 0) return std::nullopt;
    return win::paths::toNative(fileName);
}

bool readAll(const std::string& path, std::string& data) {
    // Opened at the end so that tellg gives the size. The count read must match it, so a short
    // read is a failure, while an empty file succeeds with empty data.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    data.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(data.data(), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

// Replaces the file whole (see win::writeFileAtomically), optionally keeping the old file as .bak.
Acad::ErrorStatus writeFile(const std::string& path, const std::string& data, bool keepBackup,
                            std::wstring* pMessage, const ACHAR* shownName) {
    std::error_code ec;
    // Done before the write, while the old contents are still there: plan.dxf is copied to
    // plan.bak, over any earlier plan.bak.
    if (keepBackup && fs::is_regular_file(path, ec)) {
        fs::path bak(path);
        bak.replace_extension(".bak");
        fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
    }
    if (const auto failed = win::writeFileAtomically(path, data))
        return report(pMessage, Acad::eFileAccessErr, std::wstring(L"cannot write ") + shownName + L": " + win::fromUtf8(*failed));
    return Acad::eOk;
}

bool hasExtension(const std::wstring& name, const wchar_t* ext) {
    const std::wstring e(ext);
    // The length test comes first because the subtraction would wrap round for a name shorter than
    // the extension.
    return name.size() >= e.size() && win::equalNoCase(name.substr(name.size() - e.size()), e);
}

std::optional<std::string> existingFile(const std::wstring& name) {
    std::optional<std::string> path = win::paths::toNative(name);
    std::error_code ec;
    // A directory of that name does not count, and with ec a failed lookup counts as no file
    // instead of throwing.
    if (path && fs::is_regular_file(*path, ec)) return path;
    return std::nullopt;
}

// Reads the file found for a name; shown is the name as the caller gave it, for messages.
Acad::ErrorStatus readFound(AcDbDatabase* pDb, const std::optional<std::string>& path,
                            const std::wstring& shown, std::wstring* pMessage) {
    if (!path) {
        std::wstring message = L"file not found: " + shown;
        // acdbDrawingFilePath has looked for the .dxf too, so the message names both: "file not
        // found: plan.dwg (nor plan.dxf)".
        if (hasExtension(shown, L".dwg") || hasExtension(shown, L".dwt"))
            message += L" (nor " + shown.substr(0, shown.size() - 4) + L".dxf)";
        return report(pMessage, Acad::eFileNotFound, message);
    }
    std::string data;
    if (!readAll(*path, data)) return report(pMessage, Acad::eFileAccessErr, L"cannot read " + shown);
    Acad::ErrorStatus es = acdbReadDxfData(pDb, data, pMessage);
    if (es != Acad::eOk && pMessage != nullptr) *pMessage = shown + L": " + *pMessage;
    return es;
}

}  // namespace

std::optional<std::string> acdbDrawingFilePath(const ACHAR* fileName) {
    if (fileName == nullptr || *fileName == 0) return std::nullopt;
    const std::wstring name(fileName);
    if (std::optional<std::string> path = existingFile(name)) return path;
    if (!hasExtension(name, L".dwg") && !hasExtension(name, L".dwt")) return std::nullopt;
    return existingFile(name.substr(0, name.size() - 4) + L".dxf");
}

// Works on the name alone and looks at no file: plan.DWG becomes plan.dxf, and a name with another
// extension comes back as it is.
std::wstring acdbDxfFileName(const std::wstring& fileName) {
    if (!hasExtension(fileName, L".dwg") && !hasExtension(fileName, L".dwt")) return fileName;
    return fileName.substr(0, fileName.size() - 4) + L".dxf";
}

Acad::ErrorStatus acdbReadDxfData(AcDbDatabase* pDb, const std::string& data, std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    if (!acdbdxf::isEmptyDatabase(pDb))
        return report(pMessage, Acad::eInvalidInput,
                      L"the database holds a drawing already: read into a new AcDbDatabase(false)");
    acdbdxf::DxfDocument doc;
    DxfError error;
    // The whole file is checked here; pDb is touched only once it has passed.
    if (!acdbdxf::parseDxfDocument(data, doc, error)) return report(pMessage, error.status, error.message);
    acdbdxf::DxfExtras extras;
    acdbdxf::buildDatabase(doc, pDb, extras);
    acdbdxf::setExtras(pDb, std::move(extras));
    // Clears any text left by an earlier call, so that success leaves an empty message.
    if (pMessage != nullptr) pMessage->clear();
    return Acad::eOk;
}

Acad::ErrorStatus acdbWriteDxfData(AcDbDatabase* pDb, std::string& data, int precision,
                                   std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    DxfError error;
    if (!acdbdxf::writeDxfText(pDb, precision, data, error)) return report(pMessage, error.status, error.message);
    if (pMessage != nullptr) pMessage->clear();
    return Acad::eOk;
}

Acad::ErrorStatus acdbReadDxfFile(AcDbDatabase* pDb, const ACHAR* fileName, std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    const std::wstring shown = fileName != nullptr ? fileName : L"";
    return readFound(pDb, acdbDrawingFilePath(fileName), shown, pMessage);
}

Acad::ErrorStatus acdbWriteDxfFile(AcDbDatabase* pDb, const ACHAR* fileName, int precision,
                                   std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    // The pointer from c_str() belongs to a temporary string that lasts only to the end of this
    // statement, so the conversion has to happen within it.
    const std::optional<std::string> path = nativePath(fileName ? acdbDxfFileName(fileName).c_str() : nullptr);
    const std::wstring shown = fileName != nullptr ? fileName : L"";
    if (!path) return report(pMessage, Acad::eFileAccessErr, L"cannot write " + shown);
    std::string data;
    // The text is complete before the file is touched, so a database that cannot be written out
    // leaves the old file as it was.
    if (Acad::ErrorStatus es = acdbWriteDxfData(pDb, data, precision, pMessage); es != Acad::eOk) return es;
    return writeFile(*path, data, false, pMessage, shown.c_str());
}

Acad::ErrorStatus acdbReadDrawingFile(AcDbDatabase* pDb, const ACHAR* fileName, std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    // Checked here because readFound takes the name as a std::wstring, which cannot be made from a
    // null pointer.
    if (fileName == nullptr || *fileName == 0) return report(pMessage, Acad::eInvalidInput, L"no file name");
    Acad::ErrorStatus es = readFound(pDb, acdbDrawingFilePath(fileName), fileName, pMessage);
    if (es == Acad::eOk) pDb->setFilename(fileName);
    return es;
}

Acad::ErrorStatus acdbSaveDrawingFile(AcDbDatabase* pDb, const ACHAR* fileName, bool bakAndRename,
                                      int precision, std::wstring* pMessage) {
    if (pDb == nullptr) return report(pMessage, Acad::eNullObjectPointer, L"no database");
    const std::optional<std::string> path = nativePath(fileName ? acdbDxfFileName(fileName).c_str() : nullptr);
    const std::wstring shown = fileName != nullptr ? fileName : L"";
    if (!path) return report(pMessage, Acad::eFileAccessErr, L"cannot write " + shown);
    std::string data;
    if (Acad::ErrorStatus es = acdbWriteDxfData(pDb, data, precision, pMessage); es != Acad::eOk) return es;
    Acad::ErrorStatus es = writeFile(*path, data, bakAndRename, pMessage, shown.c_str());
    // Keeps the name as the caller gave it: after a save as plan.dwg the database is named
    // plan.dwg, though the file is plan.dxf. fileName cannot be null here, since path would then
    // have been empty.
    if (es == Acad::eOk) pDb->setFilename(fileName);
    return es;
}
