#pragma once
// Runs a world's animators in its Animation phase and keeps the controllers they read (one read
// per file for the world's lifetime; a file that cannot be used is reported once).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;
class AnimatorController;

class AnimatorSystem : public WorldService {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    static AnimatorSystem& Of(World& world);

    // The controller in file `reference` (a path inside the data folder, or inside `bundle`,
    // read through the SpriteLibrary's file source); nullptr when it is missing, refused or
    // unusable.
    std::shared_ptr<const AnimatorController> Controller(std::string_view reference,
                                                         std::string_view bundle = {});
    // Logs "no receiver" for an animation event once per controller and method.
    void ReportNoReceiver(const AnimatorController& controller, std::string_view method);

    size_t AnimatorCount() const { return animators_.size() - holes_; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Step();
    void Compact();

    World& world_;
    int hookId_ = 0;
    std::vector<Animator*> animators_;  // nullptr where one left during a pass
    size_t holes_ = 0;
    bool stepping_ = false;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
