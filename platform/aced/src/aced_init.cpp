// Sets up the editor library when it is loaded: its runtime classes, the command stack in the
// system registry, and the runtime's messages routed to the command line.
#include "accmd.h"
#include "aced/output.h"
#include "acrx/linker.h"

namespace {

struct EditorLibrary {
    EditorLibrary() {
        AcEdCommand::rxInit();
        AcEdCommandIterator::rxInit();
        AcEdCommandStack::rxInit();
        if (!acrxSysRegistry()->has(ACRX_COMMAND_DOCK))
            acrxSysRegistry()->atPut(ACRX_COMMAND_DOCK, new AcEdCommandStack);
        acrx::setMessageSink([](std::wstring_view text) { aced::output::write(text); });
    }
};

const EditorLibrary editorLibrary;

}  // namespace
