#include "dxf/DxfFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbProxyEntity.h"
#include "AcDbProxyGraphics.h"
#include "AcDbProxyObject.h"
#include "AcDbSequenceEnd.h"
#include "AcDbSymbolTable.h"
#include "dbents.h"
#include "core/KeyTable.h"
#include "core/Store.h"
#include "dxf/DxfExtras.h"
#include "dxf/DxfFileReader.h"
#include "dxf/DxfGroupWriter.h"
#include "dxf/DxfHeader.h"
#include "dxf/FileDxfFiler.h"
#include "dxf/ProxyData.h"

namespace acdbdxf {

namespace {

using AcDbDxf::ValueType;
using acdbcore::Store;

constexpr std::size_t kChunkBytes = 127;   // bytes per binary group

// DXF types every reader knows without a CLASSES record.
bool isBuiltInDxfName(const std::wstring& name) {
    static const std::set<std::wstring> kBuiltIn = {
        L"LINE", L"POINT", L"CIRCLE", L"ARC", L"TRACE", L"SOLID", L"TEXT", L"SHAPE", L"BLOCK",
        L"ENDBLK", L"INSERT", L"ATTDEF", L"ATTRIB", L"SEQEND", L"POLYLINE", L"VERTEX", L"3DFACE",
        L"VIEWPORT", L"DIMENSION", L"ELLIPSE", L"SPLINE", L"REGION", L"3DSOLID", L"BODY", L"RAY",
        L"XLINE", L"MTEXT", L"LEADER", L"TOLERANCE", L"MLINE", L"DICTIONARY", L"GROUP",
        L"MLINESTYLE", L"TABLE", L"LAYER", L"LTYPE", L"STYLE", L"VIEW", L"UCS", L"VPORT",
        L"APPID", L"DIMSTYLE", L"BLOCK_RECORD", L"ACAD_PROXY_ENTITY", L"ACAD_PROXY_OBJECT",
        L"OLEFRAME"};
    return kBuiltIn.count(name) != 0;
}

// An object opened for read that closes itself. An object its caller holds open for write is
// written as it is now (it cannot be opened for read meanwhile).
class Opened {
public:
    explicit Opened(AcDbObjectId id) {
        if (acdbOpenAcDbObject(m_obj, id, AcDb::kForRead) == Acad::eOk) {
            m_opened = true;
        } else {
            m_obj = Store::peek(id);
            if (m_obj != nullptr && !m_obj->isWriteEnabled()) m_obj = nullptr;
        }
    }
    ~Opened() {
        if (m_opened) m_obj->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    AcDbObject* get() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    AcDbObject* m_obj = nullptr;
    bool m_opened = false;
};

bool isLive(AcDbObjectId id) { return !id.isNull() && id.isValid() && !id.isErased(); }

bool belongsToObjects(const AcDbObject* obj) {
    return !obj->isKindOf(AcDbEntity::desc()) && !obj->isKindOf(AcDbSymbolTable::desc()) &&
           !obj->isKindOf(AcDbSymbolTableRecord::desc());
}

// The memory filer's ids carry the session number of their database, which means nothing in a
// file (a file filer reads ids by handle alone) and would make every save differ: set it to 0,
// and ids of other databases to null. The stream's layout is AcDbDwgMemoryFiler's: a tag byte
// and its payload per item.
void normalizeFileStream(std::vector<std::uint8_t>& bytes, std::uint64_t session) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::uint8_t tag = bytes[at++];
        std::size_t size = 0;
        switch (tag) {
        case 1: case 2: case 9: size = 1; break;
        case 3: case 4: size = 2; break;
        case 5: case 6: size = 4; break;
        case 7: case 8: case 10: case 19: case 24: size = 8; break;
        case 11: case 13: size = 16; break;
        case 12: case 14: case 15: size = 24; break;
        case 16: {
            std::uint32_t n = 0;
            if (at + 4 > bytes.size()) return;
            std::memcpy(&n, bytes.data() + at, 4);
            size = 4 + n;
            break;
        }
        case 17: {
            std::uint64_t n = 0;
            if (at + 8 > bytes.size()) return;
            std::memcpy(&n, bytes.data() + at, 8);
            size = 8 + static_cast<std::size_t>(n);
            break;
        }
        case 18: {
            std::int16_t n = 0;
            if (at + 2 > bytes.size()) return;
            std::memcpy(&n, bytes.data() + at, 2);
            size = 2 + static_cast<std::size_t>(n < 0 ? 0 : n);
            break;
        }
        case 20: case 21: case 22: case 23: {
            if (at + 16 > bytes.size()) return;
            std::uint64_t idSession = 0;
            std::memcpy(&idSession, bytes.data() + at + 8, 8);
            if (idSession != session) std::memset(bytes.data() + at, 0, 8);   // another database's
            std::memset(bytes.data() + at + 8, 0, 8);
            size = 16;
            break;
        }
        default: return;   // not a stream of that filer: leave the rest as it is
        }
        at += size;
    }
}

// A set of the objects of a drawing by their stubs: one array, no allocation per object.
class StubSet {
public:
    void reserve(std::size_t n) { m_keys.reserve(n); }
    void insert(const AcDbStub* stub) {
        if (stub != nullptr) m_keys.insert(keyOf(stub));
    }
    bool contains(const AcDbStub* stub) const { return stub != nullptr && m_keys.contains(keyOf(stub)); }

private:
    static std::uint64_t keyOf(const AcDbStub* stub) { return reinterpret_cast<std::uintptr_t>(stub); }
    acdbcore::KeyTable<char> m_keys;
};

class Writer {
public:
    Writer(AcDbDatabase* db, int precision, DxfError& error)
        : m_db(db), m_store(db->store()), m_precision(precision), m_error(error),
          m_filer(db, precision), m_idFiler(AcDb::kIdFiler, db), m_tables(precision),
          m_blocks(precision), m_entities(precision), m_objects(precision) {
        if (acdb::proxyGraphics(db) != 0) {
            m_keepProxyGraphics = true;
            if (const acdb::ProxyGraphicsFactory& factory = acdb::proxyGraphicsFactory()) m_graphicsMaker = factory(db);
        }
    }

