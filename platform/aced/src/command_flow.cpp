/*
 * Runs a command's coroutine one step at a time. run() resumes a routine and returns NeedInput if
 * an ask has parked a new waiter, otherwise it collects the root body's step or turns its
 * exception into a failure. reply() must store the answer before it resumes the waiter, because
 * the awaiting ask takes it from reply_.
 */
#include "command_flow.h"

#include "win/failure_text.h"
#include "win/text.h"

namespace aced::detail {

HostCommand::Step FlowCommand::start() {
    root_ = body();
    root_.handle().promise().command = this;
    return run(root_.handle());
}

HostCommand::Step FlowCommand::reply(const HostReply& reply) {
    reply_ = reply;
    // Emptied before the resume, so that a handle found in waiter_ afterwards means a new
    // question.
    return run(std::exchange(waiter_, {}));
}

void FlowCommand::cancel() {
    waiter_ = {};
    root_ = {};
}

void FlowCommand::wait(std::coroutine_handle<> waiter, HostRequest request) {
    waiter_ = waiter;
    HostCommand::ask(request.kind, std::move(request.prompt), std::move(request.keywords), request.flags,
                     request.wholeLine);
}

HostCommand::Step FlowCommand::run(std::coroutine_handle<> h) {
    if (!h) return fail(L"the command is not waiting for input");
    h.resume();
    if (waiter_) return Step::NeedInput;
    auto& promise = root_.handle().promise();
    Step step = Step::Failed;
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            step = fail(win::failureText(e));
        } catch (...) {
            step = fail(L"unknown exception");
        }
    } else {
        step = promise.take();
    }
    // The step is copied out first, because this destroys the promise that held it.
    root_ = {};
    return step;
}

}  // namespace aced::detail
