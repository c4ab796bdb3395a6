/*
 * Lists the text with its world's RenderService while enabled; disabling tolerates a missing
 * service.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderService.h"

namespace engine {

void TextMesh::OnEnable() {
    RenderService::Of(GetWorld()).Add(*this);
}

void TextMesh::OnDisable() {
    if (auto* r = GetWorld().GetService<RenderService>()) r->Remove(*this);
}

}  // namespace engine
