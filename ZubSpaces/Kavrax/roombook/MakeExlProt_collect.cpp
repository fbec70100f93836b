// The room book's collection: room hierarchies and rooms (or AEC spaces with the block
// references inside them) turned into protocol rows, areas in square metres.
#include "MakeExlProt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDbBase.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDrawingSetup.h"
#include "AecPropertySets.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "MakeExlProtSketch.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "RaumAuswerungKreuztabelle.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CCheckableArea.h"
#include "ZubCollectionCache.h"
#include "ZubExcelTable.h"
#include "detail/ZubCheck.h"
#include "ZubMetaFile.h"
#include "ZubSpacesApp.h"
#include "ZubAreaList.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubSpacesUtil.h"
#include "detail/ZubTolerance.h"

namespace {

// Cell formats: size and font flags.
struct Format {
    // Both values go with the text in the setZelle and setZelleDouble calls below. When the rows
    // are printed to a workbook, a cell that is not plain gets its own font element built from its
    // size and flags.
    int size, flags;
};
constexpr Format kHeading{12, 1};
constexpr Format kLabel{10, 1};
constexpr Format kPlain{10, 0};
constexpr Format kItalic{10, 2};
// The alignment given to the area figures in column F, so that numbers of different length line up
// at their right edge.
constexpr int kRight = 2;
// Rows a traceable section spans at least, from its group start to its group end.
constexpr int kMinSectionRows = 20;
constexpr COLORREF kWhite = 0xFFFFFF;

// Square metres per square drawing unit, by the drawing's length unit.
double unitFactorOf(AcDbDatabase* db) {
    // The 1.0 set beforehand leaves areas unscaled if the call does not write a factor. In a
    // drawing in millimetres one square unit is 0.000001 square metres, so an area of 20,000,000
    // units is written as 20.
    double factor = 1.0;
    getAreaUnitFactor(db, factor);
    return factor;
}

// The texts of the language library, each fetched once per collection: a lookup is costly, and
// the texts do not change while one room book is written.
std::map<unsigned int, CString>& textCache() {
    // The map outlives a single run, so startProtokollierung empties it first; otherwise a later
    // room book would keep the texts of an earlier one.
    static std::map<unsigned int, CString> texts;
    return texts;
}

// The reference points into the map. Inserting further texts does not move existing entries of a
// std::map, so it stays valid until the cache is cleared; no caller may hold it across the start
// of a new run.
const CString& text(unsigned int number) {
    auto& texts = textCache();
    auto found = texts.find(number);
    if (found == texts.end()) found = texts.emplace(number, zubspaces::kavraxText(number)).first;
    return found->second;
}


// The property-set definition of that name in the drawing; false when there is none.
bool findPropertySetDef(AcDbDatabase* db, const CString& name, AcDbObjectId& id) {
    if (db == nullptr || name.IsEmpty()) return false;
    AcDbObjectId definitionsId;
    {
        // The inner block closes the root dictionary before the dictionary of definitions is
        // opened; only the id is carried out of it.
        AcDbObjectPointer<AcDbDictionary> root(db->namedObjectsDictionaryId(), AcDb::kForRead);
        if (root.openStatus() != Acad::eOk || root->getAt(kAecPropertySetDefs, definitionsId) != Acad::eOk) return false;
    }
    AcDbObjectPointer<AcDbDictionary> definitions(definitionsId, AcDb::kForRead);
    return definitions.openStatus() == Acad::eOk && definitions->getAt(name, id) == Acad::eOk;
}

}  // namespace