    bool run(std::string& text);

private:
    // What the file will hold, so that no group names an object it does not: the tables and
    // their live records, the live entities of the live block records (with their parts), and
    // every live object of the OBJECTS section.
    void noteContents();
    bool inFile(AcDbObjectId id) const;
    bool writeObject(AcDbObject* obj, GroupWriter& out, bool dimStyle = false);
    bool writeDwgStream(AcDbObject* obj);
    // Writes the filer's items from index `from` up to `to` (exclusive; all by default).
    void emit(GroupWriter& out, bool dimStyle, std::size_t from, std::size_t to = static_cast<std::size_t>(-1));
    // The proxy graphics the entity is saved with (AcDbProxyGraphics.h); null for none.
    const std::vector<std::uint8_t>* proxyGraphicsOf(AcDbObject* obj);
    // Where the "AcDbEntity" part of the filer's items ends; 0 when there is none.
    std::size_t entityPartEnd() const;
    bool writeEntity(AcDbObjectId id, GroupWriter& out);
    bool writeTables();
    bool writeBlocks();
    bool writeObjects();
    bool visit(AcDbObjectId id);
    // The objects obj owns, in the order its DWG data names them (valid until the next call).
    const AcDbObjectIdArray& ownedIds(const AcDbObject* obj);
    // Keeps what an object written outside OBJECTS owns, for writeObjects.
    void noteOwned(const AcDbObject* obj);
    void writeClasses(GroupWriter& out) const;
    ClassRecord classRecordOf(const std::wstring& name, const DxfExtras* extras) const;
    bool fail(const AcDbObject* obj, Acad::ErrorStatus es, const std::wstring& what);
    // Whether the entity has parts (polylines with vertices, blocks references with
    // attributes): a matter of its class, asked once per class.
    bool isComplex(const AcDbEntity* ent);
    // Whether the object's class owns nothing but an extension dictionary, so that what it owns
    // is known without filing it; asked once per class.
    bool ownsOnlyDictionary(const AcDbObject* obj);

