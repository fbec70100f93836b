/*
 * Decides how an AEC entity is drawn by choosing among display representations that live in three
 * named dictionaries of the drawing. A configuration maps a view direction to a set, a set lists
 * representations by object id, and a representation states through worksWith() which class of
 * entity it can draw. The free functions create, find, rename and remove these objects; the
 * drawing setup holds the current configuration by name, while configurations and sets refer to
 * each other by id. Drawing goes through a recorder in both AecDbDispRep::draw and
 * AecRecordingContext::draw, which break the recorded polylines and polygons into line segments.
 * The classes also file themselves to DWG and DXF, where each reader depends on the order its
 * writer uses.
 */
#include "AecDisplay.h"

#include <algorithm>
#include <memory>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AecApp.h"
#include "AecDbSpace.h"
#include "AecDispProps.h"
#include "AecDictionaries.h"
#include "AecDrawingSetup.h"
#include "AecFiling.h"
#include "rxdict.h"
#include "AecsDbMember.h"
#include "aced/draw_recorder.h"
#include "win/text.h"

using aecdb::addTo;
using aecdb::findIn;
using aecdb::idOf;
using aecdb::Opened;
using aecdb::readGroups;
using aecdb::readVersion;
using aecdb::textOf;
using aecdb::writeVersion;

namespace {

// These strings are the keys under which the content is stored in the drawing, so changing one
// would leave the content of existing drawings unfound.
constexpr const ACHAR* kRepsDictionary = L"AEC_DISP_REPS";
constexpr const ACHAR* kSetsDictionary = L"AEC_DISP_SETS";
constexpr const ACHAR* kConfigsDictionary = L"AEC_DISP_CONFIGS";

// Returns an empty list when the dictionary does not exist. The names are copies, so callers can
// open and change the entries afterwards while they walk the list.
std::vector<std::wstring> namesOf(AcDbDatabase* db, const ACHAR* dictionaryName) {
    std::vector<std::wstring> names;
    Opened<AcDbDictionary> dictionary(aecdb::namedDictionary(db, dictionaryName, AcDb::kForRead, false));
    if (!dictionary) return names;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    for (; it && !it->done(); it->next())
        if (!it->objectId().isErased()) names.emplace_back(it->name());
    return names;
}

// Compares normalised vectors within the default tolerance, so length does not matter: (0,0,1) and
// (0,0,5) match, (0,0,1) and (0,0,-1) do not.
bool sameDirection(const AcGeVector3d& a, const AcGeVector3d& b) {
    return a.normal().isEqualTo(b.normal(), AcGeTol());
}

// The object is closed whether or not the erase succeeds, and the caller gets the status of the
// erase, not of the close.
Acad::ErrorStatus eraseObject(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbObject(object, id, AcDb::kForWrite); es != Acad::eOk) return es;
    const Acad::ErrorStatus es = object->erase();
    object->close();
    return es;
}

// Renames the entry `oldName` (found without regard to case) of a display dictionary; the name
// it was stored under in `stored`. eInvalidInput for an empty new name, eDuplicateKey when
// another entry has it.
Acad::ErrorStatus renameEntry(AcDbDatabase* db, const ACHAR* dictionaryName, const ACHAR* oldName, const ACHAR* newName,
                              std::wstring& stored) {
    if (newName == nullptr || *newName == 0) return Acad::eInvalidInput;
    AcDbObjectId id, other;
    if (Acad::ErrorStatus es = findIn(db, dictionaryName, oldName, id); es != Acad::eOk) return es;
    // Finding the entry itself under the new name is no conflict. This lets a rename change only
    // the case, as from "plan" to "Plan", where both lookups give the same id.
    if (findIn(db, dictionaryName, newName, other) == Acad::eOk && other != id) return Acad::eDuplicateKey;
    Opened<AcDbDictionary> dictionary(aecdb::namedDictionary(db, dictionaryName, AcDb::kForWrite, false));
    if (!dictionary) return Acad::eKeyNotFound;
    // The stored spelling is fetched by id because `oldName` may differ from it in case. The
    // caller also gets it as the name from before the rename.
    if (Acad::ErrorStatus es = dictionary->nameAt(id, stored); es != Acad::eOk) return es;
    return dictionary->setName(stored.c_str(), newName);
}

}  // namespace

// ---- representations ---------------------------------------------------------------------

AcRxClass* AecDbDispRep::worksWith() const { return nullptr; }

void AecDbDispRep::viewTypeDisplayName(std::wstring& name) const { name = isA()->name(); }

AcRxClass* AecDbDispRep::displayPropsClass() const { return AecDbDispProps::desc(); }

// Appends to `ids` and `names` in step, so that the same index in both belongs to the same
// location: first the object itself, then its style if it is an AEC entity with one. Entries
// already in the lists are kept.
void AecDbDispRep::displayPropsLocations(AcDbObject* object, std::vector<AcDbObjectId>& ids,
                                         std::vector<std::wstring>& names) const {
    if (object == nullptr) return;
    ids.push_back(object->objectId());
    names.emplace_back(object->isA()->name());
    if (AecDbEntity* entity = AecDbEntity::cast(object); entity != nullptr && !entity->styleId().isNull()) {
        ids.push_back(entity->styleId());
        AcDbObject* style = nullptr;
        if (acdbOpenAcDbObject(style, entity->styleId(), AcDb::kForRead) == Acad::eOk) {
            names.emplace_back(style->isA()->name());
            style->close();
        } else {
            // A style that cannot be opened still gets an empty name, since its id is already in
            // `ids` and the two lists must stay equally long.
            names.emplace_back();
        }
    }
}

