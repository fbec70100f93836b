#include "dxf/DxfFileReader.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbMlineStyle.h"
#include "AcDbDimStyleTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyObject.h"
#include "AcDbRegAppTable.h"
#include "AcDbSequenceEnd.h"
#include "AcDbTextStyleTable.h"
#include "AcDbViewportTable.h"
#include "core/KeyTable.h"
#include "core/Lookup.h"
#include "core/Store.h"
#include "dxf/DxfHeader.h"
#include "dxf/DxfNumber.h"
#include "dxf/FileDxfFiler.h"
#include "dxf/LayoutProxy.h"
#include "dxf/ProxyData.h"
#include "win/text.h"

namespace acdbdxf {

namespace {

using AcDbDxf::ValueType;
using acdbcore::Store;
using acdbcore::KeyTable;

enum class Kind { kTableHead, kTableRecord, kEntity, kObject };

// Whether the code is the x code of a point (10-18, 110-112, 210, 1010-1013).
bool isPointCode(int code) {
    ValueType t = AcDbDxf::valueTypeOf(code);
    return t == ValueType::kPoint3d || t == ValueType::kPoint2d;
}

// The y and z codes of points (38 and 39 are elevation and thickness, reals of their own).
bool isCoordinateTail(int code) {
    return (code >= 20 && code <= 37) || (code >= 120 && code <= 139) ||
           (code >= 220 && code <= 239) || (code >= 1020 && code <= 1039);
}

// The groups of the entity part that records without subclass markers (R12) give anywhere.
bool isCommonEntityGroup(int code) {
    switch (code) {
    case 6: case 8: case 48: case 60: case 62: case 67: case 370: case 420: return true;
    default: return false;
    }
}

const wchar_t* recordMarkerOf(std::wstring_view type) {
    static const std::map<std::wstring, const wchar_t*, std::less<>> kMarkers = {
        {L"LAYER", L"AcDbLayerTableRecord"},   {L"LTYPE", L"AcDbLinetypeTableRecord"},
        {L"STYLE", L"AcDbTextStyleTableRecord"}, {L"VIEW", L"AcDbViewTableRecord"},
        {L"UCS", L"AcDbUCSTableRecord"},       {L"VPORT", L"AcDbViewportTableRecord"},
        {L"APPID", L"AcDbRegAppTableRecord"},  {L"DIMSTYLE", L"AcDbDimStyleTableRecord"},
        {L"BLOCK_RECORD", L"AcDbBlockTableRecord"},
    };
    auto it = kMarkers.find(type);
    return it != kMarkers.end() ? it->second : nullptr;
}

// Handles above 2^62 are taken as none: the handle seed must stay above every handle.
constexpr std::uint64_t kMaxHandle = std::uint64_t(1) << 62;

// The handle of a text of up to 16 hex digits, blanks around them allowed; 0 for any other.
std::uint64_t handleOfText(std::wstring_view text) {
    if (text.empty() || text.size() > 16) return 0;
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e) return 0;
    std::uint64_t h = 0;
    for (std::size_t i = b; i < e; ++i) {
        const wchar_t c = text[i];
        unsigned digit = 0;
        if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'A' && c <= L'F') digit = static_cast<unsigned>(c - L'A' + 10);
        else if (c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
        else return 0;
        h = (h << 4) | digit;
    }
    return h < kMaxHandle ? h : 0;
}

// The handle of a record: group 105 for DIMSTYLE records (their group 5 is data in old files),
// else the first group 5. 0 when the record has none or an empty one.
std::uint64_t fileHandleOf(const DxfRecord& rec, const FileGroup** which = nullptr) {
    const int code = rec.type() == L"DIMSTYLE" ? 105 : 5;
    const FileGroup* g = rec.find(code);
    if (which != nullptr) *which = g;
    return g != nullptr ? handleOfText(g->text) : 0;
}

std::wstring handleText(std::uint64_t value) {
    std::string hex = formatHex64(value);
    return std::wstring(hex.begin(), hex.end());
}

using HandleSet = KeyTable<char>;

std::uint64_t keyOf(const DxfRecord* rec) { return reinterpret_cast<std::uintptr_t>(rec); }

// A synthetic group or an index into the record's groups.
struct Source {
    int index = -1;
    const wchar_t* marker = nullptr;
};

class Builder {
public:
    Builder(const DxfDocument& doc, AcDbDatabase* db, DxfExtras& extras)
        : m_doc(doc), m_db(db), m_store(db->store()), m_extras(extras), m_filer(db) {}

    void run();

private:
    // Handles.
    void plan();
    void reserve(const DxfRecord& rec);
    void noteReferences(const DxfRecord& rec);
    AcDbObjectId resolve(std::uint64_t handle);
    std::uint64_t handleFor(const DxfRecord* rec);
    // Above every handle of the file and every handle the store handed out meanwhile (layers
    // made for names that entities use, for example).
    std::uint64_t newHandle() {
        const std::uint64_t h = std::max(m_next, m_store.handseed().value());
        m_next = h + 1;
        return h;
    }

    // Items.
    void convert(const DxfRecord& rec, Kind kind, AcDbDxfItemList& items, TwoDFlags& twoD);
    // Fills m_order.
    void order(const DxfRecord& rec, Kind kind);

    // Objects.
    // The object of a record, in the database; a proxy when its class is not loaded or refuses
    // the data (unless allowProxy is false); null when neither works.
    AcDbObjectId build(const DxfRecord& rec, Kind kind, AcRxClass* cls, bool allowProxy = true);
    AcDbObject* makeProxy(const DxfRecord& rec, Kind kind);
    AcDbObjectId add(AcDbObject* obj, const DxfRecord* rec);
    // Adds the object under the record's handle and leaves it open; deletes it on failure.
    AcDbObjectId place(AcDbObject* obj, const DxfRecord* rec);
    bool fillRoot(AcDbObjectId rootId, const DxfRecord& rec, Kind kind);

    // Sections.
    void readTables();
    void completeTables();
    AcDbObjectId addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* rec, const wchar_t* name);
    void makeBlockRecords();
    AcDbObjectId blockRecordOf(const DxfBlock& block);
    void readBlocks();
    void readEntities(const std::vector<DxfRecord>& records, AcDbObjectId blockId);
    AcDbObjectId ownerSpaceOf(const DxfRecord& rec) const;
    void readObjects();
    void finish();
    // Adds obj under a new handle and enters it in dict under key; the id, null on failure.
    AcDbObjectId addOpen(AcDbObject* obj, AcDbDictionary* dict, const wchar_t* key);
    // The multi-line style dictionary with "STANDARD", made where the file lacks them.
    void ensureMlineStyles(AcDbDictionary* nod);
    void registerApplications();
    // Layouts and the block records of model and paper space, paired as an audit pairs them.
    void pairLayouts();
    AcDbObjectId layoutDictionary();
    AcDbObjectId newSpaceRecord();
    AcDbObjectId newLayout(const std::wstring& name, int tabOrder, AcDbObjectId dictId);

