// The room-book protocol drawn as a table into the drawing: every cell text a text entity, a grid
// of lines between rows and columns, the pictures as scaled block references, all of it the
// content of one named block that is inserted once at a picked point.
#include "MakeExlProt.h"

#include <algorithm>
#include <cmath>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AecDrawingSetup.h"
#include "CTableToAcad.h"
#include "detail/ZubCheck.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUIDetail.h"
#include "ZubTestLayer.h"
#include "acedcmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedtrans.h"

namespace {

// A dialog answer becomes a drawn table: printToAcad takes block name, layers and text size, opens
// the block definition, and measures the column widths before it places anything. The measuring
// and the drawing build their texts through the same helper, so the widths fit what is drawn.
// Texts, scaled pictures and grid lines are then appended to the block in that order, since the
// texts determine how many rows and columns the grid gets. A fresh block is inserted once at the
// picked point; an existing one is refilled around its old origin and the drawing is regenerated.
constexpr double kItalicOblique = 0.34906585;  // 20 degrees
constexpr double kDefaultTextSize = 0.3;
constexpr int kPictureRows = 11;
constexpr int kBold = 1, kItalic = 2;
constexpr int kCentred = 1, kRight = 2;

// The column number of column letters: A = 1 to Z = 26, two letters 26 x first + second.
int columnNumber(const CString& letters) {
    // Works like a base-26 number with digits 1 to 26: "AB" gives 1 * 26 + 2 = 28. Empty text and
    // anything but capitals give 0, which the callers treat as no column; letters past the second
    // are ignored.
    int number = 0;
    for (int i = 0; i < letters.GetLength() && i < 2; ++i) {
        const wchar_t c = letters[i];
        if (c < L'A' || c > L'Z') return 0;
        number = number * 26 + (c - L'A' + 1);
    }
    return number;
}

// The scale the table is inserted with: drawing units per metre of the table's own units.
double unitScaleOf(AcDbDatabase* db) {
    AecDbDrawingSetup* setup = nullptr;
    if (aecOpenDrawingSetup(db, setup, AcDb::kForRead) != Acad::eOk || setup == nullptr) return 1.0;
    // The unit is copied out so that the setup can be closed before the scale is chosen. Without a
    // readable setup the table keeps scale 1.
    const int unit = setup->lengthUnit();
    setup->close();
    return unit == 24 ? 100.0 : unit == 25 ? 1000.0 : 1.0;
}

// A text of the cell's string and font at the point, with the database defaults.
AcDbText* cellText(const ZUB_ExlZelle& cell, const AcGePoint3d& at, double size, AcDbDatabase* db) {
    auto* text = new AcDbText();
    text->setDatabaseDefaults(db);
    text->setPosition(at);
    text->setTextString(cell.m_cStrText.GetString());
    // Bold shows as extra height, not as another font: size 0.3 gives 0.36. That still fits the
    // row height of 1.8 times the size.
    text->setHeight((cell.m_iFlags & kBold) != 0 ? 1.2 * size : size);
    if ((cell.m_iFlags & kItalic) != 0) text->setOblique(kItalicOblique);
    return text;
}

// Appends the entity to the table block on the layer; one that cannot be appended is deleted
// (reported) and the table goes on.
void appendToTable(AcDbBlockTableRecord* block, AcDbEntity* entity, const CString& layer) {
    entity->setLayer(layer.GetString());
    if (!ZUB_CHECK(block->appendAcDbEntity(entity) == Acad::eOk)) {
        delete entity;
        return;
    }
    // After a successful append the block owns the entity, so it is closed here and must not be
    // deleted.
    entity->close();
}

// The layer by that name, made when missing; "0" when it cannot be had (said on the command line).
CString usableLayer(const CString& name) {
    if (!name.IsEmpty() && test_layer(name.GetString(), 0) == RTNORM) return name;
    acutPrintf(L"\n! Layer: '%s' --> '0' ! \n", name.GetString());
    return L"0";
}

}  // namespace

