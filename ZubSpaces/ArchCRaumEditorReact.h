// ArchCRaumEditorReact: the editor reactor of the spaces modules, added to the host's editor at
// load and removed at unload. It runs the room update engine at the end of the listed commands
// once that engine is built; so far it only holds its place in the editor.
#pragma once

#include "AcEditorReactor.h"

class ArchCRaumEditorReact : public AcEditorReactor {
public:
    ArchCRaumEditorReact() = default;
};
