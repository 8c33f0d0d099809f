// Routines: resumable sequences hosted by a behaviour, written as C++20 coroutines.
//
//     Routine LevelManager::ActivateStage() {
//         co_await wait_seconds(stage.stageStartDelay);
//         co_await next_frame();
//         co_await OtherSequence();   // runs it to its end first
//     }
//
// Start one with Behaviour::start_routine; its first step runs at once.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

// Identifies a started routine; empty (0) when none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class World;
namespace detail {
struct RoutineTask;
}

// A sequence that yields wait instructions. Owns its coroutine until started or awaited.
class Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto parent = h.promise().parent;
                return parent ? parent : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Coroutine = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(coroutine_, other.coroutine_);
        return *this;
    }
    ~Routine() {
        if (coroutine_) {
            coroutine_.destroy();
        }
    }

    // Awaiting a routine runs it to its end before the awaiting one goes on.
    struct NestedAwaiter {
        Coroutine child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Coroutine parent) {
            child.promise().parent = parent;
            child.promise().task = parent.promise().task;
            return child;
        }
        void await_resume() {}
    };
    NestedAwaiter operator co_await() & { return {coroutine_}; }
    NestedAwaiter operator co_await() && { return {coroutine_}; }

    // Hands the coroutine over to the scheduler.
    Coroutine release() { return std::exchange(coroutine_, {}); }

private:
    explicit Routine(Coroutine c) : coroutine_(c) {}
    Coroutine coroutine_;
};

namespace detail {

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Routine };

// The scheduler's record of one started routine.
struct RoutineTask {
    World* world = nullptr;
    std::uint64_t id = 0;
    Routine::Coroutine root;
    // The innermost coroutine that is suspended; it is the one to resume.
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t since_frame = 0;
    std::uint64_t awaited = 0;
};

// Records what the suspending routine waits for; false when it can go on at once.
bool set_wait(RoutineTask& task, WaitKind kind, double seconds, std::uint64_t awaited);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::uint64_t awaited = 0;
    bool await_ready() const { return false; }
    bool await_suspend(Routine::Coroutine h) {
        RoutineTask& task = *h.promise().task;
        task.leaf = h;
        return set_wait(task, kind, seconds, awaited);
    }
    void await_resume() const {}
};

} // namespace detail

// Resumes in the next frame, after that frame's updates.
inline detail::WaitAwaiter next_frame() {
    return {detail::WaitKind::NextFrame};
}
// Resumes after `seconds` of game time (frozen while the time scale is 0).
inline detail::WaitAwaiter wait_seconds(double seconds) {
    return {detail::WaitKind::GameSeconds, seconds};
}
// Resumes after `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter wait_real_seconds(double seconds) {
    return {detail::WaitKind::RealSeconds, seconds};
}
// Resumes after this frame has been drawn, with its pixels readable.
inline detail::WaitAwaiter end_of_frame() {
    return {detail::WaitKind::EndOfFrame};
}
// Resumes after the next fixed physics step.
inline detail::WaitAwaiter fixed_step() {
    return {detail::WaitKind::FixedStep};
}
// Resumes once the routine `handle` has ended (at once if it already has).
inline detail::WaitAwaiter wait_for(RoutineHandle handle) {
    return {detail::WaitKind::Routine, 0, handle.id};
}

} // namespace platform
