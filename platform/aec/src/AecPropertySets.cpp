/*
 * Keeps property data formats, pick lists, property set definitions and the property sets attached
 * to objects, and files them to DWG and DXF. A definition gives each property a numeric id; a set
 * points to its definition and stores only the values set on it, under those ids. Reading a value
 * starts at the definition: a formula is worked out from the owning object through the query
 * registry, otherwise the stored value counts, and failing that the default text. Sets sit in a
 * dictionary below the object's extension dictionary, keyed by definition name.
 */
#include "AecPropertySets.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "AecDictionaries.h"
#include "AecFiling.h"
#include "win/text.h"

namespace {

// ---- filing of texts lists and variants ----------------------------------------------------

void writeTexts(AcDbDwgFiler* filer, const std::vector<std::wstring>& texts) {
    // The count goes first because readTexts has no other way to know where the list ends.
    filer->writeInt32(static_cast<Adesk::Int32>(texts.size()));
    for (const std::wstring& t : texts) filer->writeString(t);
}

// A zero or negative count gives an empty list. A read that fails halfway leaves the texts read so
// far in the vector, so callers pass a local and move it into the object only on success.
Acad::ErrorStatus readTexts(AcDbDwgFiler* filer, std::vector<std::wstring>& texts) {
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    texts.clear();
    // The list grows one text at a time, so a count larger than the data ends at the first failed
    // read.
    for (Adesk::Int32 i = 0; i < count; ++i) {
        std::wstring t;
        if (filer->readString(t) != Acad::eOk) return filer->filerStatus();
        texts.push_back(std::move(t));
    }
    return Acad::eOk;
}

// The dxfInFields methods here build their lists from the text groups and pass over the count. Two
// lists in one section are therefore told apart by textCode alone, such as 1 and 2 in a list
// definition.
void writeTexts(AcDbDxfFiler* filer, int countCode, int textCode, const std::vector<std::wstring>& texts) {
    filer->writeInt32(aecdb::dxf(countCode), static_cast<Adesk::Int32>(texts.size()));
    for (const std::wstring& t : texts) filer->writeString(aecdb::dxf(textCode), t.c_str());
}

void writeVariant(AcDbDwgFiler* filer, const _variant_t& v) {
    // The type comes first and decides what follows, which is the order readVariant relies on. An
    // array writes its element count and then each element as a full variant, so nested arrays
    // come out by recursion. An empty variant is its type alone.
    filer->writeInt16(static_cast<Adesk::Int16>(v.vt));
    if (v.vt == VT_BSTR) filer->writeString(v.bstrVal);
    else if (v.vt == VT_R8) filer->writeDouble(v.dblVal);
    else if (v.vt == VT_I4) filer->writeInt32(v.lVal);
    else if (v.isArray()) {
        filer->writeInt32(v.elementCount());
        for (long i = 0; i < v.elementCount(); ++i) {
            _variant_t e;
            v.getElement(i, e);
            writeVariant(filer, e);
        }
    }
}

// Reads what the DWG writeVariant wrote. Arrays may nest eight deep: depth runs from 0 to 7 for
// them, and an array at depth 8 ends in eInvalidInput, which bounds the recursion on damaged data.
Acad::ErrorStatus readVariant(AcDbDwgFiler* filer, _variant_t& v, int depth = 0) {
    Adesk::Int16 vt = 0;
    if (filer->readInt16(&vt) != Acad::eOk) return filer->filerStatus();
    if (vt == VT_BSTR) {
        std::wstring t;
        // The payload reads are not tested one by one; the filerStatus returned at the end reports
        // on them.
        filer->readString(t);
        v = _variant_t(t);
    } else if (vt == VT_R8) {
        double d = 0.0;
        filer->readDouble(&d);
        v = _variant_t(d);
    } else if (vt == VT_I4) {
        Adesk::Int32 i = 0;
        filer->readInt32(&i);
        v = _variant_t(i);
    } else if (vt == (VT_ARRAY | VT_VARIANT) && depth < 8) {
        Adesk::Int32 count = 0;
        if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
        // A negative count is taken as an empty array.
        std::vector<_variant_t> elements(static_cast<std::size_t>(std::max<Adesk::Int32>(count, 0)));
        for (_variant_t& e : elements)
            if (Acad::ErrorStatus es = readVariant(filer, e, depth + 1); es != Acad::eOk) return es;
        v = _variant_t(std::move(elements));
    } else if (vt == VT_EMPTY) {
        v = _variant_t();
    } else {
        // The length of an unknown type's payload is unknown too, so the reader cannot step over
        // it and has to give up.
        return Acad::eInvalidInput;
    }
    return filer->filerStatus();
}

void writeVariant(AcDbDxfFiler* filer, const _variant_t& v) {
    // Every payload type has its own group code, which lets the reader check the code against the
    // type. The integer 3 goes out as group 70 with VT_I4 and then group 93 with 3.
    filer->writeInt16(aecdb::dxf(70), static_cast<Adesk::Int16>(v.vt));
    if (v.vt == VT_BSTR) filer->writeString(aecdb::dxf(1), v.bstrVal);
    else if (v.vt == VT_R8) filer->writeDouble(aecdb::dxf(40), v.dblVal);
    else if (v.vt == VT_I4) filer->writeInt32(aecdb::dxf(93), v.lVal);
    else if (v.isArray()) {
        filer->writeInt32(aecdb::dxf(94), v.elementCount());
        for (long i = 0; i < v.elementCount(); ++i) {
            _variant_t e;
            v.getElement(i, e);
            writeVariant(filer, e);
        }
    }
}

// A DXF group kept for reading after the section is read whole.
struct Group {
    // The code tells which of the other fields groupOf has filled; the rest keep their defaults.
    int code;
    std::wstring text;
    double real = 0.0;
    long integer = 0;
    AcDbObjectId id;
};

// Chooses the member of the resval union by the range of the group code, since reading another
// member would give a meaningless value. The 16-bit and boolean ranges are in rint, 90 to 99 in
// rlong. A code outside the ranges keeps only its number.
Group groupOf(const resbuf& rb) {
    Group g{};
    g.code = rb.restype;
    const int c = rb.restype;
    if (c >= 0 && c <= 9) g.text = aecdb::textOf(rb);
    else if (c >= 40 && c <= 59) g.real = rb.resval.rreal;
    else if ((c >= 60 && c <= 79) || (c >= 290 && c <= 299)) g.integer = rb.resval.rint;
    else if (c >= 90 && c <= 99) g.integer = rb.resval.rlong;
    else if (c >= 320 && c <= 369) g.id = aecdb::idOf(rb);
    return g;
}

// Reads a variant from groups[at...]; false for a malformed one.
bool readVariant(const std::vector<Group>& groups, std::size_t& at, _variant_t& v, int depth = 0) {
    // On success at stands behind the last group of the value, so the caller can go straight on.
    // An array of 3 and 2.5 takes six groups: 70, 94 with 2, 70, 93 with 3, 70, and 40 with 2.5.
    if (at >= groups.size() || groups[at].code != 70) return false;
    const long vt = groups[at++].integer;
    // An empty value has no payload group, so it must be settled before the code below consumes
    // one.
    if (vt == VT_EMPTY) {
        v = _variant_t();
        return true;
    }
    if (vt == (VT_ARRAY | VT_VARIANT)) {
        if (depth > 8 || at >= groups.size() || groups[at].code != 94) return false;
        const long count = groups[at++].integer;
        std::vector<_variant_t> elements;
        // Elements are added as they are read, so a count beyond the groups present ends with
        // false from the nested call.
        for (long i = 0; i < count; ++i) {
            _variant_t e;
            if (!readVariant(groups, at, e, depth + 1)) return false;
            elements.push_back(std::move(e));
        }
        v = _variant_t(std::move(elements));
        return true;
    }
    if (at >= groups.size()) return false;
    const Group& g = groups[at++];
    // Type and group code must agree: VT_BSTR followed by group 40 is malformed.
    if (vt == VT_BSTR && g.code == 1) v = _variant_t(g.text);
    else if (vt == VT_R8 && g.code == 40) v = _variant_t(g.real);
    else if (vt == VT_I4 && g.code == 93) v = _variant_t(static_cast<std::int32_t>(g.integer));
    else return false;
    return true;
}

// The groups of one subclass section.
Acad::ErrorStatus readSection(AcDbDxfFiler* filer, const ACHAR* subclass, std::vector<Group>& groups) {
    // A value spans several groups and may nest, so the section is gathered whole. readVariant can
    // then walk it by index instead of keeping its state between callbacks.
    return aecdb::readGroups(filer, subclass, [&](const resbuf& rb) { groups.push_back(groupOf(rb)); });
}

// Numbers as text without trailing zeros.
std::wstring numberText(double value) {
    wchar_t buffer[64] = {};
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as 0.3. Very
    // large and very small numbers get an exponent.
    std::swprintf(buffer, 64, L"%.15g", value);
    return buffer;
}

// The text of a value a query answered: text, or a number.
std::wstring queryText(const _variant_t& v) {
    if (v.vt == VT_BSTR) return v.bstrVal;
    if (v.vt == VT_R8) return numberText(v.dblVal);
    if (v.vt == VT_I4) return std::to_wstring(v.lVal);
    // An empty variant or an array adds nothing to the formula's text.
    return {};
}

// The formula with each "[Name]" replaced by the query value for the object.
std::wstring evaluate(const std::wstring& formula, const AcDbObject* object) {
    // If the queries answer 1.26 for Width and 1.51 for Height, "[Width] x [Height]" becomes "1.26
    // x 1.51". Names are replaced but nothing is calculated, and text put in for a name is not
    // scanned for brackets again.
    std::wstring out;
    for (std::size_t at = 0; at < formula.size();) {
        const std::size_t open = formula.find(L'[', at);
        const std::size_t close = open == std::wstring::npos ? std::wstring::npos : formula.find(L']', open);
        // Without a complete pair of brackets the rest is plain text and is copied as it stands.
        if (close == std::wstring::npos) {
            out += formula.substr(at);
            break;
        }
        out += formula.substr(at, open - at);
        _variant_t value;
        const std::wstring name = formula.substr(open + 1, close - open - 1);
        // With no object, or with a name that gets no answer, the bracketed part drops out of the
        // text and the evaluation goes on.
        if (object != nullptr && AecQueryRegistry::instance()->getData(object, name.c_str(), value) == Acad::eOk)
            out += queryText(value);
        at = close + 1;
    }
    return out;
}

}  // namespace

