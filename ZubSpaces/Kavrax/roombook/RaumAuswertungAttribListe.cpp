// The attribute list of the room book: a flat table with a row per room and room hierarchy and a
// column per attribute chosen for the evaluation; values from the room's own data for the
// standard stamp tags, from its FM data, or from the attributes of its stamp.
#include "MakeExlProt.h"

#include "AcDbObjectPointer.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZUB_CBlockAttrib.h"
#include "ZUB_MVBlock.h"
#include "ZubSpacesUtil.h"

namespace {

constexpr int kRight = 2;
constexpr int kBold = 1;
constexpr int kHeadingSize = 12, kValueSize = 10;
// Hierarchies deeper than this are taken for a damaged drawing (a cycle of parents).
constexpr int kDeepestHierarchy = 64;

// The chosen columns of the drawing's evaluation, in order.
void chosenColumns(CStringArray& columns) {
    columns.RemoveAll();
    QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kEvaluationColumns, columns, nullptr);
}

// The letters of column i (from 0): A + i, two letters past Z.
CString columnLetters(int index) {
    CString column = L"A";
    for (int i = 0; i < index; ++i) naechsteSpalte(column);
    return column;
}

// Lengths and volumes as the stamp shows them: eight decimals, trailing zeros removed.
CString decimals(double value) { return ZubPrintlf(value, 8, 0); }

}  // namespace

void ZUB_CExlProtokoll::leseStempelAttribute(CStringArray& tags, CStringArray& values, AcDbObjectId stamp) {
    tags.RemoveAll();
    values.RemoveAll();
    if (stamp.isNull()) return;
    const ZUB_CMvBLockRef reference(stamp);
    CObList list;
    reference.GetAttributListe(list);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* attribute = dynamic_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
        if (attribute == nullptr) continue;
        CString tag, value;
        attribute->GetAttrib(tag, value);
        tag.MakeUpper();
        tags.Add(tag);
        values.Add(value);
    }
    FreeObList_ZUB_CAttrib(list);
}

int ZUB_CExlProtokoll::getAttributWert(QuorvelSpaceBase* base, CString& value, const CString& name) {
    if (base == nullptr) return 0;
    auto* room = QuorvelSpace::cast(base);
    const bool quoted = m_iReportKind == 0;
    CStringArray standard;
    QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, standard, nullptr);
    for (int position = 0; position < int(standard.GetSize()); ++position) {
        if (standard[position].CompareNoCase(name) != 0) continue;
        switch (position) {
            case 0: value = base->getcStrNameParent(); return 1;
            case 1:
            case 2:
                value = base->getCStringMember(QuorvelSpaceBase::kNummer);
                if (quoted) value = L"'" + value;
                return 1;
            case 3: value = base->getcStrRaumbezeichnung(); return 1;
            case 4:
                if (room != nullptr) value = room->getcStrBodenbelag();
                return 1;
            case 5: value.Format(L"%8.8lg", base->getdFlaecheNetto() * ZUB_getAreaUnitFactor()); return 1;
            case 6: value = decimals(base->getDoubleMember(QuorvelSpaceBase::kUmfang)); return 1;
            case 7:
            case 8:
                base->getNameRaumbuch(value, 0);
                if (quoted) value = L"'" + value;
                return 1;
            case 9: value = base->getcStrRaumhoehe(); return 1;
            case 10: value = decimals(base->getDoubleMember(QuorvelSpaceBase::kVolumen)); return 1;
            case 11:
            case 12:
                if (room != nullptr)
                    value = room->getCStringMember(position == 11 ? QuorvelSpace::kOkFb : QuorvelSpace::kOkRb);
                if (quoted) value = L"'" + value;
                return 1;
            case 13: {
                // The space style only as a last resort: the search goes on.
                double unused = 0.0;
                if (room != nullptr) value = room->getcStrSpaceStyleName(unused);
                break;
            }
            case 14: value = decimals(base->getdFlaecheBrutto() * ZUB_getAreaUnitFactor()); return 1;
            default: break;
        }
        break;
    }
    CFmExtensionList* list = base->setToFmExtList();
    if (list == nullptr) return 0;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* element = dynamic_cast<CFmExtensionElement*>(list->GetNext(pos));
        if (element == nullptr || element->m_name.CompareNoCase(name) != 0) continue;
        value = element->getcStrValue(0);
        if (quoted && element->m_type == CFmExtensionElement::kString) value = L"'" + value;
        return 1;
    }
    return 0;
}

int ZUB_CExlProtokoll::protokolliereAttribute(AcDbObjectId id) {
    return writeAttributeRows(id, 0);
}

int ZUB_CExlProtokoll::writeAttributeRows(AcDbObjectId id, int depth) {
    CStringArray columns;
    chosenColumns(columns);
    if (columns.GetSize() == 0 || depth > kDeepestHierarchy) return 0;
    AcDbObjectIdArray children;
    {
        AcDbObjectPointer<QuorvelSpaceBase> base(id, AcDb::kForRead);
        if (base.openStatus() != Acad::eOk) return 0;
        const bool hierarchy = QuorvelSpaceGroup::cast(base) != nullptr;
        if (!hierarchy && QuorvelSpace::cast(base) == nullptr) return 0;
        const AcDbObjectId stamp = base->getObjectIdMember(QuorvelSpaceBase::kIdStamp);
        if (!stamp.isNull()) {
            // A plain row: only a hierarchy's own empty row below opens a group, so that every group
            // the list opens is closed again.
            neueZeile(kZeilePlain);
            CStringArray tags, values;
            leseStempelAttribute(tags, values, stamp);
            for (int i = 0; i < int(columns.GetSize()); ++i) {
                CString value;
                if (getAttributWert(base, value, columns[i]) == 0) {
                    for (int t = 0; t < int(tags.GetSize()); ++t)
                        if (tags[t] == columns[i]) {
                            value = values[t];
                            break;
                        }
                }
                if (value.IsEmpty()) continue;
                const CString column = columnLetters(i);
                setZelle(column, value, kValueSize, hierarchy ? kBold : 0);
                setZellenAusrichtung(kRight, column, -1);
            }
        }
        if (!hierarchy) return 1;
        children = base->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
    }
    sortiereNachRaumbuchName(children);
    if (children.isEmpty()) return 1;
    const int start = neueZeile(kZeileGruppenStart);
    for (const AcDbObjectId& child : children) writeAttributeRows(child, depth + 1);
    schliesseGruppe(start, 1);
    return 1;
}

int ZUB_CExlProtokoll::AttributListeAuswertung(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms) {
    CStringArray columns;
    chosenColumns(columns);
    if (columns.GetSize() == 0) return 0;
    AcDbObjectIdArray all = hierarchies;
    all.append(rooms);
    sortiereNachRaumbuchName(all);
    neueZeile(kZeilePlain);
    for (int i = 0; i < int(columns.GetSize()); ++i) {
        CString name = columns[i];
        name.MakeUpper();
        const CString column = columnLetters(i);
        setZelle(column, name, kHeadingSize, kBold);
        setZellenAusrichtung(kRight, column, -1);
    }
    for (const AcDbObjectId& id : all) protokolliereAttribute(id);
    return 1;
}