// Chooses one of three evaluations by the drawing's setting: 1 is the attribute list, 2 the cross
// table, anything else the protocol with its rows per room. With withBlocks set, the first array
// does not hold hierarchies but the block references to be shared out among the rooms, and the
// references given to a room are removed from the caller's array.
int ZUB_CExlProtokoll::startProtokollierung(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms, bool withBlocks) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    textCache().clear();
    // Must come before any rows are written: the areas below are multiplied by
    // ZUB_getAreaUnitFactor at the moment they are read.
    zubroombook::setAreaUnitFactor(unitFactorOf(db));
    if (withBlocks) {
        // Reset first, so that a definition found in an earlier run does not count when this
        // drawing has none of that name.
        m_bPropertySetDefFound = 0;
        AcDbObjectId definition;
        if (findPropertySetDef(db, m_cStrPropertySetName, definition)) {
            m_idPropertySetDef = definition;
            m_bPropertySetDefFound = 1;
        }
    }
    const int kind = QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kEvaluationKind, db);
    if (kind == 1) {
        ladeVorlage(0);
        setAktZeile(2);
        return AttributListeAuswertung(hierarchies, rooms);
    }
    if (kind == 2) {
        // Works on a copy, because appending the rooms to the caller's own array would mix them in
        // with its hierarchies.
        AcDbObjectIdArray all = hierarchies;
        all.append(rooms);
        return KreuztabellenAuswertung(all, m_iReportKind);
    }
    ladeVorlage(1);
    // This only ever switches the traceable areas on. When the condition fails, the value set
    // before the call stays as it is.
    if (m_bNachvollziehbareBerechnung && GetAppFromDbx().canNachvollFlaeche()) m_bNachvollziehbarVerfuegbar = 1;
    // Every room reads the same settings, designations and texts: looked up once for this run.
    const ZubCollectionCache lookups;
    if (!withBlocks)
        for (int i = 0; i < hierarchies.length(); ++i) protokolliereGruppe(hierarchies[i]);
    for (int i = 0; i < rooms.length(); ++i) {
        // Once every block reference has been given to a room, the remaining rooms take this plain
        // path too and are written without blocks.
        if (!withBlocks || hierarchies.isEmpty()) {
            AcDbObjectIdArray none;
            protokolliereRaum(rooms[i], none, false);
            continue;
        }
        // The outline of the room's first AEC space (the id itself when it is an AEC space);
        // each block reference inside goes to the first room that holds it.
        AcDbObjectId outline = rooms[i];
        {
            AcDbObjectPointer<QuorvelSpaceBase> base(rooms[i], AcDb::kForRead);
            if (base.openStatus() == Acad::eOk) {
                const AcDbObjectIdArray spaces = base->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
                // A room without AEC spaces yields the null id and is skipped below without any
                // rows. If the id does not open as a room base object, the outline stays the id
                // itself.
                outline = spaces.isEmpty() ? AcDbObjectId::kNull : spaces[0];
            }
        }
        if (outline.isNull()) continue;
        ZUB_CAecGeometry geometry(outline);
        if (!geometry.getbInitIsOk()) continue;
        AcDbObjectIdArray inside;
        for (int k = 0; k < hierarchies.length(); ++k) {
            AcGePoint3d location;
            bool placed = false;
            {
                AcDbEntityPointer reference(hierarchies[k], AcDb::kForRead);
                if (reference.openStatus() != Acad::eOk) continue;
                // Objects that are not multi-view block references keep placed false, so they go
                // to no room and stay in the array.
                if (auto* mvBlock = AecDbGeo::cast(reference)) {
                    location = mvBlock->location();
                    placed = true;
                }
            }
            // The insertion point alone decides, and only in plan: the height is dropped, and a
            // block that reaches over the outline still belongs to the room holding its insertion
            // point.
            if (placed && geometry.isPointInSpace(AcGePoint2d(location.x, location.y))) inside.append(hierarchies[k]);
        }
        protokolliereRaum(rooms[i], inside, true);
        // Removed only after the search loop has ended, so that its index does not skip entries.
        // If two of five references lie in the first room, the second room is tested against the
        // remaining three.
        for (int k = 0; k < inside.length(); ++k) hierarchies.remove(inside[k]);
    }
    return 1;
}

