/*
 * Parses the text of a DXF file into a DxfDocument of header variables, classes, tables, blocks,
 * entities and objects. parseDxfDocument clears the results and runs a Parser, whose run() picks a
 * reading method for each section; those draw their groups through next() and gather records with
 * readRecord(). A record's end shows only when the following 0 group has been read, so that group
 * is held back and handed out again by next(). The first error is kept in DxfError, and false then
 * passes up through the callers. The records are spans into the document's own pool.
 */
#include "dxf/DxfDocument.h"

#include <iterator>
#include <memory>
#include <type_traits>

#include "dxf/DxfNumber.h"

namespace acdbdxf {

namespace {

// Cuts spaces and tabs only, and returns a view of the same characters, so the result lives no
// longer than the text passed in.
std::wstring_view trimmed(std::wstring_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == L' ' || text[b] == L'\t')) ++b;
    while (e > b && (text[e - 1] == L' ' || text[e - 1] == L'\t')) --e;
    return text.substr(b, e - b);
}

// For code page names, which are plain ASCII; any other character becomes '?'.
std::string narrow(std::wstring_view text) {
    std::string out;
    for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Serves for one pass over one document: the reader moves forward only, and doc and error are held
// by reference, so they must outlive the parser.
class Parser {
public:
    Parser(std::string data, DxfDocument& doc, DxfError& error)
        : m_reader(std::move(data), doc.texts), m_doc(doc), m_error(error) {
        // Until the header says otherwise: UTF-8 where the bytes are UTF-8, else Latin-1.
        m_reader.setDecoder(TextDecoder::utf8());
    }

    bool run();

private:
    // The next group that is no comment (999); false at the end of the data or on an error.
    bool next(FileGroup& g);
    // Both fail methods return false, so callers can write "return fail(...)", and both leave an
    // error that is already set alone, so the earliest cause is the one reported.
    bool fail(const FileGroup& at, const std::wstring& what);
    bool failAtEnd(const std::wstring& what);
    // Compares the trimmed text, so padded markers are recognised; a value "ENDSEC" under another
    // group code does not match.
    bool isZero(const FileGroup& g, const wchar_t* name) const {
        return g.code == 0 && trimmed(g.text) == name;
    }
    // Reads one record whose 0 group is `start`: its groups up to the next 0 group.
    bool readRecord(const FileGroup& start, DxfRecord& record);
    bool readHeader();
    bool readRecords(std::vector<DxfRecord>& out, const wchar_t* section);
    bool readTables();
    bool readBlocks();
    bool skipSection(const std::wstring& name);
    void updateDecoder();

    GroupReader m_reader;
    FileGroup m_pending;            // a 0 group read past the end of a record, next to hand out
    bool m_hasPending = false;
    DxfDocument& m_doc;
    DxfError& m_error;
    // Kept because $ACADVER and $DWGCODEPAGE can come in either order, and updateDecoder needs
    // both.
    std::wstring m_codePage;
    std::vector<FileGroup> m_recordGroups;
};

// False can mean the end of the data or an error. Callers tell them apart by m_error, which is set
// here from the reader's error.
bool Parser::next(FileGroup& g) {
    if (m_hasPending) {
        g = m_pending;
        m_hasPending = false;
        return true;
    }
    while (m_reader.next(g)) {
        if (g.code != 999) return true;
    }
    if (m_reader.error()) m_error = m_reader.error();
    return false;
}

bool Parser::fail(const FileGroup& at, const std::wstring& what) {
    if (!m_error) {
        m_error.status = Acad::eInvalidDxfCode;
        m_error.message = m_reader.positionOf(at) + L": " + what;
    }
    return false;
}

bool Parser::failAtEnd(const std::wstring& what) {
    if (!m_error) {
        m_error.status = Acad::eEndOfFile;
        m_error.message = m_reader.position() + L": " + what;
    }
    return false;
}

// Leaves the 0 group that ends the record pending. From 0 LINE, 8 WALLS, 0 CIRCLE the record gets
// the first two groups, and the next call of next() returns 0 CIRCLE. Even the last record of a
// section therefore leaves its ENDSEC for the caller.
bool Parser::readRecord(const FileGroup& start, DxfRecord& record) {
    // Gathered in a vector that keeps its room from record to record, then moved into the
    // document's pool.
    std::vector<FileGroup>& groups = m_recordGroups;
    groups.clear();
    groups.push_back(start);
    groups.front().text = trimmed(start.text);
    FileGroup g;
    while (next(g)) {
        if (g.code == 0) {
            m_pending = g;
            m_hasPending = true;
            record.groups = m_doc.records.place(groups);
            return true;
        }
        groups.push_back(g);
    }
    // Placed on this path too, because the message below asks the record for its type.
    record.groups = m_doc.records.place(groups);
    if (m_error) return false;
    return failAtEnd(L"the file ends inside the " + std::wstring(record.type()) + L" that starts at " +
                     m_reader.positionOf(start));
}

// DXF text is UTF-8 from AC1021 on; earlier versions use the code page named in the header. A
// version that is unset or malformed counts as 0 and so takes the code page as well.
void Parser::updateDecoder() {
    if (versionNumber(m_doc.version) >= 1021) m_reader.setDecoder(TextDecoder::utf8());
    else m_reader.setDecoder(TextDecoder::forCodePage(narrow(m_codePage)));
}

bool Parser::readHeader() {
    FileGroup g;
    HeaderVariable* current = nullptr;
    while (next(g)) {
        if (g.code == 0) {
            if (isZero(g, L"ENDSEC")) return true;
            return fail(g, L"the HEADER section holds \"" + std::wstring(g.text) + L"\"");
        }
        if (g.code == 9) {
            m_doc.header.push_back(HeaderVariable{std::wstring(trimmed(g.text)), {}});
            // Taken anew after each push_back, which may move the variables and leave an older
            // pointer dangling.
            current = &m_doc.header.back();
            continue;
        }
        if (current == nullptr) return fail(g, L"a header value without a $ variable name");
        current->groups.push_back(g);
        if (current->name == L"$ACADVER" && g.code == 1) {
            m_doc.version = trimmed(g.text);
            // Applied at once, so that the new decoder is in force for the groups read from here
            // on.
            updateDecoder();
        } else if (current->name == L"$DWGCODEPAGE" && g.code == 3) {
            m_codePage = trimmed(g.text);
            updateDecoder();
        }
    }
    if (m_error) return false;
    return failAtEnd(L"the file ends inside the HEADER section");
}

bool Parser::readRecords(std::vector<DxfRecord>& out, const wchar_t* section) {
    FileGroup g;
    while (next(g)) {
        // Can fail only on the first group after the section name, since readRecord stops at a 0
        // group each time.
        if (g.code != 0) return fail(g, std::wstring(L"group ") + std::to_wstring(g.code) +
                                            L" where a record of the " + section +
                                            L" section should start");
        if (isZero(g, L"ENDSEC")) return true;
        // Without this test a missing ENDSEC would let the next SECTION be stored as a record.
        if (isZero(g, L"EOF") || isZero(g, L"SECTION"))
            return fail(g, std::wstring(L"the ") + section + L" section has no ENDSEC");
        DxfRecord record;
        if (!readRecord(g, record)) return false;
        out.push_back(std::move(record));
    }
    if (m_error) return false;
    return failAtEnd(std::wstring(L"the file ends inside the ") + section + L" section");
}

// A table is a head record starting with TABLE, then its entries up to ENDTAB. The table joins the
// document only once its ENDTAB has been read.
bool Parser::readTables() {
    FileGroup g;
    while (next(g)) {
        if (g.code != 0) return fail(g, L"group " + std::to_wstring(g.code) +
                                            L" where a TABLE should start");
        if (isZero(g, L"ENDSEC")) return true;
        if (!isZero(g, L"TABLE")) return fail(g, L"\"" + std::wstring(g.text) + L"\" where a TABLE should start");
        DxfTable table;
        if (!readRecord(g, table.head)) return false;
        // A head without group 2 leaves the name empty; that is no error here.
        if (const FileGroup* name = table.head.find(2)) table.name = trimmed(name->text);
        while (true) {
            if (!next(g)) {
                if (m_error) return false;
                return failAtEnd(L"the file ends inside the " + table.name + L" table");
            }
            if (isZero(g, L"ENDTAB")) break;
            if (isZero(g, L"ENDSEC") || isZero(g, L"TABLE") || isZero(g, L"EOF"))
                return fail(g, L"the " + table.name + L" table has no ENDTAB");
            DxfRecord record;
            if (!readRecord(g, record)) return false;
            table.records.push_back(std::move(record));
        }
        // The ENDTAB's own groups (R13 files give it a handle and owner) are dropped.
        DxfRecord endtab;
        if (!readRecord(g, endtab)) return false;
        m_doc.tables.push_back(std::move(table));
    }
    if (m_error) return false;
    return failAtEnd(L"the file ends inside the TABLES section");
}

// Like readTables, but the closing ENDBLK record is kept, as block.end. Whatever record stands
// between BLOCK and ENDBLK is stored as an entity, whatever its type.
bool Parser::readBlocks() {
    FileGroup g;
    while (next(g)) {
        if (g.code != 0) return fail(g, L"group " + std::to_wstring(g.code) +
                                            L" where a BLOCK should start");
        if (isZero(g, L"ENDSEC")) return true;
        if (!isZero(g, L"BLOCK")) return fail(g, L"\"" + std::wstring(g.text) + L"\" where a BLOCK should start");
        DxfBlock block;
        if (!readRecord(g, block.begin)) return false;
        while (true) {
            if (!next(g)) {
                if (m_error) return false;
                return failAtEnd(L"the file ends inside the block that starts at " +
                                 m_reader.positionOf(block.begin.groups.front()));
            }
            if (isZero(g, L"ENDBLK")) {
                if (!readRecord(g, block.end)) return false;
                break;
            }
            if (isZero(g, L"ENDSEC") || isZero(g, L"BLOCK") || isZero(g, L"EOF"))
                return fail(g, L"the block that starts at " +
                                   m_reader.positionOf(block.begin.groups.front()) +
                                   L" has no ENDBLK");
            DxfRecord record;
            if (!readRecord(g, record)) return false;
            block.entities.push_back(std::move(record));
        }
        m_doc.blocks.push_back(std::move(block));
    }
    if (m_error) return false;
    return failAtEnd(L"the file ends inside the BLOCKS section");
}

// Still reads group by group, so a malformed group in a section that is not kept can fail the
// whole parse.
bool Parser::skipSection(const std::wstring& name) {
    FileGroup g;
    while (next(g)) {
        if (isZero(g, L"ENDSEC")) return true;
        if (isZero(g, L"EOF")) return fail(g, L"the " + name + L" section has no ENDSEC");
    }
    if (m_error) return false;
    return failAtEnd(L"the file ends inside the " + name + L" section");
}

// Sections may come in any order, and a repeated one adds to the lists already filled. Success
// needs the EOF marker, but a file with EOF and no section at all passes too.
bool Parser::run() {
    FileGroup g;
    bool anySection = false;
    while (true) {
        if (!next(g)) {
            if (m_error) return false;
            if (!anySection) return failAtEnd(L"the file holds no DXF section");
            return failAtEnd(L"the file ends without the EOF marker");
        }
        if (isZero(g, L"EOF")) break;   // whatever follows is not read
        if (!isZero(g, L"SECTION"))
            return fail(g, L"\"" + std::wstring(g.text) + L"\" (group " + std::to_wstring(g.code) +
                               L") where a SECTION should start");
        FileGroup nameGroup;
        if (!next(nameGroup)) {
            if (m_error) return false;
            return failAtEnd(L"the file ends after SECTION");
        }
        if (nameGroup.code != 2) return fail(nameGroup, L"SECTION without its name (group 2)");
        anySection = true;
        const std::wstring name(trimmed(nameGroup.text));
        bool ok = true;
        if (name == L"HEADER") ok = readHeader();
        else if (name == L"CLASSES") ok = readRecords(m_doc.classes, L"CLASSES");
        else if (name == L"TABLES") ok = readTables();
        else if (name == L"BLOCKS") ok = readBlocks();
        else if (name == L"ENTITIES") ok = readRecords(m_doc.entities, L"ENTITIES");
        else if (name == L"OBJECTS") ok = readRecords(m_doc.objects, L"OBJECTS");
        else ok = skipSection(name);   // THUMBNAILIMAGE, ACDSDATA, ...: not kept
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Copies the groups, so the caller can reuse its vector. With 96 places left, a record of 100
// groups starts a new block of 4096 and the 96 stay unused, while one of 2000 gets its own block
// and the 96 remain for later. m_blocks holds pointers, so its growth moves no groups and spans
// handed out earlier stay valid.
std::span<const FileGroup> GroupPool::place(std::vector<FileGroup>& groups) {
    constexpr std::size_t kBlock = 4096;
    const std::size_t n = groups.size();
    FileGroup* at = nullptr;
    // The groups are copied into raw room and their destructors are never run, which is sound only
    // for trivial types.
    static_assert(std::is_trivially_copyable_v<FileGroup> && std::is_trivially_destructible_v<FileGroup>);
    if (n > m_left) {
        // A long record gets a block of its own; the current block keeps serving short ones.
        if (n > kBlock / 4) {
            m_blocks.push_back(room(n));
            at = m_blocks.back().get();
        } else {
            m_blocks.push_back(room(kBlock));
            m_free = m_blocks.back().get();
            m_left = kBlock;
        }
    }
    if (at == nullptr) {
        at = m_free;
        m_free += n;
        m_left -= n;
    }
    std::uninitialized_copy(groups.begin(), groups.end(), at);
    return std::span<const FileGroup>(at, n);
}

// To go through repeated codes, pass the index after the last match as from; a from beyond the end
// gives null.
const FileGroup* DxfRecord::find(int code, std::size_t from) const {
    for (std::size_t i = from; i < groups.size(); ++i)
        if (groups[i].code == code) return &groups[i];
    return nullptr;
}

// The name is matched exactly, with its $ and its case; where a variable occurs twice, the first
// one wins.
const HeaderVariable* DxfDocument::headerVariable(const std::wstring& name) const {
    for (const HeaderVariable& v : header)
        if (v.name == name) return &v;
    return nullptr;
}

// "AC1015" gives 1015. Anything that is not AC followed by digits alone gives 0, which compares as
// older than any real version.
int versionNumber(const std::wstring& acadver) {
    if (acadver.size() < 3 || acadver[0] != L'A' || acadver[1] != L'C') return 0;
    int value = 0;
    for (std::size_t i = 2; i < acadver.size(); ++i) {
        if (acadver[i] < L'0' || acadver[i] > L'9') return 0;
        value = value * 10 + (acadver[i] - L'0');
        // Tested after every digit, so a long run of digits is turned away before value can
        // overflow.
        if (value > 100000) return 0;
    }
    return value;
}

// After a false return doc may still hold what was read before the error, so it should be used
// only on success.
bool parseDxfDocument(std::string data, DxfDocument& doc, DxfError& error) {
    doc = DxfDocument();
    error = DxfError();
    Parser parser(std::move(data), doc, error);
    return parser.run();
}

}  // namespace acdbdxf
