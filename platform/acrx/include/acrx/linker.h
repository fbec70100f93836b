// What the host program (and tests) control of the runtime beyond the host's own API: where the
// runtime's messages go, which drawings the dynamic linker sends drawing messages for, and the end
// of the session.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "acrxdefs.h"

namespace acrx {

// Messages of the runtime (failed loads, refused unloads, exceptions of entry points) are texts
// in the command line's manner (starting with "\n"). By default they are written to stdout; the
// editor library routes them to its command line when it is loaded. An empty sink restores the
// default.
void setMessageSink(std::function<void(std::wstring_view text)> sink);
void printMessage(std::wstring_view text);

// Calls `visit` once for each open drawing, with that drawing made current for the call. The
// dynamic linker sends kLoadDwgMsg and kUnloadDwgMsg through it. Without one, the host is taken
// to have exactly one drawing open. An empty function restores that default.
using DrawingVisitor = std::function<void(const std::function<void()>& visit)>;
void setOpenDrawings(DrawingVisitor forEachOpenDrawing);

// Sends a drawing message for the current drawing to every loaded application: kLoadDwgMsg in
// load order (a drawing opened after the applications loaded), kUnloadDwgMsg newest first (a
// drawing about to close).
void sendDrawingMessage(AcRx::AppMsgCode message);

// Ends the session of every loaded application: kPreQuitMsg to each, kUnloadDwgMsg to each for
// each open drawing, kQuitMsg to each, then kUnloadAppMsg to each followed by unloading its
// module; each round in reverse load order. Locks and refusals do not count here, but the module
// of an application that refused, or that left classes registered whose pseudo-constructors are
// in it, stays mapped. Applications that another one unloads meanwhile are skipped. Afterwards no
// application is loaded.
// `beforeUnloading` runs after the kQuitMsg round and before any module is unloaded: the host
// closes its drawings there, while the code of the objects they hold is still mapped.
void endSession(const std::function<void()>& beforeUnloading = {});

// The loaded applications' file names in load order (as acrxLoadedApps, without the ownership).
std::vector<std::wstring> loadedApplications();

}  // namespace acrx
