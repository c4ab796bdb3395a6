#pragma once
// The process's one SDL_mixer device. Clips are decoded into the device's sample format, so a
// decoder needs an open device: with a real back end that is the real device; headless runs and
// tests open SDL's "dummy" driver, which needs no sound hardware, only to decode.

namespace engine {

class AudioDevice {
public:
    // Opens the default device for playback; false when there is none.
    static bool OpenPlayback();
    // Makes sure clips can be decoded (opens the dummy driver if no device is open yet).
    static bool EnsureDecoder();
    static bool IsPlaybackDevice();
    static void Close();

private:
    static void CloseLocked();
};

}  // namespace engine
