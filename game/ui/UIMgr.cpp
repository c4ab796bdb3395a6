/*
 * Creates the lasting UI objects and manages the panel entries that the header's templates work
 * on. ShowPanel, GetPanel and HidePanel look entries up through FindEntry, which drops those whose
 * panel is gone, so a loaded entry they receive has a live panel. The constructor fills the
 * camera, canvas, layer and dispatcher references; whatever could not be created stays empty, and
 * FailDamagedUi has been called for it.
 */
#include "game/ui/UIMgr.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerCallbacks.h"
#include "engine/ui/UIInputDispatcher.h"
#include "game/core/FailureTexts.h"
#include "game/resources/ResMgr.h"

namespace game {
namespace {

// A copy of the built-in template at `path`, kept across scene loads; nullptr when the template
// cannot be had (the asset service has logged why), which ends the run.
engine::GameObject* CreatePersistent(const char* path) {
    std::shared_ptr<engine::ObjectTemplate> res =
        ResMgr::Instance().Load<engine::ObjectTemplate>(path);
    engine::World* world = engine::World::Current();
    if (res == nullptr || res->Root() == nullptr || world == nullptr) {
        if (res != nullptr) engine::Log::Error(std::string("UI 内置资源") + path + "是空的");
        UIMgr::FailDamagedUi();
        return nullptr;
    }
    engine::GameObject* object = res->Instantiate();
    world->DontDestroyOnLoad(object);
    return object;
}

}  // namespace

// The camera comes first because the canvas takes its renderCamera from uiCamera_. A failed
// template does not stop the constructor; the steps after it still run.
UIMgr::UIMgr() {
    if (engine::GameObject* camera = CreatePersistent("UI/UICamera")) {
        uiCamera_ = camera->GetComponentInChildren<engine::Camera>(true);
    }
    if (engine::GameObject* canvas = CreatePersistent("UI/Canvas")) {
        uiCanvas_ = canvas->GetComponentInChildren<engine::Canvas>(true);
        if (engine::Canvas* c = uiCanvas_.Get()) {
            c->renderCamera = uiCamera_;
            // A layer that is not found leaves its reference empty; OnPanelLoaded then puts the
            // panel under the middle layer.
            bottomLayer = c->Object().FindChild("Bottom");
            middleLayer = c->Object().FindChild("Middle");
            topLayer = c->Object().FindChild("Top");
            systemLayer = c->Object().FindChild("System");
        }
    }
    if (engine::GameObject* events = CreatePersistent("UI/EventSystem")) {
        uiEventSystem_ = events->GetComponentInChildren<engine::UIInputDispatcher>(true);
    }
}

// Does nothing when there is no current world.
void UIMgr::FailDamagedUi() {
    if (engine::World* world = engine::World::Current()) world->Fail(FailureTexts::kDamagedUi);
}

engine::Camera* UIMgr::uiCamera() const {
    return uiCamera_.Get();
}
engine::Canvas* UIMgr::uiCanvas() const {
    return uiCanvas_.Get();
}
engine::UIInputDispatcher* UIMgr::uiEventSystem() const {
    return uiEventSystem_.Get();
}

engine::GameObject* UIMgr::GetLayerFather(E_UILayer layer) const {
    switch (layer) {
        case E_UILayer::Bottom:
            return bottomLayer.Get();
        case E_UILayer::Middle:
            return middleLayer.Get();
        case E_UILayer::Top:
            return topLayer.Get();
        case E_UILayer::System:
            return systemLayer.Get();
    }
    return nullptr;
}

// The returned pointer belongs to panelDic and is valid only until the entry is erased.
UIMgr::BasePanelInfo* UIMgr::FindEntry(const std::string& name) {
    auto it = panelDic.find(name);
    if (it == panelDic.end()) return nullptr;
    BasePanelInfo& info = *it->second;
    // An empty basePanel is not enough to tell: it is empty during a load too, and erasing the
    // entry then would lose the waiting callbacks. Only loaded together with an empty reference
    // means the panel was destroyed.
    if (info.loaded && !info.basePanel) {
        panelDic.erase(it);  // destroyed by its own code: absent again
        return nullptr;
    }
    return &info;
}

void UIMgr::HidePanel(const std::string& panelName, bool isDestroy) {
    BasePanelInfo* entry = FindEntry(panelName);
    if (entry == nullptr) return;
    if (!entry->loaded) {
        // The entry stays in panelDic, so a ShowPanel before the template arrives clears isHide
        // and uses the load already running.
        entry->CancelLoad();  // the template is dropped when it arrives
        return;
    }
    BasePanel* panel = entry->basePanel.Get();
    panel->HideMe();
    if (isDestroy) {
        // Erasing frees the entry, so from here on only the panel pointer taken above may be used.
        panelDic.erase(panelName);
        panel->GetWorld().Destroy(&panel->Object());
    } else {
        panel->Object().SetActive(false);
    }
}

void UIMgr::AddCustomEventListener(engine::Component& control, engine::UIPointerEventKind kind,
                                   std::function<void(const engine::UIPointerEvent&)> callBack) {
    engine::PointerCallbacks::On(control.Object()).Add(kind, std::move(callBack));
}

}  // namespace game