// ---- data formats ------------------------------------------------------------------------

int AecDbPropertyDataFormat::precision() const { assertReadEnabled(); return m_precision; }

Acad::ErrorStatus AecDbPropertyDataFormat::setPrecision(int decimals) {
    // Refused before the object is touched, so the old precision stays.
    if (decimals < 0 || decimals > 15) return Acad::eInvalidInput;
    assertWriteEnabled();
    m_precision = decimals;
    return Acad::eOk;
}

// Turns a value into text: 3.14159 with a precision of 2 becomes "3.14". Text and integers ignore
// the precision. When the result is false, as for an empty value, text is left as it was.
bool AecDbPropertyDataFormat::format(const _variant_t& value, std::wstring& text) const {
    assertReadEnabled();
    _variant_t v = value;
    // An array is shown through its element at index 1, counted from 0. If getElement cannot
    // supply it, there is nothing to format.
    if (v.isArray() && !value.getElement(1, v)) return false;
    wchar_t buffer[64] = {};
    switch (v.vt) {
    case VT_BSTR: text = v.bstrVal; return true;
    case VT_R8: std::swprintf(buffer, 64, L"%.*f", m_precision, v.dblVal); text = buffer; return true;
    case VT_I4: text = std::to_wstring(v.lVal); return true;
    default: return false;
    }
}