    AcDbObjectId tableRootOf(const std::wstring& name) const;
    // The class of an entity or object record: by DXF name, else (classes registered without
    // one are written under their C++ name) by the C++ name of its CLASSES record or its type.
    AcRxClass* classOf(std::wstring_view type, int flags70, const AcDbEntity* owner);
    AcRxClass* findClass(std::wstring_view type, int flags70, const AcDbEntity* owner);

    const DxfDocument& m_doc;
    AcDbDatabase* m_db;
    Store& m_store;
    DxfExtras& m_extras;
    FileDxfFiler m_filer;

    KeyTable<AcDbObjectId> m_ids;                              // file handle -> object
    HandleSet m_taken;                                         // handles in use
    HandleSet m_known;                                         // handles that get a stub on demand
    HandleSet m_holders;                                       // file handles some record holds
    std::vector<std::pair<const DxfRecord*, std::uint64_t>> m_moved;   // records that must move
    std::unordered_map<std::uint64_t, std::uint64_t> m_renamed;        // file handle -> new one
    KeyTable<std::uint64_t> m_handleOf;   // records (by address) keeping theirs
    std::uint64_t m_next = 1;
    const DxfRecord* m_nodRecord = nullptr;
    std::map<const DxfBlock*, AcDbObjectId> m_blockIds;
    std::map<std::wstring, const ClassRecord*, std::less<>> m_classes;   // CLASSES by DXF name
    std::wstring m_typeName;                                   // room for a record's type
    using ClassesByFlags = std::vector<std::pair<int, AcRxClass*>>;
    std::map<std::wstring, ClassesByFlags, std::less<>> m_classCache;   // by type, then flags
    // Kept from record to record so that converting one allocates no lists.
    std::vector<Source> m_order;
    AcDbDxfTextSpares m_spareTexts;
    std::vector<char> m_used;   // per source: taken as a coordinate of a point before it
    AcDbDxfItemList m_items;
    TwoDFlags m_twoD;
};

AcRxClass* Builder::classOf(std::wstring_view type, int flags70, const AcDbEntity* owner) {
    // Records without an owner entity are answered by type and flags alone: asked once each.
    if (owner != nullptr) return findClass(type, flags70, owner);
    auto it = m_classCache.find(type);
    if (it == m_classCache.end()) it = m_classCache.emplace(std::wstring(type), ClassesByFlags()).first;
    for (const auto& [flags, cls] : it->second)
        if (flags == flags70) return cls;
    AcRxClass* cls = findClass(type, flags70, nullptr);
    it->second.emplace_back(flags70, cls);
    return cls;
}

AcRxClass* Builder::findClass(std::wstring_view type, int flags70, const AcDbEntity* owner) {
    m_typeName.assign(type);
    if (AcRxClass* cls = acdbClassForDxfRecord(m_typeName.c_str(), flags70, owner)) return cls;
    std::wstring className(type);
    if (auto it = m_classes.find(type); it != m_classes.end()) className = it->second->className;
    AcRxClass* cls = acrxFindClass(className.c_str());
    if (cls == nullptr) return nullptr;
    const ACHAR* dxfName = cls->dxfName();
    return dxfName == nullptr || *dxfName == 0 ? cls : nullptr;
}

AcDbObjectId Builder::tableRootOf(const std::wstring& name) const {
    const auto& r = m_store.roots;
    if (name == L"BLOCK_RECORD") return r.blockTable;
    if (name == L"LAYER") return r.layerTable;
    if (name == L"STYLE") return r.textStyleTable;
    if (name == L"LTYPE") return r.linetypeTable;
    if (name == L"VIEW") return r.viewTable;
    if (name == L"UCS") return r.ucsTable;
    if (name == L"VPORT") return r.viewportTable;
    if (name == L"APPID") return r.regAppTable;
    if (name == L"DIMSTYLE") return r.dimStyleTable;
    return AcDbObjectId();
}

// ---- Handles -----------------------------------------------------------------------------------

void Builder::reserve(const DxfRecord& rec) {
    const std::uint64_t h = fileHandleOf(rec);
    if (h == 0 || !m_holders.insert(h)) return;   // none, or a later holder: a new handle
    if (!m_taken.insert(h)) {
        // The database's own tables hold it: the record moves to a new handle, and references
        // to the file's handle follow it.
        m_moved.emplace_back(&rec, h);
        return;
    }
    m_known.insert(h);
    *m_handleOf.tryEmplace(keyOf(&rec)).first = h;
}

void Builder::noteReferences(const DxfRecord& rec) {
    for (const FileGroup& g : rec.groups) {
        if (g.kind != FileValueKind::kHandle || g.code == 5 || g.code == 105) continue;
        const std::uint64_t h = handleOfText(g.text);
        // A handle no record holds: a stub keeps the reference (and the handle) alive.
        if (h != 0 && m_taken.insert(h)) m_known.insert(h);
    }
}

void Builder::plan() {
    // Room for a handle per record at once, instead of growing the sets as they fill.
    std::size_t records = m_doc.entities.size() + m_doc.objects.size() + m_doc.blocks.size() * 2;
    for (const DxfTable& table : m_doc.tables) records += table.records.size();
    for (const DxfBlock& block : m_doc.blocks) records += block.entities.size();
    m_taken.reserve(records + m_store.stubCount());
    m_store.reserveStubs(records);
    m_known.reserve(records);
    m_holders.reserve(records);
    m_handleOf.reserve(records);
    m_ids.reserve(records);
    for (const AcDbStub* stub : m_store.stubs()) m_taken.insert(stub->handle.value());
    for (const DxfTable& table : m_doc.tables) {
        const AcDbObjectId root = tableRootOf(table.name);
        const std::uint64_t h = fileHandleOf(table.head);
        if (!root.isNull() && h != 0) {
            if (auto [id, made] = m_ids.tryEmplace(h); made) *id = root;
        }
    }
    if (!m_doc.objects.empty() && m_doc.objects.front().type() == L"DICTIONARY") {
        m_nodRecord = &m_doc.objects.front();
        const std::uint64_t h = fileHandleOf(*m_nodRecord);
        if (h != 0) {
            if (auto [id, made] = m_ids.tryEmplace(h); made) *id = m_store.roots.namedObjects;
        }
    }
    m_ids.forEach([&](std::uint64_t h, const AcDbObjectId&) { m_taken.insert(h); });

    for (const DxfTable& table : m_doc.tables)
        for (const DxfRecord& rec : table.records) reserve(rec);
    for (const DxfBlock& block : m_doc.blocks) {
        reserve(block.begin);
        for (const DxfRecord& rec : block.entities) reserve(rec);
        if (!block.end.groups.empty()) reserve(block.end);
    }
    for (const DxfRecord& rec : m_doc.entities) reserve(rec);
    for (const DxfRecord& rec : m_doc.objects)
        if (&rec != m_nodRecord) reserve(rec);

    auto notes = [&](const DxfRecord& rec) { noteReferences(rec); };
    for (const DxfTable& table : m_doc.tables) {
        notes(table.head);
        for (const DxfRecord& rec : table.records) notes(rec);
    }
    for (const DxfBlock& block : m_doc.blocks) {
        notes(block.begin);
        for (const DxfRecord& rec : block.entities) notes(rec);
    }
    for (const DxfRecord& rec : m_doc.entities) notes(rec);
    for (const DxfRecord& rec : m_doc.objects) notes(rec);

    std::uint64_t top = m_store.handseed().value();
    m_taken.forEach([&](std::uint64_t h, char) { top = std::max(top, h + 1); });
    m_next = top;
    for (const auto& [rec, fileHandle] : m_moved) {
        const std::uint64_t h = m_next++;
        m_renamed.emplace(fileHandle, h);
        m_known.insert(h);
        *m_handleOf.tryEmplace(keyOf(rec)).first = h;
    }
    // Objects the store makes on its own while the file is read (layers that entities name but
    // the file lacks) take handles above the file's too.
    m_store.setHandseed(AcDbHandle(m_next));
}

