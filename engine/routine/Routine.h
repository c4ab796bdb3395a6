#pragma once
// Resumable routines as C++20 coroutines. A routine is a function returning engine::Routine that
// waits with co_await:
//
//   engine::Routine Blink(SpriteRenderer* s) {
//       for (;;) {
//           co_await engine::WaitSeconds{0.5f};      // game time: stops while the time scale is 0
//           co_await engine::WaitRealSeconds{0.5f};  // real time: runs on under time scale 0
//           co_await engine::NextFrame{};            // the next frame's routine phase
//           co_await otherHandle;                    // until another routine has ended
//       }
//   }
//   RoutineHandle h = component->StartRoutine(Blink(sprite));
//
// A routine runs at once up to its first wait, then resumes in the routine phase of the frame
// (after Update, before tweens). A wait of s seconds lasts at least s from the moment it began and
// ends in the first routine phase whose clock has reached that moment plus s (within
// kTimeTolerance, engine/core/FrameTime.h): 0.1 s at 60 fps is exactly 6 frames. Arguments are copied into the coroutine frame; do not capture
// references to locals that may die, and prefer Ref<T> over raw pointers to scene things.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/RoutineHandle.h"

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Routine };

// The scheduler's clock while it runs a routine step; awaiters book their wait against it.
struct RoutineClock {
    double gameTime = 0.0;
    double realTime = 0.0;
    uint64_t frame = 0;
};

namespace detail {
// Routines run on the main thread only, one step at a time: a plain global is enough.
inline const RoutineClock* gRoutineClock = nullptr;
}  // namespace detail

// A booked wait, kept in the routine's own frame: the scheduler reads it right before resuming,
// when that frame is about to be touched anyway.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    uint64_t frame = 0;     // earliest frame whose routine phase may resume it
    double until = 0.0;     // game or real time at which a seconds wait is over
    RoutineHandle routine;  // the routine waited for
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
// Books the wait in the promise. Every wait lasts at least until the next frame, except waiting
// for another routine, which may go on in the same pass once that one has ended.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    RoutineHandle other;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitRequest& w = h.promise().wait;
        const RoutineClock& clock = *gRoutineClock;
        w.kind = kind;
        w.frame = kind == WaitKind::Routine ? clock.frame : clock.frame + 1;
        w.until =
            kind == WaitKind::RealSeconds ? clock.realTime + seconds : clock.gameTime + seconds;
        w.routine = other;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame {
    detail::WaitAwaiter operator co_await() const noexcept {
        return {WaitKind::NextFrame, 0.0, {}};
    }
};
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {WaitKind::GameSeconds, seconds, {}};
    }
};
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept {
        return {WaitKind::RealSeconds, seconds, {}};
    }
};
inline detail::WaitAwaiter operator co_await(RoutineHandle other) noexcept {
    return {WaitKind::Routine, 0.0, other};
}

}  // namespace engine