// Writes a hierarchy's heading and areas, then its children between a group start and a group end
// row, calling itself for nested hierarchies. An inner group therefore lies wholly inside the
// outer one. Returns 0 without adding rows when the hierarchy cannot be opened.
int ZUB_CExlProtokoll::protokolliereGruppe(AcDbObjectId hierarchy) {
    m_bRaum = 0;
    double net = 0.0, gross = 0.0;
    CString designation, name;
    AcDbObjectIdArray children;
    {
        // Everything needed is copied out inside this block, so the hierarchy is closed again
        // before the sketch and the children open objects of their own.
        AcDbObjectPointer<QuorvelSpaceGroup> group(hierarchy, AcDb::kForRead);
        if (!ZUB_CHECK(group.openStatus() == Acad::eOk)) return 0;
        net = group->getdFlaecheNetto() * ZUB_getAreaUnitFactor();
        gross = group->getdFlaecheBrutto() * ZUB_getAreaUnitFactor();
        designation = group->getcStrRaumbezeichnung();
        children = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        group->getNameRaumbuch(name, 0);
    }

    neueZeile(kZeilePlain);
    ueberspringeBild();
    setZelle(L"B", name, kHeading.size, kHeading.flags);
    setZelle(L"C", designation, kLabel.size, kLabel.flags);
    neueZeile(kZeilePlain);
    CString label;
    // With traceable areas available there are two rows, gross and then net, each with its own
    // label; otherwise only the net area appears, under a different label.
    if (m_bNachvollziehbarVerfuegbar) {
        setZelle(L"C", text(5239), kLabel.size, kLabel.flags);
        setZelleDouble(L"F", gross, kLabel.size, kLabel.flags);
        setZellenAusrichtung(kRight, L"F", -1);
        neueZeile(kZeilePlain);
        label = text(5240);
    } else {
        label = text(5231) + L":";
    }
    setZelle(L"C", label, kLabel.size, kLabel.flags);
    setZelleDouble(L"F", net, kLabel.size, kLabel.flags);
    setZellenAusrichtung(kRight, L"F", -1);
    neueZeile(kZeilePlain);
    if (m_bUebersichtsskizze) {
        neueZeile(kZeilePlain);
        AcDbObjectIdArray none;
        // For a hierarchy overviewObjects succeeds with an empty list, so this call returns before
        // adding rows or a picture; the sketches come from the rooms below it.
        zeichneUebersicht(hierarchy, false, none);
    }

    // The row number returned here identifies the group. It has to reach schliesseGruppe
    // unchanged, since printing pairs a group end with its start by this number.
    const int start = neueZeile(kZeileGruppenStart);
    sortiereNachRaumbuchName(children);
    for (int i = 0; i < children.length(); ++i) {
        // Children that are neither hierarchies nor rooms are passed over without a row.
        if (ZUB_IsKindOf(children[i], QuorvelSpaceGroup::desc())) {
            protokolliereGruppe(children[i]);
        } else if (ZUB_IsKindOf(children[i], QuorvelSpace::desc())) {
            AcDbObjectIdArray none;
            protokolliereRaum(children[i], none, false);
        }
    }
    schliesseGruppe(start, 1);
    return 1;
}