Acad::ErrorStatus AecDbPropertyDataFormat::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    // DWG fields carry no codes, so dwgInFields must read in exactly this order: the base record,
    // the version of this class, then its own data.
    aecdb::writeVersion(filer);
    filer->writeInt32(m_precision);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertyDataFormat::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbPropertyDataFormat::desc());
    AecDbVersionScope versions(filer, this, AecDbPropertyDataFormat::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbPropertyDataFormat::desc()); es != Acad::eOk) return es;
    // Read into a local, so that a failed read keeps the current precision.
    Adesk::Int32 precision = 0;
    if (filer->readInt32(&precision) != Acad::eOk) return filer->filerStatus();
    m_precision = precision;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertyDataFormat::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    // The marker opens this class's section, and dxfInFields asks readGroups for the same name.
    // The two must stay equal.
    filer->writeString(AcDb::kDxfSubclass, L"AecDbPropertyDataFormat");
    filer->writeInt16(aecdb::dxf(70), static_cast<Adesk::Int16>(m_precision));
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertyDataFormat::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // Starts from the current precision, so a section without group 70 changes nothing.
    int precision = m_precision;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbPropertyDataFormat", [&](const resbuf& rb) {
        if (rb.restype == 70) precision = rb.resval.rint;
    });
    if (es != Acad::eOk) return es;
    // The same range as in setPrecision, tested before the member is written.
    if (precision < 0 || precision > 15) return filer->setError(Acad::eInvalidDxfCode, L"AecDbPropertyDataFormat: bad decimals");
    m_precision = precision;
    return Acad::eOk;
}

// ---- list definitions ----------------------------------------------------------------------

const std::vector<std::wstring>& AecDbListDefinition::appliesTo() const { assertReadEnabled(); return m_appliesTo; }
const std::vector<std::wstring>& AecDbListDefinition::items() const { assertReadEnabled(); return m_items; }

// Replaces the whole list. The names are kept as given, without looking the classes up.
Acad::ErrorStatus AecDbListDefinition::setAppliesTo(const std::vector<std::wstring>& classNames) {
    assertWriteEnabled();
    m_appliesTo = classNames;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbListDefinition::addItem(const ACHAR* item) {
    if (item == nullptr) return Acad::eInvalidInput;
    // The comparison is exact, so "Oak" and "oak" can both be in the list. The write assertion
    // comes after the checks, so a refused item does not mark the object as modified.
    if (std::find(m_items.begin(), m_items.end(), item) != m_items.end()) return Acad::eDuplicateKey;
    assertWriteEnabled();
    m_items.emplace_back(item);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbListDefinition::removeItem(const ACHAR* item) {
    // A null item counts as one that is not in the list and gives eKeyNotFound.
    const auto it = item != nullptr ? std::find(m_items.begin(), m_items.end(), item) : m_items.end();
    if (it == m_items.end()) return Acad::eKeyNotFound;
    assertWriteEnabled();
    m_items.erase(it);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbListDefinition::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    // Classes first, then items: nothing in the data names the two lists, so dwgInFields depends
    // on this order.
    writeTexts(filer, m_appliesTo);
    writeTexts(filer, m_items);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbListDefinition::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbListDefinition::desc());
    AecDbVersionScope versions(filer, this, AecDbListDefinition::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbListDefinition::desc()); es != Acad::eOk) return es;
    // Both lists are read whole before either member changes, so a failure in between cannot leave
    // new classes beside old items.
    std::vector<std::wstring> appliesTo, items;
    if (Acad::ErrorStatus es = readTexts(filer, appliesTo); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readTexts(filer, items); es != Acad::eOk) return es;
    m_appliesTo = std::move(appliesTo);
    m_items = std::move(items);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbListDefinition::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbListDefinition");
    writeTexts(filer, 90, 1, m_appliesTo);
    writeTexts(filer, 91, 2, m_items);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbListDefinition::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    std::vector<std::wstring> appliesTo, items;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbListDefinition", [&](const resbuf& rb) {
        // The group code sorts the texts into the two lists, and each list keeps the order of the
        // file. The counts in 90 and 91 are passed over.
        if (rb.restype == 1) appliesTo.push_back(aecdb::textOf(rb));
        if (rb.restype == 2) items.push_back(aecdb::textOf(rb));
    });
    if (es != Acad::eOk) return es;
    m_appliesTo = std::move(appliesTo);
    m_items = std::move(items);
    return Acad::eOk;
}