AcDbObjectId Builder::resolve(std::uint64_t h) {
    if (h == 0) return AcDbObjectId();
    if (const AcDbObjectId* id = m_ids.find(h)) return *id;
    const std::uint64_t fileHandle = h;
    if (auto it = m_renamed.find(h); it != m_renamed.end()) h = it->second;
    if (!m_known.contains(h)) return AcDbObjectId();
    AcDbObjectId id(m_store.makeStub(AcDbHandle(h)));
    *m_ids.tryEmplace(fileHandle).first = id;
    return id;
}


std::uint64_t Builder::handleFor(const DxfRecord* rec) {
    if (rec != nullptr) {
        if (const std::uint64_t* h = m_handleOf.find(keyOf(rec))) return *h;
    }
    return newHandle();
}

// ---- Items -------------------------------------------------------------------------------------

void Builder::order(const DxfRecord& rec, Kind kind) {
    const auto& g = rec.groups;
    // At most every group and two markers: filled in place, then cut to what was put.
    std::vector<Source>& out = m_order;
    out.resize(g.size() + 2);
    std::size_t count = 0;
    auto put = [&](int index, const wchar_t* marker) { out[count++] = Source{index, marker}; };
    const FileGroup* handleGroup = nullptr;
    fileHandleOf(rec, &handleGroup);
    auto skip = [&](std::size_t i) {
        if (&g[i] == handleGroup) return true;
        if (kind == Kind::kTableHead && g[i].code == 2) return true;   // the table's name
        return false;
    };
    // The groups every object has come first: handle, application groups ({ACAD_REACTORS,
    // {ACAD_XDICTIONARY, ...) and owner.
    std::size_t i = 1;
    while (i < g.size()) {
        const int code = g[i].code;
        if (code == 5 || code == 105 || code == 330) {
            ++i;
        } else if (code == 102 && !g[i].text.empty() && g[i].text.front() == L'{') {
            ++i;
            while (i < g.size() && !(g[i].code == 102 && g[i].text == L"}")) ++i;
            if (i < g.size()) ++i;
        } else {
            break;
        }
    }
    const std::size_t prefixEnd = i;
    const bool hasMarker =
        std::any_of(g.begin(), g.end(), [](const FileGroup& x) { return x.code == 100; });

    put(0, nullptr);
    for (std::size_t k = 1; k < prefixEnd; ++k)
        if (!skip(k)) put(static_cast<int>(k), nullptr);
    if (!hasMarker) {
        // An old file: supply the markers the classes read their groups after.
        if (kind == Kind::kEntity) {
            put(-1, L"AcDbEntity");
            for (std::size_t k = prefixEnd; k < g.size(); ++k)
                if (isCommonEntityGroup(g[k].code) && !skip(k)) put(static_cast<int>(k), nullptr);
            for (std::size_t k = prefixEnd; k < g.size(); ++k)
                if (!isCommonEntityGroup(g[k].code) && !skip(k)) put(static_cast<int>(k), nullptr);
            out.resize(count);
            return;
        }
        if (kind == Kind::kTableRecord) {
            put(-1, L"AcDbSymbolTableRecord");
            if (const wchar_t* marker = recordMarkerOf(rec.type())) put(-1, marker);
        } else if (kind == Kind::kTableHead) {
            put(-1, L"AcDbSymbolTable");
        }
    }
    std::size_t from = prefixEnd;
    if (hasMarker && kind == Kind::kEntity) {
        // Some programs write the entity's own groups (layer, colour, line type) before its
        // marker: they are read after it, where the entity takes them.
        std::size_t marker = prefixEnd;
        while (marker < g.size() && !(g[marker].code == 100 && g[marker].text == L"AcDbEntity")) ++marker;
        if (marker < g.size()) {
            for (std::size_t k = prefixEnd; k < marker; ++k)
                if (!isCommonEntityGroup(g[k].code) && !skip(k)) put(static_cast<int>(k), nullptr);
            put(static_cast<int>(marker), nullptr);
            for (std::size_t k = prefixEnd; k < marker; ++k)
                if (isCommonEntityGroup(g[k].code) && !skip(k)) put(static_cast<int>(k), nullptr);
            from = marker + 1;
        }
    }
    for (std::size_t k = from; k < g.size(); ++k)
        if (!skip(k)) put(static_cast<int>(k), nullptr);
    out.resize(count);
}

