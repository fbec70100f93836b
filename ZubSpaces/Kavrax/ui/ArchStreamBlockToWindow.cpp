/*
 * Turns a drawing file into text records once and then paints from those records alone, since the
 * side database is gone when SetBlockFile returns. SetBlockFile calls read, which fills the
 * records through addText and gathers the extents; paint derives scale and offsets from the
 * extents and passes each record to drawRecord. SetDisplayMode and SetAttributeValue clear
 * m_bTextsValid, and the next paint that reaches the records rebuilds their texts through
 * shownText. InitAttributes has to come before AddAttribute, because it fixes the number of slots.
 */
#include "ArchStreamBlockToWindow.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbExtents.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbTextStyleTable.h"
#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZubDbHelpers.h"
#include "ZubShortString.h"
#include "acedcolor.h"
#include "gdi_objects.h"
#include "msgmap.h"
#include "detail/ZubTolerance.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ArchStreamBlockToWindow";
// The alignment and single-line values equal DrawText's own format bits, so a record's m_uFlags
// can go into its format argument unchanged.
constexpr unsigned kCentred = 1, kRight = 2, kMiddle = 4, kBottom = 8, kSingleLine = 32, kNoClip = 16;

COLORREF rgbOfIndex(int index) { return static_cast<COLORREF>(acedGetRGB(index)); }

// The colour index of the layer of that name in the drawing; -1 when it has none.
int layerColour(AcDbDatabase* db, const wchar_t* name) {
    if (db == nullptr) return -1;
    AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
    AcDbObjectId layerId;
    // The open status is tested first, because the table may only be used when it was opened. The
    // smart pointers close table and record on each way out.
    if (table.openStatus() != Acad::eOk || table->getAt(name, layerId) != Acad::eOk) return -1;
    AcDbObjectPointer<AcDbLayerTableRecord> layer(layerId, AcDb::kForRead);
    return layer.openStatus() == Acad::eOk ? layer->color().colorIndex() : -1;
}

// An entity's own colour index is used directly; 256 means by layer. The layer is then looked up
// in the current drawing first and in the stamp file second: colour 3 here and 1 in the file gives
// colour 3. A layer found in neither gives black.
COLORREF colourOf(const AcDbEntity& entity, AcDbDatabase* side) {
    const int c = entity.colorIndex();
    // Index 7 is fixed to black here; drawRecord inverts it when the background is black too.
    if (c == 7) return 0;
    if (!ZUB_CHECK_AS(kSource, c != 0)) return rgbOfIndex(0);
    if (c != 256) return rgbOfIndex(c);
    // layer() hands over a string that the caller must free, which the unique_ptr does on each
    // return.
    const std::unique_ptr<ACHAR, void (*)(void*)> name(entity.layer(), std::free);
    if (!ZUB_CHECK_AS(kSource, name)) return 0;
    int index = layerColour(ZUB_getPointerToCurrentDatabase(), name.get());
    if (index < 0) index = layerColour(side, name.get());
    return index < 0 ? 0 : rgbOfIndex(index);
}

// The font and size of the text style of that name in the drawing; false when it has none.
struct StyleFont {
    CString face;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    double size = 0.0, xScale = 1.0;
};

// On false the font is left untouched, so a caller can try a second drawing with the same
// variable. True does not promise a typeface: face stays empty when the style names none, and
// callers test for that.
bool styleFont(AcDbDatabase* db, const wchar_t* name, StyleFont& font) {
    if (db == nullptr || name == nullptr) return false;
    AcDbObjectPointer<AcDbTextStyleTable> table(db->textStyleTableId(), AcDb::kForRead);
    AcDbObjectId styleId;
    if (table.openStatus() != Acad::eOk || table->getAt(name, styleId) != Acad::eOk) return false;
    AcDbObjectPointer<AcDbTextStyleTableRecord> style(styleId, AcDb::kForRead);
    if (style.openStatus() != Acad::eOk) return false;
    ACHAR* face = nullptr;
    if (style->font(face, font.bold, font.italic, font.charset, font.pitch) == Acad::eOk && face != nullptr) {
        // The face string was allocated for the caller, so it is copied and then freed.
        font.face = face;
        std::free(face);
    }
    font.size = style->textSize();
    font.xScale = style->xScale();
    return true;
}

