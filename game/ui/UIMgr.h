#pragma once
// The UI manager: on first use it creates the UI camera, the canvas with its four layers and the
// UI input dispatcher (built-in templates "UI/UICamera", "UI/Canvas", "UI/EventSystem", all kept
// across scene loads). Panels are addressed by class; the class name is the name of the panel's
// template in the bundle "prefab/ui", and one instance per class is kept:
//
//   UIMgr::Instance().ShowPanel<StagePanel>(E_UILayer::Middle);
//   UIMgr::Instance().ShowPanel<TipsPanel>(E_UILayer::System, [](TipsPanel* p) { ... });
//   UIMgr::Instance().HidePanel<RenamePanel>(true);    // destroyed and forgotten
//
// Per class the manager is in one of these states:
//   absent             no entry
//   loading            entry without panel: callbacks wait in its chain
//   loading-cancelled  entry without panel, isHide set: the template is dropped when it arrives
//   shown / hidden     entry with its live panel, active / deactivated
// ShowPanel on a shown panel runs its ShowMe again; a cached panel stays under the layer it was
// first created in, whatever layer a later call names. Callbacks run after ShowMe, in the order
// they were given; the panel is already stored then, so a callback asking for it again gets it.
//
// A panel object destroyed by other means than HidePanel (its own code) leaves an entry that no
// longer has its panel: the manager forgets such an entry instead of taking it for a load in
// progress, so the next ShowPanel loads the panel again.
//
// The UI is all panels and the built-in canvas: without one of them the player would face a
// screen that never changes. A panel template that cannot be had (its bundle cannot be opened,
// it is not in it, it is damaged: the asset service has logged why) or that holds no component
// of the panel class (logged here), and a built-in UI template that cannot be loaded, end the
// run (World::Fail) with FailureTexts::kDamagedUi; the entry is removed and its callbacks
// dropped. The player is told once, however many panels were waiting.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerEvent.h"
#include "game/core/BaseManager.h"
#include "game/core/Callback.h"
#include "game/core/CallbackList.h"
#include "game/core/TypeName.h"
#include "game/resources/ABResMgr.h"
#include "game/ui/BasePanel.h"
#include "game/ui/E_UILayer.h"

namespace engine {
class Camera;
class Canvas;
class Component;
class UIInputDispatcher;
}  // namespace engine

namespace game {

class UIMgr : public BaseManager<UIMgr> {
public:
    static constexpr const char* kPanelBundle = "prefab/ui";

    // One entry of panelDic, whatever the panel class.
    class BasePanelInfo {
    public:
        virtual ~BasePanelInfo() = default;

    protected:
        friend class UIMgr;
        // A hide while loading: drop the waiting callbacks and mark the entry cancelled.
        virtual void CancelLoad() = 0;

        engine::Ref<BasePanel> basePanel;  // the live panel as its base, for hides by name
        bool loaded = false;               // the template arrived and the panel was created
        E_UILayer layer = E_UILayer::Middle;
    };

    template <class T>
    class PanelInfo : public BasePanelInfo {
    public:
        explicit PanelInfo(const Callback<T*>& callBack) {
            if (callBack) this->callBack.Add(callBack);
        }
        engine::Ref<T> panel;       // none while the template is loading
        CallbackList<T*> callBack;  // waiting for the panel, in the order they were given
        bool isHide = false;        // a hide came while the template was loading

    protected:
        void CancelLoad() override {
            callBack.Clear();
            isHide = true;
        }
    };

    engine::Camera* uiCamera() const;
    engine::Canvas* uiCanvas() const;
    engine::UIInputDispatcher* uiEventSystem() const;

    // The parent object of a layer; nullptr for a value outside the enumeration.
    engine::GameObject* GetLayerFather(E_UILayer layer) const;

    template <class T>
    void ShowPanel(E_UILayer layer = E_UILayer::Middle, const Callback<T*>& callBack = {},
                   bool isSync = false);
    template <class T>
    void HidePanel(bool isDestroy = false) {
        HidePanel(TypeName<T>(), isDestroy);
    }
    // The same by class name (scene switches hide panels of classes they do not know).
    void HidePanel(const std::string& panelName, bool isDestroy);
    template <class T>
    void GetPanel(const Callback<T*>& callBack);