void ZUB_CExlProtokoll::ermittleSpaltenbreiten(AcArray<double>& widths, const double& textSize) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (const ZUB_ExlZeile* row : m_aZeilen) {
        for (const ZUB_ExlZelle* cell : row->m_aZellen) {
            if (cell->m_cStrText.IsEmpty()) continue;
            const int c = columnNumber(cell->m_cStrSpalte);
            if (c < 1) continue;
            while (widths.length() < c) widths.append(0.0);
            // The probe goes through cellText with the cell's own flags, so bold height and slant
            // count in the measured width.
            AcDbText* probe = cellText(*cell, AcGePoint3d::kOrigin, textSize, db);
            AcDbObjectId id;
            if (InDenModelSpace(id, probe, db) == 0) continue;  // deleted there, not measured
            AcDbExtents extents;
            const bool measured = probe->getGeomExtents(extents) == Acad::eOk;
            // The probe is erased before the measurement is judged, so that a failed one leaves no
            // stray text in model space either.
            probe->erase();
            probe->close();
            if (!measured) continue;
            const double width = std::fabs(extents.maxPoint().x - extents.minPoint().x);
            // The widest text of a column wins. A column without measured text keeps 0, which the
            // layout reads as unused.
            if (width > widths[c - 1]) widths[c - 1] = width;
        }
    }
}