// ---- property-set definitions --------------------------------------------------------------

const std::vector<std::wstring>& AecDbPropertySetDef::appliesTo() const { assertReadEnabled(); return m_appliesTo; }
bool AecDbPropertySetDef::appliesToFlag() const { assertReadEnabled(); return m_flag; }
const std::vector<AecPropertyDef>& AecDbPropertySetDef::properties() const { assertReadEnabled(); return m_properties; }

Acad::ErrorStatus AecDbPropertySetDef::setAppliesTo(const std::vector<std::wstring>& classNames, bool flag) {
    assertWriteEnabled();
    m_appliesTo = classNames;
    m_flag = flag;
    return Acad::eOk;
}

// Walks from the class up through its parents, so a definition for AcDbEntity also covers
// AcDbLine. Names must match in case, and an empty list fits no class.
bool AecDbPropertySetDef::appliesToClass(const AcRxClass* cls) const {
    assertReadEnabled();
    for (; cls != nullptr; cls = cls->myParent())
        for (const std::wstring& name : m_appliesTo)
            if (name == cls->name()) return true;
    return false;
}

// Names match without regard to case, unlike the items of a list definition. The result points
// into the definition's own vector, so it must not be used after a property is added or the
// definition is closed.
const AecPropertyDef* AecDbPropertySetDef::findProperty(const ACHAR* name) const {
    assertReadEnabled();
    if (name == nullptr) return nullptr;
    for (const AecPropertyDef& p : m_properties)
        if (win::equalNoCase(p.name.c_str(), name)) return &p;
    return nullptr;
}

// Manual and formula properties both end here, so they share one run of ids and one set of names.
// The caller's id is written only on success.
Acad::ErrorStatus AecDbPropertySetDef::addProperty(AecPropertyDef def, Adesk::Int32& id) {
    if (def.name.empty()) return Acad::eInvalidInput;
    if (findProperty(def.name.c_str()) != nullptr) return Acad::eDuplicateKey;
    assertWriteEnabled();
    // Takes one above the highest id in use, starting at 1: ids 1, 2 and 5 give 6. Property sets
    // store their values under this id, so two properties of a definition must not share one.
    Adesk::Int32 next = 1;
    for (const AecPropertyDef& p : m_properties) next = std::max(next, p.id + 1);
    def.id = id = next;
    m_properties.push_back(std::move(def));
    return Acad::eOk;
}

// A null name becomes an empty one, which addProperty refuses with eInvalidInput. A null default
// text simply becomes empty.
Acad::ErrorStatus AecDbPropertySetDef::addManualProperty(const ACHAR* name, int dataType, Adesk::Int32& id,
                                                         AcDbObjectId dataFormatId, AcDbObjectId listDefId,
                                                         const ACHAR* defaultText) {
    AecPropertyDef def;
    def.name = name != nullptr ? name : L"";
    def.dataType = dataType;
    def.dataFormatId = dataFormatId;
    def.listDefId = listDefId;
    def.defaultText = defaultText != nullptr ? defaultText : L"";
    return addProperty(std::move(def), id);
}

Acad::ErrorStatus AecDbPropertySetDef::addFormulaProperty(const ACHAR* name, const ACHAR* formula, Adesk::Int32& id) {
    AecPropertyDef def;
    def.name = name != nullptr ? name : L"";
    // evaluate returns a string, so the type of a formula property is fixed as text.
    def.dataType = kAecText;
    def.isFormula = true;
    def.formula = formula != nullptr ? formula : L"";
    return addProperty(std::move(def), id);
}

