// ArchCRaumEditorReact: the editor reactor of the spaces modules, added to the host's editor at
// load and removed at unload. It runs the room update engine at the end of the listed commands
// once that engine is built; so far it holds its place in the editor and collects the rooms that
// were copied, for the engine to follow up their clones.
#pragma once

#include "AcDbArrays.h"
#include "AcEditorReactor.h"

class ArchCRaumEditorReact : public AcEditorReactor {
public:
    ArchCRaumEditorReact() = default;
    // Records the source of a clone, each once.
    void addObjectThatIsCloned(const AcDbObjectId& id) {
        if (!m_cloned.contains(id)) m_cloned.append(id);
    }
    const AcDbObjectIdArray& objectsThatAreCloned() const { return m_cloned; }
    void clearObjectsThatAreCloned() { m_cloned.setLogicalLength(0); }

private:
    AcDbObjectIdArray m_cloned;
};
