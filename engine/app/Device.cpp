/*
 * Opens web addresses and data-folder pages in the system browser, and carries out a world's
 * screen saver, fullscreen and heap-trimming requests. OpenUrl and OpenDataPage each check their
 * own kind of input and then meet in OpenChecked, which tries the replaced opener, then the
 * headless rule, then SDL. The opener is shared by the whole process behind a mutex, while the
 * awake and fullscreen flags belong to the Device that Of finds or creates for a world.
 */
#include "engine/app/Device.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <mutex>

#include "engine/app/Application.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex gOpenerMutex;
Device::UrlOpener gOpener;  // empty: SDL's

bool SdlOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Opening the web page " + url + " failed: " + SDL_GetError());
        return false;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Device& Device::Of(World& world) {
    if (Device* device = world.GetService<Device>()) return *device;
    return world.AddService<Device>(world);
}

std::string Device::Version() {
    return Application::Version();
}

bool Device::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
    }
    return true;
}

bool Device::OpenUrl(std::string_view url) {
    const std::string address(url);
    if (!IsWebAddress(url)) {
        std::string shown;
        for (const char ch : address) {
            // A line break in a refused address would otherwise split the log entry.
            shown += static_cast<unsigned char>(ch) < 0x20 ? '?' : ch;
        }
        Log::Error("Web page address refused: '" + shown + "' (only http:// and https:// pages)");
        return false;
    }
    return OpenChecked(address);
}

bool Device::OpenChecked(const std::string& address) {
    // The opener is copied under the lock and called after it is released, so one that calls
    // SetUrlOpener itself does not lock the same mutex twice.
    UrlOpener opener;
    {
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
    }
    if (opener) return opener(address);
    if (const Application* app = Application::Current(); app && app->Options().headless) {
        Log::Info("Headless run: not opening the web page " + address);
        // Counts as handed on, so callers take the same path as in a run with a window.
        return true;
    }
    return SdlOpen(address);
}

// Works on the bytes of the absolute, normalised path, so each byte of a multi-byte character gets
// its own escape. '?', '#' and '%' are escaped too; left plain, a '?' in a file name would start
// the query.
std::string Device::FileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : std::filesystem::absolute(file).lexically_normal().generic_string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += ch;
        } else {
            url += '%';
            // High four bits first: a space (0x20) becomes "%20".
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

bool Device::OpenDataPage(std::string_view relativePath, std::string_view query) {
    if (!AssetPath::IsSafe(relativePath)) {
        Log::Error("Data page refused: '" + std::string(relativePath) +
                   "' (it must be a path inside the data folder)");
        return false;
    }
    std::string address = FileUrl(world_.DataDir() / std::string(relativePath));
    // The query is added after the path was encoded and goes in as it is, so the caller has to
    // pass it already encoded.
    if (!query.empty()) {
        address += '?';
        address += query;
    }
    return OpenChecked(address);
}

void Device::SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(gOpenerMutex);
    gOpener = std::move(opener);
}

void Device::KeepScreenAwake(bool awake) {
    keepAwake_ = awake;
    // The hint covers a video subsystem started later; the calls the one running now.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

void Device::SetFullscreen(bool on) {
    if (fullscreenHandler_) {
        // With a handler the flag changes only when the handler reports success, so a refused
        // change leaves Fullscreen() at the old state.
        if (fullscreenHandler_(on)) fullscreen_ = on;
    } else {
        fullscreen_ = on;
    }
}

void Device::CollectMemory() {
    // Loaded templates, sprites and clips stay cached for the run (they are loaded by name and
    // asked for again on every visit of a scene); the collection only gives freed heap back.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