Acad::ErrorStatus AecDbPropertySetDef::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    filer->writeBoolean(m_flag);
    writeTexts(filer, m_appliesTo);
    filer->writeInt32(static_cast<Adesk::Int32>(m_properties.size()));
    // Eight fields for each property, which dwgInFields reads back in the same order. A field
    // added on one side only would shift everything behind it.
    for (const AecPropertyDef& p : m_properties) {
        filer->writeString(p.name);
        filer->writeInt32(p.id);
        filer->writeInt32(p.dataType);
        filer->writeString(p.defaultText);
        // Hard pointers keep the list and the data format from being purged while a definition
        // refers to them.
        filer->writeHardPointerId(p.listDefId);
        filer->writeHardPointerId(p.dataFormatId);
        filer->writeBoolean(p.isFormula);
        filer->writeString(p.formula);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertySetDef::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbPropertySetDef::desc());
    AecDbVersionScope versions(filer, this, AecDbPropertySetDef::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbPropertySetDef::desc()); es != Acad::eOk) return es;
    Adesk::Boolean flag = false;
    std::vector<std::wstring> appliesTo;
    std::vector<AecPropertyDef> properties;
    Adesk::Int32 count = 0;
    filer->readBoolean(&flag);
    if (Acad::ErrorStatus es = readTexts(filer, appliesTo); es != Acad::eOk) return es;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AecPropertyDef p;
        Adesk::Int32 type = 0;
        AcDbHardPointerId list, format;
        Adesk::Boolean formula = false;
        filer->readString(p.name);
        filer->readInt32(&p.id);
        filer->readInt32(&type);
        filer->readString(p.defaultText);
        filer->readHardPointerId(&list);
        filer->readHardPointerId(&format);
        filer->readBoolean(&formula);
        if (filer->readString(p.formula) != Acad::eOk) return filer->filerStatus();
        p.dataType = type, p.listDefId = list, p.dataFormatId = format, p.isFormula = formula;
        properties.push_back(std::move(p));
    }
    // The members change only after the last property is read, so a record that breaks off leaves
    // them as they were.
    m_flag = flag;
    m_appliesTo = std::move(appliesTo);
    m_properties = std::move(properties);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertySetDef::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbPropertySetDef");
    filer->writeBoolean(aecdb::dxf(290), m_flag);
    writeTexts(filer, 90, 1, m_appliesTo);
    filer->writeInt32(aecdb::dxf(91), static_cast<Adesk::Int32>(m_properties.size()));
    // The name in group 2 must lead: dxfInFields starts a new property there and gives it the
    // groups that follow, up to the next name.
    for (const AecPropertyDef& p : m_properties) {
        filer->writeString(aecdb::dxf(2), p.name.c_str());
        filer->writeInt32(aecdb::dxf(92), p.id);
        filer->writeInt16(aecdb::dxf(70), static_cast<Adesk::Int16>(p.dataType));
        filer->writeString(aecdb::dxf(3), p.defaultText.c_str());
        filer->writeObjectId(aecdb::dxf(340), p.listDefId);
        filer->writeObjectId(aecdb::dxf(341), p.dataFormatId);
        filer->writeBoolean(aecdb::dxf(291), p.isFormula);
        filer->writeString(aecdb::dxf(4), p.formula.c_str());
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertySetDef::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    bool flag = false, bad = false;
    std::vector<std::wstring> appliesTo;
    std::vector<AecPropertyDef> properties;
    const Acad::ErrorStatus es = aecdb::readGroups(filer, L"AecDbPropertySetDef", [&](const resbuf& rb) {
        if (rb.restype == 290) flag = rb.resval.rint != 0;
        else if (rb.restype == 1) appliesTo.push_back(aecdb::textOf(rb));
        else if (rb.restype == 2) properties.emplace_back().name = aecdb::textOf(rb);
        else if (rb.restype == 92 || rb.restype == 70 || rb.restype == 3 || rb.restype == 340 || rb.restype == 341 ||
                 rb.restype == 291 || rb.restype == 4) {
            // Data ahead of the first name has no property to go to. The callback returns nothing,
            // so it notes the problem in bad, and the error is raised once the section has been
            // read.
            if (properties.empty()) {
                bad = true;
                return;
            }
            AecPropertyDef& p = properties.back();
            switch (rb.restype) {
            case 92: p.id = rb.resval.rlong; break;
            case 70: p.dataType = rb.resval.rint; break;
            case 3: p.defaultText = aecdb::textOf(rb); break;
            case 340: p.listDefId = aecdb::idOf(rb); break;
            case 341: p.dataFormatId = aecdb::idOf(rb); break;
            case 291: p.isFormula = rb.resval.rint != 0; break;
            // Only group 4 can arrive here, because the condition around the switch lets no other
            // code through.
            default: p.formula = aecdb::textOf(rb); break;
            }
        }
    });
    if (es != Acad::eOk) return es;
    if (bad) return filer->setError(Acad::eInvalidDxfCode, L"AecDbPropertySetDef: property data before its name");
    m_flag = flag;
    m_appliesTo = std::move(appliesTo);
    m_properties = std::move(properties);
    return Acad::eOk;
}

// ---- property sets -----------------------------------------------------------------------

AcDbObjectId AecDbPropertySet::propertySetDefinition() const { assertReadEnabled(); return m_defId; }

// Points the set at a definition. Opening it first proves that the id really names one, so a wrong
// id changes nothing. Stored values are dropped even when the definition is the same as before,
// because their ids have a meaning only within one definition.
Acad::ErrorStatus AecDbPropertySet::setPropertySetDefinition(AcDbObjectId defId) {
    AecDbPropertySetDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, defId, AcDb::kForRead); es != Acad::eOk) return es;
    def->close();
    assertWriteEnabled();
    m_defId = defId;
    m_values.clear();
    return Acad::eOk;
}

std::wstring AecDbPropertySet::propertySetDefinitionName() const { return aecStyleName(propertySetDefinition()); }

// An unknown or null name gives eKeyNotFound and leaves the caller's id alone.
Acad::ErrorStatus AecDbPropertySet::propertyNameToId(const ACHAR* name, Adesk::Int32& id) const {
    AecDbPropertySetDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, propertySetDefinition(), AcDb::kForRead); es != Acad::eOk) return es;
    const AecPropertyDef* p = def->findProperty(name);
    // The id has to be copied before the close, since p points into the definition.
    if (p != nullptr) id = p->id;
    def->close();
    return p != nullptr ? Acad::eOk : Acad::eKeyNotFound;
}

// Climbs from the set to the object it describes, against the nesting that aecAttachPropertySet
// builds. A set without an owner, or a dictionary that cannot be opened, gives a null id.
AcDbObjectId AecDbPropertySet::ownerObjectId() const {
    AcDbObjectId id = ownerId();
    for (int step = 0; step < 2 && !id.isNull(); ++step) {   // the sets' dictionary, then the extension dictionary
        AcDbObject* owner = nullptr;
        if (acdbOpenAcDbObject(owner, id, AcDb::kForRead) != Acad::eOk) return {};
        // After the first step id is the extension dictionary, after the second the object itself,
        // which is not opened here.
        id = owner->ownerId();
        owner->close();
    }
    return id;
}

