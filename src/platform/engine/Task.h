#pragma once
#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/MainThread.h"

namespace platform::engine {

template <class T = void>
class Task;
template <class T = void>
class Completion;

// Ends every detached task that has not finished: their frames are destroyed without resuming
// (the player does this at shutdown, tests at teardown). Main thread only.
void DestroyDetachedTasks();
// Detached tasks that have not finished yet.
std::size_t DetachedTaskCount();

namespace detail {

void RegisterDetached(std::coroutine_handle<> handle);
void UnregisterDetached(std::coroutine_handle<> handle);
// Writes an exception that ended a task nobody awaited to the engine's error channel.
void ReportUnobservedException(const std::exception_ptr& error);

struct TaskPromiseBase;

// The side of a co_await on a task that the awaited task resumes when it finishes. Awaiter and
// awaited promise unlink each other when either goes away first.
struct TaskAwaiterBase {
    TaskPromiseBase* m_Child = nullptr;
    std::coroutine_handle<> m_Continuation;
    ~TaskAwaiterBase();
};

struct TaskPromiseBase {
    TaskAwaiterBase* m_Awaiter = nullptr;
    bool m_Detached = false;
    std::exception_ptr m_Exception;

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        if (m_Awaiter != nullptr) {
            m_Awaiter->m_Child = nullptr;
        }
    }

    // Tasks start at once, like the engine's asynchronous methods: the body runs until its first
    // suspension before the caller gets the task.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            TaskPromiseBase& promise = handle.promise();
            if (promise.m_Awaiter != nullptr) {
                // The awaiting task reads the result from this frame before its owner frees it.
                return promise.m_Awaiter->m_Continuation;
            }
            if (promise.m_Exception) {
                ReportUnobservedException(promise.m_Exception);
            }
            if (promise.m_Detached) {
                UnregisterDetached(handle);
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { m_Exception = std::current_exception(); }
};

inline TaskAwaiterBase::~TaskAwaiterBase() {
    if (m_Child != nullptr) {
        m_Child->m_Awaiter = nullptr;
    }
}

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> m_Value;
    Task<T> get_return_object() noexcept;
    void return_value(T value) { m_Value.emplace(std::move(value)); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

// Awaits a task; Owning keeps the awaited task alive inside the awaiting frame (co_await on a
// temporary or a moved task) and moves the result out, otherwise the result is copied.
template <class T, bool Owning>
struct TaskAwaiter : TaskAwaiterBase {
    using Handle = std::coroutine_handle<TaskPromise<T>>;
    std::conditional_t<Owning, Task<T>, Task<T>*> m_Task;

    explicit TaskAwaiter(std::conditional_t<Owning, Task<T>&&, Task<T>*> task)
        : m_Task(std::move(task)) {}

    Handle GetHandle() const noexcept {
        if constexpr (Owning) {
            return m_Task.m_Handle;
        } else {
            return m_Task->m_Handle;
        }
    }
    bool await_ready() const noexcept {
        Handle handle = GetHandle();
        return !handle || handle.done();
    }
    void await_suspend(std::coroutine_handle<> continuation) noexcept {
        m_Continuation = continuation;
        m_Child = &GetHandle().promise();
        m_Child->m_Awaiter = this;
    }
    T await_resume() {
        if (m_Child != nullptr) {
            m_Child->m_Awaiter = nullptr;
            m_Child = nullptr;
        }
        Handle handle = GetHandle();
        if (!handle) {
            throw std::logic_error("awaited an empty task");
        }
        TaskPromise<T>& promise = handle.promise();
        if (promise.m_Exception) {
            std::rethrow_exception(promise.m_Exception);
        }
        if constexpr (!std::is_void_v<T>) {
            if constexpr (Owning) {
                return std::move(*promise.m_Value);
            } else {
                return *promise.m_Value;
            }
        }
    }
};

}  // namespace detail

// A coroutine task: the engine's asynchronous method. It starts running when called and its
// continuations run on the main thread: everything it awaits completes through the main-thread
// queue (Completion) or inside another task. The Task object owns the coroutine: destroying an
// unfinished task ends it where it is suspended, so it never resumes. Detach() hands ownership to
// the coroutine itself (fire and forget). Main thread only, except where a member says otherwise.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // False for a default-made or moved-from task.
    bool IsValid() const noexcept { return static_cast<bool>(m_Handle); }
    bool IsDone() const noexcept { return m_Handle && m_Handle.done(); }
    // Finished by an exception; the exception is rethrown into an awaiting task.
    bool IsFaulted() const noexcept { return IsDone() && m_Handle.promise().m_Exception; }

    // The result once the task finished normally; nullptr before that or after an exception.
    template <class U = T>
    requires(!std::is_void_v<U>) const U* TryResult() const noexcept {
        if (!IsDone() || m_Handle.promise().m_Exception) {
            return nullptr;
        }
        return &*m_Handle.promise().m_Value;
    }
    // The result; only when IsDone() and not IsFaulted().
    template <class U = T>
    requires(!std::is_void_v<U>) const U& Result() const { return *m_Handle.promise().m_Value; }

    // Fire and forget: the coroutine frees itself when it finishes (an exception is logged).
    void Detach() && {
        Handle handle = std::exchange(m_Handle, {});
        if (!handle) {
            return;
        }
        if (handle.done()) {
            handle.destroy();
            return;
        }
        handle.promise().m_Detached = true;
        detail::RegisterDetached(handle);
    }

