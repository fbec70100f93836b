/*
 * Draws lines, polylines, arcs, circles and texts into an enhanced metafile through GDI. Elements
 * are added first, in coordinates whose y grows upward; CreatePicture then measures them, mirrors
 * and moves them, scales them down to the client rectangle and plays each one into the metafile.
 * These steps rewrite the elements in place and hand on their results in m_Limits, m_dScale and
 * the offsets, so their order matters. Texts keep their font size instead of being scaled, which
 * is why they are measured with a screen font and may force a larger divisor. The writer owns the
 * elements it still holds when it is destroyed.
 */
#include "ZubMetaFile.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>

#include "fileapi.h"

int ZubCMetaFile::m_bOffice95Alone = 0;

namespace {

// The most recently constructed writer; its standard font measures the texts.
ZubCMetaFile* g_pCurrentMetaFile = nullptr;

const double kPi = 3.14159265358979323846;

// Zero-width and zero-height rectangles count too, unlike in the Windows UnionRect. Single points
// and level lines depend on that.
CRect unite(const CRect& a, const RECT& b) {
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

}  // namespace

// ---- elements --------------------------------------------------------------------------------

ZubCElementMF::ZubCElementMF() = default;

// An element built with a kind is valid at once, so ForElements visits it without any further
// call.
ZubCElementMF::ZubCElementMF(eZubMetafileElements kind) : m_iPenWidth(2), m_bInit(1), m_eKind(kind), m_bKind(1) {}

ZubCElementMF::ZubCElementMF(const ZubCElementMF& other) : CObject() { ZubCElementMF::InitElement(other); }

ZubCElementMF::~ZubCElementMF() = default;

ZubCElementMF& ZubCElementMF::operator=(const ZubCElementMF& other) {
    if (this != &other) InitElement(other);
    return *this;
}

// The kind is copied along with the pen and the bounds. It later decides the cast in MapElement
// and CreatePicture, so it must match the real class of the element.
void ZubCElementMF::InitElement(const ZubCElementMF& other) {
    m_iPenStyle = other.m_iPenStyle;
    m_iPenWidth = other.m_iPenWidth;
    m_Color = other.m_Color;
    m_BoundRect = other.m_BoundRect;
    m_bInit = other.m_bInit;
    m_eKind = other.m_eKind;
    m_bKind = other.m_bKind;
}

ZubCLineMF::ZubCLineMF() : ZubCElementMF(eZubMfLine) {}
ZubCLineMF::ZubCLineMF(const CPoint& start, const CPoint& end) : ZubCElementMF(eZubMfLine) { SetLine(start, end); }
ZubCLineMF::ZubCLineMF(const ZubCLineMF& other) : ZubCElementMF(eZubMfLine) { InitElement(other); }
ZubCLineMF& ZubCLineMF::operator=(const ZubCLineMF& other) {
    if (this != &other) InitElement(other);
    return *this;
}
void ZubCLineMF::InitElement(const ZubCLineMF& other) {
    ZubCElementMF::InitElement(other);
    m_Start = other.m_Start;
    m_End = other.m_End;
}
void ZubCLineMF::SetLine(const CPoint& start, const CPoint& end) {
    m_Start = start;
    m_End = end;
    // The ends may come in any order: (10, 40) to (30, 5) gives left 10, top 5, right 30, bottom
    // 40.
    m_BoundRect = CRect(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x), std::max(start.y, end.y));
}
void ZubCLineMF::GetLine(CPoint& start, CPoint& end) const {
    start = m_Start;
    end = m_End;
}