// Tells a value stored in this set from one that getValue would take from the definition's
// default.
bool AecDbPropertySet::hasOwnValue(Adesk::Int32 id) const {
    assertReadEnabled();
    for (const auto& entry : m_values)
        if (entry.first == id) return true;
    return false;
}

// The order of the steps sets the precedence: an id the definition does not know fails, a formula
// wins over a stored value, and a stored value wins over the default.
Acad::ErrorStatus AecDbPropertySet::getValue(Adesk::Int32 id, _variant_t& value) const {
    AecDbPropertySetDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, propertySetDefinition(), AcDb::kForRead); es != Acad::eOk) return es;
    // A copy, so that p stays valid after the close and the definition is not held open while a
    // formula runs its queries.
    const std::vector<AecPropertyDef> properties = def->properties();
    def->close();
    const auto p = std::find_if(properties.begin(), properties.end(), [id](const AecPropertyDef& d) { return d.id == id; });
    if (p == properties.end()) return Acad::eKeyNotFound;
    if (p->isFormula) {
        AcDbObject* object = nullptr;
        // The owner is opened afresh on each call and the result is not stored, so a formula
        // follows the present state of the object. If there is no owner to open, the formula is
        // still evaluated, only without its bracketed names.
        const AcDbObjectId objectId = ownerObjectId();
        const bool opened = !objectId.isNull() && acdbOpenAcDbObject(object, objectId, AcDb::kForRead) == Acad::eOk;
        value = _variant_t(evaluate(p->formula, opened ? object : nullptr));
        if (opened) object->close();
        return Acad::eOk;
    }
    assertReadEnabled();
    for (const auto& [valueId, v] : m_values)
        if (valueId == id) {
            value = v;
            return Acad::eOk;
        }
    // No value is stored, so the default text is converted to the property's type. wcstol and
    // wcstod take the leading number and ignore the rest: "12 mm" gives 12, and text without a
    // leading number gives 0.
    switch (p->dataType) {
    case kAecInteger: case kAecTrueFalse: value = _variant_t(static_cast<std::int32_t>(std::wcstol(p->defaultText.c_str(), nullptr, 10))); break;
    case kAecReal: value = _variant_t(std::wcstod(p->defaultText.c_str(), nullptr)); break;
    default: value = _variant_t(p->defaultText); break;
    }
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertySet::getValueAsText(Adesk::Int32 id, std::wstring& text) const {
    _variant_t value;
    if (Acad::ErrorStatus es = getValue(id, value); es != Acad::eOk) return es;
    // Numbers are not converted here; AecDbPropertyDataFormat::format does that with a chosen
    // precision. Formula results pass, as they are text.
    if (value.vt != VT_BSTR) return kAecValueNotText;
    text = value.bstrVal;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertySet::setValue(Adesk::Int32 id, const _variant_t& value) {
    // An empty variant is not a way to return to the default; it is refused and the stored value
    // stays.
    if (value.vt == VT_EMPTY) return Acad::eInvalidInput;
    AecDbPropertySetDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, propertySetDefinition(), AcDb::kForRead); es != Acad::eOk) return es;
    bool found = false, formula = false;
    // The definition decides whether the id can be stored at all. getValue would not find a value
    // under an unknown id, and would never reach one stored for a formula.
    for (const AecPropertyDef& p : def->properties())
        if (p.id == id) found = true, formula = p.isFormula;
    def->close();
    if (!found) return Acad::eKeyNotFound;
    if (formula) return Acad::eInvalidInput;
    assertWriteEnabled();
    // Overwriting in place keeps one entry for each id, which matters because getValue stops at
    // the first match.
    for (auto& [valueId, v] : m_values)
        if (valueId == id) {
            v = value;
            return Acad::eOk;
        }
    m_values.emplace_back(id, value);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertySet::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    aecdb::writeVersion(filer);
    // Only the reference and the stored values are filed. Names, types and defaults belong to the
    // definition, so a value is of no use without it.
    filer->writeHardPointerId(m_defId);
    filer->writeInt32(static_cast<Adesk::Int32>(m_values.size()));
    for (const auto& [id, v] : m_values) {
        filer->writeInt32(id);
        writeVariant(filer, v);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertySet::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbPropertySet::desc());
    AecDbVersionScope versions(filer, this, AecDbPropertySet::desc());
    if (Acad::ErrorStatus es = AecDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecdb::readVersion(filer, this, AecDbPropertySet::desc()); es != Acad::eOk) return es;
    AcDbHardPointerId def;
    Adesk::Int32 count = 0;
    filer->readHardPointerId(&def);
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    // Collected aside and moved in together with the definition id, so the set never holds the
    // values of one definition beside the id of another.
    std::vector<std::pair<Adesk::Int32, _variant_t>> values;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        Adesk::Int32 id = 0;
        _variant_t v;
        if (filer->readInt32(&id) != Acad::eOk) return filer->filerStatus();
        if (Acad::ErrorStatus es = readVariant(filer, v); es != Acad::eOk) return es;
        values.emplace_back(id, std::move(v));
    }
    m_defId = def;
    m_values = std::move(values);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbPropertySet::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbPropertySet");
    filer->writeObjectId(aecdb::dxf(340), m_defId);
    filer->writeInt32(aecdb::dxf(90), static_cast<Adesk::Int32>(m_values.size()));
    for (const auto& [id, v] : m_values) {
        // Group 92 opens each value, and the groups of its variant must follow directly, as
        // dxfInFields starts readVariant right behind it.
        filer->writeInt32(aecdb::dxf(92), id);
        writeVariant(filer, v);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbPropertySet::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbObject::dxfInFields(filer); es != Acad::eOk) return es;
    std::vector<Group> groups;
    if (Acad::ErrorStatus es = readSection(filer, L"AecDbPropertySet", groups); es != Acad::eOk) return es;
    // A section without group 340 leaves the set with the definition it has.
    AcDbObjectId def = m_defId;
    std::vector<std::pair<Adesk::Int32, _variant_t>> values;
    // readVariant moves at past the groups of a value, so this loop sees only the groups between
    // values: 340 for the definition, 92 for the next value, and others such as the count in 90,
    // which it skips.
    for (std::size_t at = 0; at < groups.size();) {
        const Group& g = groups[at++];
        if (g.code == 340) def = g.id;
        if (g.code != 92) continue;
        _variant_t v;
        if (!readVariant(groups, at, v))
            return filer->setError(Acad::eInvalidDxfCode, L"AecDbPropertySet: a malformed value");
        values.emplace_back(static_cast<Adesk::Int32>(g.integer), std::move(v));
    }
    m_defId = def;
    m_values = std::move(values);
    return Acad::eOk;
}