// By default a representation offers no grips: the array is left as it came and the call still
// succeeds. moveGripPointsAt likewise accepts a move and changes nothing.
Acad::ErrorStatus AecDbDispRep::getGripPoints(AcDbEntity*, AcGePoint3dArray&) const { return Acad::eOk; }

Acad::ErrorStatus AecDbDispRep::moveGripPointsAt(AcDbEntity*, const AcDbIntArray&, const AcGeVector3d&) {
    return Acad::eOk;
}

bool AecDbDispRep::allowsOverrides() const { return true; }

int AecDbDispRep::preDraw(AecStreamAcad*, AecDispRepTData* data) {
    return data != nullptr && data->entity() != nullptr ? 0 : 3;
}

// Records what the other draw overload produces for the entity, then replays it on the stream as
// single segments. Returns 1 if the stream reported at least one segment as drawn, otherwise 0,
// which also covers missing arguments and a hidden boundary.
int AecDbDispRep::draw(AecStreamAcad* stream, AecDispRepTData* data) {
    if (stream == nullptr || data == nullptr || data->entity() == nullptr) return 0;
    // Only the component "Boundary" is drawn, on its layer and colour.
    if (AecDbDispProps* props = data->displayProps(); props != nullptr) {
        // A missing component does not count as hidden: drawing goes on and the stream is given a
        // null component. Only a component that is present and switched off ends the call.
        const AecDispCompEnt* boundary = props->components().find(L"Boundary");
        if (boundary != nullptr && !boundary->isVisible()) return 0;
        stream->setCurrentComponent(boundary);
    }
    aced::DrawRecorder recorder(data->entity()->database());
    draw(&recorder.worldDraw(), data->entity());
    bool drew = false;
    for (const aced::DrawPrimitive& p : recorder.primitives()) {
        if (p.kind != aced::DrawPrimitive::Kind::Polyline && p.kind != aced::DrawPrimitive::Kind::Polygon) continue;
        // The recorder gives world points: draw them with no model transform of our own.
        const auto world = [&](const AcGePoint3d& q) { return stream->currentTransform().inverse() * p.world(q); };
        // drawSegment stands left of `|| drew` so that it runs for every segment; the other way
        // round, the first success would short-circuit the rest. Writing the bound as i + 1 keeps
        // an empty point list from wrapping the unsigned size.
        for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
            drew = stream->drawSegment(world(p.points[i]), world(p.points[i + 1])) || drew;
        // A polygon does not repeat its first point, so the closing edge is added here: four
        // points give three segments above and a fourth from last to first. With two points the
        // closing edge would only retrace the single segment.
        if (p.kind == aced::DrawPrimitive::Kind::Polygon && p.points.size() > 2)
            drew = stream->drawSegment(world(p.points.back()), world(p.points.front())) || drew;
    }
    return drew ? 1 : 0;
}

int AecDbDispRep::postDraw(AecStreamAcad*, AecDispRepTData*) { return 0; }

AcRxClass* AecDbDispRep::transientDataType() const { return AecDispRepTData::desc(); }

std::vector<std::wstring> AecDbDispRep::standardComponents() const { return {L"Boundary"}; }

// True when the class this representation works with is, or derives from, one of the two opening
// classes named below. A representation with no such class gives false.
bool AecDbDispRep::drawsInObjectCoordinates() const {
    AcRxClass* works = worksWith();
    if (works == nullptr) return false;
    // The classes are looked up by name at run time, so one that is not registered gives null and
    // is passed over.
    for (const ACHAR* name : {L"AecDbOpenFiller", L"AecDbWindowAssembly"}) {
        AcRxClass* opening = AcRxClass::cast(acrxClassDictionary->at(name));
        if (opening != nullptr && works->isDerivedFrom(opening)) return true;
    }
    return false;
}

// Lets the entity draw itself through its own worldDraw. The stream overload of draw and
// AecRecordingContext::draw both call this signature with a recorder's context, so whatever is
// sent to that context becomes their segments.
Adesk::Boolean AecDbDispRep::draw(AcGiWorldDraw* context, AcDbEntity* entity) {
    return entity != nullptr && context != nullptr ? entity->worldDraw(context) : Adesk::kFalse;
}

std::wstring AecDbDispRep::name() const { return isA()->name(); }

AcDbObjectId AecDbDispRep::defaultDisplayProps() const {
    assertReadEnabled();
    return m_defaultProps;
}

Acad::ErrorStatus AecDbDispRep::setDefaultDisplayProps(AcDbObjectId propsId) {
    // Must come before the member changes: it checks that the object is open for write and lets
    // the database record the old state for undo. The other setters here keep the same order.
    assertWriteEnabled();
    m_defaultProps = propsId;
    return Acad::eOk;
}