void Builder::convert(const DxfRecord& rec, Kind kind, AcDbDxfItemList& items,
                      TwoDFlags& twoD) {
    // The strings of the record before take the texts of this one.
    m_spareTexts.clear(items);
    twoD.clear();
    order(rec, kind);
    const std::vector<Source>& src = m_order;
    std::vector<char>& used = m_used;
    used.assign(src.size(), false);
    const auto& g = rec.groups;
    for (std::size_t s = 0; s < src.size(); ++s) {
        if (used[s]) continue;
        if (src[s].marker != nullptr) {
            m_spareTexts.appendText(items, AcDb::kDxfSubclass, src[s].marker);
            twoD.push_back(false);
            continue;
        }
        const FileGroup& fg = g[static_cast<std::size_t>(src[s].index)];
        const int code = fg.code;
        if (code == 0) {
            m_spareTexts.appendText(items, 0, fg.text);
            twoD.push_back(false);
            continue;
        }
        if (isPointCode(code)) {
            // The y and z groups: normally right behind, in old files anywhere before the
            // next point of the same code.
            double coord[3] = {fg.real, 0.0, 0.0};
            bool found[3] = {true, false, false};
            for (std::size_t t = s + 1; t < src.size() && !(found[1] && found[2]); ++t) {
                if (used[t] || src[t].marker != nullptr) continue;
                const FileGroup& other = g[static_cast<std::size_t>(src[t].index)];
                if (other.code == code) break;
                for (int axis = 1; axis <= 2; ++axis) {
                    if (!found[axis] && other.code == code + 10 * axis &&
                        other.kind == FileValueKind::kReal) {
                        coord[axis] = other.real;
                        found[axis] = true;
                        used[t] = true;
                    }
                }
            }
            items.push_back(AcDbDxfItem::ofPoint(code, coord[0], coord[1], coord[2]));
            twoD.push_back(!found[2]);
            continue;
        }
        if (isCoordinateTail(code)) continue;   // a y or z without its x: dropped
        switch (AcDbDxf::valueTypeOf(code)) {
        case ValueType::kText:
            m_spareTexts.appendText(items, code, fg.text);
            break;
        case ValueType::kHandle:
            if (code == 1005) {
                const AcDbObjectId id = resolve(handleOfText(fg.text));
                items.push_back(AcDbDxfItem::ofText(
                    code, id.isNull() ? std::wstring(fg.text) : handleText(id.handle().value())));
            } else {
                m_spareTexts.appendText(items, code, fg.text);
            }
            break;
        case ValueType::kReal:
            items.push_back(AcDbDxfItem::ofReal(code, fg.real));
            break;
        case ValueType::kInt16:
        case ValueType::kInt32:
        case ValueType::kInt64:
        case ValueType::kBool:
            items.push_back(AcDbDxfItem::ofInt(code, fg.integer));
            break;
        case ValueType::kBinary:
            items.push_back(
                AcDbDxfItem::ofBytes(code, std::vector<unsigned char>(fg.bytes.begin(), fg.bytes.end())));
            break;
        case ValueType::kObjectId:
            items.push_back(AcDbDxfItem::ofId(code, resolve(handleOfText(fg.text))));
            break;
        case ValueType::kPoint2d:
        case ValueType::kPoint3d:
        case ValueType::kNone:
        case ValueType::kUnknown:
            continue;   // not a group of the format: dropped
        }
        twoD.push_back(false);
    }
}

// ---- Objects -----------------------------------------------------------------------------------

// Whether the groups of a record kept as a proxy, written back as they are, would be read by
// other programs: application groups (102) opened and closed in pairs, no subclass marker twice,
// and a layout with both of its subclasses in their order. A damaged record is not kept (the
// reader drops what it cannot repair); a layout dropped so is made anew for its space.
bool keepsAsProxy(std::wstring_view type, const AcDbDxfItemList& items) {
    bool open = false;
    std::vector<std::wstring_view> markers;
    for (const AcDbDxfItem& item : items) {
        if (item.code == 102) {
            const bool opens = !item.text.empty() && item.text.front() == L'{';
            if (opens == open || (!opens && item.text != L"}")) return false;
            open = opens;
        } else if (item.code == AcDb::kDxfSubclass) {
            if (std::find(markers.begin(), markers.end(), std::wstring_view(item.text)) != markers.end()) return false;
            markers.push_back(item.text);
        }
    }
    if (open) return false;
    if (type == L"LAYOUT") {
        const auto plot = std::find(markers.begin(), markers.end(), L"AcDbPlotSettings");
        return plot != markers.end() && std::find(plot, markers.end(), L"AcDbLayout") != markers.end();
    }
    return true;
}

AcDbObjectId Builder::add(AcDbObject* obj, const DxfRecord* rec) {
    const AcDbObjectId id = place(obj, rec);
    if (!id.isNull()) obj->close();
    return id;
}

AcDbObjectId Builder::place(AcDbObject* obj, const DxfRecord* rec) {
    AcDbObjectId id;
    std::uint64_t h = handleFor(rec);
    Acad::ErrorStatus es = m_store.addObject(obj, id, AcDbHandle(h));
    // The planned handle is free unless the store made an object under it meanwhile; a handle
    // above all others always is.
    if (es == Acad::eHandleExists) es = m_store.addObject(obj, id, AcDbHandle(newHandle()));
    if (es != Acad::eOk) {
        delete obj;
        return AcDbObjectId();
    }
    return id;
}

AcDbObject* Builder::makeProxy(const DxfRecord& rec, Kind kind) {
    ProxyData* data = nullptr;
    AcDbObject* obj = nullptr;
    if (kind == Kind::kEntity) {
        auto* p = new AcDbProxyEntity;
        data = &p->proxyData();
        obj = p;
    } else {
        auto* p = new AcDbProxyObject;
        data = &p->proxyData();
        obj = p;
    }
    data->dxfName = rec.type();
    if (auto it = m_classes.find(rec.type()); it != m_classes.end()) {
        data->className = it->second->className;
        data->appName = it->second->appName;
        data->proxyFlags = it->second->proxyFlags;
    }
    return obj;
}

AcDbObjectId Builder::build(const DxfRecord& rec, Kind kind, AcRxClass* cls, bool allowProxy) {
    // The lists of the record before are emptied and filled again: their room is kept.
    AcDbDxfItemList& items = m_items;
    TwoDFlags& twoD = m_twoD;
    convert(rec, kind, items, twoD);

    // DWG data in 310 chunks behind the stream marker.
    std::size_t marker = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].code == AcDb::kDxfSubclass && items[i].text == kDwgStreamMarker) {
            marker = i;
            break;
        }
    }

    AcDbObject* obj = nullptr;
    if (cls != nullptr && cls->constructor() != nullptr) {
        AcRxObject* made = cls->create();
        obj = AcDbObject::cast(made);
        if (obj == nullptr) delete made;
        if (obj != nullptr && kind == Kind::kEntity && !obj->isKindOf(AcDbEntity::desc())) {
            delete obj;
            obj = nullptr;
        }
    }
    if (obj != nullptr) {
        Acad::ErrorStatus es = Acad::eOk;
        if (marker < items.size()) {
            std::vector<std::uint8_t> bytes;
            std::int64_t declared = -1;
            for (std::size_t i = marker + 1; i < items.size() && items[i].code < 1000; ++i) {
                if (items[i].code == 90) declared = items[i].integer;
                if (items[i].code == 310) bytes.insert(bytes.end(), items[i].bytes.begin(), items[i].bytes.end());
            }
            if (declared >= 0 && static_cast<std::size_t>(declared) != bytes.size()) {
                es = Acad::eFilerError;
            } else {
                // The object has its id while it reads its DWG data, as when a drawing file
                // is read, so that it can name itself (for reactors it attaches).
                const AcDbObjectId id = place(obj, &rec);
                if (id.isNull()) return AcDbObjectId();
                AcDbDwgMemoryFiler filer(AcDb::kFileFiler, m_db);
                filer.setBytes(std::move(bytes));
                es = obj->dwgIn(&filer);
                if (es == Acad::eOk) {
                    obj->close();
                    return id;
                }
                obj->erase();   // refused: an erased object is not saved; a proxy follows
                obj->close();
                obj = nullptr;
            }
        } else {
            m_filer.setFileItems(std::move(items), std::move(twoD));
            es = obj->dxfIn(&m_filer);
            m_filer.takeFileItems(items, twoD);   // for the proxy, or the next record
        }
        if (obj != nullptr && es == Acad::eOk) return add(obj, &rec);
        delete obj;   // its class refuses the data (or asks to be kept as a proxy)
    }
    if (!allowProxy || !keepsAsProxy(rec.type(), items)) return AcDbObjectId();
    AcDbObject* proxy = makeProxy(rec, kind);
    m_filer.setFileItems(std::move(items), std::move(twoD));
    const Acad::ErrorStatus es = proxy->dxfIn(&m_filer);
    m_filer.takeFileItems(items, twoD);
    if (es != Acad::eOk) {
        delete proxy;
        return AcDbObjectId();
    }
    return add(proxy, &rec);
}

