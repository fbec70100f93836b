// Sets up the editor library when it is loaded: its runtime classes, the command stack in the
// system registry, the runtime's messages routed to the command line, and the drawing recorder
// as the maker of the proxy graphics that saved drawings carry.
#include "AcDbProxyGraphics.h"
#include "accmd.h"
#include "aced/proxy_graphics.h"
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
        acdb::setProxyGraphicsFactory(aced::makeProxyGraphicsMaker);
    }
};

const EditorLibrary editorLibrary;

}  // namespace
