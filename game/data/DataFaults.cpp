/*
 * Logs each distinct message once and shows at most one prompt until the state is reset; a
 * repeated message returns before either step.
 */
#include "game/data/DataFaults.h"

#include <set>

#include "game/core/ILDebug.h"
#include "game/core/SingletonRegistry.h"

namespace game {
namespace {

struct State {
    std::set<std::string> reported;
    bool prompted = false;
    std::function<void(const std::string&)> prompt;
};

State& TheState() {
    static State state;
    return state;
}

// The faults already reported belong to the run: tests that reset the managers forget them.
void Forget() {
    TheState().reported.clear();
    TheState().prompted = false;
}
SingletonRegistry::Entry gEntry{SingletonRegistry::Kind::Manager, &Forget};

}  // namespace

void DataFaults::Report(const std::string& message) {
    State& state = TheState();
    if (!state.reported.insert(message).second) return;
    SingletonRegistry::Track(gEntry);
    ILDebug::ForceLogError(message);
    // Without an installed prompt, prompted stays false, so a later new fault can still show it.
    if (state.prompted || !state.prompt) return;
    // Set before the call, so a fault reported from inside the prompt cannot prompt again.
    state.prompted = true;
    state.prompt(kPrompt);
}

void DataFaults::SetPrompt(std::function<void(const std::string&)> prompt) {
    TheState().prompt = std::move(prompt);
}

}  // namespace game