bool Builder::fillRoot(AcDbObjectId rootId, const DxfRecord& rec, Kind kind) {
    AcDbObject* root = nullptr;
    if (acdbOpenAcDbObject(root, rootId, AcDb::kForWrite) != Acad::eOk) return false;
    AcDbDxfItemList items;
    TwoDFlags twoD;
    convert(rec, kind, items, twoD);
    m_filer.setFileItems(std::move(items), std::move(twoD));
    root->dxfIn(&m_filer);   // a damaged head leaves the root as it is
    root->close();
    return true;
}

// ---- Tables ------------------------------------------------------------------------------------

// Tables in the order their records refer to each other by name (layers name line types), as
// this writer puts them, whatever order the file has.
int tableRank(const std::wstring& name) {
    static const wchar_t* const kOrder[] = {L"VPORT", L"LTYPE", L"LAYER", L"STYLE", L"VIEW",
                                            L"UCS", L"APPID", L"DIMSTYLE", L"BLOCK_RECORD"};
    for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
        if (name == kOrder[i]) return i;
    return static_cast<int>(std::size(kOrder));
}

void Builder::readTables() {
    std::vector<const DxfTable*> tables;
    for (const DxfTable& table : m_doc.tables) tables.push_back(&table);
    std::stable_sort(tables.begin(), tables.end(), [](const DxfTable* a, const DxfTable* b) {
        return tableRank(a->name) < tableRank(b->name);
    });
    for (const DxfTable* pTable : tables) {
        const DxfTable& table = *pTable;
        const AcDbObjectId rootId = tableRootOf(table.name);
        if (rootId.isNull()) continue;   // a table this database does not have
        fillRoot(rootId, table.head, Kind::kTableHead);
        auto* tbl = AcDbSymbolTable::cast(Store::peek(rootId));
        if (tbl == nullptr) continue;
        AcRxClass* recordClass = tbl->recordClass();
        for (const DxfRecord& rec : table.records) {
            // A record of another kind than the table's is dropped.
            AcRxClass* cls = acdbClassForDxfRecord(std::wstring(rec.type()).c_str(), 0, nullptr);
            if (cls == nullptr || cls != recordClass) continue;
            const AcDbObjectId id = build(rec, Kind::kTableRecord, cls, false);
            if (!id.isNull()) tbl->appendRecordIdRaw(id);
        }
    }
}

AcDbObjectId Builder::addRecord(AcDbObjectId tableId, AcDbSymbolTableRecord* rec,
                                const wchar_t* name) {
    rec->setName(name);
    const AcDbObjectId id = add(rec, nullptr);
    if (id.isNull()) return id;
    if (auto* tbl = AcDbSymbolTable::cast(Store::peek(tableId))) tbl->appendRecordIdRaw(id);
    return id;
}

void Builder::completeTables() {
    const auto& r = m_store.roots;
    auto has = [](AcDbObjectId tableId, const wchar_t* name) {
        return !acdbcore::findRecordId(tableId, name).isNull();
    };
    if (!has(r.linetypeTable, L"ByBlock")) addRecord(r.linetypeTable, new AcDbLinetypeTableRecord, L"ByBlock");
    if (!has(r.linetypeTable, L"ByLayer")) addRecord(r.linetypeTable, new AcDbLinetypeTableRecord, L"ByLayer");
    if (!has(r.linetypeTable, L"Continuous")) {
        auto* continuous = new AcDbLinetypeTableRecord;
        continuous->setComments(L"Solid line");
        addRecord(r.linetypeTable, continuous, L"Continuous");
    }
    if (!has(r.layerTable, L"0")) {
        auto* layer0 = new AcDbLayerTableRecord;
        layer0->setLinetypeObjectId(acdbcore::findRecordId(r.linetypeTable, L"Continuous"));
        addRecord(r.layerTable, layer0, L"0");
    }
    if (!has(r.textStyleTable, L"Standard")) {
        auto* standard = new AcDbTextStyleTableRecord;
        standard->setFileName(L"txt");
        addRecord(r.textStyleTable, standard, L"Standard");
    }
    if (!has(r.regAppTable, L"ACAD")) addRecord(r.regAppTable, new AcDbRegAppTableRecord, L"ACAD");
    if (!has(r.viewportTable, L"*Active"))
        addRecord(r.viewportTable, new AcDbViewportTableRecord, L"*Active");
    if (!has(r.dimStyleTable, L"Standard"))
        addRecord(r.dimStyleTable, new AcDbDimStyleTableRecord, L"Standard");
}

// ---- Blocks and entities -----------------------------------------------------------------------

// The name of a BLOCK; R12 named the layout blocks "$MODEL_SPACE" and "$PAPER_SPACE".
std::wstring blockNameOf(const DxfRecord& begin) {
    const FileGroup* name = begin.find(2);
    if (name == nullptr) name = begin.find(3);
    if (name == nullptr) return std::wstring();
    if (win::equalNoCase(name->text, L"$MODEL_SPACE")) return L"*Model_Space";
    if (win::equalNoCase(name->text, L"$PAPER_SPACE")) return L"*Paper_Space";
    return std::wstring(name->text);
}

AcDbObjectId Builder::blockRecordOf(const DxfBlock& block) {
    // R13 and later: the BLOCK's owner is its block table record; older files name it only.
    if (const FileGroup* owner = block.begin.find(330)) {
        const AcDbObjectId id = resolve(handleOfText(owner->text));
        if (AcDbBlockTableRecord::cast(Store::peek(id)) != nullptr) return id;
    }
    const std::wstring name = blockNameOf(block.begin);
    if (name.empty()) return AcDbObjectId();
    return acdbcore::findRecordId(m_store.roots.blockTable, name);
}

