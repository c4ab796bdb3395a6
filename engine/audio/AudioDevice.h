#pragma once
// The process's one SDL_mixer device. Clips are decoded into the device's sample format, so a
// decoder needs an open device: with a real back end that is the real device; headless runs and
// tests open SDL's "dummy" driver, which needs no sound hardware, only to decode.
//
// Opening the real device can take a while: on a machine without sound, SDL's ALSA driver gives
// up only after its device-watching thread has been joined, about 100 ms. The audio module
// therefore opens it on a helper thread (BeginOpenPlayback) while the first frames are drawn.
// Until the helper has finished, every decode waits for it (EnsureDecoder), so clips are always
// decoded in the format of the device that plays them. The helper is started only once the
// video is up: the main thread then initialises and quits no SDL subsystem until it has joined
// the helper (FinishOpening), so the two never change SDL's subsystem counts at once.
//
// Every device, the dummy driver's too, is opened in one sample format (44.1 kHz, 16-bit, stereo;
// SDL converts for hardware that wants another), so a clip decoded for one device plays right
// on the next: the dummy decoder's clips on the real device, the lost device's on its successor.

namespace engine {

class AudioDevice {
public:
    // Opens the default device for playback; false when there is none (a device that failed to
    // open is not tried again in the run). Waits for a helper that is opening it.
    static bool OpenPlayback();
    // Starts opening the default device for playback on a helper thread and returns at once.
    static void BeginOpenPlayback();
    // Whether a helper is still opening the device.
    static bool IsOpening();
    // Waits for a helper that is opening the device and joins it (before the program ends).
    static void FinishOpening();
    // Makes sure clips can be decoded (opens the dummy driver if no device is open yet; waits
    // for a helper that is opening the real one).
    static bool EnsureDecoder();
    static bool IsPlaybackDevice();
    // Whether an SDL audio device id (SDL_AUDIODEVICEREMOVED's) names the playback device open.
    static bool IsPlaybackDeviceId(unsigned id);
    // After the playback device was lost: closes it (clips decoded so far stay usable; later
    // decodes open the dummy driver).
    static void ClosePlayback();
    // Tries the default device again, also after a failure earlier in the run; false, without a
    // word in the log, when there still is none.
    static bool ReopenPlayback();
    static void Close();

private:
    static void CloseLocked();
};

}  // namespace engine