    AcDbDatabase* m_db;
    Store& m_store;
    int m_precision;
    DxfError& m_error;
    FileDxfFiler m_filer;
    AcDbDwgMemoryFiler m_idFiler;   // reused: only the ids it lists are wanted
    GroupWriter m_tables, m_blocks, m_entities, m_objects;

    StubSet m_written;
    StubSet m_contents;                               // tables, records and entities the file holds
    std::vector<AcDbObjectId> m_ownedByOthers;        // owned by what is written outside OBJECTS
    std::vector<std::wstring> m_classOrder;           // DXF names in the order of first use
    std::map<std::wstring, int> m_classCount;
    std::map<std::wstring, const AcDbObject*> m_classSample;   // for names without a live class
    struct ProxyClass {
        std::wstring className, appName;
        int flags = 0;
        bool entity = false;
    };
    std::map<std::wstring, ProxyClass> m_proxyClasses;
    std::unordered_map<const AcRxClass*, bool> m_complexClasses;
    std::unordered_map<const AcRxClass*, bool> m_dictionaryOnlyClasses;
    bool m_keepProxyGraphics = false;
    std::unique_ptr<acdb::ProxyGraphicsMaker> m_graphicsMaker;
    std::unordered_map<const AcRxClass*, bool> m_drawnClasses;   // classes whose graphics are saved
    std::vector<std::uint8_t> m_stream;
};

bool Writer::ownsOnlyDictionary(const AcDbObject* obj) {
    auto [it, added] = m_dictionaryOnlyClasses.try_emplace(obj->isA(), false);
    if (added) {
        // The simple entities of the platform: their data names no object they own beyond the
        // extension dictionary every object may have. Their subclasses may, so the class must
        // match exactly.
        const AcRxClass* const simple[] = {
            AcDbLine::desc(),     AcDbArc::desc(),       AcDbCircle::desc(),
            AcDbEllipse::desc(),  AcDbPolyline::desc(),  AcDbPoint::desc(),
            AcDbText::desc(),     AcDbAttribute::desc(), AcDbAttributeDefinition::desc(),
            AcDbFace::desc(),     AcDbSolid::desc(),     AcDbHatch::desc(),
            AcDbRegion::desc(),   AcDbSequenceEnd::desc()};
        it->second = std::find(std::begin(simple), std::end(simple), obj->isA()) != std::end(simple);
    }
    return it->second;
}

bool Writer::isComplex(const AcDbEntity* ent) {
    auto [it, added] = m_complexClasses.try_emplace(ent->isA(), false);
    if (added) it->second = acdbIsComplexEntity(ent);
    return it->second;
}

bool Writer::fail(const AcDbObject* obj, Acad::ErrorStatus es, const std::wstring& what) {
    if (!m_error) {
        AcDbHandle h;
        if (obj != nullptr) obj->getAcDbHandle(h);
        ACHAR text[17];
        h.getIntoAsciiBuffer(text, 17);
        m_error.status = es;
        m_error.message = L"object " + std::wstring(text) + L": " + what;
    }
    return false;
}

void Writer::noteContents() {
    const auto& r = m_store.roots;
    // Room for every object of the drawing at once, instead of growing as the save goes.
    m_contents.reserve(m_store.stubCount());
    m_written.reserve(m_store.stubCount());
    auto note = [&](AcDbObjectId id) { m_contents.insert(id.stub()); };
    for (AcDbObjectId tableId : {r.viewportTable, r.linetypeTable, r.layerTable, r.textStyleTable,
                                 r.viewTable, r.ucsTable, r.regAppTable, r.dimStyleTable, r.blockTable}) {
        auto* tbl = AcDbSymbolTable::cast(Store::peek(tableId));
        if (tbl == nullptr) continue;
        note(tableId);
        for (AcDbObjectId recId : tbl->recordIds()) {
            if (!isLive(recId)) continue;
            note(recId);
            auto* btr = AcDbBlockTableRecord::cast(Store::peek(recId));
            if (btr == nullptr || tableId != r.blockTable) continue;
            for (AcDbObjectId entId : btr->entityIds()) {
                if (!isLive(entId)) continue;
                note(entId);
                auto* ent = AcDbEntity::cast(Store::peek(entId));
                AcDbObjectIdArray parts;
                AcDbObjectId seqend;
                if (ent == nullptr || !isComplex(ent) ||
                    acdbGetComplexEntityParts(ent, parts, seqend) != Acad::eOk)
                    continue;
                for (int i = 0; i < parts.length(); ++i) note(parts[i]);
                note(seqend);
            }
        }
    }
}

bool Writer::inFile(AcDbObjectId id) const {
    if (!isLive(id) || id.database() != m_db) return false;
    const AcDbObject* obj = Store::peek(id);
    return obj != nullptr && (m_contents.contains(id.stub()) || belongsToObjects(obj));
}

// Writes the filer's items: points as their coordinate groups, ids as handles, binary data in
// chunks.
void Writer::emit(GroupWriter& out, bool dimStyle, std::size_t from, std::size_t to) {
    const AcDbDxfItemList& items = m_filer.items();
    to = std::min(to, items.size());
    for (std::size_t i = from; i < to; ++i) {
        const AcDbDxfItem& item = items[i];
        const int code = item.code;
        const int prec = m_filer.precisionOf(i);
        switch (item.type()) {
        case ValueType::kText: out.text(code, item.text); break;
        case ValueType::kHandle: out.handleText(dimStyle && code == 5 ? 105 : code, item.text); break;
        case ValueType::kReal: out.real(code, item.point[0], prec); break;
        case ValueType::kPoint2d:
        case ValueType::kPoint3d:
            out.real(code, item.point[0], prec);
            out.real(code + 10, item.point[1], prec);
            if (!m_filer.isTwoD(i)) out.real(code + 20, item.point[2], prec);
            break;
        case ValueType::kInt16:
        case ValueType::kInt32:
        case ValueType::kInt64: out.integer(code, item.integer); break;
        case ValueType::kBool: out.integer(code, item.integer != 0 ? 1 : 0); break;
        case ValueType::kBinary: {
            if (item.bytes.empty()) out.binary(code, nullptr, 0);
            for (std::size_t at = 0; at < item.bytes.size(); at += kChunkBytes)
                out.binary(code, item.bytes.data() + at, std::min(kChunkBytes, item.bytes.size() - at));
            break;
        }
        case ValueType::kObjectId: {
            // An object the file does not hold is written as none.
            const AcDbObjectId id = item.id;
            out.handle(code, inFile(id) ? id.handle().value() : 0);
            break;
        }
        case ValueType::kNone:
        case ValueType::kUnknown: break;
        }
    }
}

const std::vector<std::uint8_t>* Writer::proxyGraphicsOf(AcDbObject* obj) {
    if (!m_keepProxyGraphics) return nullptr;
    if (auto* proxy = AcDbProxyEntity::cast(obj)) {
        const std::vector<std::uint8_t>& kept = proxy->proxyData().graphics;
        return kept.empty() ? nullptr : &kept;
    }
    auto* entity = AcDbEntity::cast(obj);
    if (entity == nullptr || m_graphicsMaker == nullptr) return nullptr;
    auto [it, added] = m_drawnClasses.try_emplace(entity->isA(), false);
    if (added) it->second = acdb::hasProxyGraphics(entity);
    if (!it->second) return nullptr;
    m_stream.clear();
    if (!m_graphicsMaker->make(entity, m_stream) || m_stream.empty()) return nullptr;
    return &m_stream;
}

std::size_t Writer::entityPartEnd() const {
    const AcDbDxfItemList& items = m_filer.items();
    std::size_t i = 1;
    while (i < items.size() && !(items[i].code == AcDb::kDxfSubclass && items[i].text == L"AcDbEntity")) ++i;
    if (i == items.size()) return 0;
    for (++i; i < items.size(); ++i)
        if (items[i].code == AcDb::kDxfSubclass || items[i].code == AcDb::kDxfXDataStart ||
            items[i].code >= AcDb::kDxfXdAsciiString)
            break;
    return i;
}

// The DWG data of an object whose class has no DXF form, under its base class's groups.
bool Writer::writeDwgStream(AcDbObject* obj) {
    AcDbDwgMemoryFiler dwg(AcDb::kFileFiler, m_db);
    if (Acad::ErrorStatus es = obj->dwgOut(&dwg); es != Acad::eOk)
        return fail(obj, es, L"its class writes neither DXF nor DWG data");
    m_filer.startWriting();
    AcRxClass* cls = obj->isA();
    const ACHAR* name = cls->dxfName();
    if (name == nullptr || *name == 0) name = cls->name();
    m_filer.writeString(AcDb::kDxfStart, name);
    if (auto* ent = AcDbEntity::cast(obj)) ent->AcDbEntity::dxfOutFields(&m_filer);
    else obj->AcDbObject::dxfOutFields(&m_filer);
    m_filer.writeString(AcDb::kDxfSubclass, kDwgStreamMarker);
    std::vector<std::uint8_t> bytes = dwg.bytes();
    normalizeFileStream(bytes, m_store.sessionNumber());
    m_filer.writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        ads_binary chunk;
        chunk.clen = static_cast<short>(std::min(kChunkBytes, bytes.size() - at));
        chunk.buf = const_cast<char*>(reinterpret_cast<const char*>(bytes.data() + at));
        m_filer.writeBChunk(static_cast<AcDb::DxfCode>(310), chunk);
    }
    if (resbuf* xdata = obj->xData(nullptr)) {
        for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) m_filer.writeItem(*rb);
        acutRelRb(xdata);
    }
    if (m_filer.filerStatus() != Acad::eOk)
        return fail(obj, m_filer.filerStatus(), L"its DWG data could not be written");
    return true;
}

