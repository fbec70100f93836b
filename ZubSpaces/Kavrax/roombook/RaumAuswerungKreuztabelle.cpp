// The cross table of the room book: rooms in rows, the space styles of their parts in columns,
// each cell the net area the room's parts of that style cover; hierarchies close with a row of
// their sums, rooms outside every evaluated hierarchy follow with a "Sum" row.
#include "RaumAuswerungKreuztabelle.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "MakeExlProt.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "archPartialSpace.h"
#include "ZubSpacesUIDetail.h"
#include "detail/ZubCheck.h"

namespace {

// Starting from a selection of objects, the code collects the rooms, hierarchies and part styles
// below them, gives each named style a column, and writes the rows into a protocol that is finally
// printed to Excel. CListSpaceStyles is shared by all the writing steps: it holds the columns and
// a stack of sum levels. A room adds its areas to the innermost level; closing a block pops that
// level, writes it and passes it on to the enclosing one. The columns have to be complete before
// the first level is pushed, because a level gets its number of slots at that moment. Rooms and
// hierarchies written inside a hierarchy leave the working lists, and what remains of the rooms
// forms the last block.
constexpr int kRight = 2;
constexpr int kBold = 1, kItalic = 2;
constexpr int kHeadingSize = 12, kPlainSize = 10;
// Hierarchies deeper than this are taken for a damaged drawing (a cycle of parents).
constexpr int kDeepestHierarchy = 64;

CString designationOf(const AcDbObjectId& id) {
    // An object that cannot be opened gives an empty designation, so its row is still written.
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    return object.openStatus() == Acad::eOk ? object->getcStrRaumbezeichnung() : CString();
}

AcDbObjectIdArray childrenOf(const AcDbObjectId& hierarchy) {
    AcDbObjectPointer<QuorvelSpaceGroup> group(hierarchy, AcDb::kForRead);
    if (group.openStatus() != Acad::eOk) return AcDbObjectIdArray();
    // The ids are returned as a list of their own, so the group is closed again before the caller
    // opens its children.
    return group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
}

// The style of each part of the room, in the order of its AEC spaces. A partial space has no
// style of its own: its part counts with the style of the AEC space it divides.
AcDbObjectIdArray partStylesOf(QuorvelSpace& room) {
    AcDbObjectIdArray styles = room.getIdArrayPartialGeometryStyles();
    const AcDbObjectIdArray parts = room.QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    // Styles and parts belong together by index. An entry whose style cannot be found stays null;
    // it later gets no column, and its area is left out of the table.
    for (int i = 0; i < styles.length() && i < parts.length(); ++i) {
        if (!styles[i].isNull()) continue;
        AcDbObjectId divided;
        {
            AcDbObjectPointer<archPartialSpace> partial(parts[i], AcDb::kForRead);
            // The partial space only yields the id of the space it divides; the inner scope closes
            // it before that space is opened.
            if (partial.openStatus() != Acad::eOk || partial->archSpacePtr(divided) != Acad::eOk) continue;
        }
        AcDbObjectPointer<AecDbSpace> space(divided, AcDb::kForRead);
        if (space.openStatus() == Acad::eOk) styles[i] = space->styleId();
    }
    return styles;
}

void appendOnce(AcDbObjectIdArray& list, const AcDbObjectId& id) {
    // The first occurrence keeps its place, so an object reached by two paths is listed once.
    if (!list.contains(id)) list.append(id);
}

bool removeFrom(AcDbObjectIdArray& list, const AcDbObjectId& id) {
    int at = -1;
    if (!list.find(id, at)) return false;
    list.removeAt(at);
    return true;
}

}  // namespace

// ---- style columns and sum levels -----------------------------------------------------------------

double CSumObject::getAt(int index) const {
    // An index outside the level reads as 0, and addAt ignores one. A style added after the level
    // was pushed would therefore go missing from the sums without any message.
    return index >= 0 && index < int(m_values.size()) ? m_values[size_t(index)] : 0.0;
}

void CSumObject::addAt(int index, double value) {
    if (index >= 0 && index < int(m_values.size())) m_values[size_t(index)] += value;
}

CListSpaceStyles::~CListSpaceStyles() {
    // The list owns its columns and the levels still on the stack. A level handed out by popLevel
    // belongs to the caller and is no longer reached here.
    for (CExcelSpaceStyle* style : m_styles) delete style;
    for (CSumObject* level : m_levels) delete level;
}

