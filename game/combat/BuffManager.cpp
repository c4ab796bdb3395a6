#include "game/combat/BuffManager.h"

#include <algorithm>

#include "game/combat/FireBuff.h"
#include "game/combat/FreezeBuff.h"
#include "game/core/MonoMgr.h"

namespace game {

BuffManager::BuffManager() {
    MonoMgr::Instance().AddUpdateListener(Callback<>(this, &BuffManager::Loop));
}

BuffManager::~BuffManager() {
    // Tests delete managers between cases; the hub may already be gone then.
    MonoMgr* hub = MonoMgr::Existing();
    if (hub != nullptr) hub->RemoveUpdateListener(Callback<>(this, &BuffManager::Loop));
}

namespace {
// An idle buff of the kind, or a new one.
template <class T>
std::unique_ptr<T> TakeIdle(std::vector<std::unique_ptr<T>>& idle) {
    if (idle.empty()) return std::make_unique<T>();
    std::unique_ptr<T> buff = std::move(idle.back());
    idle.pop_back();
    return buff;
}
}  // namespace

void BuffManager::MakeBuffs(std::span<const EBuffType> buffTypes, IBuffHolder* holder,
                            std::vector<std::unique_ptr<BaseBuff>>& out) {
    for (const EBuffType type : buffTypes) {
        switch (type) {
            case EBuffType::Freeze: {
                std::unique_ptr<FreezeBuff> buff = TakeIdle(idleFreeze_);
                buff->Init(holder, static_cast<int>(type));
                out.push_back(std::move(buff));
                break;
            }
            case EBuffType::Fire: {
                std::unique_ptr<FireBuff> buff = TakeIdle(idleFire_);
                buff->Init(holder, static_cast<int>(type));
                buff->harm = 2;
                buff->SetHarmInterval(1.0f);
                out.push_back(std::move(buff));
                break;
            }
            default:
                break;  // not a kind of buff: skipped
        }
    }
}

std::vector<std::unique_ptr<BaseBuff>> BuffManager::GetBuffListByType(
    std::span<const EBuffType> buffTypes, IBuffHolder* holder) {
    std::vector<std::unique_ptr<BaseBuff>> buffs;
    MakeBuffs(buffTypes, holder, buffs);
    return buffs;
}

void BuffManager::AddBuff(std::span<const EBuffType> buffTypes, IBuffHolder* holder) {
    if (holder == nullptr || buffTypes.empty()) return;
    scratch_.clear();
    MakeBuffs(buffTypes, holder, scratch_);
    for (std::unique_ptr<BaseBuff>& buff : scratch_) {
        if (buff->CheckEnter()) {
            buffList.push_back(std::move(buff));
        } else {
            Retire(std::move(buff));
        }
    }
    scratch_.clear();
    if (looping_ == 0) RecycleRetired();
}

void BuffManager::RemoveBuff(BaseBuff* buff) {
    if (buff == nullptr) return;
    auto it = std::find_if(buffList.begin(), buffList.end(),
                           [buff](const std::unique_ptr<BaseBuff>& b) { return b.get() == buff; });
    if (it == buffList.end()) return;
    std::unique_ptr<BaseBuff> removed = std::move(*it);
    if (exitPass_) {
        holes_ = true;  // the exit pass closes its holes itself
    } else {
        buffList.erase(it);
    }
    Retire(std::move(removed));
    if (looping_ == 0) RecycleRetired();
}

void BuffManager::Loop() {
    ++looping_;
    CheckBuffTrigger();
    UpdateBuffs();
    LateUpdateBuffs();
    CheckExitBuffs();
    --looping_;
    if (looping_ == 0) RecycleRetired();
}

void BuffManager::CheckBuffTrigger() {
    for (size_t i = 0; i < buffList.size(); ++i) {
        BaseBuff* buff = buffList[i].get();
        if (buff->CheckActive() && buff->CheckTrigger()) buff->Trigger();
    }
}

void BuffManager::UpdateBuffs() {
    for (size_t i = 0; i < buffList.size(); ++i)
        buffList[i]->Update();
}

void BuffManager::LateUpdateBuffs() {
    for (size_t i = 0; i < buffList.size(); ++i)
        buffList[i]->LateUpdate();
}

void BuffManager::CheckExitBuffs() {
    // One pass that closes the gaps as it goes, with the outcome of removing each ended buff at
    // once: the buff that would move into an ended one's place is the next one, and it is looked
    // at only in the next run. (Removing one by one from the middle would cost the whole list per
    // ended buff.)
    ++looping_;  // a removal here must not recycle the buff whose Exit is still running
    exitPass_ = true;
    size_t kept = 0;
    bool skipNext = false;
    for (size_t i = 0; i < buffList.size(); ++i) {
        BaseBuff* buff = buffList[i].get();
        if (buff == nullptr) continue;  // taken off by a call made during this pass
        if (!skipNext && buff->CheckExit()) {
            buff->Exit();
            if (buffList[i] != nullptr) Retire(std::move(buffList[i]));
            skipNext = true;
            continue;
        }
        skipNext = false;
        if (kept != i) buffList[kept] = std::move(buffList[i]);
        ++kept;
    }
    buffList.resize(kept);
    if (holes_) std::erase_if(buffList, [](const std::unique_ptr<BaseBuff>& b) { return !b; });
    holes_ = false;
    exitPass_ = false;
    --looping_;
    if (looping_ == 0) RecycleRetired();
}

void BuffManager::ClearAllData() {
    for (std::unique_ptr<BaseBuff>& buff : buffList)
        Retire(std::move(buff));
    buffList.clear();
    if (looping_ == 0) RecycleRetired();
}

void BuffManager::Retire(std::unique_ptr<BaseBuff> buff) {
    buff->DropHolder();
    retired_.push_back(std::move(buff));
}

void BuffManager::RecycleRetired() {
    for (std::unique_ptr<BaseBuff>& buff : retired_) {
        if (dynamic_cast<FireBuff*>(buff.get()) != nullptr) {
            idleFire_.emplace_back(static_cast<FireBuff*>(buff.release()));
        } else if (dynamic_cast<FreezeBuff*>(buff.get()) != nullptr) {
            idleFreeze_.emplace_back(static_cast<FreezeBuff*>(buff.release()));
        }
    }
    retired_.clear();
}

}  // namespace game