// After the base class has accepted the erase, takes this representation out of the drawing's
// display sets so that they do not keep its id. Un-erasing returns early and does not put it back
// into any set.
Acad::ErrorStatus AecDbDispRep::subErase(Adesk::Boolean erasing) {
    if (Acad::ErrorStatus es = AecDbDictRecord::subErase(erasing); es != Acad::eOk) return es;
    if (!erasing || database() == nullptr) return Acad::eOk;
    for (const std::wstring& name : aecDisplaySetNames(database())) {
        AcDbObjectId setId;
        AecDbDispSet* set = nullptr;
        // A set that cannot be found or opened for write is passed over and does not make the
        // erase fail.
        if (aecDisplaySetId(database(), name.c_str(), setId) != Acad::eOk ||
            aecOpenObject(set, setId, AcDb::kForWrite) != Acad::eOk)
            continue;
        // Repeats until removeRep answers eKeyNotFound. addRep refuses duplicates, but the file
        // readers do not check for them, so a set read from a drawing may hold the same id more
        // than once.
        while (set->removeRep(objectId()) == Acad::eOk) {}
        set->close();
    }
    return Acad::eOk;
}

// The order of base class data, version and then fields is the file format; dwgInFields must read
// in exactly this order.
Acad::ErrorStatus AecDbDispRep::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    writeVersion(filer);
    // A soft pointer neither owns the properties object nor protects it from a purge.
    filer->writeSoftPointerId(m_defaultProps);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispRep::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDispRep::desc());
    AecDbVersionScope versions(filer, this, AecDbDispRep::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispRep::desc()); es != Acad::eOk) return es;
    // Read into a local first, so a failed read leaves the previous default in place.
    AcDbSoftPointerId props;
    if (filer->readSoftPointerId(&props) != Acad::eOk) return filer->filerStatus();
    m_defaultProps = props;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispRep::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    // The subclass marker is the same string that dxfInFields passes to readGroups; the two must
    // stay equal.
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispRep");
    filer->writeObjectId(AcDb::kDxfSoftPointerId, m_defaultProps);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispRep::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // Stays null when the section has no soft pointer group, so the default is then cleared, not
    // kept. If there are several such groups, the last one counts.
    AcDbObjectId props;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispRep", [&](const resbuf& rb) {
        if (rb.restype == AcDb::kDxfSoftPointerId) props = idOf(rb);
    });
    if (es != Acad::eOk) return es;
    m_defaultProps = props;
    return Acad::eOk;
}

// ---- sets --------------------------------------------------------------------------------

int AecDbDispSet::repCount() const {
    assertReadEnabled();
    return static_cast<int>(m_reps.size());
}

AcDbObjectId AecDbDispSet::repAt(int index) const {
    assertReadEnabled();
    // An index outside 0 to repCount() - 1 gives a null id, not an error, so callers need to check
    // for it.
    return index >= 0 && index < repCount() ? m_reps[static_cast<std::size_t>(index)] : AcDbObjectId();
}

bool AecDbDispSet::contains(AcDbObjectId repId) const {
    assertReadEnabled();
    return std::find(m_reps.begin(), m_reps.end(), repId) != m_reps.end();
}

// Keeps ids in the order they were added, which is also the order in which
// AecRecordingContext::draw runs them. Null and duplicate ids are turned down before
// assertWriteEnabled, so a refused call does not mark the set as modified.
Acad::ErrorStatus AecDbDispSet::addRep(AcDbObjectId repId) {
    if (repId.isNull()) return Acad::eNullObjectId;
    if (contains(repId)) return Acad::eDuplicateKey;
    assertWriteEnabled();
    m_reps.push_back(repId);
    return Acad::eOk;
}

// Removes only the first match and keeps the order of the rest. An unknown id gives eKeyNotFound
// before the set is touched, which the loop in AecDbDispRep::subErase uses as its end condition.
Acad::ErrorStatus AecDbDispSet::removeRep(AcDbObjectId repId) {
    auto it = std::find(m_reps.begin(), m_reps.end(), repId);
    if (it == m_reps.end()) return Acad::eKeyNotFound;
    assertWriteEnabled();
    m_reps.erase(it);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispSet::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    writeVersion(filer);
    // The count goes first because the DWG data has no end marker; dwgInFields reads exactly that
    // many ids.
    filer->writeInt32(static_cast<Adesk::Int32>(m_reps.size()));
    for (const AcDbObjectId& id : m_reps) filer->writeSoftPointerId(id);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispSet::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDispSet::desc());
    AecDbVersionScope versions(filer, this, AecDbDispSet::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispSet::desc()); es != Acad::eOk) return es;
    Adesk::Int32 count = 0;
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    // A negative count would otherwise skip the loop and pass as an empty set.
    if (count < 0) return Acad::eInvalidInput;
    std::vector<AcDbObjectId> reps;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        AcDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Acad::eOk) return filer->filerStatus();
        reps.push_back(id);
    }
    // Replaces the list only after each id has been read, so any earlier return leaves the set as
    // it was.
    m_reps = std::move(reps);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispSet::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispSet");
    // The count is written for the format only: dxfInFields ignores group 90 and collects the soft
    // pointer groups it meets.
    filer->writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(m_reps.size()));
    for (const AcDbObjectId& id : m_reps) filer->writeObjectId(AcDb::kDxfSoftPointerId, id);
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispSet::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    std::vector<AcDbObjectId> reps;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispSet", [&](const resbuf& rb) {
        if (rb.restype == AcDb::kDxfSoftPointerId) reps.push_back(idOf(rb));
    });
    if (es != Acad::eOk) return es;
    m_reps = std::move(reps);
    return Acad::eOk;
}

