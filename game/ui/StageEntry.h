#pragma once
// Entering a stage's battle, as a tap on its stage-list entry does (StageItem) and as
// `lawnguard --stage N` does at start-up.
//
//   if (StageEntry::IsListed(id)) StageEntry::Enter(id);

#include <string>

namespace game {

class StageEntry {
public:
    // Whether the stage list shows stage `id` on the current profile: the stage table's rows in
    // their order, up to the first one more than one past the highest stage passed (every row
    // with SettingManager::unlockAllStage). When it is not, `why` says so in a sentence.
    static bool IsListed(int id, std::string* why = nullptr);
    // Makes sure StageManager and then SunManager exist (their E_SELECT_STAGE listeners run in
    // that order: the sun counter reads the stage just stored), raises E_SELECT_STAGE with the
    // stage id and opens the battle scene.
    static void Enter(int id);
};

}  // namespace game