// Writes one room or one AEC space. A room goes through its calculation node, whose sums serve
// both the area rows and the traceable section; an AEC space supplies its name, zone and area
// directly. Returns 0 when the object cannot be opened, and 1 without rows for any other kind.
int ZUB_CExlProtokoll::protokolliereRaum(AcDbObjectId roomId, AcDbObjectIdArray& blocks, bool withBlocks) {
    m_bRaum = 1;
    ArchCCheckableRoom node;
    AcDbObjectPointer<AcDbObject> object(roomId, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) return 0;
    // Stays 1.0 for an AEC space, which has no area factor here; the sum row then shows the plain
    // total instead of a product.
    double factor = 1.0;
    if (auto* room = QuorvelSpace::cast(object)) {
        factor = room->getDoubleMember(QuorvelSpace::kFlaechenfaktor);
        m_idSpaceType = room->getRaumartId();
        node.setEvaluationMode(m_bNachvollziehbareBerechnung);
        const int built = node.init(room, 0);
        if (m_bNachvollziehbarVerfuegbar) {
            // Has to run before protokolliereTeilflaechen, which takes the net area from the
            // node's sums when traceable areas are available.
            node.calculate();
            const AcDbObjectIdArray spaces = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
            const AcDbObjectIdArray styles = room->getIdArrayPartialGeometryStyles();
            // Styles are taken over only when there is exactly one for each space, say three
            // spaces and three styles. With unequal counts the styles held so far stay in place
            // and the check reports it.
            if (!spaces.isEmpty() && spaces.length() == styles.length()) {
                m_aPartialGeometryStyles = styles;
                m_bNachvollziehbarVerfuegbar = built;
            } else {
                ZUB_CHECK(false);
            }
        }
        CString name;
        room->getNameRaumbuch(name, 0);
        if (m_bWithNames && m_bNamesFromData) {
            CString value;
            // The value from the data replaces the room-book name only when one is found, so a
            // room without it keeps its own name.
            if (fmValueOf(room, m_cStrFmName, value)) name = value;
        }
        const CString designation = room->getcStrRaumbezeichnung();
        neueZeile(kZeilePlain);
        ueberspringeBild();
        setZelle(L"B", name, kHeading.size, kHeading.flags);
        setZelle(L"C", designation, kHeading.size, kHeading.flags);
        if (m_bUebersichtsskizze) {
            neueZeile(kZeilePlain);
            zeichneUebersicht(roomId, withBlocks, blocks);
        }
        protokolliereTeilflaechen(room, &node);
    } else if (auto* space = AecDbSpace::cast(object)) {
        CString zone;
        if (m_bWithNames) {
            CString name;
            if (m_bNamesFromData && m_bPropertySetDefFound) {
                // Stands as the name until a property set of the wanted definition delivers a
                // value. If several sets match, the last one read wins.
                name = L"not found";
                for (const AcDbObjectId& setId : aecPropertySetsOf(space)) {
                    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForRead);
                    if (set.openStatus() != Acad::eOk || set->propertySetDefinition() != m_idPropertySetDef) continue;
                    Adesk::Int32 property = 0;
                    std::wstring value;
                    if (set->propertyNameToId(m_cStrPropertyName, property) == Acad::eOk &&
                        set->getValueAsText(property, value) == Acad::eOk) {
                        name = value.c_str();
                        // Kept as a member because zeichneRaum uses it to label an AEC space; the
                        // name must therefore be read before the overview is drawn.
                        m_cStrLastReadName = name;
                    }
                    if (set->propertyNameToId(L"Zone_Assigned", property) == Acad::eOk &&
                        set->getValueAsText(property, value) == Acad::eOk)
                        zone = value.c_str();
                }
            }
            const ACHAR* own = space->name();
            neueZeile(kZeilePlain);
            ueberspringeBild();
            setZelle(L"B", name, kHeading.size, kHeading.flags);
            setZelle(L"C", own != nullptr ? own : L"", kHeading.size, kHeading.flags);
            if (m_bUebersichtsskizze) {
                neueZeile(kZeilePlain);
                zeichneUebersicht(roomId, withBlocks, blocks);
            }
        }
        const double area = space->area() * ZUB_getAreaUnitFactor();
        neueZeile(kZeilePlain);
        setZelle(L"C", text(5121), kPlain.size, kPlain.flags);
        setZelle(L"D", zone, kPlain.size, kPlain.flags);
        neueZeile(kZeilePlain);
        setZelle(L"C", L"Area:", kLabel.size, kLabel.flags);
        setZelleDouble(L"F", area, kLabel.size, kLabel.flags);
        setZellenAusrichtung(kRight, L"F", -1);
        neueZeile(kZeilePlain);
    } else {
        // Any other object gets no rows.
        return 1;
    }
    // The room is closed before the traceable evaluation draws it.
    object.close();
    if (m_bNachvollziehbareBerechnung) protokolliereNachvollziehbar(roomId, &node, factor);
    return 1;
}

// Writes the traceable section: a group holding the picture, the calculation rows of the node and
// the sum row. The group is filled up to the minimum number of rows, and the metafile is written
// to disk only after that.
void ZUB_CExlProtokoll::protokolliereNachvollziehbar(AcDbObjectId roomId, ArchCCheckableRoom* node, double factor) {
    if (m_bUebersichtsskizze) ueberspringeBild();
    // Counting restarts here for the filling loop further down: a section that has reached 12 rows
    // by then gets empty ones until the counter stands at 20.
    m_iZeilenSeitReset = 0;
    const int start = neueZeile(kZeileGruppenStart);
    neueZeile(kZeilePlain);
    setZelle(L"D", text(5232), kLabel.size, kLabel.flags);
    neueZeile(kZeilePlain);

    // Declared outside the branches because it is finished only after the rows are written. It
    // stays null when the picture is a block in the drawing.
    std::unique_ptr<ZubCMetaFile> picture;
    CString pictureName;
    if (m_iReportKind == 1) {
        pictureName = addBildBlock(m_iAktZeile, roomId, 1);
        AcDbBlockTableRecord* block = nullptr;
        int create = 1, erase = 1;
        if (theSpacesAppUI.openBlockDefinition(block, create, erase, pictureName, AcDb::kForWrite,
                                               roomId.database()) && block != nullptr) {
            node->drawIntoBlock(block);
            block->close();
        }
    } else {
        pictureName = addBild(m_iAktZeile);
        picture = std::make_unique<ZubCMetaFile>(pictureName);
        picture->SetBackColor(kWhite);
        AcDbObjectIdArray shown;
        shown.append(roomId);
        // The origin must be set before the node draws, since metafile coordinates are counted
        // from it.
        startPictureAtLowerLeft(*picture, shown);
        node->drawIntoMetafile(picture.get());
    }

    // The node receives the protocol itself and adds its calculation rows to it, between the
    // heading above and the sum row below.
    node->writeCalculation(this);

    neueZeile(kZeilePlain);
    setZelle(L"D", text(5240), kLabel.size, kLabel.flags);
    const double total = node->getdSumOfValues(0) * ZUB_getAreaUnitFactor();
    // A factor of 1 gives the bare total. With a factor of 0.5 and a total of 24, column E shows
    // the product 0.5 x 24 and column F the node's sum 1 as its result. Comparing with a tolerance
    // keeps rounding noise in the factor from producing a product row.
    if (std::fabs(1.0 - factor) < zub::detail::kTolerance) {
        setZelleDouble(L"F", total, kLabel.size, kLabel.flags);
    } else {
        CString product;
        product.Format(L"%s x %s = ", ZubPrintlf(factor, 8, 0).GetString(), ZubPrintlf(total, 8, 0).GetString());
        setZelle(L"E", product, kLabel.size, kLabel.flags);
        setZelleDouble(L"F", node->getdSumOfValues(1) * ZUB_getAreaUnitFactor(), kLabel.size, kLabel.flags);
    }
    setZellenAusrichtung(kRight, L"F", -1);
    while (m_iZeilenSeitReset < kMinSectionRows) neueZeile(kZeilePlain);
    schliesseGruppe(start, 1);

    if (picture) {
        // A failed write is reported with the picture's name, but the rows already collected
        // remain.
        const int written = ZubCMetaFile::IsOffice95Alone() ? picture->CreatePictWMF(0) : picture->CreatePicture(0);
        if (!written) ZubInternalErrorText(0, __FILE__, __LINE__, pictureName);
    }
    neueZeile(kZeilePlain);
    neueZeile(kZeilePlain);
}