    // One task may await another; the awaited task resumes the awaiting one when it finishes.
    detail::TaskAwaiter<T, false> operator co_await() & noexcept {
        return detail::TaskAwaiter<T, false>(this);
    }
    detail::TaskAwaiter<T, true> operator co_await() && noexcept {
        return detail::TaskAwaiter<T, true>(std::move(*this));
    }

private:
    template <class, bool>
    friend struct detail::TaskAwaiter;
    friend struct detail::TaskPromise<T>;

    explicit Task(Handle handle) noexcept : m_Handle(handle) {}
    void Reset() noexcept {
        if (m_Handle) {
            std::exchange(m_Handle, {}).destroy();
        }
    }

    Handle m_Handle;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}

// What a Completion and the tasks waiting on it share.
template <class T>
struct CompletionState : std::enable_shared_from_this<CompletionState<T>> {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::mutex m_Lock;
    std::optional<Value> m_Value;
    std::vector<std::coroutine_handle<>> m_Waiters;
    std::atomic<int> m_Sources{1};

    bool Set(Value value) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Value) {
                return false;
            }
            m_Value.emplace(std::move(value));
            post = !m_Waiters.empty();
        }
        if (post) {
            MainThread::Instance().Post(
                [self = this->shared_from_this()] { self->ResumeWaiters(); });
        }
        return true;
    }

    // One waiter at a time: resuming one may end another, which then leaves the list itself.
    void ResumeWaiters() {
        for (;;) {
            std::coroutine_handle<> next;
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                if (m_Waiters.empty()) {
                    return;
                }
                next = m_Waiters.front();
                m_Waiters.erase(m_Waiters.begin());
            }
            next.resume();
        }
    }
};

template <class T>
struct CompletionAwaiter {
    std::shared_ptr<CompletionState<T>> m_State;
    std::coroutine_handle<> m_Waiting;

    explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state)
        : m_State(std::move(state)) {}
    CompletionAwaiter(const CompletionAwaiter&) = delete;
    CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
    ~CompletionAwaiter() {
        if (m_Waiting) {
            std::lock_guard<std::mutex> lock(m_State->m_Lock);
            std::erase(m_State->m_Waiters, m_Waiting);
        }
    }

    bool await_ready() {
        std::lock_guard<std::mutex> lock(m_State->m_Lock);
        return m_State->m_Value.has_value();
    }
    bool await_suspend(std::coroutine_handle<> handle) {
        std::lock_guard<std::mutex> lock(m_State->m_Lock);
        if (m_State->m_Value) {
            return false;
        }
        m_State->m_Waiters.push_back(handle);
        m_Waiting = handle;
        return true;
    }
    T await_resume() {
        std::lock_guard<std::mutex> lock(m_State->m_Lock);
        m_Waiting = {};
        if constexpr (!std::is_void_v<T>) {
            return *m_State->m_Value;
        }
    }
};

}  // namespace detail

// The source of a result that another thread produces (a socket connect, an HTTP request, a file
// load). Set may be called from any thread; the tasks from GetTask() resume only when the
// main-thread queue is drained, on the main thread. Copies share one result; the first Set wins.
// When every copy is gone without a Set (the producer gave up or was torn down), the result is
// set to T{} (false, nullptr) so that no waiting task is left hanging.
template <class T>
class Completion {
    static_assert(std::is_void_v<T> || std::is_default_constructible_v<T>,
                  "an abandoned completion yields T{}");
    using State = detail::CompletionState<T>;
    using Value = typename State::Value;

public:
    Completion() : m_State(std::make_shared<State>()) {}
    Completion(const Completion& other) : m_State(other.m_State) {
        if (m_State) {
            m_State->m_Sources.fetch_add(1);
        }
    }
    Completion(Completion&& other) noexcept : m_State(std::move(other.m_State)) {}
    Completion& operator=(const Completion& other) {
        if (this != &other) {
            Completion copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Completion& operator=(Completion&& other) noexcept {
        if (this != &other) {
            Release();
            m_State = std::move(other.m_State);
        }
        return *this;
    }
    ~Completion() { Release(); }

    // Any thread. Returns false when a result was already set (or this copy was moved from).
    template <class U = T>
    requires(!std::is_void_v<U>) bool Set(U value) const {
        return m_State && m_State->Set(std::move(value));
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool Set() const { return m_State && m_State->Set(true); }
    bool IsSet() const {
        if (!m_State) {
            return false;
        }
        std::lock_guard<std::mutex> lock(m_State->m_Lock);
        return m_State->m_Value.has_value();
    }

    // Main thread. A task that finishes with the result; it finishes at once when the result is
    // already set, otherwise at the drain after Set. May be called more than once.
    Task<T> GetTask() const { return Wait(m_State); }

private:
    static Task<T> Wait(std::shared_ptr<State> state) {
        co_return co_await detail::CompletionAwaiter<T>(std::move(state));
    }
    void Release() {
        if (m_State && m_State->m_Sources.fetch_sub(1) == 1) {
            m_State->Set(Value{});
        }
        m_State.reset();
    }

    std::shared_ptr<State> m_State;
};

}  // namespace platform::engine
