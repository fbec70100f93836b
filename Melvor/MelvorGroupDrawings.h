// Group drawings and the composition drawing of a market. The shell drawing is split into one
// drawing per group (department), made from the project's template: the furniture standing in
// the zones of the group's product groups moves there with the outlines of those zones (the
// department borders). The composition drawing is a copy of the shell drawing in its "Temp"
// folder with the contents of chosen group drawings copied in and their references removed.
// CGruppenWahl lets the user choose the groups.
#pragma once

#include <functional>
#include <vector>

#include "AecRmDialogs.h"
#include "CButton.h"
#include "CListCtrl.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;
class CoGruppe;
class CoMarkt;
class CoZeichnung;
struct MarketModel;

// Called for a drawing row that an action adds to a market, so that the manager can show it.
using DrawingAddedFn = std::function<void(CoZeichnung&)>;

// The group choice (template 139): the groups other than the shell group, with the filter only
// those whose drawing exists, with the select-all box all of them ticked and the list locked
// until the box is cleared. OK sets each listed group's selected mark to its tick and needs at
// least one.
class MELVOR_EXPORT CGruppenWahl : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 139, kGroupList = 3030, kSelectAllBox = 1042 };
    CGruppenWahl(MarketModel& model, const CoMarkt& market, bool filter, bool selectAll, CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectAll();

private:
    MarketModel& m_model;
    const CoMarkt& m_market;
    bool m_filter;
    bool m_selectAll;
    CString m_marketFolder;
    std::vector<CoGruppe*> m_listed;
    CListCtrl m_list;
    CButton m_selectAllBox;
};

// Makes (create) or refreshes one group drawing from the furniture and zones of the shell
// database, whose objects are taken from the transfer list. The furniture leaves the shell
// drawing only after the group drawing has been saved.
MELVOR_EXPORT void makeGroupDrawing(MarketModel& model, CoGruppe& group, CoMarkt& market, bool create,
                                    AcDbDatabase& shell, const DrawingAddedFn& drawingAdded = {});
// Button 3007 (all groups, not refresh only), 3008 (neither) and the border refresh when the
// shell drawing is closed with saving (both, with the groups marked by the caller).
MELVOR_EXPORT void makeGroupDrawings(MarketModel& model, CoMarkt& market, bool allGroups, bool refreshOnly,
                                     CWnd* parent = nullptr, const DrawingAddedFn& drawingAdded = {});
// Button 3012: the composition drawing of the market.
MELVOR_EXPORT void makeCompositionDrawing(MarketModel& model, CoMarkt& market, CWnd* parent = nullptr);