// ---- configurations ----------------------------------------------------------------------

const std::vector<AecDbDispConfig::Entry>& AecDbDispConfig::entries() const {
    // The caller gets a reference to the live list, which setEntry and removeEntry may reallocate
    // or shift. Don't change entries while looping over it; aecRemoveDisplaySet collects the
    // directions first for this reason.
    assertReadEnabled();
    return m_entries;
}

// Keeps at most one entry for a direction. Setting (0,0,1) and later (0,0,2) leaves one entry,
// with the first vector and the second set. A zero vector is refused because it has no direction
// to compare.
Acad::ErrorStatus AecDbDispConfig::setEntry(const AcGeVector3d& viewDirection, AcDbObjectId setId) {
    if (viewDirection.isZeroLength()) return Acad::eInvalidInput;
    assertWriteEnabled();
    for (Entry& e : m_entries)
        if (sameDirection(e.viewDirection, viewDirection)) {
            e.setId = setId;
            return Acad::eOk;
        }
    m_entries.push_back({viewDirection, setId});
    return Acad::eOk;
}

// Matches by direction and not by length, as setEntry does, so the vector passed need not equal
// the stored one.
Acad::ErrorStatus AecDbDispConfig::removeEntry(const AcGeVector3d& viewDirection) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return sameDirection(e.viewDirection, viewDirection); });
    if (it == m_entries.end()) return Acad::eKeyNotFound;
    assertWriteEnabled();
    m_entries.erase(it);
    return Acad::eOk;
}

// Only an entry with the same direction counts; there is no search for the nearest. With a single
// entry for (0,0,1), the view (1,0,1) gets the default set, and so does a zero vector. The default
// may itself be null, so the result can be null.
AcDbObjectId AecDbDispConfig::setForView(const AcGeVector3d& viewDirection) const {
    assertReadEnabled();
    for (const Entry& e : m_entries)
        if (!viewDirection.isZeroLength() && sameDirection(e.viewDirection, viewDirection)) return e.setId;
    return m_defaultSet;
}

AcDbObjectId AecDbDispConfig::defaultSet() const { assertReadEnabled(); return m_defaultSet; }
const ACHAR* AecDbDispConfig::alternateName() const { assertReadEnabled(); return m_alternateName.c_str(); }
const ACHAR* AecDbDispConfig::transientName() const { assertReadEnabled(); return m_transientName.c_str(); }
bool AecDbDispConfig::flag() const { assertReadEnabled(); return m_flag; }

