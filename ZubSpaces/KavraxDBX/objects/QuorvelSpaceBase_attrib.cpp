// The texts of a room or hierarchy node on its stamp: which attribute number shows which value
// (the settings' tag list names the attribute of each number), writing them with the FM values,
// and reading values the user typed into the stamp back into the object.
#include "QuorvelSpaceBase.h"

#include <cmath>

#include "AecDbMvBlock.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelBlockReactorOff.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CBlockAttrib.h"
#include "ZUB_MVBlock.h"
#include "ZubAtof.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// A number with two decimals directly followed by its suffix.
CString withSuffix(double value, const CString& suffix) {
    // Rounds to two decimals and adds no blank of its own: 12.5 with the suffix "m2" gives
    // "12.50m2", so any space has to be part of the suffix text.
    CString text;
    text.Format(L"%.2lf", value);
    return text + suffix;
}

// The position found here is the attribute number that the switch in setFromAttrib works with.
// Case is ignored, the first match wins when a tag is listed twice, and -1 for an unlisted tag
// matches none of the numbers there.
int tagPosition(const CString& tag, const CStringArray& tags) {
    for (int i = 0; i < tags.GetSize(); ++i)
        if (tags.GetAt(i).CompareNoCase(tag) == 0) return i;
    return -1;
}

}  // namespace

// `number` is the tag's position in the settings' tag list. A number without a case yields an
// empty text, and so does a value that belongs to rooms alone when the object is a hierarchy node;
// SchreibeAttribute then writes that empty text to the stamp.
CString QuorvelSpaceBase::getAttribValue(const int& number) const {
    auto* self = const_cast<QuorvelSpaceBase*>(this);
    const QuorvelSpace* room = QuorvelSpace::cast(this);
    AcDbDatabase* working = nullptr;  // the suffixes and volumes follow the working drawing
    const CString area = Prefs::getcStrSuffixArea(working);
    const auto areaText = [&](double value) { return withSuffix(ZUB_ToCurAreaDisplay(value, drawing()), area); };
    const double net = getdFlaecheNetto();
    switch (number) {
    case Prefs::kWOHNBEZ: return self->getcStrNameParent();
    case Prefs::kNUMMER:
    case Prefs::kNUMMER_2: return getCStringMember(kNummer);
    case Prefs::kZIMMER: return self->getcStrRaumbezeichnung();
    case Prefs::kBODEN: return room != nullptr ? getcStrBodenbelag() : CString();
    case Prefs::kM2: return areaText(net);
    case Prefs::kM1: {
        // The perimeter goes through the area conversion: squared, converted, then the root taken,
        // which leaves the plain length factor. With a factor of 0.000001 from mm² to m², 12000
        // becomes 144000000, then 144, then 12, shown as "12.00" plus the suffix.
        const double p = getDoubleMember(kUmfang);
        return withSuffix(std::sqrt(ZUB_ToCurAreaDisplay(p * p, drawing())), Prefs::getcStrSuffixLength(working));
    }
    case Prefs::kRBNR:
    case Prefs::kRBNR_2: {
        CString text;
        self->getNameRaumbuch(text, 0);
        return text;
    }
    case Prefs::kW_RH: return room != nullptr ? self->getcStrRaumhoehe() : CString();
    case Prefs::kW_M3:
        return withSuffix(ZUB_ToCurVolumeDisplay(getDoubleMember(kVolumen), working), Prefs::getcStrSuffixVolume(working));
    case Prefs::kOKFB: return room != nullptr ? room->getCStringMember(QuorvelSpace::kOkFb) : CString();
    case Prefs::kOKRB: return room != nullptr ? room->getCStringMember(QuorvelSpace::kOkRb) : CString();
    case Prefs::kRAUMART: {
        double unused = 0.0;
        return room != nullptr ? room->getcStrSpaceStyleName(unused) : CString();
    }
    case Prefs::kM2_B: return areaText(self->getdFlaecheBrutto());
    case Prefs::kM2_OE:
        // A room derives this area from its net area, while a node reads it from the second
        // element of its stored net areas, or shows 0 when the array is too short. For a room with
        // net 20, kAbzug1 3 and kAbzug2 2, this case gives 17 and kM2_MR gives 15.
        if (room != nullptr) return areaText(net - room->getDoubleMember(QuorvelSpace::kAbzug1));
        return areaText(getDoubleArrayMember(kFlaecheNetto).length() > 1 ? getDoubleArrayMember(kFlaecheNetto)[1] : 0.0);
    case Prefs::kM2_MR:
        if (room != nullptr)
            return areaText(net - room->getDoubleMember(QuorvelSpace::kAbzug1) - room->getDoubleMember(QuorvelSpace::kAbzug2));
        return areaText(getDoubleArrayMember(kFlaecheNetto).length() > 2 ? getDoubleArrayMember(kFlaecheNetto)[2] : 0.0);
    default: return CString();
    }
}

// Returns 0 only when the object has no stamp. An unreadable tag list skips the tag texts, but the
// FM values are still tried and the result is still 1.
int QuorvelSpaceBase::SchreibeAttribute(eReason, CFmExtensionList* list) {
    const AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    if (stampId.isNull()) return 0;
    // Declared before `ref`, so it is destroyed after it and stays in force for all the writing
    // below, including that in writeFmExtAttribute.
    BlockReactorOff off(this);
    ZUB_CMvBLockRef ref(stampId);
    CStringArray tags;
    // The loop index is both the place in the tag list and the attribute number, so reordering the
    // list changes which value a tag shows.
    if (Prefs::getCStringArrayMember(Prefs::kAttributeTags, tags, nullptr) != 0)
        for (int i = 0; i < tags.GetSize(); ++i) ref.ChangeOneAttribut(tags.GetAt(i), getAttribValue(i));
    writeFmExtAttribute(ref, list);
    return 1;
}

