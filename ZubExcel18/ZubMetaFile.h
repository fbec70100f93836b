// Pictures for the workbook: simple drawing elements in the caller's integer coordinates, and a
// writer that fits them into an enhanced metafile.
#pragma once

#include <functional>

#include "afx.h"
#include "atltypes.h"
#include "collArray.h"
#include "collList.h"
#include "wingdi.h"
#include "ZubExcelTable.h"

// The tag an element carries for its shape. ZubCElementMF compares m_eKind with these values in
// its Is... tests.
enum eZubMetafileElements : int {
    eZubMfLine = 0,
    eZubMfPLine = 1,
    eZubMfArc = 2,
    eZubMfCircle = 3,
    eZubMfText = 4,
};

// What every drawing element shares: pen, colour, bounding rectangle and a tag for its kind. The
// tag is plain data that the SetTo... calls can change without changing the object's class, so
// keep the two in step wherever code casts by the tag.
class ZUBEXCEL18_EXPORT ZubCElementMF : public CObject {
public:
    ZubCElementMF();
    explicit ZubCElementMF(eZubMetafileElements kind);
    ZubCElementMF(const ZubCElementMF& other);
    ~ZubCElementMF() override;

    // Copies the common part through InitElement.
    virtual ZubCElementMF& operator=(const ZubCElementMF& other);

    int IsInit() const { return m_bInit; }
    // m_eKind starts out as eZubMfLine, so the test of m_bKind is what stops an element made
    // without a kind from passing for a line.
    int IsLine() const { return m_bKind && m_eKind == eZubMfLine; }
    int IsPLine() const { return m_bKind && m_eKind == eZubMfPLine; }
    int IsArc() const { return m_bKind && m_eKind == eZubMfArc; }
    int IsCircle() const { return m_bKind && m_eKind == eZubMfCircle; }
    int IsText() const { return m_bKind && m_eKind == eZubMfText; }
    void SetToLine() { SetKind(eZubMfLine); }
    void SetToPLine() { SetKind(eZubMfPLine); }
    void SetToArc() { SetKind(eZubMfArc); }
    void SetToCircle() { SetKind(eZubMfCircle); }
    void SetToText() { SetKind(eZubMfText); }

    void SetPenStyle(int style) { m_iPenStyle = style; }
    int GetPenStyle() const { return m_iPenStyle; }
    void SetPenWidth(int width) { m_iPenWidth = width; }
    int GetPenWidth() const { return m_iPenWidth; }
    void SetColor(const COLORREF& colour) { m_Color = colour; }
    COLORREF GetColor() const { return m_Color; }
    void SetBoundRect(const RECT& rect) { m_BoundRect = rect; }
    void GetBoundRect(RECT& rect) const { rect = m_BoundRect; }
    ZubCElementMF* GetElementsPoint() { return this; }

protected:
    // Derived classes add an InitElement for their own type beside this one. Those are overloads,
    // not overrides, so the compiler picks by the declared type of the argument, and their
    // using-declarations keep this version from being hidden.
    virtual void InitElement(const ZubCElementMF& other);
    // Sets both fields together, because the Is... tests need m_bKind as well as the right
    // m_eKind.
    void SetKind(eZubMetafileElements kind) {
        m_eKind = kind;
        m_bKind = 1;
    }

    int m_iPenStyle = PS_SOLID;
    // GDI draws a solid pen of width 0 one pixel wide, whatever the scaling.
    int m_iPenWidth = 0;
    COLORREF m_Color = 0;
    CRect m_BoundRect;
    // The writer's ForElements skips an element while this is 0.
    int m_bInit = 0;
    eZubMetafileElements m_eKind = eZubMfLine;
    int m_bKind = 0;  // a plain element made without a kind has none
};

class ZUBEXCEL18_EXPORT ZubCLineMF : public ZubCElementMF {
public:
    ZubCLineMF();
    ZubCLineMF(const CPoint& start, const CPoint& end);
    ZubCLineMF(const ZubCLineMF& other);
    // This does not override the base operator, whose parameter type differs. An assignment
    // through ZubCElementMF references therefore runs the base version, which copies the common
    // part and not the two points.
    ZubCLineMF& operator=(const ZubCLineMF& other);

    void SetLine(const CPoint& start, const CPoint& end);
    void GetLine(CPoint& start, CPoint& end) const;
    void SetStartPoint(const CPoint& p) { m_Start = p; }
    void SetEndPoint(const CPoint& p) { m_End = p; }
    CPoint GetStartPoint() const { return m_Start; }
    CPoint GetEndPoint() const { return m_End; }

protected:
    using ZubCElementMF::InitElement;
    virtual void InitElement(const ZubCLineMF& other);

private:
    CPoint m_Start, m_End;
};