ZubCPLineMF::ZubCPLineMF() : ZubCElementMF(eZubMfPLine) {}
int ZubCPLineMF::AddPoint(const CPoint& p) {
    int index = int(m_Points.Add(p));
    m_bInit = 1;
    // The first point starts the rectangle afresh. Uniting it with the earlier contents would take
    // in a place that is not on the line.
    m_BoundRect = index == 0 ? CRect(p.x, p.y, p.x, p.y) : unite(m_BoundRect, CRect(p.x, p.y, p.x, p.y));
    return index;
}
int ZubCPLineMF::GetPoint(int index, CPoint& p) const {
    // An index out of range returns 0 and leaves p untouched.
    if (index < 0 || index >= GetPointsCount()) return 0;
    p = m_Points[index];
    return 1;
}
int ZubCPLineMF::SetPoint(int index, const CPoint& p) {
    if (index < 0 || index >= GetPointsCount()) return 0;
    // The bound rectangle is not updated here. CreatePicture measures the limits before it moves
    // the points, so it works from the extent gathered by AddPoint.
    m_Points[index] = p;
    return 1;
}
void ZubCPLineMF::InitElement(const ZubCPLineMF& other) {
    ZubCElementMF::InitElement(other);
    m_bClosed = other.m_bClosed;
    m_Points.Copy(other.m_Points);
}

ZubCArcMF::ZubCArcMF() : ZubCElementMF(eZubMfArc) {}
ZubCArcMF::ZubCArcMF(const CPoint& centre, double radius, double startAngle, double endAngle) : ZubCElementMF(eZubMfArc) {
    SetArc(centre, radius, startAngle, endAngle);
}
ZubCArcMF::ZubCArcMF(const ZubCArcMF& other) : ZubCElementMF(eZubMfArc) { InitElement(other); }
ZubCArcMF& ZubCArcMF::operator=(const ZubCArcMF& other) {
    if (this != &other) InitElement(other);
    return *this;
}
void ZubCArcMF::InitElement(const ZubCArcMF& other) {
    ZubCElementMF::InitElement(other);
    m_Centre = other.m_Centre;
    m_dRadius = other.m_dRadius;
    m_dStart = other.m_dStart;
    m_dEnd = other.m_dEnd;
}
// The bound rectangle follows the arc from one end to the other in a hundred steps.
void ZubCArcMF::SetArc(const CPoint& centre, double radius, double startAngle, double endAngle) {
    m_Centre = centre;
    m_dRadius = radius;
    m_dStart = startAngle;
    m_dEnd = endAngle;
    m_bInit = 1;
    // Angles come in degrees and in any order; the walk goes from the smaller to the larger one.
    double a = std::min(startAngle, endAngle) * kPi / 180, b = std::max(startAngle, endAngle) * kPi / 180;
    if (a == b) {
        // Right and bottom lie far below left and top, so SetLimits sees a negative size and
        // passes over an arc without any sweep.
        m_BoundRect = CRect(100000, 100000, 0, 0);
        return;
    }
    double step = (b - a) / 100;
    bool first = true;
    for (double t = a; t < b; t += step) {
        // The last step jumps to the end angle itself, so the end point is measured despite
        // rounding in the sums. Adding another step then passes b and ends the loop.
        if (b - t < step) t = b;
        // Adding the sine counts the angle counterclockwise with y growing upward. MakeArc
        // subtracts it, because it draws after the picture has been mirrored.
        CPoint p(int(centre.x + radius * std::cos(t)), int(centre.y + radius * std::sin(t)));
        m_BoundRect = first ? CRect(p.x, p.y, p.x, p.y) : unite(m_BoundRect, CRect(p.x, p.y, p.x, p.y));
        first = false;
    }
}
void ZubCArcMF::GetArc(CPoint& centre, double& radius, double& startAngle, double& endAngle) const {
    centre = m_Centre;
    radius = m_dRadius;
    startAngle = m_dStart;
    endAngle = m_dEnd;
}