void ZUB_CExlProtokoll::protokolliereTeilflaechen(QuorvelSpace* room, ArchCCheckableRoom* node) {
    const double gross = room->getdFlaecheBrutto() * ZUB_getAreaUnitFactor();
    // Filled by the style name call on the next line, so that call has to come before the factor
    // is written to its cell.
    double styleFactor = 1.0;
    const CString style = room->getcStrSpaceStyleName(styleFactor);
    const CString covering = room->getcStrBodenbelag();

    neueZeile(kZeilePlain);
    setZelle(L"C", text(5121), kPlain.size, kPlain.flags);
    setZelle(L"D", style, kPlain.size, kPlain.flags);
    neueZeile(kZeilePlain);
    // The switch drops the factor and the floor covering rows together; the style row above them
    // stays.
    if (!m_bNoFactorRows) {
        setZelle(L"C", text(5235), kPlain.size, kPlain.flags);
        setZelleDouble(L"D", styleFactor, kPlain.size, kPlain.flags);
        neueZeile(kZeilePlain);
        setZelle(L"C", text(5236), kPlain.size, kPlain.flags);
        setZelle(L"D", covering, kPlain.size, kPlain.flags);
        neueZeile(kZeilePlain);
        neueZeile(kZeilePlain);
    }
    // Null ids and repeats are left out: the styles A, A, B and null count as two. Only the number
    // matters, as the italic heading row at the end appears for more than one style.
    AcDbObjectIdArray distinct;
    for (const AcDbObjectId& id : room->getIdArrayPartialGeometryStyles())
        if (!id.isNull() && !distinct.contains(id)) distinct.append(id);

    double net = room->getdFlaecheNetto() * ZUB_getAreaUnitFactor();
    CString label;
    if (m_bNachvollziehbarVerfuegbar) {
        // Replaces the room's stored net area with the node's sum 1, so that this row agrees with
        // the traceable calculation.
        net = node->getdSumOfValues(1) * ZUB_getAreaUnitFactor();
        setZelle(L"C", text(5239), kLabel.size, kLabel.flags);
        setZelleDouble(L"F", gross, kLabel.size, kLabel.flags);
        setZellenAusrichtung(kRight, L"F", -1);
        neueZeile(kZeilePlain);
        label = text(5240);
    } else {
        label = L"Area:";
    }
    setZelle(L"C", label, kLabel.size, kLabel.flags);
    setZelleDouble(L"F", net, kLabel.size, kLabel.flags);
    setZellenAusrichtung(kRight, L"F", -1);
    neueZeile(kZeilePlain);
    if (distinct.length() > 1) {
        setZelle(L"C", text(5237), kItalic.size, kItalic.flags);
        setZelle(L"D", text(5235), kItalic.size, kItalic.flags);
        neueZeile(kZeilePlain);
    }
}
