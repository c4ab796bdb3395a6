/*
 * Polls the engine's input once per frame and turns it into bus events. InputUpdate, hooked into
 * MonoMgr by the constructor, first serves a pending key capture, then tests the bindings and
 * raises the events that fire, then sends the two axes. The binding table is keyed by event, so an
 * event has at most one key or button, though several events may share the same one. A capture
 * runs through GetInputInfo, ArmCaptureNextFrame and CheckCapture, which are linked by the armed
 * flag and the stored callback.
 */
#include "game/core/InputMgr.h"

#include <stdexcept>
#include <utility>

#include "engine/core/World.h"
#include "engine/input/KeyCode.h"
#include "game/core/EventCenter.h"
#include "game/core/MonoMgr.h"

namespace game {

InputMgr::InputMgr() {
    MonoMgr::Instance().AddUpdateListener(Callback<>(this, &InputMgr::InputUpdate));
}

void InputMgr::StartOrCloseInputMgr(bool isStart) {
    this->isStart = isStart;
}

void InputMgr::ChangeKeyboardInfo(E_EventType eventType, engine::KeyCode key,
                                  InputInfo::E_InputType inputType) {
    auto it = inputDic.find(eventType);
    if (it == inputDic.end()) {
        // The second argument's type picks the InputInfo constructor: a KeyCode makes a key
        // binding, an int a mouse binding.
        inputDic.emplace(eventType, InputInfo(inputType, key));
        return;
    }
    it->second.keyOrMouse = InputInfo::E_KeyOrMouse::Key;
    it->second.key = key;
    it->second.inputType = inputType;
}

void InputMgr::ChangeMouseInfo(E_EventType eventType, int mouseID,
                               InputInfo::E_InputType inputType) {
    auto it = inputDic.find(eventType);
    if (it == inputDic.end()) {
        inputDic.emplace(eventType, InputInfo(inputType, mouseID));
        return;
    }
    // InputUpdate reads only the field that keyOrMouse selects, so the kept key has no effect
    // until the binding is switched back to a key.
    it->second.keyOrMouse = InputInfo::E_KeyOrMouse::Mouse;
    it->second.mouseID = mouseID;
    it->second.inputType = inputType;
}

void InputMgr::RemoveInputInfo(E_EventType eventType) {
    inputDic.erase(eventType);
}

void InputMgr::GetInputInfo(Callback<std::optional<InputInfo>> callBack) {
    if (!callBack) throw std::invalid_argument("InputMgr: a key capture needs a callback");
    getInputInfoCallBack = std::move(callBack);
    // A new request starts its own one-frame delay.
    isBeginCheckInput = false;
    MonoMgr& host = MonoMgr::Instance();
    // Stops an earlier request's routine, which could otherwise arm this capture too soon.
    host.StopRoutine(armRoutine_);
    armRoutine_ = host.StartRoutine(ArmCaptureNextFrame());
}

engine::Routine InputMgr::ArmCaptureNextFrame() {
    co_await engine::NextFrame{};
    isBeginCheckInput = true;
}

void InputMgr::InputUpdate() {
    const engine::Input& input = engine::Input::Of(MonoMgr::Instance().GetWorld());
    // Comes before the isStart test, so a capture also completes while the manager is stopped.
    CheckCapture(input);
    if (!isStart) return;

    // Walk a copy: a listener may change the bindings.
    frameBindings_.assign(inputDic.begin(), inputDic.end());
    EventCenter& bus = EventCenter::Instance();
    // Changes a listener makes to the bindings count from the next frame; the rest of this pass
    // uses the copied values, even after a listener calls StartOrCloseInputMgr(false).
    for (const auto& [eventType, info] : frameBindings_) {
        nowInputInfo = info;
        bool fires = false;
        if (info.keyOrMouse == InputInfo::E_KeyOrMouse::Key) {
            switch (info.inputType) {
                case InputInfo::E_InputType::Down:
                    fires = input.GetKeyDown(info.key);
                    break;
                case InputInfo::E_InputType::Up:
                    fires = input.GetKeyUp(info.key);
                    break;
                case InputInfo::E_InputType::Always:
                    fires = input.GetKey(info.key);
                    break;
            }
        } else {
            switch (info.inputType) {
                case InputInfo::E_InputType::Down:
                    fires = input.GetMouseButtonDown(info.mouseID);
                    break;
                case InputInfo::E_InputType::Up:
                    fires = input.GetMouseButtonUp(info.mouseID);
                    break;
                case InputInfo::E_InputType::Always:
                    fires = input.GetMouseButton(info.mouseID);
                    break;
            }
        }
        if (fires) bus.EventTrigger(eventType);
    }
    bus.EventTrigger(E_EventType::E_Input_Horizontal, input.GetAxis("Horizontal"));
    bus.EventTrigger(E_EventType::E_Input_Vertical, input.GetAxis("Vertical"));
}

void InputMgr::CheckCapture(const engine::Input& input) {
    if (!isBeginCheckInput || !input.AnyKeyDown()) return;
    std::optional<InputInfo> result;
    for (engine::KeyCode key : engine::AllKeyCodes()) {
        if (input.GetKeyDown(key)) {
            result = InputInfo(InputInfo::E_InputType::Down, key);
            break;
        }
    }
    // Runs even when a key was found and overwrites it: with a key and buttons 1 and 2 going down
    // together, the result is button 1.
    for (int button = 0; button < 3; ++button) {
        if (input.GetMouseButtonDown(button)) {
            result = InputInfo(InputInfo::E_InputType::Down, button);
            break;
        }
    }
    // Disarm before calling, so the callback may ask for another capture.
    Callback<std::optional<InputInfo>> callBack = std::move(getInputInfoCallBack);
    // Emptied before the call, because clearing it afterwards would wipe the callback of a request
    // made inside callBack.
    getInputInfoCallBack = {};
    isBeginCheckInput = false;
    callBack(result);
}

}  // namespace game