void Builder::makeBlockRecords() {
    const auto& r = m_store.roots;
    for (const DxfBlock& block : m_doc.blocks) {
        AcDbObjectId id = blockRecordOf(block);
        if (id.isNull()) {
            const std::wstring name = blockNameOf(block.begin);
            if (name.empty()) continue;   // a block without a name
            // Through the DXF groups, so that the name stays as the file has it (setName would
            // refuse names other programs allow).
            auto* btr = new AcDbBlockTableRecord;
            AcDbDxfItemList items = {AcDbDxfItem::ofText(0, L"BLOCK_RECORD"),
                                     AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbSymbolTableRecord"),
                                     AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbBlockTableRecord"),
                                     AcDbDxfItem::ofText(AcDb::kDxfName, name)};
            m_filer.setFileItems(std::move(items), {});
            if (btr->dxfIn(&m_filer) != Acad::eOk) {
                delete btr;
                continue;
            }
            id = add(btr, nullptr);
            if (id.isNull()) continue;
            if (auto* tbl = AcDbSymbolTable::cast(Store::peek(r.blockTable))) tbl->appendRecordIdRaw(id);
        }
        m_blockIds[&block] = id;
    }
    if (m_db->modelSpaceId().isNull()) addRecord(r.blockTable, new AcDbBlockTableRecord, L"*Model_Space");
    if (m_db->paperSpaceId().isNull()) addRecord(r.blockTable, new AcDbBlockTableRecord, L"*Paper_Space");
}

void Builder::readBlocks() {
    for (const DxfBlock& block : m_doc.blocks) {
        auto it = m_blockIds.find(&block);
        if (it == m_blockIds.end()) continue;
        const AcDbObjectId btrId = it->second;
        AcDbBlockTableRecord* btr = nullptr;
        if (acdbOpenObject(btr, btrId, AcDb::kForWrite) == Acad::eOk) {
            // The base point, assembled like any point (its y and z may come anywhere).
            AcDbDxfItemList items;
            TwoDFlags twoD;
            convert(block.begin, Kind::kEntity, items, twoD);
            for (const AcDbDxfItem& item : items) {
                if (item.code != 10) continue;
                btr->setOrigin(AcGePoint3d(item.point[0], item.point[1], item.point[2]));
                break;
            }
            if (const FileGroup* path = block.begin.find(1); path != nullptr && !path->text.empty())
                btr->setPathName(std::wstring(path->text).c_str());
            if (const FileGroup* comments = block.begin.find(4); comments != nullptr && !comments->text.empty())
                btr->setComments(std::wstring(comments->text).c_str());
            btr->close();
        }
        BlockDelimiters& delimiters = m_extras.blocks[btrId.handle().value()];
        if (delimiters.begin == 0) delimiters.begin = handleFor(&block.begin);
        if (delimiters.end == 0) delimiters.end = block.end.groups.empty() ? newHandle() : handleFor(&block.end);
        readEntities(block.entities, btrId);
    }
}

AcDbObjectId Builder::ownerSpaceOf(const DxfRecord& rec) const {
    if (const FileGroup* owner = rec.find(330)) {
        const AcDbObjectId* it = m_ids.find(handleOfText(owner->text));
        if (it != nullptr && AcDbBlockTableRecord::cast(Store::peek(*it)) != nullptr)
            return *it;
    }
    if (const FileGroup* space = rec.find(67); space != nullptr && space->integer == 1)
        return m_db->paperSpaceId();
    return m_db->modelSpaceId();
}

void Builder::readEntities(const std::vector<DxfRecord>& records, AcDbObjectId blockId) {
    AcDbObjectId complexOwner;
    std::wstring ownerType;
    for (const DxfRecord& rec : records) {
        const std::wstring_view type = rec.type();
        const FileGroup* flags = rec.find(70);
        const int flags70 = flags != nullptr ? static_cast<int>(flags->integer) : 0;
        const bool isPart = type == L"VERTEX" || type == L"ATTRIB" || type == L"SEQEND";
        if (isPart) {
            // Parts follow their complex entity; parts without one (or of another kind) are
            // dropped.
            if (complexOwner.isNull()) continue;
            if ((type == L"VERTEX" && ownerType != L"POLYLINE") ||
                (type == L"ATTRIB" && ownerType != L"INSERT"))
                continue;
            AcDbEntity* owner = nullptr;
            if (acdbOpenAcDbEntity(owner, complexOwner, AcDb::kForRead) != Acad::eOk) continue;
            AcRxClass* cls = classOf(type, flags70, owner);
            owner->close();
            const AcDbObjectId partId = build(rec, Kind::kEntity, cls);
            if (!partId.isNull() && acdbOpenAcDbEntity(owner, complexOwner, AcDb::kForWrite) == Acad::eOk) {
                if (acdbAppendComplexEntityPartRaw(owner, partId) != Acad::eOk) {
                    AcDbObject* part = nullptr;
                    if (acdbOpenAcDbObject(part, partId, AcDb::kForWrite) == Acad::eOk) {
                        part->erase();
                        part->close();
                    }
                }
                owner->close();
            }
            if (type == L"SEQEND") complexOwner.setNull();
            continue;
        }
        complexOwner.setNull();
        AcRxClass* cls = classOf(type, flags70, nullptr);
        const AcDbObjectId id = build(rec, Kind::kEntity, cls);
        if (id.isNull()) continue;
        const AcDbObjectId space = blockId.isNull() ? ownerSpaceOf(rec) : blockId;
        if (auto* btr = AcDbBlockTableRecord::cast(Store::peek(space))) btr->appendEntityIdRaw(id);
        auto* ent = AcDbEntity::cast(Store::peek(id));
        if (ent != nullptr && acdbIsComplexEntity(ent)) {
            complexOwner = id;
            ownerType = type;
        }
    }
}

// ---- Objects -----------------------------------------------------------------------------------

void Builder::readObjects() {
    for (const DxfRecord& rec : m_doc.objects) {
        if (&rec == m_nodRecord) {
            fillRoot(m_store.roots.namedObjects, rec, Kind::kObject);
            continue;
        }
        build(rec, Kind::kObject, classOf(rec.type(), 0, nullptr));
    }
}

// ---- Layouts -----------------------------------------------------------------------------------

AcDbProxyObject* layoutOf(AcDbObjectId id) {
    auto* proxy = AcDbProxyObject::cast(Store::peek(id));
    if (proxy == nullptr || id.isErased() || proxy->proxyData().dxfName != L"LAYOUT") return nullptr;
    return proxy;
}

AcDbBlockTableRecord* spaceRecordOf(AcDbObjectId id) {
    auto* btr = AcDbBlockTableRecord::cast(Store::peek(id));
    return btr != nullptr && !id.isErased() && btr->isLayout() ? btr : nullptr;
}