// ---- queries -----------------------------------------------------------------------------

AcRxClass* AecQuery::worksWith() const { return nullptr; }

// The base class answers nothing. A query class overrides this along with worksWith and
// initFunctions; while worksWith returns null, the registry passes the query by.
Acad::ErrorStatus AecQuery::getData(const AcDbObject*, int, _variant_t&, AecUnitType&) const {
    return Acad::eNotApplicable;
}

void AecQuery::initFunctions() {}

// Numbers must be zero or more: functionNumber answers -1 for an unknown name, and the registry
// skips a query whose number is negative.
void AecQuery::registerFunction(int number, const ACHAR* name) {
    m_functions.emplace_back(number, name != nullptr ? name : L"");
}

// The name must match exactly, case included. If a name was registered twice, the first number
// wins.
int AecQuery::functionNumber(const ACHAR* name) const {
    for (const auto& [number, fn] : m_functions)
        if (name != nullptr && fn == name) return number;
    return -1;
}

AecQueryRegistry* AecQueryRegistry::instance() {
    static AecQueryRegistry registry;
    return &registry;
}

Acad::ErrorStatus AecQueryRegistry::addQueryClass(AcRxClass* queryClass) {
    // getData casts what the class creates to AecQuery, so a class not derived from it could never
    // answer and is refused here.
    if (queryClass == nullptr || !queryClass->isDerivedFrom(AecQuery::desc())) return Acad::eInvalidInput;
    if (std::find(m_classes.begin(), m_classes.end(), queryClass) != m_classes.end()) return Acad::eDuplicateKey;
    m_classes.push_back(queryClass);
    return Acad::eOk;
}

Acad::ErrorStatus AecQueryRegistry::removeQueryClass(AcRxClass* queryClass) {
    const auto it = std::find(m_classes.begin(), m_classes.end(), queryClass);
    if (it == m_classes.end()) return Acad::eKeyNotFound;
    m_classes.erase(it);
    return Acad::eOk;
}

// Asks the query classes in the order they were added. The first one that knows the name and works
// with the object gives the answer, and if it returns an error, that error goes to the caller
// without trying the next class.
Acad::ErrorStatus AecQueryRegistry::getData(const AcDbObject* object, const ACHAR* name, _variant_t& value) const {
    if (object == nullptr) return Acad::eNullObjectPointer;
    // Runs over a copy, so a query that adds or removes classes cannot invalidate the loop.
    for (AcRxClass* cls : std::vector<AcRxClass*>(m_classes)) {
        // Each lookup makes its own query object, and made deletes it on every way out of the
        // pass.
        std::unique_ptr<AcRxObject> made(cls->create());
        AecQuery* query = AecQuery::cast(made.get());
        if (query == nullptr) continue;
        // initFunctions fills the table that functionNumber searches, so it has to run first.
        query->initFunctions();
        AcRxClass* works = query->worksWith();
        const int number = query->functionNumber(name);
        if (works == nullptr || !object->isKindOf(works) || number < 0) continue;
        // getData needs somewhere to put the unit, but this call does not hand it on.
        AecUnitType unit = kAecUnitNone;
        return query->getData(object, number, value, unit);
    }
    return Acad::eNotApplicable;
}

// ---- making and attaching --------------------------------------------------------------------

Acad::ErrorStatus aecAddPropertySetDef(AcDbDatabase* db, const ACHAR* name, const std::vector<std::wstring>& appliesTo,
                                       bool flag, AcDbObjectId& id) {
    auto def = std::make_unique<AecDbPropertySetDef>();
    def->setAppliesTo(appliesTo, flag);
    // After release() nothing here frees the definition. It goes in without properties; the caller
    // opens id for write to add them.
    return aecdb::addTo(db, kAecPropertySetDefs, name, def.release(), id);
}

Acad::ErrorStatus aecAddListDefinition(AcDbDatabase* db, const ACHAR* name, const std::vector<std::wstring>& items,
                                       AcDbObjectId& id) {
    auto list = std::make_unique<AecDbListDefinition>();
    list->setAppliesTo({kAecListUserManualPropertyDef});
    // One repeated item ends the whole call with eDuplicateKey, and the unique_ptr frees the list
    // before it reaches the drawing.
    for (const std::wstring& item : items)
        if (Acad::ErrorStatus es = list->addItem(item.c_str()); es != Acad::eOk) return es;
    return aecdb::addTo(db, kAecListDefs, name, list.release(), id);
}