ZubCCircleMF::ZubCCircleMF() : ZubCElementMF(eZubMfCircle) {}
ZubCCircleMF::ZubCCircleMF(CPoint& centre, double radius) : ZubCElementMF(eZubMfCircle) { SetCircle(centre, radius); }
ZubCCircleMF::ZubCCircleMF(const ZubCCircleMF& other) : ZubCElementMF(eZubMfCircle) { InitElement(other); }
ZubCCircleMF& ZubCCircleMF::operator=(const ZubCCircleMF& other) {
    if (this != &other) InitElement(other);
    return *this;
}
void ZubCCircleMF::InitElement(const ZubCCircleMF& other) {
    ZubCElementMF::InitElement(other);
    m_Centre = other.m_Centre;
    m_dRadius = other.m_dRadius;
}
void ZubCCircleMF::SetCircle(CPoint& centre, double radius) {
    m_Centre = centre;
    m_dRadius = radius;
    m_bInit = 1;
    // The fraction of the radius is cut off for the rectangle, while m_dRadius keeps it.
    int r = int(radius);
    m_BoundRect = CRect(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
}
void ZubCCircleMF::GetCircle(CPoint& centre, double& radius) const {
    centre = m_Centre;
    radius = m_dRadius;
}

ZubCTextMF::ZubCTextMF() : ZubCElementMF(eZubMfText) {}
ZubCTextMF::ZubCTextMF(const CPoint& insert, const CString& text, const wchar_t* faceName, unsigned short height,
                       eZubExcelStFontTypes fontType)
    : ZubCElementMF(eZubMfText), m_Insert(insert), m_strText(text), m_eFontType(fontType) {
    // An empty face name or a height of 0 leaves the member at its default, and FontFrom then
    // keeps that part of the standard font.
    if (faceName && *faceName) m_strFontName = faceName;
    if (height != 0) m_nHeight = height;
}
ZubCTextMF::ZubCTextMF(const ZubCTextMF& other) : ZubCElementMF(eZubMfText) { InitElement(other); }
ZubCTextMF& ZubCTextMF::operator=(const ZubCTextMF& other) {
    if (this != &other) InitElement(other);
    return *this;
}
void ZubCTextMF::InitElement(const ZubCTextMF& other) {
    ZubCElementMF::InitElement(other);
    m_Insert = other.m_Insert;
    m_strText = other.m_strText;
    m_strFontName = other.m_strFontName;
    m_nHeight = other.m_nHeight;
    m_eFontType = other.m_eFontType;
    m_bVertical = other.m_bVertical;
}
// The second argument is ignored. The bound rectangle stays as it was until SetBoundRect is
// called.
void ZubCTextMF::SetInsertPoint(const CPoint& p, int) { m_Insert = p; }

LOGFONTW ZubCTextMF::FontFrom(const LOGFONTW& standard) const {
    LOGFONTW font = standard;
    // GDI reads a negative height as the height of the characters without the internal leading, so
    // 12 is passed as -12.
    if (m_nHeight > 0) font.lfHeight = -LONG(m_nHeight);
    // Zero lets GDI choose the width that suits the height. The width of the standard font would
    // stretch or squeeze a text of another size.
    font.lfWidth = 0;
    // The escapement counts in tenths of a degree, so 900 is a quarter turn and the text runs
    // upward.
    if (m_bVertical) font.lfEscapement = 900;
    if (!m_strFontName.IsEmpty()) {
        // The description holds 31 characters and the terminator.
        std::wmemset(font.lfFaceName, 0, LF_FACESIZE);
        // wcsncpy writes no terminator when the name has 31 characters or more; the cleared last
        // place provides it.
        std::wcsncpy(font.lfFaceName, m_strFontName, LF_FACESIZE - 1);
    }
    // The font type is tested bit by bit, so a value of 3 sets both bold and italic.
    if (m_eFontType & eZubExcelFontBold) font.lfWeight = FW_BOLD;
    if (m_eFontType & eZubExcelFontItalic) font.lfItalic = 1;
    return font;
}

// Needs a living writer for its standard font and leaves the rectangle alone without one. The
// extent is in screen pixels, from the same font description that MakeText uses.
void ZubCTextMF::SetBoundRect() {
    if (!g_pCurrentMetaFile) return;
    LOGFONTW font = FontFrom(g_pCurrentMetaFile->m_StdFont);
    SIZE extent{0, 0};
    if (!m_strText.IsEmpty()) {
        HDC screen = GetDC(nullptr);
        HFONT made = CreateFontIndirectW(&font);
        HGDIOBJ old = SelectObject(screen, made);
        GetTextExtentPoint32W(screen, m_strText, m_strText.GetLength(), &extent);
        // The old font goes back first, since a font should not be deleted while a device context
        // still holds it.
        SelectObject(screen, old);
        DeleteObject(made);
        ReleaseDC(nullptr, screen);
    }
    // An empty text or a failed measurement keeps the former rectangle.
    if (extent.cx != 0 && extent.cy != 0)
        m_BoundRect = CRect(m_Insert.x, m_Insert.y, m_Insert.x + extent.cx, m_Insert.y + extent.cy);
}

ZubCElemListMF::~ZubCElemListMF() { RemoveAllValues(); }

int ZubCElemListMF::AddValue(ZubCElementMF* element) {
    if (!element) return 0;
    AddTail(element);
    return 1;
}

void ZubCElemListMF::RemoveAllValues() {
    // GetNext has already moved on when the element is deleted, and RemoveAll then drops the stale
    // pointers.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) delete GetNext(pos);
    RemoveAll();
}

// ---- writer ------------------------------------------------------------------------------------

ZubCMetaFile::ZubCMetaFile() { InitStandardFont(); }

ZubCMetaFile::ZubCMetaFile(const wchar_t* fullFileName) : ZubCMetaFile() { SetFullFileName(fullFileName); }

ZubCMetaFile::~ZubCMetaFile() {
    for (POSITION pos = m_Elements.GetHeadPosition(); pos != nullptr;) delete m_Elements.GetNext(pos);
    m_Elements.RemoveAll();
    g_pCurrentMetaFile = nullptr;
    if (m_hMetaDC) DeleteEnhMetaFile(CloseEnhMetaFile(m_hMetaDC));
}

void ZubCMetaFile::SetFullFileName(const wchar_t* name) {
    // A null or empty name is ignored. CreatePicture refuses to work until a real one has set
    // m_bFileName.
    if (!name || !*name) return;
    m_strFullFileName = name;
    m_bFileName = 1;
}

void ZubCMetaFile::InitStandardFont() {
    // The second stock font is a fallback. The description copied into m_StdFont is the base on
    // which FontFrom builds the font of each text.
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    if (!font) font = GetStockObject(ANSI_VAR_FONT);
    if (font) GetObjectW(font, sizeof m_StdFont, &m_StdFont);
    g_pCurrentMetaFile = this;
}

// The writer takes the element over and its destructor deletes it, so the element must come from
// new.
int ZubCMetaFile::AddElement(ZubCElementMF* element) {
    m_Elements.AddTail(element);
    return 1;
}

void ZubCMetaFile::RemoveAllElements() { m_Elements.RemoveAll(); }

template <class F>
void ZubCMetaFile::ForElements(F f) {
    // Visits the elements in the order they were added, so later ones are drawn over earlier ones.
    // A null entry ends the walk, while an element that is not valid is just passed over.
    for (POSITION pos = m_Elements.GetHeadPosition(); pos != nullptr;) {
        auto* element = static_cast<ZubCElementMF*>(m_Elements.GetNext(pos));
        if (!element) return;
        if (element->IsInit()) f(element);
    }
}

int ZubCMetaFile::CreatePictWMF(int unused) { return CreatePicture(unused); }

int ZubCMetaFile::CreatePicture(int) {
    // Both conditions are checked before anything is changed, so a refused call leaves the
    // elements and an existing file as they were.
    if (!m_bFileName || m_Elements.GetCount() == 0) return 0;
    // The coordinates must be final before recording begins, because the Make methods pass them to
    // GDI as they stand.
    WorldToClient();
    if (GetFileAttributesW(m_strFullFileName) != INVALID_FILE_ATTRIBUTES) DeleteFileW(m_strFullFileName);

    // Description: "ZubExcel Picture", zero, the title, two zeros, within 260 characters.
    int slash = m_strFullFileName.ReverseFind(L'\\'), dot = m_strFullFileName.ReverseFind(L'.');
    // The dot counts only after the last backslash. "C:\out\pic.emf" has them at 10 and 6 and
    // gives "pic"; a dot in a folder name alone gives an empty title.
    CString title = dot > slash ? m_strFullFileName.Mid(slash + 1, dot - slash - 1) : CString();
    const CString application = L"ZubExcel Picture";
    // The application name has 16 characters and the zeros take 3, which leaves 241 for the title.
    title = title.Left(std::min(title.GetLength(), 260 - application.GetLength() - 3));
    // A std::wstring can hold zeros in its middle. GDI finds the end of the description by the two
    // zeros in a row.
    std::wstring description = std::wstring(application) + L'\0' + std::wstring(title) + L'\0' + L'\0';

    HDC screen = GetDC(nullptr);
    // The frame of a metafile is given in hundredths of a millimetre, so this is the size of one
    // pixel in that unit. A screen 508 mm and 1920 pixels wide gives 508000 / 1920 / 10 = 26. The
    // lower bound of 1 prevents a division by zero.
    int perPixelX = GetDeviceCaps(screen, HORZSIZE) * 1000 / std::max(1, GetDeviceCaps(screen, HORZRES)) / 10;
    int perPixelY = GetDeviceCaps(screen, VERTSIZE) * 1000 / std::max(1, GetDeviceCaps(screen, VERTRES)) / 10;
    // One is added because the divisions above cut off the fraction, and a frame that is too small
    // would not cover the picture. At 26 per pixel, a width of 800 gives 800 * 27 = 21600, or 216
    // mm.
    RECT frame{0, 0, m_Extend.cx * (perPixelX + 1), m_Extend.cy * (perPixelY + 1)};
    m_hMetaDC = CreateEnhMetaFileW(screen, m_strFullFileName, &frame, description.c_str());
    // The screen context has to be released on this way out too. The elements have already been
    // mapped by then.
    if (!m_hMetaDC) {
        ReleaseDC(nullptr, screen);
        return 0;
    }
    SetWindowOrgEx(m_hMetaDC, 0, 0, nullptr);
    SetWindowExtEx(m_hMetaDC, m_Extend.cx, m_Extend.cy, nullptr);
    int status = 1;
    ForElements([&](ZubCElementMF* e) {
        // The casts are unchecked and rest on the kind alone.
        if (e->IsLine()) status = MakeLine(static_cast<ZubCLineMF*>(e));
        else if (e->IsPLine()) status = MakePoly(static_cast<ZubCPLineMF*>(e));
        else if (e->IsArc()) status = MakeArc(static_cast<ZubCArcMF*>(e));
        else if (e->IsCircle()) status = MakeCircle(static_cast<ZubCCircleMF*>(e));
        else if (e->IsText()) status = MakeText(static_cast<ZubCTextMF*>(e));
        else status = 0;
    });
    // Closing completes the file on disk. Deleting the returned handle frees the memory and leaves
    // the file in place.
    DeleteEnhMetaFile(CloseEnhMetaFile(m_hMetaDC));
    // The destructor closes a context that is not null, so a finished one must be forgotten here.
    m_hMetaDC = nullptr;
    ReleaseDC(nullptr, screen);
    return status ? 1 : 0;
}

void ZubCMetaFile::WorldToClient() {
    // Mirroring, moving and scaling all start from these limits, so they are measured first.
    SetLimits();
    int height = m_Limits.bottom - m_Limits.top, top = m_Limits.top;
    ForElements([&](ZubCElementMF* e) { MirrorVertical(e, height, top); });
    // After mirroring, the picture spans 0 to height, and the limits are set to match instead of
    // being measured again.
    m_Limits.top = 0;
    m_Limits.bottom = height;
    // Kept in a local because both the element shift and the new right edge need the old value.
    int left = m_Limits.left;
    ForElements([&](ZubCElementMF* e) { MoveHorizontal(e, left); });
    m_Limits.right -= left;
    m_Limits.left = 0;
    ScaleToClient();
}

void ZubCMetaFile::SetLimits() {
    bool first = true;
    ForElements([&](ZubCElementMF* e) {
        RECT r;
        e->GetBoundRect(r);
        // Skips single points and the inverted rectangle of an arc without sweep. A level line has
        // no height but does have a width, so it counts.
        if (r.right - r.left < 1 && r.bottom - r.top < 1) return;
        // The first usable rectangle replaces the former limits, so they do not leak into this
        // measurement. When no element qualifies, the former limits stay.
        m_Limits = first ? CRect(r) : unite(m_Limits, r);
        first = false;
    });
}

// Maps the points of an element (and divides the radius of an arc or circle, which SetArc and
// SetCircle then take with their new bound rectangles).
void ZubCMetaFile::MapElement(ZubCElementMF* e, const std::function<CPoint(CPoint)>& map, double radiusDivisor) {
    if (e->IsLine()) {
        auto* line = static_cast<ZubCLineMF*>(e);
        // The bound rectangles of lines and polylines play no part in the steps after SetLimits,
        // so mapping the points is enough.
        line->SetStartPoint(map(line->GetStartPoint()));
        line->SetEndPoint(map(line->GetEndPoint()));
    } else if (e->IsPLine()) {
        auto* poly = static_cast<ZubCPLineMF*>(e);
        for (int i = 0; i < poly->GetPointsCount(); ++i) {
            CPoint p;
            poly->GetPoint(i, p);
            poly->SetPoint(i, map(p));
        }
    } else if (e->IsArc()) {
        auto* arc = static_cast<ZubCArcMF*>(e);
        CPoint c;
        double r, a, b;
        arc->GetArc(c, r, a, b);
        // The angles stay the same even when mirrored. SetArc counts them counterclockwise with y
        // upward, and AngleArc counts them counterclockwise as seen on the screen.
        arc->SetArc(map(c), r / radiusDivisor, a, b);
    } else if (e->IsCircle()) {
        auto* circle = static_cast<ZubCCircleMF*>(e);
        CPoint c;
        double r;
        circle->GetCircle(c, r);
        // SetCircle takes its centre by a reference that is not const, so the mapped point needs a
        // variable of its own.
        CPoint m = map(c);
        circle->SetCircle(m, r / radiusDivisor);
    } else if (e->IsText()) {
        auto* text = static_cast<ZubCTextMF*>(e);
        CPoint p;
        text->GetInsertPoint(p);
        text->SetInsertPoint(map(p));
    }
}

void ZubCMetaFile::MirrorVertical(ZubCElementMF* e, int height, int top) {
    // With limits from 10 to 110 the height is 100: y = 110 becomes 0 and y = 10 becomes 100.
    // Distances are kept, hence the divisor of 1.
    MapElement(e, [&](CPoint p) { return CPoint(p.x, height - (p.y - top)); }, 1);
}

void ZubCMetaFile::MoveHorizontal(ZubCElementMF* e, int left) {
    MapElement(e, [&](CPoint p) { return CPoint(p.x - left, p.y); }, 1);
}

void ZubCMetaFile::ScaleToClient() {
    m_dOffsetX = m_Client.left;
    m_dOffsetY = m_Client.top;
    // These are whole numbers, so the ratios below are cut. Limits of 1000 by 300 in a client of
    // 200 by 100 give 5 and 3; the larger one decides, and the spare height is halved to centre
    // the picture: (100 - 300 / 5) / 2 = 20.
    int w = m_Limits.Width(), h = m_Limits.Height(), cw = m_Client.Width(), ch = m_Client.Height();
    // A client without width or height would divide by zero, and limits without width are left
    // unscaled.
    if (w == 0 || cw == 0 || ch == 0) return;
    int sx = w / cw, sy = h / ch;
    if (sx >= sy) {
        // Both ratios are 0 here, so the picture is smaller than the client. It keeps its
        // coordinates and is not enlarged.
        if (sx == 0) return;
        m_dOffsetY += (ch - h / sx) / 2;
        m_dScale = sx;
    } else {
        if (sy == 0) return;
        m_dOffsetX += (cw - w / sy) / 2;
        m_dScale = sy;
    }
    // Makes up for the cut fraction. A width of 1099 in 200 gives 5, but 1099 / 5 = 219 would not
    // fit, while 1099 / 6 = 183 does.
    m_dScale += 1;
    // May still change the scale and the offsets, so it has to run before any element is scaled.
    BeforeScale();
    ForElements([&](ZubCElementMF* e) { ScaleElement(e); });
}

void ZubCMetaFile::ScaleElement(ZubCElementMF* e) {
    int scale = int(m_dScale), ox = int(m_dOffsetX), oy = int(m_dOffsetY);
    // Points are divided as whole numbers, while a radius is divided as a double and keeps its
    // fraction.
    MapElement(e, [&](CPoint p) { return CPoint(ox + p.x / scale, oy + p.y / scale); }, m_dScale);
}

// Makes room for the texts: when the measured texts would leave the limits, the scale is
// computed again over the limits widened by them.
void ZubCMetaFile::BeforeScale() {
    int s = int(m_dScale), ox = int(m_dOffsetX), oy = int(m_dOffsetY);
    bool any = false;
    CRect texts;
    ForElements([&](ZubCElementMF* e) {
        if (!e->IsText()) return;
        auto* text = static_cast<ZubCTextMF*>(e);
        CPoint p;
        text->GetInsertPoint(p);
        // The text is put at its scaled place for the moment, because its measured size is in
        // client units and has to be added to a client position.
        text->SetInsertPoint(CPoint(ox + p.x / s, oy + p.y / s));
        text->SetBoundRect();
        RECT r;
        text->GetBoundRect(r);
        // The original point goes back, otherwise ScaleElement would scale the text a second time.
        text->SetInsertPoint(p);
        texts = any ? unite(texts, r) : CRect(r);
        any = true;
    });
    // Turns the client rectangle back into the units of m_Limits. With a scale of 6, a right edge
    // at 210 becomes 1260, which lies outside a limit of 1000.
    CRect scaled(int(texts.left * m_dScale), int(texts.top * m_dScale), int(texts.right * m_dScale), int(texts.bottom * m_dScale));
    auto inside = [&](int x, int y) {
        return x >= m_Limits.left && x < m_Limits.right && y >= m_Limits.top && y < m_Limits.bottom;
    };
    // A picture without texts also goes on, and its scale is worked out again from m_Limits alone.
    if (any && inside(scaled.left, scaled.top) && inside(scaled.right, scaled.bottom)) return;
    // The offsets restart at the client corner; otherwise the centring done by ScaleToClient would
    // be counted twice.
    m_dOffsetX = m_Client.left;
    m_dOffsetY = m_Client.top;
    CRect widened = any ? unite(m_Limits, scaled) : m_Limits;
    // The client sides are not zero here, since ScaleToClient has returned already in that case. A
    // width of 1260 in 200 gives 6.3.
    double fx = double(widened.Width()) / m_Client.Width(), fy = double(widened.Height()) / m_Client.Height();
    if (fx >= fy) {
        m_dOffsetY += (m_Client.Height() - widened.Height() / fx) / 2;
        m_dScale = fx;
    } else {
        m_dOffsetX += (m_Client.Width() - widened.Width() / fy) / 2;
        m_dScale = fy;
    }
    // ScaleElement uses the scale as a whole number, so it is taken to the next one above: 6.3
    // becomes 7. A ratio of exactly 5 becomes 6, as in ScaleToClient.
    m_dScale = std::floor(m_dScale) + 1;
}

int ZubCMetaFile::MakeLine(ZubCLineMF* line) {
    if (!line) return 0;
    HPEN pen = CreatePen(line->GetPenStyle(), line->GetPenWidth(), line->GetColor());
    HGDIOBJ old = SelectObject(m_hMetaDC, pen);
    MoveToEx(m_hMetaDC, line->GetStartPoint().x, line->GetStartPoint().y, nullptr);
    LineTo(m_hMetaDC, line->GetEndPoint().x, line->GetEndPoint().y);
    // The pen must be out of the context before it is deleted, so the former one is selected again
    // first.
    SelectObject(m_hMetaDC, old);
    DeleteObject(pen);
    return 1;
}

int ZubCMetaFile::MakePoly(ZubCPLineMF* poly) {
    if (!poly) return 0;
    HPEN pen = CreatePen(poly->GetPenStyle(), poly->GetPenWidth(), poly->GetColor());
    HGDIOBJ old = SelectObject(m_hMetaDC, pen);
    int n = poly->GetPointsCount();
    for (int i = 0; i < n; ++i) {
        // After the last point j returns to 0. Three points give 0-1 and 1-2, and the side 2-0
        // follows only when the polyline is closed.
        int j = i + 1 < n ? i + 1 : 0;
        if (j == 0 && !poly->IsClosed()) break;
        CPoint a, b;
        poly->GetPoint(i, a);
        poly->GetPoint(j, b);
        MoveToEx(m_hMetaDC, a.x, a.y, nullptr);
        LineTo(m_hMetaDC, b.x, b.y);
    }
    SelectObject(m_hMetaDC, old);
    DeleteObject(pen);
    return 1;
}

int ZubCMetaFile::MakeArc(ZubCArcMF* arc) {
    if (!arc) return 0;
    CPoint c;
    double r, a, b;
    arc->GetArc(c, r, a, b);
    HPEN pen = CreatePen(arc->GetPenStyle(), arc->GetPenWidth(), arc->GetColor());
    HGDIOBJ old = SelectObject(m_hMetaDC, pen);
    // The arc alone: start at its first point, so no line leads to it.
    int radius = int(r);
    float start = float(a);
    // Subtracting the sine puts positive angles above the centre, as y grows downward here: centre
    // (100, 100), radius 50 and start 90 give (100, 50).
    MoveToEx(m_hMetaDC, int(std::lround(c.x + radius * std::cos(start * kPi / 180))),
             int(std::lround(c.y - radius * std::sin(start * kPi / 180))), nullptr);
    // The last argument is the sweep and not the end angle; a positive one runs counterclockwise.
    // A negative radius is raised to 0, since as a DWORD it would turn into a huge one.
    AngleArc(m_hMetaDC, c.x, c.y, DWORD(std::max(radius, 0)), start, float(b - a));
    SelectObject(m_hMetaDC, old);
    DeleteObject(pen);
    return 1;
}

int ZubCMetaFile::MakeCircle(ZubCCircleMF* circle) {
    if (!circle) return 0;
    CPoint c;
    double r;
    circle->GetCircle(c, r);
    // A circle is drawn as an arc over the full 360 degrees. The temporary arc starts with a
    // default pen, so style, width and colour have to be copied to it.
    ZubCArcMF arc(c, r, 0, 360);
    arc.SetPenStyle(circle->GetPenStyle());
    arc.SetPenWidth(circle->GetPenWidth());
    arc.SetColor(circle->GetColor());
    return MakeArc(&arc);
}

int ZubCMetaFile::MakeText(ZubCTextMF* text) {
    if (!text) return 0;
    // Built by the same FontFrom as in SetBoundRect, so the text drawn matches the one for which
    // BeforeScale made room.
    LOGFONTW font = text->FontFrom(m_StdFont);
    HFONT made = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(m_hMetaDC, made);
    // Without this, the background of the letters would cover lines drawn earlier beneath the
    // text.
    int mode = SetBkMode(m_hMetaDC, TRANSPARENT);
    CString s;
    text->GetText(s);
    CPoint p;
    text->GetInsertPoint(p);
    // With the default alignment of GDI the point is the top left corner of the text, as
    // SetBoundRect assumes when it extends the rectangle to the right and down.
    TextOutW(m_hMetaDC, p.x, p.y, s, s.GetLength());
    if (mode != TRANSPARENT) SetBkMode(m_hMetaDC, mode);
    SelectObject(m_hMetaDC, old);
    DeleteObject(made);
    return 1;
}
