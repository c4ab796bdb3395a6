#pragma once
// Keeps track of every process-wide singleton that exists, so tests can start each case from
// nothing. The game itself never resets anything: managers live until the process ends.
//
// Each singleton type links one static Entry into a list when its instance is created (lock-free:
// creations of different manager types may race). ResetAllForTests then
//   1. destroys the scene objects of the self-creating components (MonoMgr, ...) and forgets the
//      registered scene components, which also ends every routine and frame callback hosted on
//      them, so nothing can call into a manager that is about to go; then
//   2. deletes the plain managers, newest first.
// Call it between test cases (a fixture's SetUp and TearDown), on the main thread, with no
// manager being created at the same time.

#include <atomic>

namespace game {

class SingletonRegistry {
public:
    enum class Kind { SceneComponent, Manager };

    struct Entry {
        Kind kind;
        void (*reset)();  // destroys or forgets the instance
        Entry* next = nullptr;
        std::atomic<bool> linked{false};
    };

    // Links `entry` once; later calls for an entry already linked do nothing.
    static void Track(Entry& entry);

    // Destroys every tracked instance (see above). For tests only.
    static void ResetAllForTests();

private:
    static std::atomic<Entry*> head_;
};

}  // namespace game
