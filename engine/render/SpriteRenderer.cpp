/*
 * Keeps the sprite listed with its world's RenderService while enabled; disabling tolerates that
 * service being absent.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderService.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    RenderService::Of(GetWorld()).Add(*this);
}

void SpriteRenderer::OnDisable() {
    if (auto* r = GetWorld().GetService<RenderService>()) r->Remove(*this);
}

}  // namespace engine
