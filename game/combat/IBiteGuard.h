#pragma once
// A plant behaviour that may take a zombie's bite in the plant's place. BasePlant::Injured asks
// every such component of the plant's object first; one that returns true has dealt with the
// bite, and the plant loses nothing. (An armed mine that a zombie bites before the mine has heard
// that zombie's touch goes off on it: the bite and the touch come from the same contact, and
// which of the two is handled first must not decide whether the mine explodes.)

namespace game {

class BaseZombie;

class IBiteGuard {
public:
    virtual ~IBiteGuard() = default;
    virtual bool TakeBite(BaseZombie& zombie) = 0;
};

}  // namespace game
