#pragma once
// Turns keyboard keys and mouse buttons into events of the bus. Each binding maps one E_EventType
// to a key or button and a condition (went down, released, held); while started, the manager
// raises the bound event (no payload) every frame its condition holds, and raises
// E_Input_Horizontal and E_Input_Vertical with the "Horizontal" and "Vertical" axes (float
// payloads) every frame. Stopped at creation.
//
// GetInputInfo captures the next key or button press for a key-binding screen: the capture is
// armed one frame after the request, so the press that asked for it is not the one captured (a
// press that goes down in the very next frame is not seen either). When a key and a mouse button
// go down in the same frame, the mouse button wins.
//
// It polls once per frame through MonoMgr's per-frame list, registered by its constructor for the
// whole run. Main thread only.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/routine/Routine.h"

#include "game/core/BaseManager.h"
#include "game/core/Callback.h"
#include "game/core/E_EventType.h"
#include "game/core/InputInfo.h"

namespace game {

class InputMgr : public BaseManager<InputMgr> {
public:
    void StartOrCloseInputMgr(bool isStart);
    // Binds eventType to a key. An existing binding is changed in place (its mouseID is kept).
    void ChangeKeyboardInfo(E_EventType eventType, engine::KeyCode key,
                            InputInfo::E_InputType inputType);
    // Binds eventType to a mouse button. An existing binding is changed in place (its key is kept).
    void ChangeMouseInfo(E_EventType eventType, int mouseID, InputInfo::E_InputType inputType);
    void RemoveInputInfo(E_EventType eventType);
    // Captures the next key or button press and passes it to callBack as a Down binding (nothing
    // when the press was of no known key). An empty callBack is a programming error
    // (std::invalid_argument).
    void GetInputInfo(Callback<std::optional<InputInfo>> callBack);

    // Inspection.
    const std::map<E_EventType, InputInfo>& Bindings() const { return inputDic; }
    const std::optional<InputInfo>& NowInputInfo() const { return nowInputInfo; }
    bool IsStarted() const { return isStart; }

private:
    friend class BaseManager<InputMgr>;
    InputMgr();

    void InputUpdate();
    void CheckCapture(const engine::Input& input);
    engine::Routine ArmCaptureNextFrame();

    std::map<E_EventType, InputInfo> inputDic;
    std::optional<InputInfo> nowInputInfo;
    bool isStart = false;
    Callback<std::optional<InputInfo>> getInputInfoCallBack;
    bool isBeginCheckInput = false;
    engine::RoutineHandle armRoutine_;
    std::vector<std::pair<E_EventType, InputInfo>> frameBindings_;  // reused every frame
};

}  // namespace game