Acad::ErrorStatus AecDbDispConfig::setDefaultSet(AcDbObjectId setId) {
    assertWriteEnabled();
    m_defaultSet = setId;
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispConfig::setAlternateName(const ACHAR* name) {
    assertWriteEnabled();
    // A null pointer is stored as an empty string, so alternateName() can hand out its text
    // without a null case.
    m_alternateName = name != nullptr ? name : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispConfig::setTransientName(const ACHAR* name) {
    assertWriteEnabled();
    m_transientName = name != nullptr ? name : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispConfig::setFlag(bool on) {
    assertWriteEnabled();
    m_flag = on;
    return Acad::eOk;
}

// The default set, two names, flag and entry count come before the entries, and each entry is a
// direction followed by its set. dwgInFields relies on this sequence.
Acad::ErrorStatus AecDbDispConfig::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgOutFields(filer); es != Acad::eOk) return es;
    writeVersion(filer);
    filer->writeSoftPointerId(m_defaultSet);
    filer->writeString(m_alternateName);
    filer->writeString(m_transientName);
    filer->writeBoolean(m_flag);
    filer->writeInt32(static_cast<Adesk::Int32>(m_entries.size()));
    for (const Entry& e : m_entries) {
        filer->writeVector3d(e.viewDirection);
        filer->writeSoftPointerId(e.setId);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispConfig::dwgInFields(AcDbDwgFiler* filer) {
    AecDbFilingScope scope(filer, this, AecDbDispConfig::desc());
    AecDbVersionScope versions(filer, this, AecDbDispConfig::desc());
    if (Acad::ErrorStatus es = AecDbDictRecord::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = readVersion(filer, this, AecDbDispConfig::desc()); es != Acad::eOk) return es;
    // Everything is read into locals and moved into the members together at the end, so an early
    // return cannot leave a half-read configuration.
    AcDbSoftPointerId defaultSet;
    std::wstring alternate, transient;
    Adesk::Boolean flag = false;
    Adesk::Int32 count = 0;
    filer->readSoftPointerId(&defaultSet);
    filer->readString(alternate);
    filer->readString(transient);
    filer->readBoolean(&flag);
    if (filer->readInt32(&count) != Acad::eOk) return filer->filerStatus();
    if (count < 0) return Acad::eInvalidInput;
    std::vector<Entry> entries;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        Entry e;
        AcDbSoftPointerId id;
        filer->readVector3d(&e.viewDirection);
        if (filer->readSoftPointerId(&id) != Acad::eOk) return filer->filerStatus();
        e.setId = id;
        entries.push_back(e);
    }
    m_defaultSet = defaultSet;
    m_alternateName = std::move(alternate);
    m_transientName = std::move(transient);
    m_flag = flag;
    m_entries = std::move(entries);
    return Acad::eOk;
}

Acad::ErrorStatus AecDbDispConfig::dxfOutFields(AcDbDxfFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfOutFields(filer); es != Acad::eOk) return es;
    filer->writeString(AcDb::kDxfSubclass, L"AecDbDispConfig");
    filer->writeObjectId(AcDb::kDxfHardPointerId, m_defaultSet);
    filer->writeString(static_cast<AcDb::DxfCode>(1), m_alternateName.c_str());
    filer->writeString(static_cast<AcDb::DxfCode>(3), m_transientName.c_str());
    filer->writeBoolean(static_cast<AcDb::DxfCode>(290), m_flag);
    // Besides giving the count, this group separates the default set from the entries, since both
    // use the same pointer code. It must stay after the default set and before the first entry.
    filer->writeInt32(static_cast<AcDb::DxfCode>(90), static_cast<Adesk::Int32>(m_entries.size()));
    for (const Entry& e : m_entries) {
        filer->writeVector3d(AcDb::kDxfXCoord, e.viewDirection);
        filer->writeObjectId(AcDb::kDxfHardPointerId, e.setId);
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AecDbDispConfig::dxfInFields(AcDbDxfFiler* filer) {
    if (Acad::ErrorStatus es = AecDbDictRecord::dxfInFields(filer); es != Acad::eOk) return es;
    // A scratch configuration collects the groups and is copied over only when the whole section
    // was read. Groups that are absent therefore end up with the values of a new object, not the
    // old ones.
    AecDbDispConfig read;
    bool inEntries = false;
    const Acad::ErrorStatus es = readGroups(filer, L"AecDbDispConfig", [&](const resbuf& rb) {
        switch (rb.restype) {
        case 1: read.m_alternateName = textOf(rb); break;
        case 3: read.m_transientName = textOf(rb); break;
        case 290: read.m_flag = rb.resval.rint != 0; break;
        // The value of the count is not used; its position is what matters. In the sequence 340,
        // 90, 10, 340, 10, 340 the first pointer is the default set and the later two belong to
        // the entries.
        case 90: inEntries = true; break;
        case 10:
            // A direction opens a new entry with a null set id, which the next 340 group fills in.
            read.m_entries.push_back({AcGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]), {}});
            break;
        case 340:
            // Before group 90 the pointer is the default set. After it, the pointer goes to the
            // entry opened last, and is dropped if no direction has come yet.
            if (!inEntries) read.m_defaultSet = idOf(rb);
            else if (!read.m_entries.empty()) read.m_entries.back().setId = idOf(rb);
            break;
        default: break;
        }
    });
    if (es != Acad::eOk) return es;
    m_defaultSet = read.m_defaultSet;
    m_alternateName = std::move(read.m_alternateName);
    m_transientName = std::move(read.m_transientName);
    m_flag = read.m_flag;
    m_entries = std::move(read.m_entries);
    return Acad::eOk;
}

// ---- manager -----------------------------------------------------------------------------

Acad::ErrorStatus aecRepOfClass(AcDbDatabase* db, AcRxClass* repClass, AcDbObjectId& repId, bool create) {
    // Cleared first, so the early returns below cannot leave the caller with an id from a previous
    // call.
    repId.setNull();
    if (db == nullptr) return Acad::eNoDatabase;
    if (repClass == nullptr || !repClass->isDerivedFrom(AecDbDispRep::desc())) return Acad::eInvalidInput;
    // The class name is the dictionary key, so a drawing holds one representation for each class
    // and asking again finds the same object.
    const ACHAR* name = repClass->name();
    // Without `create` a miss ends here as eKeyNotFound; the null id tells the miss apart from a
    // hit.
    if (findIn(db, kRepsDictionary, name, repId) == Acad::eOk || !create) return repId.isNull() ? Acad::eKeyNotFound : Acad::eOk;
    AcRxObject* made = repClass->create();
    AecDbDispRep* rep = AecDbDispRep::cast(made);
    // Deleting is right here because the object has not been added to the database yet. Deleting
    // null, when the class could not make an instance, does nothing.
    if (rep == nullptr) {
        delete made;
        return Acad::eNotThatKindOfClass;
    }
    if (Acad::ErrorStatus es = addTo(db, kRepsDictionary, name, rep, repId); es != Acad::eOk) return es;
    // A new representation also needs its default display properties, so a failure in that step is
    // returned even though the representation has already been added.
    return aecEnsureDefaultDisplayProps(db, repId);
}

// Creates the representation if needed and adds it to those of the three plan sets that the
// drawing has. Calling it again adds nothing, as membership is tested first.
Acad::ErrorStatus aecAddRepToPlanSets(AcDbDatabase* db, AcRxClass* repClass) {
    AcDbObjectId repId;
    if (Acad::ErrorStatus es = aecRepOfClass(db, repClass, repId, true); es != Acad::eOk) return es;
    for (const ACHAR* name : {kAecSetPlanHigh, kAecSetPlanMedium, kAecSetPlanLow}) {
        AcDbObjectId setId;
        if (aecDisplaySetId(db, name, setId) != Acad::eOk) continue;   // a drawing without that set
        AecDbDispSet* set = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(set, setId, AcDb::kForRead); es != Acad::eOk) return es;
        // The set is opened for read and upgraded only when something has to be added, so a
        // drawing that is already complete is not marked as modified.
        if (!set->contains(repId) && set->upgradeOpen() == Acad::eOk) set->addRep(repId);
        set->close();
    }
    return Acad::eOk;
}

