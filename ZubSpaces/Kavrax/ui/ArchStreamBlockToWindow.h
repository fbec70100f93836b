// ArchStreamBlockToWindow: the room-stamp preview of the Space description page (static 1123).
// It reads a stamp-block drawing into a side database, keeps one text record per attribute
// definition of its model space and paints each as a text at its place, fitted into the window.
// A text shows the attribute's tag, its prompt or the value supplied for the tag. Lines and
// polylines only widen the area that is fitted; they are not painted.
#pragma once

#include <vector>

#include "CString.h"
#include "CWnd.h"
#include "wingdi.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbAttributeDefinition;
class AcDbDatabase;
class AcDbEntity;
class CDC;

// One attribute definition as it is painted.
class KAVRAX_EXPORT ArchStreamTextRecord {
public:
    virtual ~ArchStreamTextRecord() = default;
    CString m_cStrFontFace;
    int m_bBold = 0, m_bItalic = 0, m_iCharSet = 0, m_iPitchAndFamily = 0;
    double m_dWidthFactor = 0.0;
    CString m_cStrTag, m_cStrPrompt, m_cStrText;
    double m_dHeight = 0.0;
    double m_dX1 = 0.0, m_dY1 = 0.0, m_dX2 = 0.0, m_dY2 = 0.0;
    double m_dAlignX = 0.0, m_dAlignY = 0.0;
    COLORREF m_color = 255;
    unsigned int m_uFlags = 0;  // 1 centred, 2 right, 4 vertically centred, 8 bottom
    int m_iVertMode = 0;
    bool m_bShown = false;      // invisible and constant definitions keep an empty record
};

// A value supplied for a tag.
class KAVRAX_EXPORT ArchAttribRecord {
public:
    virtual ~ArchAttribRecord() = default;
    CString m_cStrValue, m_cStrTag;
};

class KAVRAX_EXPORT ArchStreamBlockToWindow : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    ArchStreamBlockToWindow();
    ~ArchStreamBlockToWindow() override = default;

    // Reads the drawing unless the path is empty or the one shown (letter case ignored).
    void SetBlockFile(const CString& path);
    // 0 tags, 1 prompts, 2 values.
    void SetDisplayMode(int mode);
    int InitAttributes(int n);
    int AddAttribute(const wchar_t* tag, const wchar_t* value);
    int SetAttributeValue(const wchar_t* tag, const wchar_t* value);
    CString GetAttributeValue(const wchar_t* tag) const;
    CString GetDisplayText(const wchar_t* tag) const;

    // Paints into the device context: the host's model-space background, and the texts when there
    // is content, each in its style's typeface when the machine has it as an outline font.
    void paint(CDC& dc, const CRect& client);

    const std::vector<ArchStreamTextRecord>& textRecords() const { return m_texts; }
    int hasContent() const { return m_bHasContent; }
    double scale() const { return m_dScale; }

    CString m_cStrFileName;
    int m_iDisplayMode = 0;
    COLORREF m_background = 0xFF0000;

protected:
    void OnPaint();

private:
    void read(AcDbDatabase* side);
    void addText(const AcDbAttributeDefinition& definition, AcDbDatabase* side);
    CString shownText(const ArchStreamTextRecord& record) const;
    void drawRecord(CDC& dc, ArchStreamTextRecord& record, const CRect& client);

    std::vector<ArchStreamTextRecord> m_texts;
    int m_iLines = 0;
    std::vector<ArchAttribRecord> m_attributes;
    int m_iAttributesUsed = 0;
    int m_bTextsValid = 0;
    int m_bHasContent = 0;
    double m_dMaxY = -1e6, m_dMinY = 1e6, m_dMaxX = -1e6, m_dMinX = 1e6;
    double m_dScale = 0.0;
    int m_iOffsetX = 0, m_iOffsetY = 0;
    LOGFONTW m_defaultFont{};
    TEXTMETRICW m_windowMetrics{};
    int m_bFirstPaint = 1;
    int m_iCharSetOverride = -1;
};
