#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "platform/routine/RoutinePromise.h"

namespace orbrace {

template <class T>
class Task;

namespace task_detail {
// What a task adds to a routine's promise: the frame that awaits it and the error it hands
// to that frame.
struct TaskPromiseBase : RoutinePromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    // A task nothing awaits ends on its error, logged at once, as a frame routine does.
    void unhandled_exception() {
        if (continuation) {
            error = std::current_exception();
        } else {
            ReportRoutineError(std::current_exception());
        }
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T TakeResult() { return std::move(*value); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() const {}
    void TakeResult() const {}
};
}  // namespace task_detail

// An asynchronous routine with a result. A task runs nothing until it is awaited
// (`T v = co_await Load();`, inside another task or a frame routine, whose chain it joins)
// or started without waiting (`StartTask(Load())`). A started task belongs to the scene that
// was active when it started: when that scene is unloaded the task is destroyed where it
// waits and never resumed. Such a task is tied to no object: it reaches scene objects
// through Refs and tests them after each wait. A member task that uses `this` is started
// with its component as owner instead (`StartTask(*this, Spin())`, see Routines.h), and is
// destroyed with that component.
template <class T = void>
class Task {
public:
    using promise_type = task_detail::TaskPromise<T>;
    using Frame = std::coroutine_handle<promise_type>;

    explicit Task(Frame frame) : frame_(frame) {}
    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    // Runs the task inside the awaiting chain and gives its result. The awaiter owns the
    // task's frame, so destroying the awaiting chain destroys the task too.
    struct Awaiter {
        Task task;

        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
            promise_type& p = task.frame_.promise();
            p.state = awaiting.promise().state;
            p.continuation = awaiting;
            return task.frame_;
        }
        T await_resume() {
            promise_type& p = task.frame_.promise();
            if (p.error) {
                std::rethrow_exception(p.error);
            }
            return p.TakeResult();
        }
    };
    Awaiter operator co_await() && { return Awaiter{std::move(*this)}; }

    // Hands the frame over to the scheduler.
    Frame Release() { return std::exchange(frame_, {}); }

private:
    void Reset() {
        if (frame_) {
            frame_.destroy();
            frame_ = {};
        }
    }

    Frame frame_;
};

namespace task_detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace task_detail

}  // namespace orbrace
