// The market and drawing manager (template 502): the markets of the market database and the
// drawings of each market as a tree, the market and group-drawing actions, and the three ways of
// leaving it that hand a task to the manager command: open a drawing with the other group
// drawings attached, move objects into a group drawing, close the current drawing.
#pragma once

#include <memory>
#include <vector>

#include "AecRmDialogs.h"
#include "CImageList.h"
#include "CObject.h"
#include "CString.h"
#include "CTreeCtrl.h"
#include "MelvorMarketModel.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// One item of the manager's tree: the root (no parent, no object), a market or a drawing.
class MELVOR_EXPORT CXrefTreeNode : public CObject {
public:
    ~CXrefTreeNode() override = default;
    HTREEITEM item = nullptr;
    std::vector<CXrefTreeNode*> children;  // owned by the dialog
    CXrefTreeNode* parent = nullptr;
    CObject* object = nullptr;  // the CoMarkt or CoZeichnung shown; null for the root
    bool isMarket = false;

    CoMarkt* market() const { return isMarket ? static_cast<CoMarkt*>(object) : nullptr; }
    CoZeichnung* drawing() const { return isMarket ? nullptr : static_cast<CoZeichnung*>(object); }
    // The market of a drawing whose parent is a market node; null otherwise.
    CoMarkt* parentMarket() const { return parent != nullptr ? parent->market() : nullptr; }
};

class MELVOR_EXPORT CXrefMgrDlg : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum Control {
        kTree = 200,
        kNewMarket = 3002,
        kEditMarket = 3003,
        kAllGroupDrawings = 3007,
        kChosenGroupDrawings = 3008,
        kCompositionDrawing = 3012,
        kOpenDrawing = 3028,
        kMoveObjects = 3030,
        kCloseDrawing = 3031,
    };
    static constexpr const wchar_t* kRootText = L"KORVA M\u00e4rkte in Deutschland";

    explicit CXrefMgrDlg(CWnd* parent = nullptr);
    ~CXrefMgrDlg() override;

    // Results for the command, read after the dialog ended with OK.
    bool openFlag() const { return m_open; }
    bool moveFlag() const { return m_move; }
    bool closeFlag() const { return m_close; }
    bool saveBeforeClose() const { return m_saveBeforeClose; }
    const CString& drawingPath() const { return m_drawingPath; }
    // Paths without extension of the group drawings to attach to the opened drawing.
    const std::vector<CString>& referenceList() const { return m_references; }

    // For the market and group-drawing actions: the model, the selection, the tree anew.
    MarketModel& model() { return m_model; }
    CXrefTreeNode* selectedNode() const { return m_selected; }
    const CString& shellDrawingPath() const { return m_shellDrawingPath; }
    void fillTree();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();

private:
    void onSelectionChanged(NMHDR* header, LRESULT* result);
    void onDoubleClick(NMHDR* header, LRESULT* result);
    void onNewMarket();
    void onEditMarket();
    void onAllGroupDrawings();
    void onChosenGroupDrawings();
    void onCompositionDrawing();
    // After the shell drawing was saved: the department borders of the market's group drawings.
    void refreshGroupBorders(CoMarkt& market);
    void onOpenDrawing();
    void onMoveObjects();
    void onCloseDrawing();

    void enable(int control, bool on);
    void selectMarket(const CXrefTreeNode& node);
    void selectDrawing(const CXrefTreeNode& node);
    CXrefTreeNode* addNode(const wchar_t* text, int image, int selectedImage, CXrefTreeNode* parent, CObject* object,
                           bool isMarket);
    // The tree item of a drawing row an action added to the selected market.
    void addDrawingNode(CoZeichnung& drawing);
    // The drawings of all or of chosen groups for the selected market, shown in the tree.
    void makeDrawingsOfGroups(bool allGroups);
    // Attaches the listed drawings not referenced yet to the drawing file and saves it.
    void attachReferencesInFile();

    MarketModel m_model;
    std::vector<std::unique_ptr<CXrefTreeNode>> m_nodes;
    CXrefTreeNode* m_selected = nullptr;
    CString m_shellDrawingPath;
    CTreeCtrl m_tree;
    std::unique_ptr<CImageList> m_images;

    bool m_open = false, m_move = false, m_close = false, m_saveBeforeClose = false;
    CString m_drawingPath;
    std::vector<CString> m_references;
};