// Lists the representations whose class is `objectClass` or a base of it, so one made for a base
// class also serves the classes derived from it. Those with a null worksWith() match nothing.
std::vector<AcDbObjectId> aecRepsFor(AcDbDatabase* db, AcRxClass* objectClass) {
    std::vector<AcDbObjectId> ids;
    Opened<AcDbDictionary> reps(aecdb::namedDictionary(db, kRepsDictionary, AcDb::kForRead, false));
    if (!reps || objectClass == nullptr) return ids;
    std::unique_ptr<AcDbDictionaryIterator> it(reps->newIterator());
    for (; it && !it->done(); it->next()) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        AcRxClass* works = rep->worksWith();
        rep->close();
        if (works != nullptr && objectClass->isDerivedFrom(works)) ids.push_back(it->objectId());
    }
    return ids;
}

// A view that fails does not stop the others. The last error is returned, so a status other than
// eOk can still mean that other representations were made.
Acad::ErrorStatus aecProvideViewReps(AcDbDatabase* db) {
    if (Acad::ErrorStatus es = aecEnsureStandardContent(db); es != Acad::eOk) return es;
    Acad::ErrorStatus result = Acad::eOk;
    for (AcRxClass* view : aecRegisteredViews()) {
        AcDbObjectId id;
        if (Acad::ErrorStatus es = aecRepOfClass(db, view, id, true); es != Acad::eOk) result = es;
    }
    return result;
}

// The sets dictionary serves as the sign that the content is there: if it exists, nothing below
// runs. Sets and configurations that a user has removed are therefore not brought back.
Acad::ErrorStatus aecEnsureStandardContent(AcDbDatabase* db) {
    if (db == nullptr) return Acad::eNoDatabase;
    {
        // The block closes the dictionary before aecAddDisplaySet has to write to it.
        Opened<AcDbDictionary> sets(aecdb::namedDictionary(db, kSetsDictionary, AcDb::kForRead, false));
        if (sets) return Acad::eOk;
    }
    // The order matters because the code below picks sets by index: 0 is the default for each
    // configuration, and 2 to 4 are the plan sets.
    const ACHAR* setNames[] = {kAecSetModel, kAecSetBlockModel, kAecSetPlanHigh, kAecSetPlanMedium, kAecSetPlanLow};
    AcDbObjectId setIds[5];
    for (int i = 0; i < 5; ++i)
        if (Acad::ErrorStatus es = aecAddDisplaySet(db, setNames[i], setIds[i]); es != Acad::eOk) return es;
    const AcGeVector3d top(0, 0, 1);
    // Makes a configuration that shows `planSet` when seen from straight above and the model set
    // from any other direction.
    const auto addConfig = [&](const ACHAR* name, AcDbObjectId planSet) {
        AcDbObjectId id;
        if (Acad::ErrorStatus es = aecAddDisplayConfig(db, name, id); es != Acad::eOk) return es;
        AecDbDispConfig* config = nullptr;
        if (Acad::ErrorStatus es = aecOpenObject(config, id, AcDb::kForWrite); es != Acad::eOk) return es;
        config->setDefaultSet(setIds[0]);
        config->setEntry(top, planSet);
        config->close();
        return Acad::eOk;
    };
    // The standard configuration uses index 3, the medium plan set. The loop then adds one
    // configuration for each of indexes 2, 3 and 4, named like its set, which makes four in all.
    if (Acad::ErrorStatus es = addConfig(kAecConfigStandard, setIds[3]); es != Acad::eOk) return es;
    for (int i = 2; i < 5; ++i)
        if (Acad::ErrorStatus es = addConfig(setNames[i], setIds[i]); es != Acad::eOk) return es;
    AecDbDrawingSetup* setup = nullptr;
    if (Acad::ErrorStatus es = aecOpenDrawingSetup(db, setup, AcDb::kForWrite); es != Acad::eOk) return es;
    // Only an empty name is filled in, so a configuration already chosen in the drawing setup is
    // kept.
    if (*setup->displayConfigurationName() == 0) setup->setDisplayConfigurationName(kAecConfigStandard);
    setup->close();
    if (Acad::ErrorStatus es = aecEnsureWallSpaceContent(db); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = aecsEnsureMemberStandardContent(db); es != Acad::eOk) return es;
    return Acad::eOk;
}

