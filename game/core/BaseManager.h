#pragma once
// Base of the plain process-wide managers (no scene presence). A manager is created the first time
// somebody asks for Instance() and lives until the process ends:
//
//   class SunManager : public BaseManager<SunManager> {
//       friend class BaseManager<SunManager>;
//       SunManager();  // the one constructor: parameterless and private
//   };
//   SunManager::Instance().TotalSunNum();
//
// Creation takes a lock of its own per manager type (not one global lock) and looks again under
// it, so two threads asking at once get one instance. The instance is stored only after the
// constructor has returned: a constructor may ask for other managers (creation chains), and a
// constructor that throws leaves no instance behind, so the next access tries again. A constructor
// that asks for its own manager is a programming error and throws std::logic_error (waiting for
// the lock would deadlock).
//
// A manager type without an accessible parameterless constructor is refused at compile time;
// one whose constructor is public is refused too, since only the base may create it.

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "game/core/SingletonRegistry.h"
#include "game/core/TypeName.h"

namespace game {

template <class T>
class BaseManager {
public:
    BaseManager(const BaseManager&) = delete;
    BaseManager& operator=(const BaseManager&) = delete;

    static T& Instance() {
        if (T* existing = instance_.load(std::memory_order_acquire)) return *existing;
        return Create();
    }

protected:
    BaseManager() = default;
    ~BaseManager() = default;

    // True while no instance exists.
    static bool InstanceIsNull() { return instance_.load(std::memory_order_acquire) == nullptr; }

private:
    static T& Create() {
        static_assert(std::is_base_of_v<BaseManager<T>, T>, "T must derive from BaseManager<T>");
        static_assert(!std::is_default_constructible_v<T>,
                      "a manager's constructor must be private (friend BaseManager<T>)");
        static_assert(
            requires { new T(); }, "没有得到对应的无参构造函数");

        if (creatingThread_.load() == std::this_thread::get_id()) {
            throw std::logic_error(TypeName<T>() +
                                   " asked for its own instance while being created");
        }
        std::lock_guard<std::mutex> lock(lockObj_);
        if (T* existing = instance_.load(std::memory_order_acquire)) return *existing;
        struct CreatingMark {
            CreatingMark() { creatingThread_ = std::this_thread::get_id(); }
            ~CreatingMark() { creatingThread_ = std::thread::id(); }
        };
        T* created;
        {
            CreatingMark mark;
            created = new T();  // may throw: then nothing is stored and the lock is released
        }
        instance_.store(created, std::memory_order_release);
        SingletonRegistry::Track(entry_);
        return *created;
    }

    static void Destroy() {
        T* doomed = instance_.exchange(nullptr);
        delete doomed;
    }

    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex lockObj_;
    static inline std::atomic<std::thread::id> creatingThread_{};
    static inline SingletonRegistry::Entry entry_{SingletonRegistry::Kind::Manager, &Destroy};
};

}  // namespace game
