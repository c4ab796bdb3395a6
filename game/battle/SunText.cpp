/*
 * Shows the sun total as text and animates its changes. Awake writes the current total at once,
 * then subscribes; each later event replaces the running tween, whose steps write through Show.
 */
#include "game/battle/SunText.h"

#include <any>
#include <cmath>
#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "game/battle/SunManager.h"

namespace game {

void SunText::Register() {
    engine::RegisterComponent<SunText>("SunText");
}

void SunText::Awake() {
    text = GetComponent<engine::TextMesh>();
    if (!text) engine::Log::Error("SunText: '" + Object().Name() + "' 上没有 TextMesh");
    Show(SunManager::Instance().TotalSunNum());
    AddEventListener(E_EventType::E_SUN_NUM_UPDATE, Callback<std::any>([this](const std::any& old) {
                         OnSunNumUpdate(std::any_cast<int>(old));
                     }));
}

void SunText::OnSunNumUpdate(int old) {
    // Otherwise the earlier count would keep writing to the label alongside the new one.
    countTween.Kill();
    const engine::Ref<SunText> me(this);
    countTween = engine::tween::Float(
        static_cast<float>(old), static_cast<float>(SunManager::Instance().TotalSunNum()),
        kCountSeconds,
        [me](float value) {
            // Counting from 50 to 75, a tween value of 62.9 shows as 62.
            if (SunText* label = me.Get()) label->Show(static_cast<int>(std::floor(value)));
        },
        &Object());
}

void SunText::Show(int value) {
    // Without a TextMesh, reported once in Awake, this does nothing.
    if (engine::TextMesh* label = text.Get()) label->SetText(std::to_string(value));
}

}  // namespace game