// A run of points, open or closed. It can't be copied, since its CArray member can't be either, so
// pass it by pointer or reference.
class ZUBEXCEL18_EXPORT ZubCPLineMF : public ZubCElementMF {
public:
    ZubCPLineMF();
    ZubCPLineMF(const ZubCPLineMF&) = delete;
    ZubCPLineMF& operator=(const ZubCPLineMF&) = delete;

    int AddPoint(const CPoint& p);
    int GetPoint(int index, CPoint& p) const;
    int SetPoint(int index, const CPoint& p);
    // CArray counts in a pointer-sized integer, which is narrowed to int here.
    int GetPointsCount() const { return int(m_Points.GetSize()); }
    // Only the flag changes. No closing point is added, so GetPointsCount stays the same.
    void SetClosed(int closed) { m_bClosed = closed; }
    int IsClosed() const { return m_bClosed; }

protected:
    using ZubCElementMF::InitElement;
    virtual void InitElement(const ZubCPLineMF& other);

private:
    int m_bClosed = 0;
    CArray<CPoint, const CPoint&> m_Points;
};

class ZUBEXCEL18_EXPORT ZubCArcMF : public ZubCElementMF {
public:
    ZubCArcMF();
    ZubCArcMF(const CPoint& centre, double radius, double startAngle, double endAngle);
    ZubCArcMF(const ZubCArcMF& other);
    ZubCArcMF& operator=(const ZubCArcMF& other);

    void SetArc(const CPoint& centre, double radius, double startAngle, double endAngle);
    void GetArc(CPoint& centre, double& radius, double& startAngle, double& endAngle) const;

protected:
    using ZubCElementMF::InitElement;
    virtual void InitElement(const ZubCArcMF& other);

private:
    // The centre is in whole units while the radius is a double, so scaling can round the centre
    // but keep the fraction of the radius.
    CPoint m_Centre;
    double m_dRadius = 0, m_dStart = 0, m_dEnd = 0;
};

class ZUBEXCEL18_EXPORT ZubCCircleMF : public ZubCElementMF {
public:
    ZubCCircleMF();
    // The centre is a non-const reference, so standard C++ wants a named CPoint here and rejects a
    // temporary. SetCircle has the same limit, unlike the arc's calls.
    ZubCCircleMF(CPoint& centre, double radius);
    ZubCCircleMF(const ZubCCircleMF& other);
    ZubCCircleMF& operator=(const ZubCCircleMF& other);

    void SetCircle(CPoint& centre, double radius);
    void GetCircle(CPoint& centre, double& radius) const;

protected:
    using ZubCElementMF::InitElement;
    virtual void InitElement(const ZubCCircleMF& other);

private:
    CPoint m_Centre;
    double m_dRadius = 0;
};

class ZUBEXCEL18_EXPORT ZubCTextMF : public ZubCElementMF {
    // Lets the picture writer reach the protected SetBoundRect() and FontFrom.
    friend class ZubCMetaFile;

public:
    ZubCTextMF();
    ZubCTextMF(const CPoint& insert, const CString& text, const wchar_t* faceName, unsigned short height,
               eZubExcelStFontTypes fontType);
    ZubCTextMF(const ZubCTextMF& other);
    ZubCTextMF& operator=(const ZubCTextMF& other);

    void SetText(const CString& text) { m_strText = text; }
    void GetText(CString& text) const { text = m_strText; }
    void SetFontName(const CString& face) { m_strFontName = face; }
    void GetFontName(CString& face) const { face = m_strFontName; }
    // The height is unsigned, so the negative heights known from LOGFONT don't survive: -12 would
    // arrive as 65524.
    void SetSize(unsigned short height) { m_nHeight = height; }
    void GetSize(unsigned short& height) const { height = m_nHeight; }
    void SetFontType(eZubExcelStFontTypes type) { m_eFontType = type; }
    void GetFontType(eZubExcelStFontTypes& type) const { type = m_eFontType; }
    void SetDirVertical(int vertical) { m_bVertical = vertical; }
    int IsDirVertical() const { return m_bVertical; }
    void SetInsertPoint(const CPoint& p, int unused = 0);
    void GetInsertPoint(CPoint& p) const { p = m_Insert; }

protected:
    using ZubCElementMF::InitElement;
    virtual void InitElement(const ZubCTextMF& other);
    using ZubCElementMF::SetBoundRect;
    // Measures the text with the current picture writer's standard font.
    void SetBoundRect();
    // The font of this text made from a standard font.
    LOGFONTW FontFrom(const LOGFONTW& standard) const;

private:
    CPoint m_Insert;
    CString m_strText;
    CString m_strFontName = L"Arial";
    unsigned short m_nHeight = 12;
    eZubExcelStFontTypes m_eFontType = eZubExcelFontRegular;
    int m_bVertical = 0;
};