bool Writer::writeObject(AcDbObject* obj, GroupWriter& out, bool dimStyle) {
    m_filer.startWriting();
    Acad::ErrorStatus es = obj->dxfOut(&m_filer);
    if (es != Acad::eOk || m_filer.items().empty()) {
        // No DXF form (status 1 by convention; any refusal is treated alike).
        if (!writeDwgStream(obj)) return false;
    }
    // Proxies go back under the name they stand for.
    const std::wstring* name = &m_filer.items().front().text;
    std::wstring proxyName;
    if (auto* pe = AcDbProxyEntity::cast(obj)) {
        proxyName = pe->originalDxfName();
        name = &proxyName;
        m_proxyClasses[proxyName] = {pe->originalClassName(), pe->applicationDescription(), pe->proxyFlags(), true};
    } else if (auto* po = AcDbProxyObject::cast(obj)) {
        proxyName = po->originalDxfName();
        name = &proxyName;
        m_proxyClasses[proxyName] = {po->originalClassName(), po->applicationDescription(), po->proxyFlags(), false};
    }
    out.text(0, *name);
    const std::size_t split = entityPartEnd();
    const std::vector<std::uint8_t>* graphics = split != 0 ? proxyGraphicsOf(obj) : nullptr;
    if (graphics == nullptr) {
        emit(out, dimStyle, 1);
    } else {
        // The graphics close the "AcDbEntity" part: 92 the byte count, then the bytes.
        emit(out, dimStyle, 1, split);
        out.integer(92, static_cast<std::int64_t>(graphics->size()));
        for (std::size_t at = 0; at < graphics->size(); at += kChunkBytes)
            out.binary(310, graphics->data() + at, std::min(kChunkBytes, graphics->size() - at));
        emit(out, dimStyle, split);
    }

    if (auto it = m_classCount.find(*name); it != m_classCount.end()) {
        ++it->second;
    } else {
        m_classCount.emplace(*name, 1);
        m_classOrder.push_back(*name);
    }
    m_written.insert(obj->objectId().stub());
    return true;
}

