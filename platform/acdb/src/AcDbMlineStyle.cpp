/*
 * Keeps a multiline style's name, description, flags, colours, angles and list of lines, and moves
 * them to and from DWG and DXF data. Each writer here is paired with a reader. Both readers
 * collect into locals and assign the members last, so a read that fails in this class's own fields
 * leaves them as they were. A free function finds a style's id by name through the database's
 * dictionaries.
 */
#include "AcDbMlineStyle.h"

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectPointer.h"
#include "entities/detail/ent_util.h"

using namespace acdbents;

ACRX_DXF_DEFINE_MEMBERS(AcDbMlineStyle, AcDbObject, 0, 0, 0, MLINESTYLE, ObjectDBX Classes)

AcDbMlineStyle::AcDbMlineStyle() = default;
AcDbMlineStyle::~AcDbMlineStyle() = default;

void AcDbMlineStyle::initMlineStyle() {
    // When write access is refused the style keeps its old values.
    if (beginWrite(this) != Acad::eOk) return;
    m_name = L"STANDARD";
    m_description.clear();
    m_flags = 0;
    m_fillColor = 256;
    m_startAngle = m_endAngle = kPi / 2.0;
    // Two lines at +0.5 and -0.5 make the style one unit wide; the assignment also drops elements
    // added earlier.
    m_elements = {Element{0.5, 256, L"BYLAYER"}, Element{-0.5, 256, L"BYLAYER"}};
}

Acad::ErrorStatus AcDbMlineStyle::setName(const ACHAR* name) { return setField(this, m_name, textOrEmpty(name)); }

Acad::ErrorStatus AcDbMlineStyle::setDescription(const ACHAR* description) {
    return setField(this, m_description, textOrEmpty(description));
}

Acad::ErrorStatus AcDbMlineStyle::addElement(const Element& element) {
    if (Acad::ErrorStatus es = beginWrite(this); es != Acad::eOk) return es;
    m_elements.push_back(element);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_name);
    pFiler->writeString(m_description);
    pFiler->writeInt16(m_flags);
    pFiler->writeInt16(m_fillColor);
    pFiler->writeDouble(m_startAngle);
    pFiler->writeDouble(m_endAngle);
    // The count goes out ahead of the elements because dwgInFields sizes its vector from it. A
    // change in the order or type of these writes needs the same change there.
    pFiler->writeInt16(static_cast<Adesk::Int16>(m_elements.size()));
    for (const Element& e : m_elements) {
        pFiler->writeDouble(e.offset);
        pFiler->writeInt16(e.colorIndex);
        pFiler->writeString(e.linetype);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMlineStyle::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring name, description;
    Adesk::Int16 flags = 0, fill = 256, count = 0;
    double start = 0.0, end = 0.0;
    pFiler->readString(name);
    pFiler->readString(description);
    pFiler->readInt16(&flags);
    pFiler->readInt16(&fill);
    pFiler->readDouble(&start);
    pFiler->readDouble(&end);
    if (pFiler->readInt16(&count) != Acad::eOk) return pFiler->filerStatus();
    // A negative count would become a huge size in the cast below, -1 for instance the largest
    // std::size_t, so it is reported before anything is allocated.
    if (count < 0) return Acad::eDwgNeedsRecovery;
    std::vector<Element> elements(static_cast<std::size_t>(count));
    for (Element& e : elements) {
        pFiler->readDouble(&e.offset);
        pFiler->readInt16(&e.colorIndex);
        if (pFiler->readString(e.linetype) != Acad::eOk) return pFiler->filerStatus();
    }
    m_name = std::move(name);
    m_description = std::move(description);
    m_flags = flags;
    m_fillColor = fill;
    m_startAngle = start;
    m_endAngle = end;
    m_elements = std::move(elements);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbMlineStyle::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeSubclassMarker(L"AcDbMlineStyle");
    pFiler->writeString(dxf(2), m_name.c_str());
    pFiler->writeInt16(dxf(70), m_flags);
    pFiler->writeString(dxf(3), m_description.c_str());
    // Has to come before the first 49, since the reader takes group 62 as the fill colour only
    // while it has no line yet.
    pFiler->writeInt16(dxf(62), m_fillColor);
    // Angles are radians in memory and degrees in DXF: pi/2 goes out as 90, and dxfInFields
    // converts it back.
    pFiler->writeDouble(dxf(51), degreesFromRadians(m_startAngle));
    pFiler->writeDouble(dxf(52), degreesFromRadians(m_endAngle));
    pFiler->writeInt16(dxf(71), static_cast<Adesk::Int16>(m_elements.size()));
    for (const Element& e : m_elements) {
        pFiler->writeDouble(dxf(49), e.offset);
        pFiler->writeInt16(dxf(62), e.colorIndex);
        pFiler->writeString(dxf(6), e.linetype.c_str());
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbMlineStyle::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbMlineStyle")) return pFiler->filerStatus();
    std::wstring name, description;
    Adesk::Int16 flags = 0, fill = 256;
    double start = kPi / 2.0, end = kPi / 2.0;
    std::vector<Element> elements;
    resbuf rb{};
    while (pFiler->readItem(&rb) == Acad::eOk) {
        // Extended data ends this class's groups; the item is pushed back so that the next reader
        // gets it.
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {
            pFiler->pushBackItem();
            break;
        }
        switch (rb.restype) {
        case 2: name = itemText(rb); break;
        case 3: description = itemText(rb); break;
        case 70: flags = rb.resval.rint; break;
        case 51: start = radiansFromDegrees(rb.resval.rreal); break;
        case 52: end = radiansFromDegrees(rb.resval.rreal); break;
        // The colour before the first line is the fill colour; each line starts with its offset.
        case 62: (elements.empty() ? fill : elements.back().colorIndex) = rb.resval.rint; break;
        // The BYLAYER values stay when no 62 or 6 follows. With 62=1, 49=0.5, 62=3, 49=-0.5 the
        // fill is 1, the first line gets colour 3 and the second keeps 256.
        case 49: elements.push_back(Element{rb.resval.rreal, 256, L"BYLAYER"}); break;
        case 6:
            // A linetype ahead of the first offset has no line to go to and is dropped.
            if (!elements.empty()) elements.back().linetype = itemText(rb);
            break;
        default: break;
        }
    }
    // The loop stops on a failed read as well as at the end of the data; the filer status tells
    // the two apart before a member changes.
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_name = std::move(name);
    m_description = std::move(description);
    m_flags = flags;
    m_fillColor = fill;
    m_startAngle = start;
    m_endAngle = end;
    m_elements = std::move(elements);
    return Acad::eOk;
}

AcDbObjectId acdbMlineStyleId(AcDbDatabase* db, const ACHAR* name) {
    AcDbObjectId id;
    if (db == nullptr || name == nullptr) return id;
    AcDbObjectPointer<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForRead);
    if (nod.openStatus() != Acad::eOk) return id;
    AcDbObjectId dictId;
    if (nod->getAt(L"ACAD_MLINESTYLE", dictId) != Acad::eOk) return id;
    AcDbObjectPointer<AcDbDictionary> styles(dictId, AcDb::kForRead);
    // A new null id is returned here so that nothing a failed lookup may have put in id reaches
    // the caller.
    if (styles.openStatus() != Acad::eOk || styles->getAt(name, id) != Acad::eOk) return AcDbObjectId();
    return id;
}