// The result of the last font enumeration, shared by the previews of the process.
struct FoundFont {
    LOGFONTW font{};
    TEXTMETRICW metrics{};
    bool found = false;
};

// One result is shared and each findFont overwrites it, so it must be read before the next search.
FoundFont& lastFound() {
    static FoundFont found;
    return found;
}

int takeFirstOutline(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM) {
    // Returning 1 asks for the next font and returning 0 ends the enumeration, so the first font
    // that is not a raster font wins.
    if ((type & RASTER_FONTTYPE) != 0) return 1;
    FoundFont& found = lastFound();
    // The structures are copied because the pointers are good only during the callback.
    found.font = *font;
    found.metrics = *metrics;
    found.found = true;
    return 0;
}

// The first font of that face in any character set that is not a raster font.
bool findFont(CDC& dc, const CString& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long
    // name is cut but still terminated.
    std::wcsncpy(wanted.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    // When nothing suitable is found the callback never sets the flag, so an earlier success has
    // to be cleared here.
    lastFound().found = false;
    EnumFontFamiliesExW(dc.GetSafeHdc(), &wanted, takeFirstOutline, 0, 0);
    return lastFound().found;
}

CString styleName(AcDbDatabase* db, const AcDbObjectId& id) {
    (void)db;
    if (id.isNull()) return CString();
    AcDbObjectPointer<AcDbTextStyleTableRecord> style(id, AcDb::kForRead);
    const ACHAR* name = nullptr;
    if (style.openStatus() != Acad::eOk || style->getName(name) != Acad::eOk || name == nullptr) return CString();
    // The name belongs to the style record; it is copied into the returned string before the
    // record is closed.
    return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(ArchStreamBlockToWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

ArchStreamBlockToWindow::ArchStreamBlockToWindow() {
    // The default font is the starting point for records without a usable typeface. Stock objects
    // need no deleting.
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (font == nullptr) font = GetStockObject(ANSI_VAR_FONT);
    if (font != nullptr) GetObjectW(font, sizeof(m_defaultFont), &m_defaultFont);
}

void ArchStreamBlockToWindow::SetDisplayMode(int mode) {
    m_iDisplayMode = mode;
    m_bTextsValid = 0;
}

int ArchStreamBlockToWindow::InitAttributes(int n) {
    // A count below 1 leaves the present table as it is; a valid one discards the old values.
    // After InitAttributes(2), two AddAttribute calls succeed and a third returns 0.
    if (n < 1) return 0;
    m_attributes.assign(static_cast<std::size_t>(n), ArchAttribRecord());
    m_iAttributesUsed = 0;
    return 1;
}

int ArchStreamBlockToWindow::AddAttribute(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr || m_iAttributesUsed >= static_cast<int>(m_attributes.size())) return 0;
    ArchAttribRecord& entry = m_attributes[static_cast<std::size_t>(m_iAttributesUsed++)];
    // Duplicate tags are not rejected, but lookups stop at the first match, so a later entry with
    // the same tag is not reached.
    entry.m_cStrTag = tag;
    entry.m_cStrValue = value != nullptr ? value : L"";
    return 1;
}

int ArchStreamBlockToWindow::SetAttributeValue(const wchar_t* tag, const wchar_t* value) {
    if (tag == nullptr) return 0;
    for (int i = 0; i < m_iAttributesUsed; ++i) {
        ArchAttribRecord& entry = m_attributes[static_cast<std::size_t>(i)];
        // Tags are compared with letter case, and only among the slots already used.
        if (entry.m_cStrTag.Compare(tag) != 0) continue;
        entry.m_cStrValue = value != nullptr ? value : L"";
        m_bTextsValid = 0;
        return 1;
    }
    return 0;
}

CString ArchStreamBlockToWindow::GetAttributeValue(const wchar_t* tag) const {
    for (int i = 0; tag != nullptr && i < m_iAttributesUsed; ++i)
        if (m_attributes[static_cast<std::size_t>(i)].m_cStrTag.Compare(tag) == 0)
            return m_attributes[static_cast<std::size_t>(i)].m_cStrValue;
    return CString();
}

CString ArchStreamBlockToWindow::GetDisplayText(const wchar_t* tag) const {
    // In tag mode the argument itself is returned, without checking that the block has such a
    // definition.
    if (m_iDisplayMode == 0) return CString(tag != nullptr ? tag : L"");
    for (const ArchStreamTextRecord& record : m_texts)
        if (record.m_bShown && tag != nullptr && record.m_cStrTag.Compare(tag) == 0) return record.m_cStrText;
    return CString();
}

CString ArchStreamBlockToWindow::shownText(const ArchStreamTextRecord& record) const {
    if (m_iDisplayMode == 0) return record.m_cStrTag;
    if (m_iDisplayMode == 1) return record.m_cStrPrompt;
    // A tag without a supplied value gives an empty text, which drawRecord then skips.
    return GetAttributeValue(record.m_cStrTag);
}

void ArchStreamBlockToWindow::SetBlockFile(const CString& path) {
    if (path.IsEmpty() || path.CompareNoCase(m_cStrFileName) == 0) return;
    // The path is kept before reading, so a file that cannot be read leaves an empty preview and
    // naming it again returns at once.
    m_cStrFileName = path;
    m_texts.clear();
    m_iLines = 0;
    m_bTextsValid = 0;
    m_bHasContent = 0;
    if (!ZUB_CHECK_AS(kSource, ZUB_getPointerToCurrentDatabase() != nullptr)) return;
    // The database is created without default contents, as readDwgFile requires, and without a
    // document.
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (side->readDwgFile(path, 0x20 /* deny others writing */) != Acad::eOk) return;
    read(side.get());
}

void ArchStreamBlockToWindow::read(AcDbDatabase* side) {
    m_iCharSetOverride = -1;
    StyleFont current;
    // The charset of the file's current text style later applies to all texts whose typeface is
    // found. It stays -1 when that style has no typeface, and the window font's charset is used
    // instead.
    if (styleFont(side, styleName(side, side->textstyle()), current) && !current.face.IsEmpty())
        m_iCharSetOverride = current.charset;
    m_dMinX = side->extmin().x;
    m_dMinY = side->extmin().y;
    m_dMaxX = side->extmax().x;
    m_dMaxY = side->extmax().y;

    AcDbObjectPointer<AcDbBlockTableRecord> model(side->modelSpaceId(), AcDb::kForRead);
    if (model.openStatus() != Acad::eOk) return;
    // Line extents are merged only after the loop, because the first shown text replaces the
    // extents. A line from 0 to 100 read before a text from 20 to 40 would otherwise be lost.
    std::vector<AcDbExtents> lines;
    bool firstText = true;
    for (const AcDbObjectId& id : model->entityIds()) {
        AcDbEntityPointer entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        if (auto* definition = AcDbAttributeDefinition::cast(entity)) {
            addText(*definition, side);
            // addText appends a record even for a hidden definition, so back() is the one just
            // read.
            const ArchStreamTextRecord& record = m_texts.back();
            if (record.m_bShown) {
                // The extents become those of the shown definitions.
                if (firstText) {
                    m_dMinX = record.m_dX1, m_dMinY = record.m_dY1, m_dMaxX = record.m_dX2, m_dMaxY = record.m_dY2;
                    firstText = false;
                } else {
                    m_dMinX = std::min(m_dMinX, record.m_dX1), m_dMinY = std::min(m_dMinY, record.m_dY1);
                    m_dMaxX = std::max(m_dMaxX, record.m_dX2), m_dMaxY = std::max(m_dMaxY, record.m_dY2);
                }
            }
        } else if (AcDbLine::cast(entity) != nullptr || AcDbPolyline::cast(entity) != nullptr) {
            AcDbExtents extents;
            if (entity->getGeomExtents(extents) == Acad::eOk) lines.push_back(extents);
            ++m_iLines;
        }
    }
    if (!m_texts.empty()) m_bHasContent = 1;
    // addText has already filled the texts for the present display mode.
    m_bTextsValid = 1;
    if (m_iLines > 0) m_bHasContent = 1;
    for (const AcDbExtents& e : lines) {
        m_dMinX = std::min(m_dMinX, e.minPoint().x), m_dMinY = std::min(m_dMinY, e.minPoint().y);
        m_dMaxX = std::max(m_dMaxX, e.maxPoint().x), m_dMaxY = std::max(m_dMaxY, e.maxPoint().y);
    }
}

void ArchStreamBlockToWindow::addText(const AcDbAttributeDefinition& definition, AcDbDatabase* side) {
    m_texts.emplace_back();
    ArchStreamTextRecord& record = m_texts.back();
    if (definition.isInvisible() || definition.isConstant()) return;
    record.m_bShown = true;
    record.m_cStrTag = definition.tagConst();
    record.m_cStrPrompt = definition.promptConst();
    if (!record.m_cStrPrompt.IsEmpty() && record.m_cStrPrompt.Right(1) == L":")
        record.m_cStrPrompt = record.m_cStrPrompt.Left(record.m_cStrPrompt.GetLength() - 1);
    // shownText reads the tag and the prompt, so both must be set before this.
    record.m_cStrText = shownText(record);
    record.m_dHeight = definition.height();
    const int v = static_cast<int>(definition.verticalMode());
    const int h = static_cast<int>(definition.horizontalMode());
    record.m_iVertMode = v;
    const AcGePoint3d position = definition.position();
    AcDbExtents extents;
    if (definition.getGeomExtents(extents) == Acad::eOk) {
        record.m_dX1 = extents.minPoint().x, record.m_dY1 = extents.minPoint().y;
        record.m_dX2 = extents.maxPoint().x, record.m_dY2 = extents.maxPoint().y;
    } else {
        // Without extents the text shrinks to its insertion point, which keeps it in the fit.
        record.m_dX1 = record.m_dX2 = position.x;
        record.m_dY1 = record.m_dY2 = position.y;
    }
    // Vertical modes 0 and 1 (baseline, bottom) sit at the bottom, 2 in the middle, and top needs
    // no bit.
    record.m_uFlags = v <= 1 ? kBottom : v == 2 ? kMiddle : 0;
    const AcGePoint3d align = definition.alignmentPoint();
    // Left, aligned and fit text on the baseline is placed by its insertion point; other
    // justifications are placed by the alignment point.
    const AcGePoint3d& at = (h == 0 || h == 3 || h == 5) && v == 0 ? position : align;
    record.m_dAlignX = at.x;
    record.m_dAlignY = at.y;
    if (h == 1 || h == 4 || h == 3 || h == 5) record.m_uFlags |= kCentred;
    if (h == 2) record.m_uFlags |= kRight;

    const CString name = styleName(side, definition.textStyle());
    StyleFont font;
    // A style in the current drawing takes precedence over the one of the same name in the stamp
    // file.
    if (!styleFont(ZUB_getPointerToCurrentDatabase(), name, font)) styleFont(side, name, font);
    if (font.size > zub::detail::kTolerance) record.m_dHeight *= font.size;
    if (!font.face.IsEmpty()) {
        record.m_cStrFontFace = font.face;
        record.m_bBold = font.bold ? 1 : 0;
        record.m_bItalic = font.italic ? 1 : 0;
        record.m_iCharSet = font.charset;
        record.m_iPitchAndFamily = font.pitch;
        StyleFont sideFont;
        // The width factor comes from the stamp file's style where it exists, even if the typeface
        // came from the current drawing.
        record.m_dWidthFactor = styleFont(side, name, sideFont) ? sideFont.xScale : font.xScale;
    }
    record.m_color = colourOf(definition, side);
}

void ArchStreamBlockToWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    paint(dc, client);
}

void ArchStreamBlockToWindow::paint(CDC& dc, const CRect& client) {
    // These metrics are taken once, before a record's font is selected. They supply the fallback
    // charset and text proportions.
    if (m_bFirstPaint) {
        dc.GetTextMetrics(&m_windowMetrics);
        m_bFirstPaint = 0;
    }
    AcColorSettings colours{};
    if (acedGetCurrentColors(&colours)) m_background = colours.dwGfxModelBkColor;
    dc.FillSolidRect(&client, m_background);
    dc.SetBkColor(m_background);
    if (!m_bHasContent) return;
    const int width = client.Width(), height = client.Height();
    const int margin = height / 40;
    const double spanX = m_dMaxX - m_dMinX, spanY = m_dMaxY - m_dMinY;
    // Extents left at their start values, or of no size at all, give no fit: only the
    // background. A span of zero along one axis is fitted by the other.
    if (spanX < 0.0 || spanY < 0.0 || (spanX <= 0.0 && spanY <= 0.0)) return;
    const double sx = spanX > 0.0 ? (width - 2 * margin) / spanX : 0.0;
    const double sy = spanY > 0.0 ? (height - 2 * margin) / spanY : 0.0;
    // The smaller factor is taken so that both axes fit. A 400 by 200 window has margin 5; a span
    // of 100 by 100 gives 3.9 and 1.9, so the scale is 1.9. A factor of zero gives way to the
    // other axis.
    m_dScale = sx <= 0.0 ? sy : sy <= 0.0 ? sx : (sy > sx ? sx : sy);
    if (!(m_dScale > 0.0)) return;
    if (std::fabs(m_dScale - sx) < zub::detail::kTolerance) {
        m_iOffsetX = margin;
        if (sy > 0.0) {
            m_dMaxY *= sy / m_dScale;
            m_dMinY *= sy / m_dScale;
        }
        m_iOffsetY = (height - static_cast<int>((m_dMaxY - m_dMinY) * m_dScale)) / 2;
    } else {
        m_iOffsetY = margin;
        if (sx > 0.0) {
            m_dMaxX *= sx / m_dScale;
            m_dMinX *= sx / m_dScale;
        }
        m_iOffsetX = (width - static_cast<int>((m_dMaxX - m_dMinX) * m_dScale)) / 2;
    }
    // Transparent mode keeps a text from painting a filled box over its neighbours.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (ArchStreamTextRecord& record : m_texts) drawRecord(dc, record, client);
    // Set only after the loop, since drawRecord tests the flag to decide whether to rebuild each
    // text.
    m_bTextsValid = 1;
    dc.SetBkMode(oldMode);
}

void ArchStreamBlockToWindow::drawRecord(CDC& dc, ArchStreamTextRecord& record, const CRect& client) {
    if (!record.m_bShown) return;
    if (!m_bTextsValid) record.m_cStrText = shownText(record);
    if (record.m_cStrText.IsEmpty()) return;
    LOGFONTW font = m_defaultFont;
    TEXTMETRICW metrics = m_windowMetrics;
    if (!record.m_cStrFontFace.IsEmpty() && findFont(dc, record.m_cStrFontFace)) {
        font = lastFound().font;
        metrics = lastFound().metrics;
        font.lfWeight = record.m_bBold ? 700 : 400;
        font.lfItalic = static_cast<BYTE>(record.m_bItalic);
        font.lfPitchAndFamily = static_cast<BYTE>(record.m_iPitchAndFamily);
        font.lfCharSet = m_iCharSetOverride >= 0 ? static_cast<BYTE>(m_iCharSetOverride) : m_windowMetrics.tmCharSet;
    } else {
        std::wcsncpy(font.lfFaceName, L"Arial", LF_FACESIZE - 1);
        font.lfWeight = 400;
        font.lfItalic = 0;
        font.lfPitchAndFamily = 16;
        font.lfQuality = 1;
        font.lfClipPrecision = 128;
        font.lfOutPrecision = 4;
        font.lfCharSet = m_windowMetrics.tmCharSet;
    }
    int hp = static_cast<int>(record.m_dHeight * m_dScale);
    const int metricsHeight = metrics.tmHeight != 0 ? metrics.tmHeight : 1;
    // The height is split into the part above the baseline and the descent. A height of 20 with
    // tmHeight 20 and tmDescent 4 gives d = 4 and leaves hp = 16. The wide product avoids overflow
    // at large scales.
    int d = static_cast<int>(static_cast<long long>(hp) * metrics.tmDescent / metricsHeight);
    hp -= d;
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    hp = hp * dpi / 72;
    d = d * dpi / 72;
    const int fontHeight = font.lfHeight != 0 ? std::abs(static_cast<int>(font.lfHeight)) : 1;
    font.lfWidth = font.lfWidth * hp / fontHeight;
    // A negative lfHeight asks GDI for the character height, without internal leading.
    font.lfHeight = -hp;
    // Deviations up to one percent are ignored, and so is the 0 of a record without a typeface. A
    // factor of 0.75 turns width 10 into 7, as the division drops the fraction.
    if (std::fabs(record.m_dWidthFactor - 1.0) > 0.01 && record.m_dWidthFactor > 0.0)
        font.lfWidth = font.lfWidth * static_cast<int>(record.m_dWidthFactor * 100) / 100;

    CRect rect;
    rect.left = static_cast<int>((record.m_dX1 - m_dMinX) * m_dScale) + m_iOffsetX - 2;
    const double rightX = (record.m_uFlags & kRight) != 0 ? record.m_dAlignX : record.m_dX2;
    rect.right = static_cast<int>((rightX - m_dMinX) * m_dScale) + m_iOffsetX + 2;
    // Drawing y grows upwards and window y downwards, hence the subtraction from the maximum. This
    // is the baseline: hp lies above it and the descent is added below.
    rect.bottom = static_cast<int>((m_dMaxY - record.m_dAlignY) * m_dScale) + m_iOffsetY;
    rect.top = rect.bottom - hp;
    rect.bottom += d;
    // For middle alignment the point is the middle of the text, so the box moves down by half:
    // with hp = 16 the top goes from 16 above the point to 8 above.
    if (record.m_iVertMode == 2) {
        rect.top += hp / 2;
        rect.bottom += hp / 2;
    }
    COLORREF colour = record.m_color;
    // A text in the background's colour would vanish, so it is inverted: black on black becomes
    // white.
    if (colour == m_background)
        colour = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
    dc.SetTextColor(colour);

    const unsigned flags = kSingleLine | record.m_uFlags | kNoClip;
    CFont created;
    created.CreateFontIndirect(&font);
    CFont* previous = dc.SelectObject(&created);
    CString text = record.m_cStrText;
    const int extent = dc.GetTextExtent(text).cx;
    const int excess = extent - rect.Width();
    // The box grows away from the anchored side: an excess of 20 adds 10 on each side of centred
    // text, 20 on the left of right-aligned text and 20 on the right otherwise.
    if (excess > 0) {
        if ((flags & kCentred) != 0) {
            rect.left -= excess / 2;
            rect.right += excess / 2;
        } else if ((flags & kRight) != 0) {
            rect.left -= excess;
        } else {
            rect.right += excess;
        }
        bool clipped = false;
        if (rect.left < 0) rect.left = 0, clipped = true;
        if (rect.right > client.Width()) rect.right = client.Width(), clipped = true;
        // Only a box cut at the window edge has its text shortened: from -10 to 60 becomes 0 to
        // 60, and the text must fit 60 pixels.
        if (clipped) text = MakeShortString(&dc, text, rect.Width(), 0);
    }
    dc.DrawText(text, &rect, flags);
    // The old font goes back before the created one is destroyed at the end of the method, as a
    // font must not be deleted while selected.
    dc.SelectObject(previous);
}
