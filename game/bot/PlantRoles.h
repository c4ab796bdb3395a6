#pragma once
// What the bot knows about each plant, as a player learns it from the cards and from watching:
// what the plant does and how well. It is read from the plant table and from the plant and
// bullet templates in the packaged data folder (the components a template carries and their
// numbers), never from the running game, so looking changes nothing in the world.
//
//   role        Producer (makes sun and does not shoot), Shooter, Mine, Converter (turns
//               passing bullets into stronger ones), Blocker (nothing but hit points)
//   dps         hit points a second one plant takes from zombies in reach while it has a
//               target (one volley every 2 × shootIntervalTime: a look, then a wait after it)
//   sunPerSecond  from ProductionSun (num / cd), 0 for the rest
//   reach       Row (line bullets: the plant's row, ahead of it), Near (lobbed: about two cells
//               ahead), AnyRow (homing)
// A template that cannot be read leaves its plant as a Blocker with nothing known, and says so
// in the log once.

#include <filesystem>
#include <map>
#include <vector>

namespace game {

struct PlantRole {
    enum class Role { Producer, Shooter, Mine, Converter, Blocker };
    enum class Reach { Row, Near, AnyRow };

    int id = 0;
    int cost = 0;
    int hp = 0;
    int cd = 0;  // the card's cooldown, seconds
    Role role = Role::Blocker;
    Reach reach = Reach::Row;
    float dps = 0.0f;
    float sunPerSecond = 0.0f;
    bool slows = false;    // a bullet freezes
    bool burns = false;    // a bullet sets on fire
    bool pierces = false;  // a bullet passes through every zombie of the row
    float armSeconds = 0;  // Mine: from placement until it can go off
};

class PlantRoles {
public:
    // Reads every plant of the table (GameDataMgr) from the data folder's templates.
    static PlantRoles Read(const std::filesystem::path& dataDir);

    // The plant's role, or nullptr for an id the table does not have.
    const PlantRole* Find(int plantId) const;
    const std::map<int, PlantRole>& All() const { return roles_; }

    // For tests and tools: a set of roles given as they are.
    explicit PlantRoles(std::vector<PlantRole> roles = {});

private:
    std::map<int, PlantRole> roles_;
};

}  // namespace game
