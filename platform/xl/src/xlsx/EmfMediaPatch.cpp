// Kept apart from the writer's source: libxlsxwriter ships a zip.h of its own.
#include "EmfMediaPatch.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace xl {

namespace {

struct Entry {
    std::string name;
    std::string data;
};

// Loads the whole archive into memory in its stored order. On false, entries may already hold the
// members read before the failure.
bool readAll(const std::filesystem::path& file, std::vector<Entry>& entries) {
    unzFile zip = unzOpen64(file.c_str());
    if (!zip) return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(zip) != UNZ_OK) {
            ok = false;
            break;
        }
        Entry e{name, std::string(info.uncompressed_size, '\0')};
        // An empty member is not read and counts as 0 bytes. A short read and a negative error
        // code both differ from the size, so one test catches both.
        int read = e.data.empty() ? 0 : unzReadCurrentFile(zip, e.data.data(), unsigned(e.data.size()));
        unzCloseCurrentFile(zip);
        if (read != int(e.data.size())) {
            ok = false;
            break;
        }
        entries.push_back(std::move(e));
        int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

bool writeAll(const std::filesystem::path& file, const std::vector<Entry>& entries) {
    // Starts a new archive in place of the old file, so every member must have been read before
    // this.
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    bool ok = true;
    for (const Entry& e : entries) {
        zip_fileinfo info{};
        ok = zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, e.data.data(), unsigned(e.data.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) break;
    }
    // zipClose stands first so that it runs, and frees the handle, even when a member has failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. Otherwise replacing "</Types>" with a text that
    // itself ends in "</Types>" would never finish.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Gives each picture anchor of a drawing its fill and lock.
void applyLooks(std::string& xml, const std::vector<PictureLook>& looks) {
    const std::string end = "</xdr:twoCellAnchor>";
    size_t from = 0;
    // Looks and anchors are paired by order: the first look goes to the first anchor. Looks beyond
    // the last anchor are dropped.
    for (const PictureLook& look : looks) {
        size_t stop = xml.find(end, from);
        if (stop == std::string::npos) return;
        std::string anchor = xml.substr(from, stop - from);
        if (look.filled) {
            char rgb[8];
            // The lowest byte is red, while the XML wants red first: 0x336699 becomes "996633".
            std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", look.fillColour & 0xFF, (look.fillColour >> 8) & 0xFF,
                          (look.fillColour >> 16) & 0xFF);
            replaceAll(anchor, "</a:prstGeom></xdr:spPr>",
                       std::string("</a:prstGeom><a:solidFill><a:srgbClr val=\"") + rgb + "\"/></a:solidFill></xdr:spPr>");
        }
        // A missing attribute means locked, so only unlocked pictures need the change.
        if (!look.locked) replaceAll(anchor, "<xdr:clientData/>", "<xdr:clientData fLocksWithSheet=\"0\"/>");
        xml.replace(from, stop - from, anchor);
        // The anchor may have grown, so the next start comes from its new length and not from the
        // old stop.
        from = from + anchor.size() + end.size();
    }
}

}  // namespace

// Swaps placeholder pictures in a finished workbook for the real media. Each placeholder is
// recognised by its bytes, not its name. Returns an error text, or nothing on success.
std::optional<std::wstring> patchMedia(const std::filesystem::path& file, const std::vector<EmfMedia>& media,
                                       const std::vector<std::vector<PictureLook>>& looks) {
    if (media.empty()) return std::nullopt;
    std::vector<Entry> entries;
    if (!readAll(file, entries)) return L"cannot read back " + file.wstring();
    std::map<std::string, std::string> renamed;  // "imageN.png" -> "imageN.emf"
    std::map<std::string, bool> extensions;
    for (Entry& e : entries) {
        if (e.name.rfind("xl/media/", 0) != 0) continue;
        for (const EmfMedia& m : media) {
            if (e.data.size() != m.placeholder.size() ||
                std::memcmp(e.data.data(), m.placeholder.data(), e.data.size()) != 0)
                continue;
            // Skips the 9 characters of "xl/media/": "xl/media/image3.png" gives "image3.png",
            // then the stem "image3" and, for emf, the new name "image3.emf".
            std::string base = e.name.substr(9);
            std::string stem = base.substr(0, base.rfind('.'));
            renamed[base] = stem + "." + m.extension;
            extensions[m.extension] = true;
            e.name = "xl/media/" + stem + "." + m.extension;
            e.data.assign(m.bytes->begin(), m.bytes->end());
            break;
        }
    }
    // A second pass, because a relationship part may come before the media in the archive and
    // needs the complete list of renamed files.
    for (Entry& e : entries) {
        // Drawing parts are numbered from 1, so looks[0] belongs to drawing1.xml.
        for (size_t n = 0; n < looks.size(); ++n)
            if (e.name == "xl/drawings/drawing" + std::to_string(n + 1) + ".xml") applyLooks(e.data, looks[n]);
        if (e.name.rfind("xl/drawings/_rels/", 0) == 0)
            for (auto& [from, to] : renamed) replaceAll(e.data, "../media/" + from + "\"", "../media/" + to + "\"");
        if (e.name == "[Content_Types].xml") {
            for (auto& [ext, _] : extensions) {
                // An extension may be declared only once in the content types, so one already
                // present is left alone.
                if (e.data.find("Extension=\"" + ext + "\"") != std::string::npos) continue;
                std::string type = ext == "emf" ? "image/x-emf" : "image/" + ext;
                replaceAll(e.data, "</Types>", "<Default Extension=\"" + ext + "\" ContentType=\"" + type + "\"/></Types>");
            }
        }
    }
    if (!writeAll(file, entries)) return L"cannot write " + file.wstring();
    return std::nullopt;
}

}  // namespace xl