Acad::ErrorStatus aecDisplaySetId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& setId) {
    return findIn(db, kSetsDictionary, name, setId);
}

Acad::ErrorStatus aecDisplayConfigId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& configId) {
    return findIn(db, kConfigsDictionary, name, configId);
}

std::vector<std::wstring> aecDisplaySetNames(AcDbDatabase* db) { return namesOf(db, kSetsDictionary); }
std::vector<std::wstring> aecDisplayConfigNames(AcDbDatabase* db) { return namesOf(db, kConfigsDictionary); }

Acad::ErrorStatus aecAddDisplaySet(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& setId) {
    return addTo(db, kSetsDictionary, name, new AecDbDispSet, setId);
}

Acad::ErrorStatus aecAddDisplayConfig(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& configId) {
    return addTo(db, kConfigsDictionary, name, new AecDbDispConfig, configId);
}

// The drawing setup refers to the current configuration by name, so renaming that one must update
// the setup as well. The comparison uses the name stored before the rename, without regard to
// case.
Acad::ErrorStatus aecRenameDisplayConfig(AcDbDatabase* db, const ACHAR* oldName, const ACHAR* newName) {
    std::wstring stored;
    if (Acad::ErrorStatus es = renameEntry(db, kConfigsDictionary, oldName, newName, stored); es != Acad::eOk) return es;
    std::wstring current;
    if (aecCurrentDisplayConfig(db, current) == Acad::eOk && win::equalNoCase(current, stored)) {
        AecDbDrawingSetup* setup = nullptr;
        if (aecOpenDrawingSetup(db, setup, AcDb::kForWrite) == Acad::eOk) {
            setup->setDisplayConfigurationName(newName);
            setup->close();
        }
    }
    return Acad::eOk;
}

// The current configuration cannot be removed and gives eInvalidInput. Ids are compared, not
// names, so a different spelling in case is still recognised.
Acad::ErrorStatus aecRemoveDisplayConfig(AcDbDatabase* db, const ACHAR* name) {
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecDisplayConfigId(db, name, id); es != Acad::eOk) return es;
    std::wstring current;
    AcDbObjectId currentId;
    if (aecCurrentDisplayConfig(db, current) == Acad::eOk && aecDisplayConfigId(db, current.c_str(), currentId) == Acad::eOk &&
        currentId == id)
        return Acad::eInvalidInput;
    return eraseObject(id);
}

// Nothing else needs updating, because configurations refer to sets by id; `stored` is only there
// to satisfy renameEntry.
Acad::ErrorStatus aecRenameDisplaySet(AcDbDatabase* db, const ACHAR* oldName, const ACHAR* newName) {
    std::wstring stored;
    return renameEntry(db, kSetsDictionary, oldName, newName, stored);
}

// Clears the references to the set from the configurations before erasing it. Views that used it
// then fall back on the default set of their configuration, or on none if that was the same set.
Acad::ErrorStatus aecRemoveDisplaySet(AcDbDatabase* db, const ACHAR* name) {
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecDisplaySetId(db, name, id); es != Acad::eOk) return es;
    for (const std::wstring& configName : aecDisplayConfigNames(db)) {
        AcDbObjectId configId;
        AecDbDispConfig* config = nullptr;
        if (aecDisplayConfigId(db, configName.c_str(), configId) != Acad::eOk ||
            aecOpenObject(config, configId, AcDb::kForWrite) != Acad::eOk)
            continue;
        // Directions are copied out first because removeEntry changes the very list that entries()
        // refers to.
        std::vector<AcGeVector3d> dropped;
        for (const AecDbDispConfig::Entry& e : config->entries())
            if (e.setId == id) dropped.push_back(e.viewDirection);
        for (const AcGeVector3d& direction : dropped) config->removeEntry(direction);
        if (config->defaultSet() == id) config->setDefaultSet(AcDbObjectId());
        config->close();
    }
    return eraseObject(id);
}

Acad::ErrorStatus aecRepByName(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& repId) {
    return findIn(db, kRepsDictionary, name, repId);
}

