// A DXF file as read, before anything of it enters a database: the sections and their records.
//
// Parsing checks the structure (sections opened and closed, tables and blocks ended, the EOF
// marker) and the groups themselves (DxfGroupReader.h); everything after EOF is ignored. A file
// that fails here has touched no database.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <span>
#include <string>
#include <vector>

#include "dxf/DxfGroupReader.h"

namespace acdbdxf {

// The groups of the records of one file, each record's groups side by side, in blocks that
// never move (so that records can view them for as long as the pool lives).
class GroupPool {
public:
    // Copies the groups into the pool; the view of them there.
    std::span<const FileGroup> place(std::vector<FileGroup>& groups);

private:
    // Room for groups, not made beforehand: the groups are copied in as they stand (they are
    // plain values with nothing to destroy).
    struct Release {
        void operator()(FileGroup* groups) const { ::operator delete(groups); }
    };
    using Block = std::unique_ptr<FileGroup, Release>;
    static Block room(std::size_t n) { return Block(static_cast<FileGroup*>(::operator new(n * sizeof(FileGroup)))); }

    std::vector<Block> m_blocks;
    FileGroup* m_free = nullptr;
    std::size_t m_left = 0;
};

// One entity, object, table record, class or block delimiter: its groups from the 0 group on.
struct DxfRecord {
    std::span<const FileGroup> groups;   // in the document's GroupPool

    std::wstring_view type() const { return groups.front().text; }
    long line() const { return groups.empty() ? 0 : groups.front().line; }
    // The first group with that code (from index `from`); null when none.
    const FileGroup* find(int code, std::size_t from = 1) const;
};

struct HeaderVariable {
    std::wstring name;              // with its "$"
    std::vector<FileGroup> groups;  // the value groups
};

struct DxfTable {
    DxfRecord head;                  // "0 TABLE", "2 <name>", ...
    std::wstring name;               // "LAYER", "BLOCK_RECORD", ...
    std::vector<DxfRecord> records;
};

struct DxfBlock {
    DxfRecord begin;                 // "0 BLOCK"
    std::vector<DxfRecord> entities;
    DxfRecord end;                   // "0 ENDBLK" (empty when the file has none)
};

struct DxfDocument {
    TextPool texts;                  // the texts of every group below
    GroupPool records;               // the groups of every record below
    std::vector<HeaderVariable> header;
    std::vector<DxfRecord> classes;
    std::vector<DxfTable> tables;
    std::vector<DxfBlock> blocks;
    std::vector<DxfRecord> entities;
    std::vector<DxfRecord> objects;
    std::wstring version;            // $ACADVER ("AC1009", "AC1024", ...); "" when not given

    // The value groups of a header variable; null when the file does not set it.
    const HeaderVariable* headerVariable(const std::wstring& name) const;
};

// Parses the content of a file. On failure the error names the line (binary files: the byte).
[[nodiscard]] bool parseDxfDocument(std::string data, DxfDocument& doc, DxfError& error);

// The version number of an $ACADVER text ("AC1024" gives 1024); 0 when it is none.
int versionNumber(const std::wstring& acadver);

}  // namespace acdbdxf
