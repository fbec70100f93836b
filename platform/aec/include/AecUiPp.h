// Property pages that edit one object of the drawing, and the display-properties sheet.
//
// An AecUiPpObject page edits the object of its id: when its window is made it opens the object
// for read, loadFromObject fills the page's fields, and the data exchange shows them. OK (or
// Apply) exchanges the data back (a field that does not parse keeps the sheet open) and then
// opens the object for write and calls writeToObject. Cancel writes nothing.
//
// The display-properties sheet ("DISPPROPS") edits one display-properties object for an object
// of the drawing: first the components page, then the pages that command objects add through
// their sheet hook when their class list holds the object's class. The sheet owns the pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AcDbObjectId.h"
#include "AecRmDialogs.h"

class AcDbObject;
class AcRxClass;
class AecDispCompEnt;

class AecUiPpObject : public AecRmCPropertyPage {
public:
    AecUiPpObject(const wchar_t* moduleName, UINT nIDTemplate);

    AcDbObjectId objectId() const { return m_objectId; }
    void setObjectId(AcDbObjectId id) { m_objectId = id; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Fills the page's fields from the object (open for read); false leaves them as they are.
    virtual bool loadFromObject(AcDbObject* object);
    // Writes the page's fields to the object (open for write); false when nothing could be written.
    virtual bool writeToObject(AcDbObject* object);
    // Called after the object was written and closed.
    virtual void objectWritten();

    // Whether the last OK wrote the object.
    bool wrote() const { return m_wrote; }

private:
    AcDbObjectId m_objectId;
    bool m_wrote = false;
};

// The components page: a list of the components (2201), and for the chosen one its visibility
// (2202), colour index 0-256 (2203) and layer name (2204; empty for none).
class AecUiPpDispComponents : public AecUiPpObject {
public:
    AecUiPpDispComponents();
    enum { IDD = 2200, IDC_LIST = 2201, IDC_VISIBLE = 2202, IDC_COLOR = 2203, IDC_LAYER = 2204 };

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool loadFromObject(AcDbObject* object) override;
    bool writeToObject(AcDbObject* object) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    const win::res::DialogTemplate* FindTemplate() const override;

private:
    struct Row {
        std::wstring name;
        int visible = 1;
        int color = 256;
        CString layer;
    };
    std::vector<Row> m_rows;
    int m_current = -1;
    int m_visible = 1;
    int m_color = 256;
    CString m_layer;
    AcDbDatabase* m_db = nullptr;
};

class AecUiPropertySheet : public AecRmCPropertySheet {
public:
    AecUiPropertySheet(const ACHAR* name, AcDbObjectId objectId, AcDbObjectId editedId);
    ~AecUiPropertySheet() override;

    // The sheet's name ("DISPPROPS" for display properties).
    const ACHAR* name() const { return m_name.c_str(); }
    // The drawing object the sheet is for, and the object its pages edit.
    AcDbObjectId objectId() const { return m_objectId; }
    AcDbObjectId editedId() const { return m_editedId; }
    // The classes of the two (null when they cannot be opened).
    AcRxClass* objectClass() const { return m_objectClass; }
    AcRxClass* editedClass() const { return m_editedClass; }

    // Adds a page the sheet owns from now on; an AecUiPpObject page edits the edited object.
    void addOwnedPage(CPropertyPage* page);
    // Offers the sheet to the sheet hooks of every command object whose class list holds the
    // object's class.
    void callSheetHooks();

private:
    std::wstring m_name;
    AcDbObjectId m_objectId, m_editedId;
    AcRxClass* m_objectClass = nullptr;
    AcRxClass* m_editedClass = nullptr;
    std::vector<std::unique_ptr<CPropertyPage>> m_pages;
};

inline constexpr const ACHAR* kAecDispPropsSheet = L"DISPPROPS";

// Shows the modal "DISPPROPS" sheet for display properties `propsId` of object `objectId`:
// the components page, then the hooked pages. IDOK or IDCANCEL.
INT_PTR aecUiEditDisplayProps(AcDbObjectId objectId, AcDbObjectId propsId);
