// Market editing of the market manager: a new market made from an existing drawing (its folder,
// the shell group's folder and a copy of the drawing), and a market renamed or deleted. Both
// work on the market model and the file system; the database is written when the manager closes.
#pragma once

#include "AecRmDialogs.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class CoMarkt;
struct MarketModel;

// True when the name can be a folder below the project folder: not empty, none of \ / : * ? " <
// > | nor a control character, no "..", no point or blank at its start or end.
MELVOR_EXPORT bool isSafeFolderName(const CString& name);
// Tells the user that the name cannot be a folder name.
MELVOR_EXPORT void showUnsafeFolderName(const CString& name);

// The market dialog (template 532): name, source drawing, and in change mode the delete box.
class MELVOR_EXPORT CMarktEdit : public AecRmCDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 532, kNameEdit = 3027, kPathEdit = 3013, kChooseButton = 3001, kDeleteBox = 1042 };
    explicit CMarktEdit(CWnd* parent = nullptr);

    bool m_bNew = true;      // set by the caller
    bool m_bDelete = false;  // the delete box when OK was pressed
    CString m_name;
    CString m_path;  // the source drawing
    CString m_type;  // shown by no control

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnChooseDrawing();
};

// The new-market action: the dialog, the market folder "<project>\<name>", the shell group's
// folder in it and the source drawing copied there under its own name; then a market and its
// shell drawing, both marked new, join the model. The new market, or null when nothing was
// made (the user has been told why). The caller refills the tree.
MELVOR_EXPORT CoMarkt* newMarket(MarketModel& model, CWnd* parent = nullptr);

enum MarketEditOutcome { kMarketUnchanged, kMarketDeleted, kMarketChanged };
// The change-or-delete action for a market: a market with more than one drawing can only be
// deleted; otherwise the dialog in change mode renames (its folder too) or deletes it. Deleting
// marks the market and its drawings deleted and leaves the files. After kMarketDeleted the
// caller refills the tree; after kMarketChanged its item shows the market's (new) name.
MELVOR_EXPORT MarketEditOutcome editMarket(MarketModel& model, CoMarkt& market, CWnd* parent = nullptr);
