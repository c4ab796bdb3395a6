#pragma once
// The world's rendering service: it knows the enabled sprites, texts and cameras, and turns them
// into one frame's DrawList. A frame is the world pass (every enabled SpriteRenderer and
// TextMesh, in draw order, through the main camera) followed by the added passes in ascending
// order; the UI adds one drawn after the world:
//
//   auto id = engine::RenderService::Of(world).AddPass(engine::RenderService::kUiPassOrder,
//                                                     [](engine::DrawList& list) { ... });
//
// Back ends call BuildFrame when they draw; a headless run without a screenshot never does, so
// passes must not carry game logic. Built frames hold no pointers into the world.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class SpriteRenderer;
class TextMesh;

class RenderService : public WorldService {
public:
    static constexpr int kUiPassOrder = 100;

    explicit RenderService(World& world);
    ~RenderService() override;
    static RenderService& Of(World& world);

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    Camera* MainCamera() const;

    using Pass = std::function<void(DrawList&)>;
    // `order` > 0 draws after the world pass. Returns an id for RemovePass.
    int AddPass(int order, Pass pass);
    void RemovePass(int id);

    // Clears `list` and fills it with this frame: the main camera's background colour (black
    // without a camera, when the world pass is skipped), the world pass, then the added passes.
    void BuildFrame(DrawList& list);

    size_t SpriteCount() const { return sprites_.size(); }
    size_t TextCount() const { return texts_.size(); }

    // Called by the components as they are enabled and disabled.
    void Add(SpriteRenderer& s);
    void Remove(SpriteRenderer& s);
    void Add(TextMesh& t);
    void Remove(TextMesh& t);
    void Add(Camera& c);
    void Remove(Camera& c);

private:
    struct Item {
        int64_t key;
        const void* renderer;
        bool isText;
    };
    struct PassEntry {
        int id;
        int order;
        std::shared_ptr<Pass> pass;  // shared with a frame under way; emptied on removal
    };
    void WorldPass(const Camera& camera, DrawList& list);

    World& world_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextMesh*> texts_;
    std::vector<Camera*> cameras_;
    std::vector<PassEntry> passes_;
    std::vector<Item> items_;                     // reused every frame
    std::vector<std::shared_ptr<Pass>> running_;  // this frame's passes, reused
    int nextPassId_ = 1;
};

// Registers SpriteRenderer, SortingGroup, TextMesh and Camera with their fields for
// scene and template files. Safe to call more than once; the video modules call it at start-up.
void RegisterRenderComponents();

}  // namespace engine