AcDbObjectId Builder::layoutDictionary() {
    AcDbDictionary* nod = nullptr;
    if (acdbOpenObject(nod, m_store.roots.namedObjects, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id;
    if (nod->getAt(L"ACAD_LAYOUT", id) != Acad::eOk || AcDbDictionary::cast(Store::peek(id)) == nullptr ||
        id.isErased()) {
        id = add(new AcDbDictionary, nullptr);
        AcDbObject* dict = nullptr;
        if (!id.isNull() && acdbOpenAcDbObject(dict, id, AcDb::kForWrite) == Acad::eOk) {
            AcDbObjectId ignored;
            nod->setAt(L"ACAD_LAYOUT", dict, ignored);
            dict->close();
        }
    }
    nod->close();
    return id;
}

// A new paper-space block record under the first free name "*Paper_Space<n>".
AcDbObjectId Builder::newSpaceRecord() {
    const AcDbObjectId tableId = m_store.roots.blockTable;
    std::wstring name;
    for (int n = 0; name.empty() || !acdbcore::findRecordId(tableId, name).isNull(); ++n)
        name = L"*Paper_Space" + std::to_wstring(n);
    auto* btr = new AcDbBlockTableRecord;
    m_filer.setFileItems({AcDbDxfItem::ofText(0, L"BLOCK_RECORD"),
                          AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbSymbolTableRecord"),
                          AcDbDxfItem::ofText(AcDb::kDxfSubclass, L"AcDbBlockTableRecord"),
                          AcDbDxfItem::ofText(AcDb::kDxfName, name)},
                         {});
    if (btr->dxfIn(&m_filer) != Acad::eOk) {
        delete btr;
        return AcDbObjectId();
    }
    const AcDbObjectId id = add(btr, nullptr);
    if (auto* tbl = AcDbSymbolTable::cast(Store::peek(tableId)); tbl != nullptr && !id.isNull())
        tbl->appendRecordIdRaw(id);
    return id;
}

// A new LAYOUT with default plot settings, entered in the layout dictionary.
AcDbObjectId Builder::newLayout(const std::wstring& name, int tabOrder, AcDbObjectId dictId) {
    auto* layout = newLayoutProxy(name, tabOrder, AcDbObjectId());
    const AcDbObjectId id = add(layout, nullptr);
    AcDbDictionary* dict = nullptr;
    if (!id.isNull() && acdbOpenObject(dict, dictId, AcDb::kForWrite) == Acad::eOk) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite) == Acad::eOk) {
            AcDbObjectId ignored;
            dict->setAt(name.c_str(), obj, ignored);
            obj->close();
        }
        dict->close();
    }
    return id;
}

void Builder::pairLayouts() {
    const AcDbObjectId model = m_db->modelSpaceId();
    std::vector<AcDbObjectId> layouts;
    for (AcDbStub* stub : m_store.stubs())
        if (layoutOf(AcDbObjectId(stub)) != nullptr) layouts.emplace_back(stub);
    std::vector<AcDbObjectId> spaces;
    if (auto* tbl = AcDbSymbolTable::cast(Store::peek(m_store.roots.blockTable)))
        for (AcDbObjectId id : tbl->recordIds())
            if (spaceRecordOf(id) != nullptr) spaces.push_back(id);

    std::map<AcDbObjectId, AcDbObjectId> layoutOfSpace;   // block record -> its layout
    std::map<AcDbObjectId, AcDbObjectId> spaceOfLayout;
    auto pair = [&](AcDbObjectId space, AcDbObjectId layout) {
        layoutOfSpace[space] = layout;
        spaceOfLayout[layout] = space;
    };
    auto layoutName = [](AcDbObjectId id) { return layoutNameOf(layoutOf(id)->proxyData()); };
    // The links the layouts give, first come first served.
    for (AcDbObjectId layout : layouts) {
        const ProxyItem* block = layoutGroup(layoutOf(layout)->proxyData(), 330);
        if (block != nullptr && spaceRecordOf(block->item.id) != nullptr && layoutOfSpace.count(block->item.id) == 0)
            pair(block->item.id, layout);
    }
    // Layouts naming a missing block record: the record that names the layout, model space for
    // "Model", else a new paper space; a layout without a block-record group cannot be repaired.
    std::vector<AcDbObjectId> dropped;
    for (AcDbObjectId layout : layouts) {
        if (spaceOfLayout.count(layout) != 0) continue;
        if (layoutGroup(layoutOf(layout)->proxyData(), 330) == nullptr) {
            dropped.push_back(layout);
            continue;
        }
        AcDbObjectId space;
        for (AcDbObjectId s : spaces)
            if (layoutOfSpace.count(s) == 0 && spaceRecordOf(s)->getLayoutId() == layout) space = s;
        if (space.isNull() && win::equalNoCase(layoutName(layout), L"Model") && layoutOfSpace.count(model) == 0)
            space = model;
        if (space.isNull()) space = newSpaceRecord();
        if (!space.isNull()) pair(space, layout);
        else dropped.push_back(layout);
    }
    for (AcDbObjectId layout : dropped) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, layout, AcDb::kForWrite) != Acad::eOk) continue;
        obj->erase();
        obj->close();
    }
    // Model and paper spaces without a layout get one.
    const AcDbObjectId dictId = layoutDictionary();
    int tabOrder = 0;
    std::set<std::wstring> names;
    for (const auto& [layout, space] : spaceOfLayout) {
        if (const ProxyItem* tab = layoutGroup(layoutOf(layout)->proxyData(), 71))
            tabOrder = std::max(tabOrder, static_cast<int>(tab->item.integer));
        names.insert(layoutName(layout));
    }
    for (AcDbObjectId space : spaces) {
        if (layoutOfSpace.count(space) != 0) continue;
        std::wstring name = L"Model";
        if (space != model) {
            for (int n = 1; names.count(name = L"Layout" + std::to_wstring(n)) != 0; ++n) {}
        }
        names.insert(name);
        const AcDbObjectId layout = newLayout(name, space == model ? 0 : ++tabOrder, dictId);
        if (!layout.isNull()) pair(space, layout);
    }
    // Both ends of every pair name each other; layouts belong to the layout dictionary.
    auto* dict = AcDbDictionary::cast(Store::peek(dictId));
    for (const auto& [space, layout] : layoutOfSpace) {
        AcDbProxyObject* proxy = layoutOf(layout);
        layoutGroup(proxy->proxyData(), 330)->item.id = space;
        auto* btr = spaceRecordOf(space);
        if (btr->getLayoutId() != layout) {
            AcDbBlockTableRecord* open = nullptr;
            if (acdbOpenObject(open, space, AcDb::kForWrite) == Acad::eOk) {
                open->setLayoutId(layout);
                open->close();
            }
        }
        if (dict == nullptr) continue;
        if (!dict->has(layout)) {
            std::wstring name = layoutName(layout);
            AcDbDictionary* openDict = nullptr;
            AcDbObject* obj = nullptr;
            if (!name.empty() && !dict->has(name.c_str()) &&
                acdbOpenObject(openDict, dictId, AcDb::kForWrite) == Acad::eOk) {
                if (acdbOpenAcDbObject(obj, layout, AcDb::kForWrite) == Acad::eOk) {
                    AcDbObjectId ignored;
                    openDict->setAt(name.c_str(), obj, ignored);
                    obj->close();
                }
                openDict->close();
            }
        }
        if (acdbcore::stateOf(proxy).owner.isNull()) acdbcore::stateOf(proxy).owner = dictId;
    }
    // The class record of the layouts made here, for files that had none.
    if (!layoutOfSpace.empty() &&
        std::none_of(m_extras.classes.begin(), m_extras.classes.end(),
                     [](const ClassRecord& c) { return c.dxfName == L"LAYOUT"; })) {
        ClassRecord c;
        c.dxfName = L"LAYOUT";
        c.className = L"AcDbLayout";
        c.appName = L"ObjectDBX Classes";
        m_extras.classes.push_back(std::move(c));
    }
}