Acad::ErrorStatus aecAddPropertyDataFormat(AcDbDatabase* db, const ACHAR* name, int decimals, AcDbObjectId& id) {
    auto format = std::make_unique<AecDbPropertyDataFormat>();
    // Bad decimals are caught before addTo, so the drawing stays unchanged.
    if (Acad::ErrorStatus es = format->setPrecision(decimals); es != Acad::eOk) return es;
    return aecdb::addTo(db, kAecPropertyDataFormats, name, format.release(), id);
}

// Opens the object for write and leaves the work to the overload below. A caller that already has
// the object open should use that overload, because a second open for write fails.
Acad::ErrorStatus aecAttachPropertySet(AcDbObjectId objectId, AcDbObjectId defId, AcDbObjectId& setId) {
    setId.setNull();
    AecDbPropertySetDef* def = nullptr;
    // Opened only to test defId before the object is opened for write; the overload opens it again
    // for its own use.
    if (Acad::ErrorStatus es = aecOpenObject(def, defId, AcDb::kForRead); es != Acad::eOk) return es;
    AcDbObject* rawObject = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(rawObject, objectId, AcDb::kForWrite); es != Acad::eOk) {
        def->close();
        return es;
    }
    def->close();
    aecdb::Opened<AcDbObject> object(rawObject);
    return aecAttachPropertySet(object.get(), defId, setId);
}

Acad::ErrorStatus aecAttachPropertySet(AcDbObject* object, AcDbObjectId defId, AcDbObjectId& setId) {
    setId.setNull();
    // The object must be open for write because it may get an extension dictionary. A null object
    // gives the same status.
    if (object == nullptr || !object->isWriteEnabled()) return Acad::eNotOpenForWrite;
    AecDbPropertySetDef* def = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(def, defId, AcDb::kForRead); es != Acad::eOk) return es;
    const bool applies = def->appliesToClass(object->isA());
    def->close();
    // Decided before any dictionary is made, so a definition that does not fit leaves the object
    // untouched.
    if (!applies) return Acad::eNotApplicable;
    const std::wstring name = aecStyleName(defId);
    // eAlreadyInDb means that the object has an extension dictionary from before, which serves as
    // well as a new one.
    if (Acad::ErrorStatus es = object->createExtensionDictionary(); es != Acad::eOk && es != Acad::eAlreadyInDb) return es;
    AcDbDictionary* rawExt = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(rawExt, object->extensionDictionary(), AcDb::kForWrite); es != Acad::eOk)
        return es;
    aecdb::Opened<AcDbDictionary> ext(rawExt);
    const AcDbObjectId setsId = aecdb::subDictionary(ext.get(), kAecPropertySetsEntry, true);
    AcDbDictionary* rawSets = nullptr;
    if (Acad::ErrorStatus es = acdbOpenObject(rawSets, setsId, AcDb::kForWrite); es != Acad::eOk) return es;
    aecdb::Opened<AcDbDictionary> sets(rawSets);
    // One set for each definition name. Without this test setAt would replace the set already
    // there, along with its values.
    if (sets->has(name.c_str())) return Acad::eDuplicateKey;
    auto set = std::make_unique<AecDbPropertySet>();
    if (Acad::ErrorStatus es = set->setPropertySetDefinition(defId); es != Acad::eOk) return es;
    // If setAt fails, the unique_ptr still owns the set and frees it. On success the drawing owns
    // it, so it is released and closed, not deleted.
    if (Acad::ErrorStatus es = sets->setAt(name.c_str(), set.get(), setId); es != Acad::eOk) return es;
    set.release()->close();
    return Acad::eOk;
}

// Only looks and never makes a dictionary, so read access to the object is enough. An object
// without an extension dictionary, or without the entry for sets, gives an empty list.
std::vector<AcDbObjectId> aecPropertySetsOf(const AcDbObject* object) {
    std::vector<AcDbObjectId> ids;
    if (object == nullptr || object->extensionDictionary().isNull()) return ids;
    AcDbDictionary* rawExt = nullptr;
    if (acdbOpenObject(rawExt, object->extensionDictionary(), AcDb::kForRead) != Acad::eOk) return ids;
    aecdb::Opened<AcDbDictionary> ext(rawExt);
    AcDbObjectId setsId;
    if (ext->getAt(kAecPropertySetsEntry, setsId) != Acad::eOk) return ids;
    AcDbDictionary* rawSets = nullptr;
    if (acdbOpenObject(rawSets, setsId, AcDb::kForRead) != Acad::eOk) return ids;
    aecdb::Opened<AcDbDictionary> sets(rawSets);
    std::unique_ptr<AcDbDictionaryIterator> it(sets->newIterator());
    for (; it && !it->done(); it->next()) {
        AcDbObject* entry = nullptr;
        // Erased entries and those that cannot be opened for read are passed over, so one of them
        // does not hide the rest.
        if (it->objectId().isErased() || acdbOpenAcDbObject(entry, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        // Anything else kept in this dictionary is left out, so callers can open each id as an
        // AecDbPropertySet.
        if (entry->isKindOf(AecDbPropertySet::desc())) ids.push_back(it->objectId());
        entry->close();
    }
    return ids;
}
