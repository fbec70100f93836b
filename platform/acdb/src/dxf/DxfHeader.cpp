/*
 * Moves the HEADER section of a DXF file into the database's header and back. A single table,
 * variables(), pairs each known variable with a function that reads its groups and one that writes
 * them, so both directions agree on codes and fields. applyHeader works on a copy of the header,
 * repairs what must not stay empty or crooked and stores it in one step. Variables outside the
 * table are kept in DxfExtras, and writeHeader puts them after the known ones.
 */
#include "dxf/DxfHeader.h"

#include <algorithm>
#include <iterator>

#include <cmath>
#include <functional>
#include <iterator>
#include <set>

#include "AcDbDatabase.h"
#include "core/Lookup.h"
#include "core/Store.h"
#include "dxf/DxfNumber.h"

namespace acdbdxf {

namespace {

using acdbcore::Header;

// The value groups of one variable, as read.
struct Value {
    // Borrowed from the document; a Value must not outlive the variable it was made from.
    const std::vector<FileGroup>* groups = nullptr;

    // The first group with the code wins when a code occurs twice.
    const FileGroup* find(int code) const {
        for (const FileGroup& g : *groups)
            if (g.code == code) return &g;
        return nullptr;
    }
    // When the group is missing or holds no real, `out` is left alone, so the header field keeps
    // the value it had before.
    bool real(int code, double& out) const {
        const FileGroup* g = find(code);
        if (g == nullptr || g->kind != FileValueKind::kReal) return false;
        out = g->real;
        return true;
    }
    bool integer(int code, std::int64_t& out) const {
        const FileGroup* g = find(code);
        if (g == nullptr) return false;
        out = g->isInteger() ? g->integer : 0;
        return true;
    }
    bool text(int code, std::wstring& out) const {
        const FileGroup* g = find(code);
        if (g == nullptr) return false;
        // Copied into a string of its own, independent of the pool behind the group.
        out = g->text;
        return true;
    }
    // x from 10; y and z from 20 and 30 when given.
    bool point(double xyz[3]) const {
        // Without an x there is no point. The results for y and z are ignored on purpose: a
        // missing one leaves the caller's value, which is 0.0 in the variables below.
        if (!real(10, xyz[0])) return false;
        real(20, xyz[1]);
        real(30, xyz[2]);
        return true;
    }
};

// What some variables need besides the header: the tables to look up record names, and the
// database for the handle seed.
struct Context {
    AcDbDatabase* db;
    const acdbcore::Store::Roots& roots;
};

// One known variable: how it is read into the header and written from it.
struct Variable {
    // Includes the leading "$", as it stands in the file, because applyHeader compares it with the
    // name as read.
    const wchar_t* name;
    std::function<void(const Value&, Header&, const Context&)> read;
    std::function<void(const Header&, const Context&, GroupWriter&)> write;
};

// The member pointer is captured together with the code, so one line in the table describes both
// reading and writing.
Variable realVar(const wchar_t* name, int code, double Header::*field) {
    return {name,
            [code, field](const Value& v, Header& h, const Context&) { v.real(code, h.*field); },
            [code, field](const Header& h, const Context&, GroupWriter& out) { out.real(code, h.*field); }};
}

template <class T>
Variable intVar(const wchar_t* name, int code, T Header::*field) {
    return {name,
            [code, field](const Value& v, Header& h, const Context&) {
                std::int64_t i = 0;
                // The cast to T does the conversion for each field type. For a bool, any number
                // but 0 becomes true, which boolVar relies on; a narrower integer type keeps just
                // its low bits.
                if (v.integer(code, i)) h.*field = static_cast<T>(i);
            },
            [code, field](const Header& h, const Context&, GroupWriter& out) {
                out.integer(code, static_cast<std::int64_t>(h.*field));
            }};
}

// A switch: 70, 1 for on and 0 for off; any value other than 0 reads as on.
Variable boolVar(const wchar_t* name, bool Header::*field) { return intVar(name, 70, field); }

// A point or a vector with three coordinates: 10, 20, 30.
template <class T>
Variable point3Var(const wchar_t* name, T Header::*field) {
    return {name,
            [field](const Value& v, Header& h, const Context&) {
                // The zeros stand in for coordinates the file leaves out: groups 10 = 5 and 20 = 7
                // alone give (5, 7, 0).
                double p[3] = {0.0, 0.0, 0.0};
                if (v.point(p)) h.*field = T(p[0], p[1], p[2]);
            },
            [field](const Header& h, const Context&, GroupWriter& out) {
                const T& p = h.*field;
                out.real(10, p.x);
                out.real(20, p.y);
                out.real(30, p.z);
            }};
}

Variable point2Var(const wchar_t* name, AcGePoint2d Header::*field) {
    return {name,
            [field](const Value& v, Header& h, const Context&) {
                double p[3] = {0.0, 0.0, 0.0};
                // A z coordinate in the file is read but dropped.
                if (v.point(p)) h.*field = AcGePoint2d(p[0], p[1]);
            },
            [field](const Header& h, const Context&, GroupWriter& out) {
                const AcGePoint2d& p = h.*field;
                out.real(10, p.x);
                out.real(20, p.y);
            }};
}

// A record named by the variable: read by name from its table, written as its name.
Variable recordVar(const wchar_t* name, int code, AcDbObjectId Header::*field,
                   AcDbObjectId acdbcore::Store::Roots::*table, const wchar_t* fallback) {
    return {name,
            [code, field, table](const Value& v, Header& h, const Context& c) {
                std::wstring text;
                if (!v.text(code, text)) return;
                // The lookup needs the symbol tables, so they must be filled before the header is
                // applied. A name that is not found leaves the id in the header as it was, and
                // applyHeader sees to ids that are still null.
                const AcDbObjectId id = acdbcore::findRecordId(c.roots.*table, text);
                if (!id.isNull()) h.*field = id;
            },
            [code, field, fallback](const Header& h, const Context&, GroupWriter& out) {
                // A null id, or a record without a name, is written as the fallback, so the
                // variable has a usable name even then: $CLAYER becomes "0".
                std::wstring text = (h.*field).isNull() ? L"" : acdbcore::recordName(h.*field);
                out.text(code, text.empty() ? std::wstring(fallback) : text);
            }};
}

// The index counts from 0 while the variable names count from 1, so $USERR1 is userr[0].
Variable userRVar(const wchar_t* name, int index) {
    return {name,
            [index](const Value& v, Header& h, const Context&) { v.real(40, h.userr[index]); },
            [index](const Header& h, const Context&, GroupWriter& out) { out.real(40, h.userr[index]); }};
}

Variable userIVar(const wchar_t* name, int index) {
    return {name,
            [index](const Value& v, Header& h, const Context&) {
                std::int64_t i = 0;
                if (v.integer(70, i)) h.useri[index] = static_cast<Adesk::Int16>(i);
            },
            [index](const Header& h, const Context&, GroupWriter& out) { out.integer(70, h.useri[index]); }};
}

// The order of this list is the order in the written file. It is built on the first call and
// shared afterwards. A variable listed here is not stored in the extras, so adding one also
// changes where its value is kept.
const std::vector<Variable>& variables() {
    using R = acdbcore::Store::Roots;
    static const std::vector<Variable> kVariables = {
        point3Var(L"$INSBASE", &Header::insbase),
        point3Var(L"$EXTMIN", &Header::extmin),
        point3Var(L"$EXTMAX", &Header::extmax),
        point2Var(L"$LIMMIN", &Header::limmin),
        point2Var(L"$LIMMAX", &Header::limmax),
        boolVar(L"$REGENMODE", &Header::regenmode),
        realVar(L"$LTSCALE", 40, &Header::ltscale),
        intVar(L"$ATTMODE", 70, &Header::attmode),
        realVar(L"$TEXTSIZE", 40, &Header::textsize),
        recordVar(L"$TEXTSTYLE", 7, &Header::textstyle, &R::textStyleTable, L"Standard"),
        recordVar(L"$CLAYER", 8, &Header::clayer, &R::layerTable, L"0"),
        recordVar(L"$CELTYPE", 6, &Header::celtype, &R::linetypeTable, L"ByLayer"),
        {L"$CECOLOR",
         [](const Value& v, Header& h, const Context&) {
             std::int64_t i = 0;
             // Color indexes run from 0 (ByBlock) to 256 (ByLayer). Any other number is ignored
             // and the current color stays, as the cast to an unsigned type would turn -1 into
             // 65535.
             if (v.integer(62, i) && i >= 0 && i <= 256) h.cecolor.setColorIndex(static_cast<Adesk::UInt16>(i));
         },
         [](const Header& h, const Context&, GroupWriter& out) { out.integer(62, h.cecolor.colorIndex()); }},
        realVar(L"$CELTSCALE", 40, &Header::celtscale),
        realVar(L"$ELEVATION", 40, &Header::elevation),
        realVar(L"$THICKNESS", 40, &Header::thickness),
        intVar(L"$LUNITS", 70, &Header::lunits),
        intVar(L"$LUPREC", 70, &Header::luprec),
        intVar(L"$AUNITS", 70, &Header::aunits),
        intVar(L"$AUPREC", 70, &Header::auprec),
        boolVar(L"$MIRRTEXT", &Header::mirrtext),
        intVar(L"$PDMODE", 70, &Header::pdmode),
        realVar(L"$PDSIZE", 40, &Header::pdsize),
        boolVar(L"$TILEMODE", &Header::tilemode),
        realVar(L"$ANGBASE", 50, &Header::angbase),
        boolVar(L"$ANGDIR", &Header::angdir),
        {L"$HANDSEED", [](const Value&, Header&, const Context&) {},   // the reader sets it
         [](const Header&, const Context& c, GroupWriter& out) {
             // Taken from the store at the time of writing, not from the header. The entry has an
             // empty read function so that the file's value counts as known and is not written a
             // second time from the extras.
             out.handle(5, c.db->store().handseed().value());
         }},
        userIVar(L"$USERI1", 0), userIVar(L"$USERI2", 1), userIVar(L"$USERI3", 2),
        userIVar(L"$USERI4", 3), userIVar(L"$USERI5", 4),
        userRVar(L"$USERR1", 0), userRVar(L"$USERR2", 1), userRVar(L"$USERR3", 2),
        userRVar(L"$USERR4", 3), userRVar(L"$USERR5", 4),
        point3Var(L"$UCSORG", &Header::ucsorg),
        point3Var(L"$UCSXDIR", &Header::ucsxdir),
        point3Var(L"$UCSYDIR", &Header::ucsydir),
        point3Var(L"$PUCSORG", &Header::pucsorg),
        point3Var(L"$PUCSXDIR", &Header::pucsxdir),
        point3Var(L"$PUCSYDIR", &Header::pucsydir),
        intVar(L"$CELWEIGHT", 370, &Header::celweight),
        intVar(L"$INSUNITS", 70, &Header::insunits),
        intVar(L"$MEASUREMENT", 70, &Header::measurement),
        intVar(L"$PROXYGRAPHICS", 70, &Header::proxygraphics),
    };
    return kVariables;
}

// Variables that describe the file itself: read by the parser, written anew, not kept.
bool isFileVariable(const std::wstring& name) {
    return name == L"$ACADVER" || name == L"$ACADMAINTVER" || name == L"$DWGCODEPAGE";
}

// A UCS from a file is taken only when its axes are perpendicular and not zero (as setUcs
// demands); otherwise the world UCS stays.
void checkUcs(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y) {
    const double lx = x.length(), ly = y.length();
    // The limit for the dot product grows with both lengths, so the test depends on the angle
    // alone. Axes (2,0,0) and (0,3,0) pass and become unit vectors; (1,0,0) and (1,1,0) have a dot
    // product of 1 and fail. The lengths are tested first, which also keeps the divisions below
    // away from zero.
    if (lx > 1e-12 && ly > 1e-12 && std::fabs(x.dotProduct(y)) <= 1e-9 * lx * ly) {
        x = x / lx;
        y = y / ly;
        return;
    }
    // The origin is reset together with the axes, so a bad file gives the complete world system
    // and not a mixture.
    origin = AcGePoint3d();
    x = AcGeVector3d(1.0, 0.0, 0.0);
    y = AcGeVector3d(0.0, 1.0, 0.0);
}

// The value of a variable the database has no member for, as other readers take it: one value
// group, or one point (its x group and the y and z groups that follow). Groups past it (a point
// given twice, a second value) and groups of no value (negative codes) would make the saved file
// unreadable to them; they are dropped. Empty when nothing is left.
std::vector<FileGroup> oneValue(const std::vector<FileGroup>& groups) {
    std::vector<FileGroup> values;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(values), [](const FileGroup& g) { return g.code >= 0; });
    if (values.empty()) return values;
    const int x = values.front().code;
    // The x codes whose y and z follow at a distance of 10 and 20, for instance 11 with 21 and 31.
    const bool point = (x >= 10 && x <= 18) || (x >= 110 && x <= 112) || (x >= 1010 && x <= 1013);
    if (!point) return {values.front()};
    // A point: x, y and, when it follows, z; a point without its y is no value.
    if (values.size() < 2 || values[1].code != x + 10) return {};
    // The third group belongs to the point just when its code is x + 20. In 10, 20, 70 the 70 is
    // dropped and the point has two coordinates.
    const std::size_t count = values.size() > 2 && values[2].code == x + 20 ? 3 : 2;
    return std::vector<FileGroup>(values.begin(), values.begin() + long(count));
}

}  // namespace

