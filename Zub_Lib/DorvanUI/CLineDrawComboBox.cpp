/*
 * Fills a combo box with line types and draws each entry as a pattern sample beside its name.
 * LoadList reads the types into m_lineTypes and stores a pointer to each as item data, which
 * DrawItem reads back; the list must therefore keep its entries as long as the combo shows them.
 * For the sample, ZUB_drawLineTypeSample finds where the line crosses the rectangle and walks the
 * dashes between those two points in whole pixels.
 */
#include "CLineDrawComboBox.h"

#include <cmath>
#include <optional>

#include "gdi_objects.h"
#include "win/text.h"

namespace {

constexpr double kEdgeTolerance = 1e-10;
constexpr int kItemHeight = 20;
constexpr int kDotPixels = 2;

struct Vec {
    double x, y;
};

// The parameter of `p` along the segment a-b, measured on x unless the segment is (nearly)
// vertical; none for a segment of zero length.
std::optional<double> parameterOn(Vec a, Vec b, Vec p) {
    // On a segment with x from 10 to 30, a point at x 15 has the parameter 0.25. Only one
    // coordinate is looked at, so the point is expected to lie on the segment's line.
    if (std::fabs(b.x - a.x) > kEdgeTolerance) return (p.x - a.x) / (b.x - a.x);
    if (std::fabs(b.y - a.y) > kEdgeTolerance) return (p.y - a.y) / (b.y - a.y);
    return std::nullopt;
}

bool within(Vec a, Vec b, Vec p) {
    // A segment of zero length has no parameter and so contains no point.
    auto t = parameterOn(a, b, p);
    return t && *t >= 0.0 && *t <= 1.0;
}

// Where the line through `origin` along `dir` meets the edge a-b, when it does within the edge.
std::optional<Vec> crossing(Vec origin, Vec dir, Vec a, Vec b) {
    const Vec edge{b.x - a.x, b.y - a.y};
    // The cross product of the two directions is near zero when they are parallel; dividing by it
    // would give no usable crossing.
    const double denominator = dir.x * edge.y - dir.y * edge.x;
    if (std::fabs(denominator) < kEdgeTolerance) return std::nullopt;
    // The parameter s may be negative, so a crossing behind the origin counts as well.
    const double s = ((a.x - origin.x) * edge.y - (a.y - origin.y) * edge.x) / denominator;
    const Vec p{origin.x + s * dir.x, origin.y + s * dir.y};
    if (!within(a, b, p)) return std::nullopt;
    return p;
}

double distance(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool isLeftOut(const CString& name, const int flags[4]) {
    // The order must match that of the flags array built in LoadList, since both are read with the
    // same index.
    static const wchar_t* const names[4] = {L"BYBLOCK", L"BYLAYER", L"CONTINUOUS", L"AUSGEZOGEN"};
    for (int i = 0; i < 4; ++i)
        if (flags[i] && win::equalNoCase(name.GetString(), names[i])) return true;
    return false;
}

}  // namespace

void ZUB_drawLineTypeSample(CDC& dc, const ZUB_CLineType& lineType, POINT start, const RECT& rect, double angle,
                            double patternScale) {
    const double radians = angle * M_PI / 180.0;
    // Screen y grows downwards, so the sine is negated: 90 degrees gives (0, -1), which points up.
    const Vec dir{std::cos(radians), -std::sin(radians)};
    const Vec origin{static_cast<double>(start.x), static_cast<double>(start.y)};
    const Vec tl{double(rect.left), double(rect.top)}, tr{double(rect.right), double(rect.top)};
    const Vec bl{double(rect.left), double(rect.bottom)}, br{double(rect.right), double(rect.bottom)};
    const Vec edges[4][2] = {{bl, br}, {tr, br}, {tl, tr}, {tl, bl}};  // bottom, right, top, left
    Vec found[2];
    int count = 0;
    for (int e = 0; e < 4 && count < 2; ++e)
        if (auto p = crossing(origin, dir, edges[e][0], edges[e][1])) found[count++] = *p;
    if (count < 2) return;
    // The walk starts at the crossing nearer to the start point. For a level line from the left
    // edge, the right edge is found first and the left edge second, so the two change places here.
    if (distance(origin, found[1]) < distance(origin, found[0])) std::swap(found[0], found[1]);
    const Vec a{std::trunc(found[0].x), std::trunc(found[0].y)};
    const Vec b{std::trunc(found[1].x), std::trunc(found[1].y)};
    dc.MoveTo(static_cast<int>(a.x), static_cast<int>(a.y));
    if (lineType.m_dashes.IsEmpty()) {
        dc.LineTo(static_cast<int>(b.x), static_cast<int>(b.y));
        return;
    }
    Vec current = a;
    // Advances the current point by `step` pixels; false once B is reached.
    auto advance = [&](int step, bool draw) {
        current.x += std::trunc(step * dir.x);
        current.y += std::trunc(step * dir.y);
        const bool inside = within(a, b, current);
        // A step past the end is cut back to b, so the last dash stops at the edge of the
        // rectangle.
        if (!inside) current = b;
        if (draw)
            dc.LineTo(static_cast<int>(current.x), static_cast<int>(current.y));
        else
            dc.MoveTo(static_cast<int>(current.x), static_cast<int>(current.y));
        return inside;
    };
    for (;;) {
        for (POSITION pos = lineType.m_dashes.GetHeadPosition(); pos != nullptr;) {
            const auto* dash = static_cast<const ZUB_CDash*>(lineType.m_dashes.GetNext(pos));
            // At scale 16 a length of 0.5 draws 8 pixels and -0.25 moves 4 without drawing. A
            // length that truncates to 0 becomes a dot: 2 pixels drawn, then 2 skipped.
            const int step = static_cast<int>(dash->m_length * patternScale);
            bool goOn = true;
            if (step == 0)
                goOn = advance(kDotPixels, true) && advance(kDotPixels, false);
            else
                goOn = advance(std::abs(step), step > 0);
            if (!goOn) return;
        }
    }
}

CLineDrawComboBox::CLineDrawComboBox() = default;
CLineDrawComboBox::~CLineDrawComboBox() = default;

void CLineDrawComboBox::LoadList(int noByBlock, int noByLayer, int noContinuous, int noAusgezogen) {
    ZUB_readLineTypes(m_lineTypes);
    if (m_lineTypes.IsEmpty()) return;
    const int flags[4] = {noByBlock, noByLayer, noContinuous, noAusgezogen};
    m_entryCount = 0;
    for (POSITION pos = m_lineTypes.GetHeadPosition(); pos != nullptr;) {
        auto* lineType = static_cast<ZUB_CLineType*>(m_lineTypes.GetNext(pos));
        if (isLeftOut(lineType->m_name, flags)) continue;
        // The count is raised before AddString so that it already covers the new entry if the
        // combo calls CompareItem while sorting it in.
        ++m_entryCount;
        const int index = AddString(lineType->m_name.GetString());
        if (SetItemData(index, static_cast<DWORD_PTR>(m_entryCount)) == CB_ERR) break;
        // The pointer replaces the running number stored just before; DrawItem relies on finding
        // the pointer.
        if (SetItemData(index, reinterpret_cast<DWORD_PTR>(lineType)) == CB_ERR) break;
    }
}

void CLineDrawComboBox::MeasureItem(LPMEASUREITEMSTRUCT item) {
    if (item) item->itemHeight = kItemHeight;
}

int CLineDrawComboBox::CompareItem(LPCOMPAREITEMSTRUCT item) {
    // The id -1 needs its own test, because as a signed number it is below m_entryCount and would
    // pass for a valid index.
    const auto outside = [this](UINT id) { return id == static_cast<UINT>(-1) || static_cast<int>(id) >= m_entryCount; };
    if (outside(item->itemID1)) return -1;
    if (outside(item->itemID2)) return 1;
    CString first, second;
    GetLBText(static_cast<int>(item->itemID1), first);
    GetLBText(static_cast<int>(item->itemID2), second);
    return first.CompareNoCase(second);
}

void CLineDrawComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
    if (!item || !item->itemData) return;
    const auto* lineType = reinterpret_cast<const ZUB_CLineType*>(item->itemData);
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc) return;
    CString lower = lineType->m_name;
    lower.MakeLower();
    // Types with "iso" in their name, in any letter case, are drawn at one pixel per unit and the
    // others at 16, so a dash of 12 in the first and of 0.75 in the second both give 12 pixels.
    const double scale = lower.Find(L"iso") >= 0 ? 1.0 : 16.0;

    RECT inner = item->rcItem;
    inner.left += 2;
    inner.top += 2;
    inner.right -= 2;
    inner.bottom -= 2;
    const int w = inner.right - inner.left;
    const int h = inner.bottom - inner.top;
    RECT sample = inner;
    // For an inner width of 100 the sample ends at 38 and the text begins at 42, leaving 4 pixels
    // between them.
    sample.right -= 3 * w / 5 + 2;
    RECT text = inner;
    text.left += 2 * w / 5 + 2;

    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool focusChanged = (item->itemAction & ODA_FOCUS) != 0;
    const bool hasFocus = (item->itemState & ODS_FOCUS) != 0;
    if (selected) {
        dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    }
    // DrawFocusRect inverts pixels, so a second call on the same rectangle removes it. The old
    // frame is taken away before the sample and the text are drawn, and a new one is added after
    // them.
    if (focusChanged && !hasFocus) dc->DrawFocusRect(&item->rcItem);
    ZUB_drawLineTypeSample(*dc, *lineType, POINT{sample.left, sample.top + h / 2}, sample, 0.0, scale);
    dc->DrawText(lineType->m_name, &text, DT_SINGLELINE | DT_VCENTER);
    if (focusChanged && hasFocus) dc->DrawFocusRect(&item->rcItem);
    if (selected) {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    }
}
