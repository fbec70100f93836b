// Multi-block insertion: ARCH_MULTIBLOCK places copies of a multi-view block definition one
// after another by dragging a preview, with a floating dialog (template 18822) that chooses the
// block, its scales and angle. Circles on the layer "M_point" of the block's plan view block are
// alternative insertion points, switched with "Next" and "Prev" or the dialog's buttons. Scales,
// angle and the last block are kept per user in the registry section "MultiBlock".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AecDbMvBlock.h"
#include "AecUiPromptCreate.h"
#include "CButton.h"
#include "CComboBox.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// Appends to points the positions of the markers of the kind ("CIRCLE": centres, "POINT":
// positions) on the marker layer other than the origin; the layer of the first other entity
// outside the excluded layers goes to layer ("0" when there is none). The number of points
// afterwards, the origin included; 0 when the record cannot be opened.
MELVOR_EXPORT int collectInsertionMarkers(AcDbObjectId blockId, const wchar_t* markerKind, const wchar_t* markerLayer,
                                          std::vector<AcGePoint3d>& points, const std::vector<CString>& excludedLayers,
                                          CString& layer);

class MELVOR_EXPORT ArchMultiBlockDlg : public AecUiDlgObjCreate {
    DECLARE_MESSAGE_MAP()

public:
    explicit ArchMultiBlockDlg(AecDbMvBlockRef* preview);

    void setGivenName(const CString& name);
    void nextInsertionPoint();
    void previousInsertionPoint();
    void rotateBy90();
    void onBlockSelChange();
    void fillBlockList();
    // The current index becomes 0; the buttons are enabled unless there is a single point.
    void resetInsertionPoints();
    // Takes the edit texts into the members (the texts as they stand when there is no window).
    void transferTexts();

    std::vector<AcGePoint3d> m_insertionPoints{AcGePoint3d::kOrigin};
    int m_current = 0;
    int m_count = 1;
    double m_xScale = 1.0, m_yScale = 1.0, m_zScale = 1.0;
    double Winkel = 0.0;
    CString LastBlock;
    CString m_assignmentLayer = L"0";
    CString m_xText, m_yText, m_zText, m_angleText;
    bool m_nameGiven = false;
    CString m_givenName;
    int blockCount() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void showNumbers();
    AecDbMvBlockRef* m_preview;  // not owned
    CComboBox m_blockList;
};

class MELVOR_EXPORT ArchMultiBlockPrompt : public AecUiPromptCreate {
public:
    ArchMultiBlockPrompt();
    ~ArchMultiBlockPrompt() override;

    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;
    int run() override;
    void updatePrompt() override;
    AecUiDlgObjCreate* floatingDialog() const override;

    bool setupForBlock(const CString& name);
    AcDbObjectId appendCopy();

    ArchMultiBlockDlg* dialog() const { return m_dialog.get(); }
    AecDbMvBlockRef* preview() const { return m_preview.get(); }
    void clearCurrentBlock() { m_currentBlock.Empty(); }

private:
    // One round: 0 ends, 1 inserts, 2 goes on.
    int dragLoop();

    CString m_currentBlock;
    std::unique_ptr<AecDbMvBlockRef> m_preview;  // never added to the drawing
    std::unique_ptr<ArchMultiBlockDlg> m_dialog;
    AcDbDatabase* m_db;
    AcDbObjectId m_definitions;  // the dictionary of definitions; null when the drawing has none
    bool m_singlePoint = true;
    bool m_previewReady = false;
    double m_lastScale[3] = {1.0, 1.0, 1.0};
};