// On eOk the id is not null: a configuration with neither an entry for the top view nor a default
// set gives eKeyNotFound.
Acad::ErrorStatus aecCurrentTopViewSet(AcDbDatabase* db, AcDbObjectId& setId) {
    setId.setNull();
    std::wstring current;
    if (Acad::ErrorStatus es = aecCurrentDisplayConfig(db, current); es != Acad::eOk) return es;
    AcDbObjectId configId;
    if (Acad::ErrorStatus es = aecDisplayConfigId(db, current.c_str(), configId); es != Acad::eOk) return es;
    AecDbDispConfig* config = nullptr;
    if (Acad::ErrorStatus es = aecOpenObject(config, configId, AcDb::kForRead); es != Acad::eOk) return es;
    setId = config->setForView(AcGeVector3d(0, 0, 1));
    config->close();
    return setId.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

// Gives the representations for `objectClass` in the current top view set, in the order of that
// set. No current configuration, no set or null arguments give an empty list, which looks the same
// as no match.
std::vector<AcDbObjectId> aecCurrentTopViewReps(AcDbDatabase* db, const AcRxClass* objectClass) {
    std::vector<AcDbObjectId> found;
    AcDbObjectId setId;
    if (db == nullptr || objectClass == nullptr || aecCurrentTopViewSet(db, setId) != Acad::eOk) return found;
    AecDbDispSet* set = nullptr;
    if (aecOpenObject(set, setId, AcDb::kForRead) != Acad::eOk) return found;
    // The ids are copied so that the set can be closed before the representations are opened one
    // by one.
    std::vector<AcDbObjectId> reps;
    for (int i = 0; i < set->repCount(); ++i) reps.push_back(set->repAt(i));
    set->close();
    for (const AcDbObjectId& repId : reps) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, repId, AcDb::kForRead) != Acad::eOk) continue;
        AcRxClass* works = rep->worksWith();
        rep->close();
        if (works != nullptr && objectClass->isDerivedFrom(works)) found.push_back(repId);
    }
    return found;
}

// eOk does not mean that a configuration is chosen: the name is empty when the setup holds none.
Acad::ErrorStatus aecCurrentDisplayConfig(AcDbDatabase* db, std::wstring& name) {
    name.clear();
    AecDbDrawingSetup* setup = nullptr;
    if (Acad::ErrorStatus es = aecOpenDrawingSetup(db, setup, AcDb::kForRead); es != Acad::eOk) return es;
    name = setup->displayConfigurationName();
    setup->close();
    return Acad::eOk;
}

Acad::ErrorStatus aecSetCurrentDisplayConfig(AcDbDatabase* db, const ACHAR* name) {
    // Comes before the lookup so that the standard configurations can be chosen in a drawing that
    // has no display content yet.
    if (Acad::ErrorStatus es = aecEnsureStandardContent(db); es != Acad::eOk) return es;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = aecDisplayConfigId(db, name, id); es != Acad::eOk) return es;
    Opened<AcDbDictionary> configs(aecdb::namedDictionary(db, kConfigsDictionary, AcDb::kForRead, false));
    // The setup gets the spelling stored in the dictionary, which may differ in case from `name`.
    // The caller's spelling remains only if the dictionary cannot be opened.
    std::wstring stored = name;
    if (configs) configs->nameAt(id, stored);
    // Lets go of the dictionary before the setup is opened for write.
    configs.reset();
    AecDbDrawingSetup* setup = nullptr;
    if (Acad::ErrorStatus es = aecOpenDrawingSetup(db, setup, AcDb::kForWrite); es != Acad::eOk) return es;
    setup->setDisplayConfigurationName(stored.c_str());
    setup->close();
    return Acad::eOk;
}

// ---- recording context -------------------------------------------------------------------

AecRecordingContext::AecRecordingContext(AcDbDatabase* db, AcDbObjectId setId) : m_db(db), m_setId(setId) {}
AecRecordingContext::~AecRecordingContext() = default;

// Draws the entity with each representation of the set that works with its class and adds the
// result to m_segments, which keeps growing from call to call. A set that cannot be opened gives
// 0.
int AecRecordingContext::draw(AcDbEntity* entity) {
    if (entity == nullptr) return 0;
    std::vector<AcDbObjectId> reps;
    {
        AecDbDispSet* set = nullptr;
        if (aecOpenObject(set, m_setId, AcDb::kForRead) != Acad::eOk) return 0;
        for (int i = 0; i < set->repCount(); ++i) reps.push_back(set->repAt(i));
        set->close();
    }
    int drew = 0;
    for (const AcDbObjectId& id : reps) {
        AecDbDispRep* rep = nullptr;
        if (aecOpenObject(rep, id, AcDb::kForRead) != Acad::eOk) continue;
        AcRxClass* works = rep->worksWith();
        if (works == nullptr || !entity->isKindOf(works)) {
            rep->close();
            continue;
        }
        // Each representation gets its own recorder, so the primitives of an earlier one are not
        // added a second time.
        aced::DrawRecorder recorder(m_db);
        rep->draw(&recorder.worldDraw(), entity);
        rep->close();
        // Counts representations that were run, not lines: one that records nothing still adds 1.
        ++drew;
        for (const aced::DrawPrimitive& p : recorder.primitives()) {
            if (p.kind != aced::DrawPrimitive::Kind::Polyline && p.kind != aced::DrawPrimitive::Kind::Polygon) continue;
            // Segments are kept in world coordinates, unlike in AecDbDispRep::draw, which takes
            // out the stream's transform. Three points give two segments, and a polygon gets its
            // closing edge below.
            for (std::size_t i = 0; i + 1 < p.points.size(); ++i)
                m_segments.emplace_back(p.world(p.points[i]), p.world(p.points[i + 1]));
            if (p.kind == aced::DrawPrimitive::Kind::Polygon && p.points.size() > 2)
                m_segments.emplace_back(p.world(p.points.back()), p.world(p.points.front()));
        }
    }
    return drew;
}
