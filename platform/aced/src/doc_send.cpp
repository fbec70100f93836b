// Typed input sent to a document: sendStringToExecute and the input held while a command runs.
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "aced/command_exec.h"
#include "command_exec.h"
#include "command_exec_input.h"
#include "doc_state.h"
#include "typed_input.h"

namespace aced::detail {

namespace {

// Answers sent while a command runs wait here in the order they came. One list serves all
// documents, so inputPending gives the same count for whichever document it is asked about.
std::vector<std::wstring>& held() {
    static std::vector<std::wstring> answers;
    return answers;
}

std::vector<win::ui::ScriptItem> itemsOf(const std::vector<std::wstring>& answers) {
    std::vector<win::ui::ScriptItem> items;
    for (const auto& a : answers) items.push_back(tokenItem(a));
    return items;
}

}  // namespace

void holdSentInput(std::vector<std::wstring> answers) {
    auto& h = held();
    h.insert(h.end(), answers.begin(), answers.end());
}

void releaseSentInput() {
    // With nothing held, putInFront isn't called at all.
    if (held().empty()) return;
    std::vector<std::wstring> answers = std::move(held());
    // A moved-from vector has no promised content, so clear makes the list surely empty before
    // putInFront runs; the same answers can't be handed over twice.
    held().clear();
    putInFront(itemsOf(answers));
}

int heldSentInput() { return static_cast<int>(held().size()); }

}  // namespace aced::detail

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* pAcTargetDocument, const ACHAR* pszExecute,
                                                      bool bActivate, bool, bool) {
    // The open check comes first because the pointer may belong to a closed document.
    if (!aced::detail::isOpen(pAcTargetDocument) || pszExecute == nullptr) return Acad::eInvalidInput;
    if (bActivate && pAcTargetDocument != mdiActiveDocument() && isDocumentActivationEnabled())
        activateDocument(pAcTargetDocument);
    std::vector<std::wstring> answers = aced::detail::typedAnswers(pszExecute);
    // A running command that isn't asking for input must not be fed yet, so the answers are held
    // for releaseSentInput. With no command, or one waiting at a prompt, they go to the front of
    // the input at once.
    if (aced::detail::commandDepth() > 0 && !aced::isWaitingForInput())
        aced::detail::holdSentInput(std::move(answers));
    else
        aced::detail::putInFront(aced::detail::itemsOf(answers));
    return Acad::eOk;
}

int AcApDocManager::inputPending(AcApDocument*) { return aced::detail::heldSentInput(); }
