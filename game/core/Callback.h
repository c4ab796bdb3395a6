#pragma once
// A callback with an identity. Callback lists (CallbackList.h) remove entries by equality, and two
// callbacks are equal when they have the same owner and the same handler, so every callback
// carries both explicitly (std::function alone has no equality):
//
//   Callback<>(this, &SunText::Refresh)      owner = the object, handler = the method
//   Callback<int>([this](int v) { ... })     a callable: a fresh identity shared by its copies
//   Callback<>::Keyed(owner, &kKey, fn)      a callable with an identity chosen by the caller
//   Callback<>(&FreeFunction)                no owner, handler = the function
//
// A callable converted twice makes two different callbacks; keep the Callback to remove it later.
//
// A callback whose owner is a component (or that was tied to one with WhileAlive) is skipped once
// that component has been destroyed: a list may still hold it for the rest of a running dispatch,
// and calling into a destroyed component would touch freed memory.

#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

template <class... Args>
class Callback {
public:
    Callback() = default;

    // A callable with a fresh identity (copies of this Callback share it).
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> &&
             !std::is_function_v<std::remove_cvref_t<F>> && std::invocable<F&, Args...>)
        Callback(F&& f)  // NOLINT: implicit, so lambdas can be passed where a Callback is expected
        : serial_(NextSerial()), fn_(std::forward<F>(f)) {}

    // A free function: no owner, the function is the handler.
    Callback(void (*function)(Args...))  // NOLINT: implicit like the callable form
        : fn_(function) {
        SetHandler(function);
    }

    // A method of an object (possibly inherited, possibly const): the object is the owner, the
    // method the handler.
    template <class O, class M>
    requires(std::is_member_function_pointer_v<M>&& std::invocable<M, O*, Args...>)
        Callback(O* owner, M method)
        : owner_(owner), fn_([owner, method](Args... args) {
              std::invoke(method, owner, std::forward<Args>(args)...);
          }) {
        SetHandler(method);
        if constexpr (std::is_base_of_v<engine::Component, O>) {
            guard_ = static_cast<const engine::Component*>(owner)->Id();
        }
    }

    // A callable whose identity is (owner, handlerKey), e.g. the address of a constant.
    template <class F>
    requires std::invocable<F&, Args...>
    static Callback Keyed(const void* owner, const void* handlerKey, F&& f) {
        Callback c;
        c.owner_ = owner;
        c.fn_ = std::forward<F>(f);
        c.SetHandler(handlerKey);
        return c;
    }

    // The same callback, skipped once `component` has been destroyed.
    Callback WhileAlive(const engine::Component& component) const {
        Callback c = *this;
        c.guard_ = component.Id();
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }

    // Runs the handler (nothing when the guarding component is gone). Exceptions pass through.
    void operator()(Args... args) const {
        if (!guard_.IsNull() && !engine::ComponentTable().IsValid(guard_)) return;
        fn_(std::forward<Args>(args)...);
    }

    // Same owner and same handler.
    bool operator==(const Callback& o) const {
        if (owner_ != o.owner_ || kind_ != o.kind_ || serial_ != o.serial_) return false;
        return kind_ == nullptr || same_(bits_, o.bits_);
    }

    const void* Owner() const { return owner_; }

private:
    // One tag object per handler type, so handlers of different types never compare equal.
    template <class H>
    struct Tag {
        static constexpr char id = 0;
    };
    static constexpr size_t kHandlerBytes = 16;  // a member function pointer on the Itanium ABI

    template <class H>
    void SetHandler(H handler) {
        static_assert(sizeof(H) <= kHandlerBytes && std::is_trivially_copyable_v<H>);
        kind_ = &Tag<H>::id;
        std::memcpy(bits_, &handler, sizeof(H));
        // Compare as H: member pointers are compared with ==, not by their bytes.
        same_ = [](const unsigned char* a, const unsigned char* b) {
            H x, y;
            std::memcpy(&x, a, sizeof(H));
            std::memcpy(&y, b, sizeof(H));
            return x == y;
        };
    }
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> counter{0};
        return ++counter;
    }

    const void* owner_ = nullptr;
    uint64_t serial_ = 0;         // identity of a plain callable; 0 for the other forms
    const char* kind_ = nullptr;  // handler type tag; null for a plain callable
    alignas(alignof(std::max_align_t)) unsigned char bits_[kHandlerBytes] = {};
    bool (*same_)(const unsigned char*, const unsigned char*) = nullptr;
    engine::SlotId guard_;
    std::function<void(Args...)> fn_;
};

}  // namespace game
