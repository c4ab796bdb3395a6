/*
 * Owns the back end and keeps the list of sources whose voices live on it. A hook in the Input
 * phase advances the back end's clock every frame. When a device goes or comes back, DeviceRemoved
 * and DeviceAdded both go through ReplaceBackend, which carries the voices across.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : CreateNullAudioBackend()) {
    AudioClip::RegisterResourceLoader();
    RegisterAudioComponents();
    // Unscaled time is used because voices last in real seconds, whatever the game's time scale.
    // The hook captures `this`, so the destructor must remove it.
    hookId_ = world_.AddPhaseHook(FramePhase::Input,
                                  [this] { backend_->Advance(world_.Time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    world_.RemovePhaseHook(hookId_);
    // Sources may outlive the system; with system_ null their destructors leave it alone.
    for (AudioSource* s : sources_)
        s->system_ = nullptr;
}

AudioSystem& AudioSystem::Of(World& world) {
    if (AudioSystem* s = world.GetService<AudioSystem>()) return *s;
    return world.AddService<AudioSystem>(world);
}

void AudioSystem::ReplaceBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (AudioSource* s : sources_) {
        if (s->voice_ < 0) continue;
        // Must be asked before Stop, which ends the voice. Handles mean something only to the back
        // end that issued them, so each is exchanged here, while both back ends exist; a voice
        // that had finished becomes -1.
        const bool sounding = backend_->IsSounding(s->voice_);
        backend_->Stop(s->voice_);
        s->voice_ = sounding && s->clip_ ? backend->Play(s->clip_, s->loop_, s->volume_ * master_)
                                         : AudioBackend::Voice{-1};
        if (s->voice_ >= 0 && s->paused_) backend->Pause(s->voice_);
        if (s->voice_ < 0) s->paused_ = false;
    }
    backend_ = std::move(backend);
    onDevice_ = true;
}

void AudioSystem::SetDeviceHandlers(DeviceOpener open, std::function<void()> close) {
    openDevice_ = std::move(open);
    closeDevice_ = std::move(close);
}

void AudioSystem::DeviceRemoved() {
    if (!onDevice_) return;
    ReplaceBackend(CreateNullAudioBackend());
    // Comes after ReplaceBackend, which sets the flag to true even for the null back end.
    onDevice_ = false;
    // By now the old back end has been destroyed, so the device is closed with nothing left
    // playing through it.
    if (closeDevice_) closeDevice_();
    Log::Warning("The sound device is gone: playing silently until one is back");
}

void AudioSystem::DeviceAdded() {
    if (onDevice_ || !openDevice_) return;
    std::unique_ptr<AudioBackend> device = openDevice_();
    if (!device) return;  // not one that plays (yet): the next notice tries again
    // Read before the move, which leaves `device` null.
    const std::string name = device->Name();
    ReplaceBackend(std::move(device));
    Log::Info("A sound device is back: sound is on again (" + name + ")");
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* s : sources_) {
        // The two volumes multiply: a source at 0.8 under a master of 0.5 plays at 0.4. Sources
        // without a voice pick up the new master at their next Play.
        if (s->voice_ >= 0) backend_->SetVolume(s->voice_, s->volume_ * master_);
    }
}

void AudioSystem::Register(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

}  // namespace engine