    // Appends a pointer listener of `kind` to the control's object (adding the listener
    // component when it has none).
    static void AddCustomEventListener(engine::Component& control, engine::UIPointerEventKind kind,
                                       std::function<void(const engine::UIPointerEvent&)> callBack);

    // Ends the run: the UI cannot be shown (see above; the cause is logged already).
    static void FailDamagedUi();

    // Whether an entry exists for the class (loading, shown or hidden).
    bool HasEntry(const std::string& panelName) const { return panelDic.contains(panelName); }

private:
    friend class BaseManager<UIMgr>;
    UIMgr();

    // The entry of `name` if it is still valid; an entry whose live panel was destroyed
    // elsewhere is removed first.
    BasePanelInfo* FindEntry(const std::string& name);

    template <class T>
    void OnPanelLoaded(const std::string& name, std::shared_ptr<engine::ObjectTemplate> res);

    engine::Ref<engine::Camera> uiCamera_;
    engine::Ref<engine::Canvas> uiCanvas_;
    engine::Ref<engine::UIInputDispatcher> uiEventSystem_;
    engine::ObjectRef bottomLayer, middleLayer, topLayer, systemLayer;
    std::unordered_map<std::string, std::unique_ptr<BasePanelInfo>> panelDic;
};

template <class T>
void UIMgr::ShowPanel(E_UILayer layer, const Callback<T*>& callBack, bool isSync) {
    static_assert(std::is_base_of_v<BasePanel, T>);
    const std::string name = TypeName<T>();
    BasePanelInfo* entry = FindEntry(name);
    if (entry == nullptr) {
        auto info = std::make_unique<PanelInfo<T>>(callBack);
        info->layer = layer;
        panelDic[name] = std::move(info);
        ABResMgr::Instance().LoadResAsync<engine::ObjectTemplate>(
            kPanelBundle, name,
            [this, name](std::shared_ptr<engine::ObjectTemplate> res) {
                OnPanelLoaded<T>(name, std::move(res));
            },
            isSync);
        return;
    }
    auto& info = static_cast<PanelInfo<T>&>(*entry);
    if (!info.loaded) {
        info.isHide = false;
        if (callBack) info.callBack.Add(callBack);
        return;
    }
    T* panel = info.panel.Get();
    if (!panel->Object().ActiveSelf()) panel->Object().SetActive(true);
    panel->ShowMe();
    if (callBack) callBack(panel);
}

template <class T>
void UIMgr::OnPanelLoaded(const std::string& name, std::shared_ptr<engine::ObjectTemplate> res) {
    auto it = panelDic.find(name);
    if (it == panelDic.end()) return;
    auto& info = static_cast<PanelInfo<T>&>(*it->second);
    if (info.loaded) return;  // a newer entry of the same class, already served
    if (info.isHide) {
        panelDic.erase(it);
        return;
    }
    engine::GameObject* copy = nullptr;
    if (res != nullptr && res->Root() != nullptr) {
        engine::GameObject* parent = GetLayerFather(info.layer);
        if (parent == nullptr) parent = middleLayer.Get();
        copy = res->Instantiate(parent);
    }
    T* panel = copy ? copy->GetComponent<T>() : nullptr;
    if (panel == nullptr) {
        if (copy != nullptr) {
            engine::Log::Error("面板模板" + name + "的根对象上没有" + name + "组件");
            copy->GetWorld().DestroyImmediate(copy);
        }
        panelDic.erase(name);
        FailDamagedUi();
        return;
    }
    info.loaded = true;
    info.basePanel = panel;
    info.panel = panel;
    panel->ShowMe();
    // The panel is stored before the waiting callbacks run, so a callback that asks for the same
    // panel finds it live instead of joining a chain that is being emptied (and being lost).
    CallbackList<T*> waiting = std::move(info.callBack);
    info.callBack.Clear();
    waiting.Invoke(panel);  // may hide or destroy the panel: `info` is not touched after this
}

template <class T>
void UIMgr::GetPanel(const Callback<T*>& callBack) {
    BasePanelInfo* entry = FindEntry(TypeName<T>());
    if (entry == nullptr) return;
    auto& info = static_cast<PanelInfo<T>&>(*entry);
    if (!info.loaded) {
        if (callBack) info.callBack.Add(callBack);
        return;
    }
    if (!info.isHide && callBack) callBack(info.panel.Get());
}

}  // namespace game