CExcelSpaceStyle* CListSpaceStyles::find(const AcDbObjectId& style) const {
    for (CExcelSpaceStyle* each : m_styles)
        if (each->m_idStyle == style) return each;
    return nullptr;
}

CExcelSpaceStyle* CListSpaceStyles::add(const AcDbObjectId& style, const CString& name) {
    auto* column = new CExcelSpaceStyle();
    column->m_idStyle = style;
    column->m_cStrName = name;
    // The letters step on before they are used, so m_cStrLastColumn names the newest style's
    // column. Nothing here looks for duplicates; getStilSpalte calls find first.
    naechsteSpalte(m_cStrLastColumn);
    column->m_cStrSpalte = m_cStrLastColumn;
    column->m_iIndex = m_iNextIndex++;
    m_styles.push_back(column);
    return column;
}

CString CListSpaceStyles::columnAfterLast() const {
    // A copy is stepped, so asking for the sum column uses up no letters. The answer moves right
    // with each style added.
    CString column = m_cStrLastColumn;
    naechsteSpalte(column);
    return column;
}

// The level gets as many slots as there are columns now. Each push needs its matching popLevel, or
// later sums land in the wrong block.
void CListSpaceStyles::pushLevel() { m_levels.push_back(new CSumObject(int(m_styles.size()))); }

CSumObject* CListSpaceStyles::innermost() const { return m_levels.empty() ? nullptr : m_levels.back(); }

std::unique_ptr<CSumObject> CListSpaceStyles::popLevel() {
    if (m_levels.empty()) return nullptr;
    // Ownership passes to the unique_ptr before the entry leaves the stack, so the destructor
    // cannot delete the level a second time.
    std::unique_ptr<CSumObject> level(m_levels.back());
    m_levels.pop_back();
    return level;
}

// ---- collection ---------------------------------------------------------------------------------

CString getStilName(AcDbObjectId style) {
    bool isStyle = false;
    {
        AcDbObjectPointer<AcDbObject> object(style, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) return CString();
        // The parts of rooms made from polylines are partial spaces, whose styles are area styles:
        // they are the parts' space styles here as well.
        isStyle = AecDbStyle::cast(object) != nullptr;
    }
    // The flag carries the result out of the scope, so the object is closed before its name is
    // asked for. An object that is no style gives an empty name, which keeps it from getting a
    // column.
    return isStyle ? CString(aecStyleName(style).c_str()) : CString();
}

int getStilSpalte(CListSpaceStyles& styles, AcDbObjectId style, CString& column, int& index) {
    CExcelSpaceStyle* found = styles.find(style);
    // A style seen for the first time gets the next free column. One without a name returns 0 and
    // leaves column and index as they were.
    if (found == nullptr) {
        const CString name = getStilName(style);
        if (name.IsEmpty()) return 0;
        found = styles.add(style, name);
    }
    column = found->m_cStrSpalte;
    index = found->m_iIndex;
    return 1;
}

namespace {

int collectBelow(const AcDbObjectId& id, AcDbObjectIdArray& styles, AcDbObjectIdArray& hierarchies,
                 AcDbObjectIdArray& rooms, int depth) {
    // The depth limit ends the recursion when a hierarchy contains itself.
    if (depth > kDeepestHierarchy) return 0;
    AcDbObjectIdArray children;
    {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        if (object.openStatus() != Acad::eOk) return 0;
        if (auto* room = QuorvelSpace::cast(object)) {
            // The room is noted along with its part styles, so the columns are known before any
            // row is written.
            appendOnce(rooms, id);
            for (const AcDbObjectId& style : partStylesOf(*room)) appendOnce(styles, style);
        } else if (auto* group = QuorvelSpaceGroup::cast(object)) {
            appendOnce(hierarchies, id);
            children = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
        }
    }
    // The children are visited after the parent is closed. A child that cannot be read is passed
    // over and does not change the result.
    for (const AcDbObjectId& child : children) collectBelow(child, styles, hierarchies, rooms, depth + 1);
    return 1;
}

}  // namespace

int sammleKreuztabelle(AcDbObjectId id, AcDbObjectIdArray& styles, AcDbObjectIdArray& hierarchies,
                       AcDbObjectIdArray& rooms) {
    return collectBelow(id, styles, hierarchies, rooms, 0);
}

