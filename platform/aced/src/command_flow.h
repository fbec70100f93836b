// Host commands written as straight code: a command's body is a coroutine that asks its
// questions with `co_await ask(...)` and gets the reply, and may await other such routines (the
// "Select objects:" loop). FlowCommand turns the body into the one-answer-at-a-time machine that
// the input queue and acedCommand feed (command_exec_host.h).
//
// Inside a coroutine, build vectors and aggregates with braces in plain functions, not in the
// body: the compiler of the build mishandles such temporaries in coroutine frames.
//
// A body must not keep objects open across an ask: a cancelled command's coroutine frames are
// destroyed where they wait.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "command_exec_host.h"

namespace aced::detail {

class FlowCommand;

namespace flow {

struct PromiseBase {
    FlowCommand* command = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            if (auto c = h.promise().continuation) return c;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct ValuePromise : PromiseBase {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T take() { return std::move(*value); }
};

template <>
struct ValuePromise<void> : PromiseBase {
    void return_void() {}
    void take() {}
};

}  // namespace flow

// A routine of a command's body that hands back a T. It starts when awaited.
template <class T = void>
class [[nodiscard]] Flow {
public:
    struct promise_type : flow::ValuePromise<T> {
        Flow get_return_object() { return Flow(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Flow() = default;
    Flow(Flow&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Flow& operator=(Flow&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Flow() { reset(); }

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().command = parent.promise().command;
        handle_.promise().continuation = parent;
        return handle_;
    }
    T await_resume() {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        return handle_.promise().take();
    }

    Handle handle() const { return handle_; }

private:
    explicit Flow(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// A host command whose body is a Flow that ends with the command's last step (Done, Cancelled,
// or fail(...)).
class FlowCommand : public HostCommand {
public:
    Step start() final;
    Step reply(const HostReply& reply) final;
    void cancel() final;

    // Called by an awaited ask: the request to answer and the routine that waits for it.
    void wait(std::coroutine_handle<> waiter, HostRequest request);
    HostReply takeReply() { return std::move(reply_); }
    using HostCommand::fail;

protected:
    virtual Flow<Step> body() = 0;

private:
    Step run(std::coroutine_handle<> h);

    Flow<Step> root_;
    std::coroutine_handle<> waiter_;
    HostReply reply_;
};

// Awaits the reply to one request.
struct Ask {
    HostRequest request;
    FlowCommand* command = nullptr;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        command = h.promise().command;
        command->wait(h, std::move(request));
    }
    HostReply await_resume() { return command->takeReply(); }
};

// A text with blanks, up to the end of the line.
inline Ask promptLine(std::wstring text) {
    return Ask{HostRequest{HostRequest::Kind::Text, std::move(text), std::wstring(), 0, true}};
}

inline Ask prompt(HostRequest::Kind kind, std::wstring text, std::wstring keywords = {}, int flags = 0) {
    return Ask{HostRequest{kind, std::move(text), std::move(keywords), flags, false}};
}

}  // namespace aced::detail
