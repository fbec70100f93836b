// Telling the editor reactors, for the editor's own code.
#pragma once

#include <algorithm>
#include <exception>
#include <string>

#include "AcEditor.h"

namespace aced::detail {

// Reports a reactor that threw, on the command line.
void reportReactorException(const char* what);

// Calls notify(reactor) for each editor reactor in the order they were added. The list is taken
// before the round; a reactor removed during the round (by itself or another) is skipped, so a
// reactor may remove and delete itself. A reactor that throws is reported and the round goes on.
template <class Notify>
void notifyEditorReactors(Notify&& notify) {
    AcEditor* editor = acedEditor;
    if (editor == nullptr) return;
    const std::vector<AcEditorReactor*> round = editor->reactors();
    for (AcEditorReactor* reactor : round) {
        const auto& now = editor->reactors();
        if (std::find(now.begin(), now.end(), reactor) == now.end()) continue;
        try {
            notify(reactor);
        } catch (const std::exception& e) {
            reportReactorException(e.what());
        } catch (...) {
            reportReactorException("unknown exception");
        }
    }
}

}  // namespace aced::detail