void sortiereStile(AcDbObjectIdArray& styles) {
    if (styles.length() < 2) return;
    // The names are fetched once, since getStilName opens the object each time and sorting would
    // ask for them repeatedly. The comparison goes by character code, so "Z" comes before "a".
    std::vector<std::pair<CString, AcDbObjectId>> named;
    for (const AcDbObjectId& id : styles) named.emplace_back(getStilName(id), id);
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return wcscmp(a.first.GetString(), b.first.GetString()) < 0; });
    for (int i = 0; i < styles.length(); ++i) styles[i] = named[size_t(i)].second;
}

// ---- rows ---------------------------------------------------------------------------------------

int schreibeSummen(CListSpaceStyles& styles, ZUB_CExlProtokoll& protocol, bool* percentRow) {
    // Set first, so that the caller has a defined answer on the early return too.
    if (percentRow != nullptr) *percentRow = false;
    // Whatever happens next, the level is off the stack and is freed on return.
    std::unique_ptr<CSumObject> level = styles.popLevel();
    if (!ZUB_CHECK(level != nullptr)) return 0;
    double total = 0.0;
    // The sums go into the protocol's current row, which the caller has already begun and
    // labelled.
    for (const CExcelSpaceStyle* style : styles.columns()) {
        const double value = level->getAt(style->m_iIndex);
        protocol.setZelleDouble(style->m_cStrSpalte, value, kHeadingSize, kBold);
        protocol.setZellenAusrichtung(kRight, style->m_cStrSpalte, -1);
        total += value;
    }
    const CString sumColumn = styles.columnAfterLast();
    protocol.setZelleDouble(sumColumn, total, kHeadingSize, kBold);
    protocol.setZellenAusrichtung(kRight, sumColumn, -1);
    // Shares need a positive total, which also avoids a division by zero. Sums of 30 and 90 give
    // 25.00 and 75.00, with a fixed 100 in the sum column.
    if (g_bProzentWerte && total > 0.0) {
        if (percentRow != nullptr) *percentRow = true;
        protocol.neueZeile(kZeilePlain);
        protocol.setZelle(L"B", L"%", kPlainSize, kItalic);
        // The letters are counted on from C in step with the style columns. This holds only as
        // long as the first style stands in C and the columns have no gaps.
        CString column = L"C";
        for (const CExcelSpaceStyle* style : styles.columns()) {
            CString share;
            share.Format(L"%5.2lf", 100.0 * level->getAt(style->m_iIndex) / total);
            protocol.setZelle(column, share, kPlainSize, kItalic);
            protocol.setZellenAusrichtung(kRight, column, -1);
            naechsteSpalte(column);
        }
        protocol.setZelle(sumColumn, L"100", kPlainSize, kItalic);
        protocol.setZellenAusrichtung(kRight, sumColumn, -1);
    }
    // The sums count in the enclosing level too.
    if (CSumObject* outer = styles.innermost())
        for (const CExcelSpaceStyle* style : styles.columns()) outer->addAt(style->m_iIndex, level->getAt(style->m_iIndex));
    return 1;
}

int KreuztabelleRaum(AcDbObjectId roomId, ZUB_CExlProtokoll& protocol, CListSpaceStyles& styles) {
    CString name, designation;
    AcDbObjectIdArray partStyles;
    AcGeDoubleArray areas;
    {
        // Everything needed is read in this scope and the room is closed before writing. If it
        // cannot be opened, no cell is written.
        AcDbObjectPointer<QuorvelSpace> room(roomId, AcDb::kForRead);
        if (room.openStatus() != Acad::eOk) return 0;
        room->getNameRaumbuch(name, 0);
        designation = room->getcStrRaumbezeichnung();
        partStyles = partStylesOf(*room);
        areas = room->QuorvelSpaceBase::getDoubleArrayMember(QuorvelSpaceBase::kFlaecheNetto);
    }
    protocol.setZelle(L"A", name, kPlainSize, 0);
    protocol.setZelle(L"B", designation, kPlainSize, 0);
    // Parts of one style add up; the first part of a style keeps its place.
    std::vector<std::pair<AcDbObjectId, double>> sums;
    for (int i = 0; i < partStyles.length() && i < areas.length(); ++i) {
        // Parts of 12 and 8 in one style and 5 in another give two entries, 20 and 5, so that each
        // column receives one cell.
        auto at = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == partStyles[i]; });
        if (at == sums.end()) sums.emplace_back(partStyles[i], areas[i]);
        else at->second += areas[i];
    }
    for (const auto& [style, area] : sums) {
        CString column;
        int index = 0;
        // An area whose style has no column appears neither in the row nor in the sums.
        if (getStilSpalte(styles, style, column, index) == 0) continue;
        protocol.setZelleDouble(column, area, kPlainSize, 0);
        protocol.setZellenAusrichtung(kRight, column, -1);
        if (g_bSummenBilden) {
            // Only the innermost level is fed; the outer ones receive the area when schreibeSummen
            // closes this block, so it is not counted twice.
            if (CSumObject* level = styles.innermost()) level->addAt(index, area);
        }
    }
    return 1;
}

