/*
 * Makes the engine's component types and resource loaders known by calling each subsystem's own
 * registration function in turn; a type that none of these functions registers stays unknown to
 * files read before something else registers it.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/demo/ContactTint.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UISystem.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterRenderComponents();
    RegisterSpriteResourceLoader();
    RegisterUiComponents();
    RegisterPhysicsTypes();
    RegisterDemoComponents();
    RegisterAnimationTypes();
    RegisterAudioComponents();
    AudioClip::RegisterResourceLoader();
}

}  // namespace engine
