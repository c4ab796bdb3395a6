#pragma once
// The UI of a world: its canvases, the layout pass, pointer hit testing, the UI input dispatcher
// of the moment, and the UI draw pass (drawn after the world).
//
// Per frame:
//   input phase   layout pass (RectTransform syncs), then the dispatcher routes the pointer
//                 (engine/ui/UIInputDispatcher.h)
//   render        the UI pass (RenderService, order kUiPassOrder): canvases by sortOrder, each
//                 tree in hierarchy order (parents before children, later siblings on top),
//                 graphics with their fade groups' alpha, clipped by the masks above them
//
// The world's pointer routing asks ClaimsPointer first: a point over a UI element that the
// pointer hits belongs to the UI and never also reaches a world object.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class Canvas;
class DrawList;
class Graphic;
class UIInputDispatcher;

class UISystem : public WorldService {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    static UISystem& Of(World& world);

    // --- canvases (called by Canvas as it is enabled and disabled) ---
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Enabled canvases, bottom first (sortOrder, then the order they were enabled). The list is
    // rebuilt by the next call.
    const std::vector<Canvas*>& Canvases();

    // --- dispatcher (called by UIInputDispatcher) ---
    void SetDispatcher(UIInputDispatcher* dispatcher);
    void ClearDispatcher(const UIInputDispatcher& dispatcher);
    UIInputDispatcher* Dispatcher() const;

    // Brings every canvas's layout up to date (done each frame; call it to read positions now).
    void SyncLayout();

    struct Hit {
        GameObject* object = nullptr;  // the top-most element hit
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    // The top-most raycast-target graphic under a window point, across all canvases.
    Hit Raycast(Vec2 windowPixels);
    // The same as if no mask clipped anything and the view had no edge: what lies in front of an
    // element scrolled out of sight (keyboard navigation asks whether a panel covers it).
    Hit RaycastThroughMasks(Vec2 windowPixels);
    // True when an enabled dispatcher exists and the point is over a UI element. Within a frame,
    // the answer for the position of one of the frame's pointer events is the one taken before
    // any UI handler ran, so a tap that closes a panel does not fall through to the world in the
    // same frame. This is the hook the world's PointerRouter asks before routing to objects.
    bool ClaimsPointer(Vec2 windowPixels);

    // The UI pass into `list` (the render service calls it; tests may too).
    void Draw(DrawList& list);

private:
    void InputPhase();

    World& world_;
    struct Entry {
        Ref<Canvas> canvas;
        uint64_t serial;
    };
    std::vector<Entry> canvases_;
    struct Sorted {
        int order;
        uint64_t serial;
        Canvas* canvas;
    };
    std::vector<Sorted> sortScratch_;  // reused: no allocation per frame
    std::vector<Canvas*> sorted_;
    uint64_t nextSerial_ = 0;
    Ref<UIInputDispatcher> dispatcher_;
    int inputHook_ = 0;
    int renderPass_ = 0;
    // The claims taken at the start of the frame's pointer routing, per event position.
    struct Claim {
        Vec2 position;
        GameObject* hit;  // the element hit, nullptr: none
    };
    uint64_t claimFrame_ = 0;
    std::vector<Claim> claims_;
};

// Registers every UI component type with its fields for scene and template files. Safe to call
// more than once; UISystem::Of calls it too.
void RegisterUiComponents();

}  // namespace engine