namespace {

// After the sum row (and the percentage row, when one was written): the block's row group ends
// at its last row before them, and three empty rows follow.
void closeBlock(ZUB_CExlProtokoll& protocol, int start, bool percentRow) {
    if (g_bGruppenBilden) {
        // The offsets count back from the current row. With sums in row 9 the group ends at 8 by
        // -1; with percentages in row 10 it ends at 8 by -2.
        if (percentRow) {
            protocol.schliesseGruppe(start, -2);
            protocol.neueZeile(kZeilePlain);
        } else {
            protocol.schliesseGruppe(start, -1);
        }
    }
    for (int i = 0; i < 3; ++i) protocol.neueZeile(kZeilePlain);
}

int writeGroup(const AcDbObjectId& hierarchy, ZUB_CExlProtokoll& protocol, CListSpaceStyles& styles,
               AcDbObjectIdArray& rooms, AcDbObjectIdArray& hierarchies, int depth) {
    if (depth > kDeepestHierarchy) return 0;
    int result = 1;
    int start = 0;
    // Decided once and kept, so that the push below and the pop in schreibeSummen stay paired.
    // Without columns there is nothing to add up.
    const bool summing = g_bSummenBilden && !styles.columns().empty();
    // Without sums a hierarchy gets no rows of its own; just its rooms appear.
    if (g_bSummenBilden) {
        protocol.neueZeile(g_bGruppenBilden ? kZeileGruppenStart : kZeilePlain);
        start = protocol.getAktZeile();
    }
    if (summing) styles.pushLevel();
    AcDbObjectIdArray children = childrenOf(hierarchy);
    ZUB_CExlProtokoll::sortiereNachRaumbuchName(children);
    for (const AcDbObjectId& child : children) {
        bool isRoom = false, isGroup = false;
        {
            AcDbObjectPointer<AcDbObject> object(child, AcDb::kForRead);
            // A child that cannot be opened is skipped. Its kind is read in this scope, so it is
            // closed again before the writers open it.
            if (object.openStatus() != Acad::eOk) continue;
            isRoom = QuorvelSpace::cast(object) != nullptr;
            isGroup = QuorvelSpaceGroup::cast(object) != nullptr;
        }
        if (isRoom) {
            KreuztabelleRaum(child, protocol, styles);
            // Taken off the working list, so that the room does not come again in the block of
            // remaining rooms.
            removeFrom(rooms, child);
            protocol.neueZeile(kZeilePlain);
        } else if (isGroup) {
            // The nested hierarchy pushes and pops its own level and adds its sums to this one. A
            // failure below is remembered, but the other children are still written.
            if (writeGroup(child, protocol, styles, rooms, hierarchies, depth + 1) == 0) result = 0;
            removeFrom(hierarchies, child);
        }
    }
    if (g_bSummenBilden) {
        // Both labels come before the sums, because schreibeSummen may move on to a percentage row
        // and they would then land there.
        protocol.setZelle(L"A", ZUB_CExlProtokoll::getRaumbuchName(hierarchy), kHeadingSize, kBold);
        protocol.setZelle(L"B", designationOf(hierarchy), kHeadingSize, kBold);
        bool percentRow = false;
        if (summing && schreibeSummen(styles, protocol, &percentRow) == 0) result = 0;
        closeBlock(protocol, start, percentRow);
    }
    return result;
}

}  // namespace

int KreuztabelleGruppe(AcDbObjectId hierarchy, ZUB_CExlProtokoll& protocol, CListSpaceStyles& styles,
                       AcDbObjectIdArray& rooms, AcDbObjectIdArray& hierarchies) {
    return writeGroup(hierarchy, protocol, styles, rooms, hierarchies, 0);
}