// CObList keeps bare pointers and deletes nothing itself, so freeing the elements is up to this
// class. Its public base also leaves AddTail and the like open, which accept any CObject; add
// through AddValue to keep the list to drawing elements.
class ZUBEXCEL18_EXPORT ZubCElemListMF : public CObList {
public:
    ZubCElemListMF() = default;
    ~ZubCElemListMF() override;
    int AddValue(ZubCElementMF* element);

private:
    void RemoveAllValues();
};

// Collects elements and settings, then writes the picture when CreatePicture or CreatePictWMF is
// called, so set the file name, extent, client area and elements beforehand. Copying is deleted
// because two writers would otherwise hold the same element pointers and device context.
class ZUBEXCEL18_EXPORT ZubCMetaFile {
public:
    ZubCMetaFile();
    explicit ZubCMetaFile(const wchar_t* fullFileName);
    virtual ~ZubCMetaFile();
    ZubCMetaFile(const ZubCMetaFile&) = delete;
    ZubCMetaFile& operator=(const ZubCMetaFile&) = delete;

    void SetFullFileName(const wchar_t* name);
    // Extent and client area are independent. After an extent of 400 by 400 the client area is
    // still 5 to 195 until SetClient is called.
    void SetExtend(const CSize& extent) { m_Extend = extent; }
    CSize GetExtend() const { return m_Extend; }
    void SetClient(const CRect& client) { m_Client = client; }
    CRect GetClient() const { return m_Client; }
    void SetBoundRect(const CRect& limits) { m_Limits = limits; }
    void GetBoundRect(CRect& limits) const { limits = m_Limits; }
    void SetBackColor(const COLORREF& colour) { m_BackColor = colour; }
    COLORREF GetBackColor() const { return m_BackColor; }
    // The drawing point that the picture's coordinates start from, kept for whoever converts
    // drawing coordinates into the picture's (the picture itself is fitted to what it holds).
    void SetDrawingOrigin(double x, double y) {
        m_originX = x;
        m_originY = y;
    }
    double GetDrawingOriginX() const { return m_originX; }
    double GetDrawingOriginY() const { return m_originY; }

    // Takes the element over (a null one too, which ends every pass over the list); 1.
    int AddElement(ZubCElementMF* element);
    // Empties the list; the elements belong to the caller again.
    void RemoveAllElements();

    int CreatePicture(int unused = 0);
    int CreatePictWMF(int unused = 0);

    static int IsOffice95Alone() { return m_bOffice95Alone; }
    // One value for the whole process, shared by every writer, and open to change from outside.
    static int m_bOffice95Alone;

private:
    // Measuring a text needs this writer's private standard font, hence the friendship.
    friend class ZubCTextMF;
    void InitStandardFont();
    void WorldToClient();
    void SetLimits();
    void MirrorVertical(ZubCElementMF* element, int height, int top);
    void MoveHorizontal(ZubCElementMF* element, int left);
    void ScaleToClient();
    // The map moves points, but a radius is a length and can't go through it, so its divisor is
    // passed separately. The two must describe the same scale, or circles and arcs would no longer
    // fit the points around them.
    void MapElement(ZubCElementMF* element, const std::function<CPoint(CPoint)>& map, double radiusDivisor);
    void ScaleElement(ZubCElementMF* element);
    void BeforeScale();
    // Each Make... call takes its own element class, so the element's real class must match before
    // a pointer from the list is cast for it.
    int MakeLine(ZubCLineMF* line);
    int MakePoly(ZubCPLineMF* polyline);
    int MakeArc(ZubCArcMF* arc);
    int MakeCircle(ZubCCircleMF* circle);
    int MakeText(ZubCTextMF* text);
    // Each initialised element until a null entry.
    template <class F>
    void ForElements(F f);

    int m_bFileName = 0;
    CString m_strFullFileName;
    CSize m_Extend{200, 200};
    // With the default extent of 200 this leaves a margin of 5 on each side, as 200 - 195 = 5.
    CRect m_Client{5, 5, 195, 195};
    // A COLORREF holds blue in its high byte (0x00BBGGRR), so this is pure blue, not red.
    COLORREF m_BackColor = 0xFF0000;
    double m_originX = 0.0, m_originY = 0.0;
    ZubCElemListMF m_Elements;
    HDC m_hMetaDC = nullptr;
    LOGFONTW m_StdFont{};
    CRect m_Limits;
    // Scale 1 with both offsets 0 leaves coordinates unchanged.
    double m_dScale = 1;
    double m_dOffsetX = 0;
    double m_dOffsetY = 0;
};