bool Writer::writeEntity(AcDbObjectId id, GroupWriter& out) {
    if (!isLive(id)) return true;
    Opened ent(id);
    if (!ent) return true;
    if (!writeObject(ent.get(), out)) return false;
    noteOwned(ent.get());
    auto* entity = AcDbEntity::cast(ent.get());
    if (entity == nullptr || !isComplex(entity)) return true;
    AcDbObjectIdArray parts;
    AcDbObjectId seqend;
    if (acdbGetComplexEntityParts(entity, parts, seqend) != Acad::eOk) return true;
    for (int i = 0; i < parts.length(); ++i) {
        if (!isLive(parts[i])) continue;
        Opened part(parts[i]);
        if (part && !writeObject(part.get(), out)) return false;
        if (part) noteOwned(part.get());
    }
    if (isLive(seqend)) {
        Opened end(seqend);
        if (end && !writeObject(end.get(), out)) return false;
        if (end) noteOwned(end.get());
    }
    return true;
}

bool Writer::writeTables() {
    const auto& r = m_store.roots;
    const AcDbObjectId order[] = {r.viewportTable, r.linetypeTable, r.layerTable,
                                  r.textStyleTable, r.viewTable, r.ucsTable,
                                  r.regAppTable, r.dimStyleTable, r.blockTable};
    GroupWriter& out = m_tables;
    out.name(0, "SECTION");
    out.name(2, "TABLES");
    for (AcDbObjectId tableId : order) {
        Opened table(tableId);
        auto* tbl = AcDbSymbolTable::cast(table.get());
        if (tbl == nullptr) continue;
        const bool dimStyle = tableId == r.dimStyleTable;
        // The table's head: 0 TABLE, 2 <name>, then its groups.
        m_filer.startWriting();
        if (Acad::ErrorStatus es = tbl->dxfOut(&m_filer); es != Acad::eOk)
            return fail(tbl, es, L"the table could not be written");
        out.name(0, "TABLE");
        out.text(2, tbl->dxfTableName());
        emit(out, false, 1);
        m_written.insert(tableId.stub());
        noteOwned(tbl);
        for (AcDbObjectId recId : tbl->recordIds()) {
            if (!isLive(recId)) continue;
            Opened rec(recId);
            if (!rec) continue;
            if (!writeObject(rec.get(), out, dimStyle)) return false;
            noteOwned(rec.get());
        }
        out.name(0, "ENDTAB");
    }
    out.name(0, "ENDSEC");
    return true;
}