// Needs the symbol tables of the database in place, since layers, linetypes and text styles are
// looked up by name. A known variable given twice is read twice, so its later value wins, unlike
// the unknown ones.
void applyHeader(const DxfDocument& doc, AcDbDatabase* db, DxfExtras& extras) {
    acdbcore::Store& store = db->store();
    // Starts from the present header, so a variable the file does not mention keeps its value.
    Header h = store.header();
    const Context context{db, store.roots};
    std::set<std::wstring> seen;
    for (const HeaderVariable& var : doc.header) {
        if (isFileVariable(var.name)) continue;
        const Variable* known = nullptr;
        for (const Variable& v : variables())
            if (var.name == v.name) known = &v;
        if (known == nullptr) {
            // Kept once (a file that sets a variable twice keeps the first).
            // Its texts and bytes are copied out of the file's pool, which goes when the reading ends.
            std::vector<FileGroup> groups = oneValue(var.groups);
            // The name is marked as seen just when a value is left, because the test for empty
            // groups comes first. A first setting without a usable value therefore does not block
            // a later good one.
            if (!groups.empty() && seen.insert(var.name).second) {
                for (FileGroup& g : groups) {
                    g.text = extras.texts.keep(g.text);
                    // The bytes share their storage with the number, so for another kind this
                    // would take the bits of a real or an integer for a pointer and a length.
                    if (g.kind == FileValueKind::kBinary) g.bytes = extras.texts.keep(g.bytes);
                }
                extras.headerVariables.emplace_back(var.name, std::move(groups));
            }
            continue;
        }
        known->read(Value{&var.groups}, h, context);
    }
    // These three ids get a default when neither the old header nor the file gave one. The names
    // are the ones recordVar writes as fallbacks.
    if (h.clayer.isNull()) h.clayer = acdbcore::findRecordId(store.roots.layerTable, L"0");
    if (h.celtype.isNull()) h.celtype = acdbcore::findRecordId(store.roots.linetypeTable, L"ByLayer");
    if (h.textstyle.isNull()) h.textstyle = acdbcore::findRecordId(store.roots.textStyleTable, L"Standard");
    // Done after the loop, because origin and axes come from three separate variables that may
    // stand in any order.
    checkUcs(h.ucsorg, h.ucsxdir, h.ucsydir);
    checkUcs(h.pucsorg, h.pucsxdir, h.pucsydir);
    store.setHeaderRaw(h);
}