int KreuztabelleSchreiben(AcDbObjectIdArray& ids, ZUB_CExlProtokoll& protocol, CString& sumColumn) {
    sumColumn.Empty();
    AcDbObjectIdArray styleIds, hierarchies, rooms;
    for (const AcDbObjectId& id : ids)
        if (!id.isNull()) sammleKreuztabelle(id, styleIds, hierarchies, rooms);
    // The styles are sorted before they get columns, since the order of registration fixes the
    // letters.
    sortiereStile(styleIds);
    CListSpaceStyles styles;
    for (const AcDbObjectId& style : styleIds) {
        CString column;
        int index = 0;
        // The result is ignored on purpose of registration alone: a style without a name simply
        // gets no column.
        getStilSpalte(styles, style, column, index);
    }
    int result = 1;

    protocol.neueZeile(kZeilePlain);
    protocol.setZelle(L"A", zubspaces::kavraxText(5118), kHeadingSize, kBold);
    protocol.setZelle(L"B", zubspaces::kavraxText(5120), kHeadingSize, kBold);
    for (const CExcelSpaceStyle* style : styles.columns()) {
        protocol.setZelle(style->m_cStrSpalte, style->m_cStrName, kHeadingSize, kBold);
        protocol.setZellenAusrichtung(kRight, style->m_cStrSpalte, -1);
    }
    protocol.neueZeile(kZeilePlain);

    // Hierarchies: each once, a hierarchy written inside another leaves the list.
    AcDbObjectIdArray sorted = hierarchies;
    ZUB_CExlProtokoll::sortiereNachRaumbuchName(sorted);
    // The walk runs over a sorted copy, because writing a hierarchy removes the nested ones from
    // the list itself.
    for (const AcDbObjectId& hierarchy : sorted) {
        if (!hierarchies.contains(hierarchy)) continue;
        if (KreuztabelleGruppe(hierarchy, protocol, styles, rooms, hierarchies) == 0) result = 0;
    }

    // Rooms still listed here were not written as part of a hierarchy.
    if (!rooms.isEmpty()) {
        ZUB_CExlProtokoll::sortiereNachRaumbuchName(rooms);
        const bool summing = g_bSummenBilden && !styles.columns().empty();
        const int start = protocol.neueZeile(g_bGruppenBilden ? kZeileGruppenStart : kZeilePlain);
        if (summing) styles.pushLevel();
        for (const AcDbObjectId& room : rooms) {
            KreuztabelleRaum(room, protocol, styles);
            protocol.neueZeile(kZeilePlain);
        }
        // The last room has already begun a new row, which takes the sums.
        if (summing) {
            protocol.setZelle(L"A", zubspaces::kavraxText(5233), kHeadingSize, kBold);
            bool percentRow = false;
            if (schreibeSummen(styles, protocol, &percentRow) == 0) result = 0;
            closeBlock(protocol, start, percentRow);
        } else if (g_bGruppenBilden) {
            // Without sums the current row is the empty one begun after the last room, so the
            // group ends one row above it.
            protocol.schliesseGruppe(start, -1);
        }
    }
    // Stays empty when there are no style columns, which tells the caller that there is no range
    // to pass.
    if (!styles.columns().empty()) sumColumn = styles.columnAfterLast();
    return result;
}

int KreuztabellenAuswertung(AcDbObjectIdArray& ids, int kind) {
    // An empty selection counts as success and prints nothing.
    if (ids.isEmpty()) return 1;
    ZUB_CExlProtokoll protocol(kind);
    protocol.ladeVorlage(0);
    protocol.setAktZeile(2);
    CString sumColumn;
    int result = KreuztabelleSchreiben(ids, protocol, sumColumn);
    // Four styles in C to F put the sums in G and give the range "A:G". Without a sum column a
    // null pointer is passed instead.
    const CString range = L"A:" + sumColumn;
    if (protocol.printToExcel(sumColumn.IsEmpty() ? nullptr : range.GetString()) == 0) result = 0;
    return result;
}

void naechsteSpalte(CString& column) {
    // B becomes C, Z becomes AA and AZ becomes BA. ZZ, an empty text and anything longer than two
    // letters stay unchanged, so a caller gets no sign that the columns have run out.
    const int last = column.GetLength() - 1;
    if (last < 0 || last > 1) return;
    if (column[last] != L'Z') {
        column.SetAt(last, wchar_t(column[last] + 1));
    } else if (last == 0) {
        column = L"AA";
    } else if (column[0] != L'Z') {
        column.SetAt(0, wchar_t(column[0] + 1));
        column.SetAt(1, L'A');
    }
}