int ZUB_CExlProtokoll::printToAcad() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    CString block, lineLayer, textLayer;
    double size = 0.0;
    {
        const zubspaces::KavraxResources resources;
        CTableToAcad dialog;
        dialog.setDatabase(db);
        if (dialog.DoModal() != IDOK) return 0;
        // The answers are copied into locals because the dialog and its resources end with this
        // scope, before the prompts and the drawing begin.
        block = dialog.getBlockName();
        lineLayer = dialog.m_cStrLayerLines;
        textLayer = dialog.m_cStrLayerText;
        size = dialog.m_dTextSize;
    }
    if (block.IsEmpty()) return 0;
    lineLayer = usableLayer(lineLayer);
    textLayer = usableLayer(textLayer);
    // A negative size counts by its amount, and one near zero is replaced by the default;
    // otherwise the row height, and with it the whole layout, would collapse.
    size = std::fabs(size);
    if (size < 0.0001) size = kDefaultTextSize;

    AcDbBlockTableRecord* table = nullptr;
    int fresh = 1, erase = 1;
    if (!theSpacesAppUI.openBlockDefinition(table, fresh, erase, block, AcDb::kForWrite, db) || table == nullptr)
        return 0;
    // An existing block keeps its origin and is refilled around it, so references already in the
    // drawing stay in place.
    AcGePoint3d corner = table->origin();
    if (fresh != 0) {
        ads_point picked = {0.0, 0.0, 0.0};
        // A cancelled pick or a failed transformation leaves the corner at the world origin; the
        // table is drawn all the same.
        corner = AcGePoint3d::kOrigin;
        if (acedGetPoint(nullptr, L"Tabelleneinfügepunkt: ", picked) == RTNORM) {
            resbuf ucs{}, wcs{};
            // The pick arrives in the user coordinate system (1) and is turned into world
            // coordinates (0), in which the block content is laid out.
            ucs.restype = wcs.restype = RTSHORT;
            ucs.resval.rint = 1;
            wcs.resval.rint = 0;
            ads_point world = {0.0, 0.0, 0.0};
            if (acedTrans(picked, &ucs, &wcs, 0, world) == RTNORM) corner = AcGePoint3d(world[0], world[1], world[2]);
        }
        // The content is drawn around the picked corner, not around zero, so the block's base
        // point has to be that corner for the reference at the same point to fall in place.
        table->setOrigin(corner);
    }
    // Row height, padding and column gap all follow from the text size: 0.3 gives h = 0.54, p =
    // 0.108 and g = 0.216.
    const double h = 1.8 * size, p = 0.2 * h, g = 2.0 * p;
    const AcGePoint3d o = corner + AcGeVector3d(p, p, 0.0);

    AcArray<double> w;
    ermittleSpaltenbreiten(w, size);
    if (!m_aBilder.empty()) {
        while (w.length() < 2) w.append(0.0);
        // Pictures stand over the first two columns, so both entries must exist for the scaling
        // below, and the second is at least 11 rows wide (5.94 at size 0.3).
        w[1] = std::max(w[1], kPictureRows * h);
    }
    // The offset of column c (from 0): columns without text take no room.
    const auto x = [&](int c) {
        double offset = 0.0;
        // Widths 2, 0 and 3 with gap 0.216 give offsets 0, 2.216, 2.216 and 5.432: the unused
        // column shares its start with the next one.
        for (int k = 0; k < c && k < w.length(); ++k)
            if (w[k] != 0.0) offset += w[k] + g;
        return offset;
    };

    int rows = 0, columns = 0;
    double depth = 0.0;
    for (const ZUB_ExlZeile* row : m_aZeilen) {
        for (const ZUB_ExlZelle* cell : row->m_aZellen) {
            if (cell->m_cStrText.IsEmpty()) continue;
            const int c = columnNumber(cell->m_cStrSpalte);
            if (c < 1 || c > w.length()) continue;
            // The cell's own row number sets the height, so skipped rows stay as gaps. The
            // baseline of row r lies p above grid line r.
            const int r = cell->m_iZeile;
            const double y = o.y - r * h;
            AcDbText* text = cellText(*cell, AcGePoint3d(o.x + x(c - 1), y, o.z), size, db);
            // Once the horizontal mode is not left, the alignment point places the text instead of
            // its position. In a column 2 wide it lies 1 to the right when centred and 2 when
            // right-aligned.
            if (cell->m_iAusrichtung == kCentred || cell->m_iAusrichtung == kRight) {
                const double along = cell->m_iAusrichtung == kCentred ? w[c - 1] / 2.0 : w[c - 1];
                text->setHorizontalMode(cell->m_iAusrichtung == kCentred ? AcDb::kTextCenter : AcDb::kTextRight);
                text->setAlignmentPoint(AcGePoint3d(o.x + x(c - 1) + along, y, o.z));
            }
            appendToTable(table, text, textLayer);
            rows = std::max(rows, r);
            columns = std::max(columns, c);
            depth = std::max(depth, r * h);
        }
    }

    for (const ZUB_CExlPicture* picture : m_aBilder) {
        AcDbBlockTableRecord* pictureBlock = nullptr;
        int create = 0, keep = 0;
        if (!theSpacesAppUI.openBlockDefinition(pictureBlock, create, keep, picture->m_cStrName, AcDb::kForRead, db) ||
            pictureBlock == nullptr)
            continue;
        // The id is taken while the definition is open; the reference needs only the id. A picture
        // whose block cannot be opened is left out and the others go on.
        const AcDbObjectId pictureId = pictureBlock->objectId();
        pictureBlock->close();
        const AcGePoint3d at(corner.x + p, corner.y - (picture->m_iAnkerZeile - 2) * h - p, 0.0);
        auto* reference = new AcDbBlockReference(at, pictureId);
        AcDbExtents extents;
        if (reference->getGeomExtents(extents) == Acad::eOk) {
            const double height = extents.maxPoint().y - extents.minPoint().y;
            const double width = extents.maxPoint().x - extents.minPoint().x;
            if (height != 0.0 && width != 0.0) {
                // The smaller ratio wins, so the picture keeps its proportions and fits both ways:
                // 20 wide and 10 high in a space 8 by 5.94 gives min(0.594, 0.4) = 0.4. Empty
                // extents skip this, as they would divide by zero.
                const double scale = std::min(kPictureRows * h / height, (w[0] + w[1]) / width);
                reference->setScaleFactors(AcGeScale3d(scale, scale, 1.0));
            }
        }
        appendToTable(table, reference, textLayer);
    }

    const double width = x(w.length());
    if (!m_aBilder.empty()) {
        // Rows and depth grow together, so the vertical lines still end at the last horizontal
        // one.
        rows += kPictureRows;
        depth += kPictureRows * h;
    }
    for (int k = 0; k <= rows; ++k) {
        const double y = corner.y - k * h;
        auto* line = new AcDbLine(AcGePoint3d(corner.x, y, corner.z), AcGePoint3d(corner.x + width, y, corner.z));
        line->setDatabaseDefaults(db);
        appendToTable(table, line, lineLayer);
    }
    for (int c = 0; c <= columns; ++c) {
        const double at = corner.x + x(c);
        auto* line = new AcDbLine(AcGePoint3d(at, corner.y, corner.z), AcGePoint3d(at, corner.y - depth, corner.z));
        line->setDatabaseDefaults(db);
        appendToTable(table, line, lineLayer);
    }
    // The id must be read before the close, after which the pointer may not be used.
    const AcDbObjectId tableId = table->objectId();
    table->close();

    if (fresh != 0) {
        const double s = unitScaleOf(db);
        auto* reference = new AcDbBlockReference(corner, tableId);
        reference->setDatabaseDefaults(db);
        reference->setScaleFactors(AcGeScale3d(s, s, s));
        AcDbObjectId id;
        // A reference that cannot be appended is deleted and reported by the append.
        if (InDenModelSpace(id, reference, db) != 0) reference->close();
    } else {
        // No new reference is made for an existing block; the regeneration makes its present
        // references show the new content.
        acedCommand(RTSTR, L"_REGEN", RTNONE);
    }
    return 1;
}