void Builder::registerApplications() {
    std::set<std::wstring> names;
    for (const AcDbStub* stub : m_store.stubs()) {
        if (stub->object == nullptr) continue;
        for (const acdbcore::XDataApp& app : acdbcore::stateOf(stub->object.get()).xdata)
            names.insert(app.appName);
    }
    for (const std::wstring& name : names) {
        if (name.empty() || !acdbcore::findRecordId(m_store.roots.regAppTable, name).isNull()) continue;
        addRecord(m_store.roots.regAppTable, new AcDbRegAppTableRecord, name.c_str());
    }
}

AcDbObjectId Builder::addOpen(AcDbObject* obj, AcDbDictionary* dict, const wchar_t* key) {
    const AcDbObjectId id = add(obj, nullptr);
    AcDbObject* added = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(added, id, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId ignored;
    dict->setAt(key, added, ignored);
    added->close();
    return id;
}

void Builder::ensureMlineStyles(AcDbDictionary* nod) {
    AcDbObjectId stylesId;
    if (nod->getAt(L"ACAD_MLINESTYLE", stylesId) != Acad::eOk || AcDbDictionary::cast(Store::peek(stylesId)) == nullptr)
        stylesId = addOpen(new AcDbDictionary, nod, L"ACAD_MLINESTYLE");
    AcDbDictionary* styles = nullptr;
    if (stylesId.isNull() || acdbOpenObject(styles, stylesId, AcDb::kForWrite) != Acad::eOk) return;
    if (!styles->has(L"STANDARD")) {
        auto* standard = new AcDbMlineStyle;
        standard->initMlineStyle();
        addOpen(standard, styles, L"STANDARD");
    }
    styles->close();
}

void Builder::finish() {
    // The groups and multi-line style dictionaries every drawing has.
    AcDbDictionary* nod = nullptr;
    if (acdbOpenObject(nod, m_store.roots.namedObjects, AcDb::kForWrite) == Acad::eOk) {
        if (!nod->has(L"ACAD_GROUP")) addOpen(new AcDbDictionary, nod, L"ACAD_GROUP");
        ensureMlineStyles(nod);
        nod->close();
    }
    registerApplications();
    pairLayouts();
    // Every layer has a line type: Continuous where the file (or the layer made for a name the
    // file's entities use) gives none.
    const AcDbObjectId continuous = m_db->continuousLinetype();
    if (auto* layers = AcDbSymbolTable::cast(Store::peek(m_store.roots.layerTable)); layers != nullptr && !continuous.isNull()) {
        for (AcDbObjectId id : layers->recordIds()) {
            auto* layer = AcDbLayerTableRecord::cast(Store::peek(id));
            // linetypeObjectId() answers Continuous for a layer without one: set it for good.
            if (layer == nullptr || layer->linetypeObjectId() != continuous) continue;
            AcDbLayerTableRecord* open = nullptr;
            if (acdbOpenObject(open, id, AcDb::kForWrite) != Acad::eOk) continue;
            open->setLinetypeObjectId(continuous);
            open->close();
        }
    }
    applyHeader(m_doc, m_db, m_extras);

    // Handles of block delimiters are taken too.
    std::uint64_t seed = m_next;
    for (const auto& [btr, d] : m_extras.blocks) seed = std::max({seed, d.begin + 1, d.end + 1});
    seed = std::max(seed, m_store.handseed().value());
    if (const HeaderVariable* v = m_doc.headerVariable(L"$HANDSEED")) {
        for (const FileGroup& g : v->groups)
            if (g.code == 5) seed = std::max(seed, handleOfText(g.text));
    }
    if (m_store.topHandle() != 0) seed = std::max(seed, m_store.topHandle() + 1);
    m_store.setHandseed(AcDbHandle(seed));
}

void Builder::run() {
    for (const DxfRecord& rec : m_doc.classes) {
        ClassRecord c;
        for (const FileGroup& g : rec.groups) {
            switch (g.code) {
            case 1: c.dxfName = g.text; break;
            case 2: c.className = g.text; break;
            case 3: c.appName = g.text; break;
            case 90: c.proxyFlags = static_cast<int>(g.integer); break;
            case 280: c.wasAProxy = g.integer != 0; break;
            case 281: c.isAnEntity = g.integer != 0; break;
            default: break;
            }
        }
        if (!c.dxfName.empty()) m_extras.classes.push_back(std::move(c));
    }
    for (const ClassRecord& c : m_extras.classes) m_classes.emplace(c.dxfName, &c);

    plan();
    readTables();
    completeTables();
    makeBlockRecords();
    readBlocks();
    readEntities(m_doc.entities, AcDbObjectId());
    readObjects();
    finish();
}

}  // namespace

bool isEmptyDatabase(const AcDbDatabase* db) {
    if (db == nullptr) return false;
    const Store& store = db->store();
    const auto& r = store.roots;
    const AcDbObjectId roots[] = {r.blockTable, r.layerTable, r.linetypeTable, r.textStyleTable,
                                  r.regAppTable, r.viewportTable, r.viewTable, r.ucsTable,
                                  r.dimStyleTable, r.namedObjects};
    std::size_t live = 0;
    for (const AcDbStub* stub : store.stubs())
        if (stub->object != nullptr) ++live;
    if (live != std::size(roots)) return false;
    for (AcDbObjectId id : roots) {
        AcDbObject* obj = Store::peek(id);
        if (obj == nullptr) return false;
        if (auto* tbl = AcDbSymbolTable::cast(obj); tbl != nullptr && !tbl->recordIds().empty()) return false;
        if (auto* dict = AcDbDictionary::cast(obj); dict != nullptr && dict->numEntries() != 0) return false;
    }
    return true;
}

void buildDatabase(const DxfDocument& doc, AcDbDatabase* db, DxfExtras& extras) {
    // Reading a drawing is not a change anybody can take back.
    const bool wasDisabled = db->store().undoLog().disabled();
    db->disableUndoRecording(true);
    Builder(doc, db, extras).run();
    db->disableUndoRecording(wasDisabled);
}

}  // namespace acdbdxf