bool Writer::writeBlocks() {
    GroupWriter& out = m_blocks;
    out.name(0, "SECTION");
    out.name(2, "BLOCKS");
    m_entities.name(0, "SECTION");
    m_entities.name(2, "ENTITIES");
    DxfExtras* extras = extrasOf(m_db, true);
    Opened table(m_store.roots.blockTable);
    auto* tbl = AcDbSymbolTable::cast(table.get());
    const AcDbObjectId model = m_db->modelSpaceId();
    const AcDbObjectId paper = m_db->paperSpaceId();
    std::vector<AcDbObjectId> spaces;
    if (tbl != nullptr) {
        for (AcDbObjectId btrId : tbl->recordIds()) {
            if (!isLive(btrId)) continue;
            Opened rec(btrId);
            auto* btr = AcDbBlockTableRecord::cast(rec.get());
            if (btr == nullptr) continue;
            // The delimiters' handles: as read, or taken from the handle seed once.
            BlockDelimiters& d = extras->blocks[btrId.handle().value()];
            if (d.begin == 0 || d.end == 0) {
                const std::uint64_t seed = m_store.handseed().value();
                d.begin = seed;
                d.end = seed + 1;
                m_store.setHandseed(AcDbHandle(seed + 2));
            }
            const std::wstring name = btr->nameText();
            const bool isPaper = btrId == paper;
            out.name(0, "BLOCK");
            out.handle(5, d.begin);
            out.handle(330, btrId.handle().value());
            out.name(100, "AcDbEntity");
            if (isPaper) out.integer(67, 1);
            out.name(8, "0");
            out.name(100, "AcDbBlockBegin");
            out.text(2, name);
            int flags = 0;
            if (btr->isAnonymous()) flags |= 1;
            if (btr->hasAttributeDefinitions()) flags |= 2;
            if (btr->isFromExternalReference()) flags |= 4;
            out.integer(70, flags);
            const AcGePoint3d origin = btr->origin();
            out.real(10, origin.x);
            out.real(20, origin.y);
            out.real(30, origin.z);
            out.text(3, name);
            ACHAR* path = nullptr;
            btr->pathName(path);
            out.text(1, path != nullptr ? path : L"");
            std::free(path);
            ACHAR* comments = nullptr;
            btr->comments(comments);
            if (comments != nullptr && *comments != 0) out.text(4, comments);
            std::free(comments);
            const bool toEntities = btrId == model || btrId == paper;
            if (toEntities) {
                spaces.push_back(btrId);
            } else {
                for (AcDbObjectId entId : btr->entityIds())
                    if (!writeEntity(entId, out)) return false;
            }
            out.name(0, "ENDBLK");
            out.handle(5, d.end);
            out.handle(330, btrId.handle().value());
            out.name(100, "AcDbEntity");
            if (isPaper) out.integer(67, 1);
            out.name(8, "0");
            out.name(100, "AcDbBlockEnd");
        }
    }
    out.name(0, "ENDSEC");
    // Model space first, then paper space.
    std::stable_partition(spaces.begin(), spaces.end(), [&](AcDbObjectId a) { return a == model; });
    for (AcDbObjectId spaceId : spaces) {
        Opened rec(spaceId);
        auto* btr = AcDbBlockTableRecord::cast(rec.get());
        if (btr == nullptr) continue;
        for (AcDbObjectId entId : btr->entityIds())
            if (!writeEntity(entId, m_entities)) return false;
    }
    m_entities.name(0, "ENDSEC");
    return true;
}