void writeHeader(const AcDbDatabase* db, const DxfExtras* extras, GroupWriter& out) {
    const acdbcore::Store& store = db->store();
    // Context holds a non-const pointer for use on reading too. The write functions in the table
    // use it just to ask for the handle seed.
    const Context context{const_cast<AcDbDatabase*>(db), store.roots};
    out.name(0, "SECTION");
    out.name(2, "HEADER");
    out.name(9, "$ACADVER");
    // The version goes with the form of the texts: GroupWriter encodes them in UTF-8, as DXF files
    // have it from AC1021 on.
    out.name(1, "AC1024");
    out.name(9, "$ACADMAINTVER");
    out.integer(70, 6);
    out.name(9, "$DWGCODEPAGE");
    out.name(3, "ANSI_1252");
    for (const Variable& v : variables()) {
        // Each variable is a group 9 with its name, followed by its value groups.
        out.text(9, v.name);
        v.write(store.header(), context, out);
    }
    // Without extras the section holds just the variables above. The names in the extras are
    // neither file variables nor in the table, as applyHeader sorts them out, so nothing is
    // written twice.
    if (extras != nullptr) {
        for (const auto& [name, groups] : extras->headerVariables) {
            out.text(9, name);
            for (const FileGroup& g : groups) {
                // The kind kept with the group decides, not the code, since it tells which member
                // of the shared storage holds the value.
                switch (g.kind) {
                case FileValueKind::kText: out.text(g.code, g.text); break;
                // Written as it was read, because an empty handle text must stay empty; turned
                // into a number it would come out as "0".
                case FileValueKind::kHandle: out.handleText(g.code, g.text); break;
                case FileValueKind::kReal: out.real(g.code, g.real); break;
                case FileValueKind::kInt16:
                case FileValueKind::kInt32:
                case FileValueKind::kInt64:
                case FileValueKind::kBool: out.integer(g.code, g.integer); break;
                case FileValueKind::kBinary: out.binary(g.code, g.bytes.data(), g.bytes.size()); break;
                }
            }
        }
    }
    out.name(0, "ENDSEC");
}

}  // namespace acdbdxf
