// AcEditor: the host's editor as applications reach it, to add and remove editor reactors. It
// lives in the system registry under "AcEditor" for the whole process; acedEditor reaches it.
#pragma once

#include <vector>

#include "AcEditorReactor.h"
#include "rxdict.h"

#define ACED_EDITOR_OBJ L"AcEditor"

class AcEditor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcEditor);
    AcEditor();
    ~AcEditor() override;
    AcEditor(const AcEditor&) = delete;
    AcEditor& operator=(const AcEditor&) = delete;

    // Reactors are told in the order they were added. Adding one twice adds it once; removing
    // one that is not there does nothing. Null is ignored.
    virtual void addReactor(AcEditorReactor* pReactor);
    virtual void removeReactor(AcEditorReactor* pReactor);

    // The reactors as they are now, in order (for the editor's own notifications).
    const std::vector<AcEditorReactor*>& reactors() const;

private:
    std::vector<AcEditorReactor*> reactors_;  // not owned
};

#define acedEditor AcEditor::cast(acrxSysRegistry()->at(ACED_EDITOR_OBJ))