const AcDbObjectIdArray& Writer::ownedIds(const AcDbObject* obj) {
    m_idFiler.clear();
    obj->dwgOut(&m_idFiler);
    return m_idFiler.ownedIds();
}

void Writer::noteOwned(const AcDbObject* obj) {
    if (ownsOnlyDictionary(obj)) {
        if (const AcDbObjectId dict = obj->extensionDictionary(); !dict.isNull())
            m_ownedByOthers.push_back(dict);
        return;
    }
    const AcDbObjectIdArray& owned = ownedIds(obj);
    m_ownedByOthers.insert(m_ownedByOthers.end(), owned.begin(), owned.end());
}

// Writes the object and, depth first, the objects it owns.
bool Writer::visit(AcDbObjectId id) {
    if (!isLive(id) || id.database() != m_db) return true;
    std::vector<AcDbObjectId> owned;
    if (!m_written.contains(id.stub())) {
        Opened obj(id);
        if (!obj || !belongsToObjects(obj.get())) return true;
        if (!writeObject(obj.get(), m_objects)) return false;
        const AcDbObjectIdArray& children = ownedIds(obj.get());
        owned.assign(children.begin(), children.end());
    }
    for (AcDbObjectId child : owned)
        if (!visit(child)) return false;
    return true;
}

bool Writer::writeObjects() {
    m_objects.name(0, "SECTION");
    m_objects.name(2, "OBJECTS");
    if (!visit(m_store.roots.namedObjects)) return false;
    // What the tables, records and entities own (extension dictionaries and their content).
    for (AcDbObjectId child : m_ownedByOthers)
        if (!visit(child)) return false;
    // Objects nobody owns, in handle order.
    std::vector<AcDbObjectId> rest;
    for (AcDbStub* stub : m_store.stubs())
        if (stub->object != nullptr && !m_written.contains(stub)) rest.push_back(AcDbObjectId(stub));
    for (AcDbObjectId id : rest)
        if (!visit(id)) return false;
    m_objects.name(0, "ENDSEC");
    return true;
}