// A reason that getbTakeBlock declines counts as success: 1 comes back and the stamp is left
// untouched.
int QuorvelSpaceBase::UpdateBlock(eReason reason, CFmExtensionList* list) {
    return getbTakeBlock(reason) != 0 ? SchreibeAttribute(reason, list) : 1;
}

int QuorvelSpaceBase::writeFmExtAttribute(ZUB_CMvBLockRef& ref, CFmExtensionList* list) {
    // The options sheet edits the FM values meanwhile: they are written once it is closed.
    if (GetAppFromDbx().bOptionsDialogClosed == 0 || list == nullptr) return 0;
    CStringArray names, values;
    // Both arrays only have to be readable here; the texts written below come from the fields of
    // the list.
    if (getCStringArrayMember(kFmNames, names) == 0 || getCStringArrayMember(kFmValues, values) == 0) return 0;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* field = static_cast<CFmExtensionElement*>(list->GetNext(pos));
        if (field == nullptr || field->m_display != 1) continue;
        // A variable reference list takes its choices from its file first.
        if (field->m_ui == CFmExtensionElement::kAutoAttribute && field->m_type == 62)
            if (auto* data = dynamic_cast<CFmExtAutoAttribute*>(field->getpData())) data->checkIfList();
        // The field's name serves as the attribute tag on the stamp.
        ref.ChangeOneAttribut(field->m_name, field->getcStrValue(0));
    }
    return 1;
}

// Without a matching tag the result is 0 and `text` keeps what the caller had in it.
int QuorvelSpaceBase::getAttribValueFromBlock(AcDbObjectId& stampId, const CString& tag, CString& text) {
    CObList records;
    ZUB_CMvBLockRef ref(stampId);
    if (ref.GetAttributListe(records) == 0) return 0;
    bool found = false;
    for (POSITION pos = records.GetHeadPosition(); pos != nullptr && !found;) {
        auto* record = static_cast<ZUB_CBlockAttrib*>(records.GetNext(pos));
        if (record->GetTag().CompareNoCase(tag) == 0) {
            text = record->GetValue();
            found = true;
        }
    }
    // The records have to be freed here, which is why the loop ends through `found` instead of
    // returning from inside.
    FreeObList_ZUB_CAttrib(records);
    return found ? 1 : 0;
}

int QuorvelSpaceBase::getValueFromBlockAttrib(const int& number, CString& text) {
    CStringArray tags;
    if (Prefs::getCStringArrayMember(Prefs::kAttributeTags, tags, nullptr) == 0) return 0;
    AcDbObjectId stampId = getObjectIdMember(kIdStamp);
    // The number may come from outside the tag list's range, so it is checked before it is used as
    // an index.
    if (stampId.isNull() || number < 0 || number >= tags.GetSize()) return 0;
    return getAttribValueFromBlock(stampId, tags.GetAt(number), text);
}

// The way back from getAttribValue, for values that can be typed in. Composed or computed ones,
// such as the perimeter, the room-book name or the gross area, have no case, so text typed for
// them is ignored.
void QuorvelSpaceBase::setFromAttrib(const CString& tag, const CString& text) {
    CStringArray tags;
    if (Prefs::getCStringArrayMember(Prefs::kAttributeTags, tags, nullptr) == 0) return;
    auto* room = QuorvelSpace::cast(this);
    switch (tagPosition(tag, tags)) {
    case Prefs::kNUMMER:
    case Prefs::kNUMMER_2: setCStringMember(kNummer, text); break;
    case Prefs::kZIMMER: setcStrRaumbezeichnung(text); break;
    case Prefs::kBODEN:
        if (room != nullptr) setcStrBodenbelag(text);
        break;
    case Prefs::kM2:
        // Only a node accepts a typed net area. The new array has a single element and replaces
        // the old one, so the second and third areas of the node go with it.
        if (room == nullptr) {
            AcGeDoubleArray areas;
            areas.append(ZUB_atof(text.GetString()));
            setDoubleArrayMember(kFlaecheNetto, areas);
        }
        break;
    case Prefs::kW_RH: setcStrRaumhoehe(text); break;
    case Prefs::kW_M3: setDoubleMember(kVolumen, ZUB_atof(text.GetString())); break;
    case Prefs::kOKFB:
        if (room != nullptr) room->setOkFb(text);
        break;
    case Prefs::kOKRB:
        if (room != nullptr) room->setOkRb(text);
        break;
    case Prefs::kRAUMART:
        if (room != nullptr) room->setcStrRaumart(text);
        break;
    default: break;
    }
}

void QuorvelSpaceBase::setFromAttributes(AecMvBlockViewInstance* instance) {
    if (instance == nullptr) return;
    // Attributes are applied in the order of the instance. Since kNUMMER and kNUMMER_2 both set
    // kNummer, the later of the two decides.
    for (const AecMvBlockAttribute& a : instance->attributes) setFromAttrib(CString(a.tag.c_str()), CString(a.text.c_str()));
}