// The CLASSES record of a DXF name: from the class registered under it; else as the file the
// drawing came from had it; else from a proxy that stands for it; else from a class registered
// without a DXF name (whose objects are written under its C++ name).
ClassRecord Writer::classRecordOf(const std::wstring& name, const DxfExtras* extras) const {
    ClassRecord rec;
    rec.dxfName = name;
    auto fromClass = [&](const AcRxClass* cls) {
        rec.className = cls->name();
        rec.appName = cls->appName();
        rec.proxyFlags = cls->proxyFlags();
        rec.isAnEntity = cls->isDerivedFrom(AcDbEntity::desc());
    };
    if (AcRxClass* cls = acdbClassForDxfRecord(name.c_str(), 0, nullptr)) {
        fromClass(cls);
        return rec;
    }
    if (extras != nullptr) {
        for (const ClassRecord& c : extras->classes)
            if (c.dxfName == name) return c;
    }
    if (auto it = m_proxyClasses.find(name); it != m_proxyClasses.end()) {
        rec.className = it->second.className.empty() ? name : it->second.className;
        rec.appName = it->second.appName;
        rec.proxyFlags = it->second.flags;
        rec.isAnEntity = it->second.entity;
        rec.wasAProxy = true;
        return rec;
    }
    if (AcRxClass* cls = acrxFindClass(name.c_str())) fromClass(cls);
    if (rec.className.empty()) rec.className = name;
    return rec;
}

void Writer::writeClasses(GroupWriter& out) const {
    const DxfExtras* extras = extrasOf(m_db, false);
    std::vector<std::wstring> names;
    std::set<std::wstring> listed;
    auto consider = [&](const std::wstring& name) {
        if (name.empty() || isBuiltInDxfName(name) || !listed.insert(name).second) return;
        names.push_back(name);
    };
    if (extras != nullptr)
        for (const ClassRecord& c : extras->classes) consider(c.dxfName);
    for (const std::wstring& name : m_classOrder) consider(name);

    out.name(0, "SECTION");
    out.name(2, "CLASSES");
    for (const std::wstring& name : names) {
        const ClassRecord rec = classRecordOf(name, extras);
        auto count = m_classCount.find(name);
        out.name(0, "CLASS");
        out.text(1, rec.dxfName);
        out.text(2, rec.className);
        out.text(3, rec.appName);
        out.integer(90, rec.proxyFlags);
        out.integer(91, count != m_classCount.end() ? count->second : 0);
        out.integer(280, rec.wasAProxy ? 1 : 0);
        out.integer(281, rec.isAnEntity ? 1 : 0);
    }
    out.name(0, "ENDSEC");
}

bool Writer::run(std::string& text) {
    noteContents();
    if (!writeTables()) return false;
    if (!writeBlocks()) return false;
    if (!writeObjects()) return false;
    GroupWriter out(m_precision);
    writeHeader(m_db, extrasOf(m_db, false), out);
    writeClasses(out);
    GroupWriter end(m_precision);
    end.name(0, "EOF");
    // The sections side by side, each byte copied once.
    const GroupWriter* const parts[] = {&out, &m_tables, &m_blocks, &m_entities, &m_objects, &end};
    std::size_t size = 0;
    for (const GroupWriter* part : parts) size += part->size();
    text.clear();
    text.reserve(size);
    for (const GroupWriter* part : parts) part->appendTo(text);
    return true;
}

}  // namespace

bool writeDxfText(AcDbDatabase* db, int precision, std::string& text, DxfError& error) {
    error = DxfError();
    if (precision <= 0 || precision > 16) precision = 16;
    Writer writer(db, precision, error);
    return writer.run(text);
}

}  // namespace acdbdxf
