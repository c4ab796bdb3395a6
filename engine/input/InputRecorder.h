#pragma once
// Writes what reaches a world's Input, whoever fed it (the window, an --input script, a bot,
// tests), as an input script (InputScript.h) that --input plays back: the same events in the
// same frames, in the order they were fed, at the same design-space points.
//
//   engine::InputRecorder recorder(world, "run.txt", "# --seed 7 --fixed-dt 0.02");
//
// The file starts with the given header lines (each should start with '#'). A frame's events are
// written when its Input phase begins (Input::Observer), and what is left when the recorder goes
// away; each frame's lines are flushed, so a run that ends abruptly keeps what it had played.
// Within a frame the lines say what the frame sees in as few events as that takes: a press and a
// release of the primary or secondary button at one point become "tap" or "rtap", a key pressed
// and released becomes "key", moves that nothing follows but another move are dropped, and so is
// a move to the point of the button event that follows it. Text being composed by an input
// method is not recorded (it shows in a field but types nothing), nor are line breaks inside
// typed text (a script line cannot hold them; logged once). Pointer points are written in design
// pixels (ScreenView, as it stands when they are fed: after a resize, against the new size):
// with a fixed window size, as headless runs have, they read back exactly. The window's focus,
// visibility and size changes are recorded as "focus out" / "focus in", "hide" / "show" and
// "resize W H".

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace engine {

class World;

class InputRecorder : public Input::Observer {
public:
    // Opens `path` for writing (replacing it) and starts listening to the world's Input. A file
    // that cannot be opened is logged as an error; Ok() then says false and nothing is written.
    // The recorder must go before its world does.
    InputRecorder(World& world, const std::string& path, const std::string& header);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Ok() const { return ok_; }
    const std::string& Path() const { return path_; }

    void OnFed(const Input::Fed& fed) override;
    void OnFrameInput() override;

private:
    void Flush();

    World& world_;
    Input& input_;
    std::string path_;
    std::ofstream out_;
    bool ok_ = false;
    bool observing_ = false;
    bool warnedLineBreak_ = false;
    std::vector<InputScript::Event> pending_;  // fed since the last Input phase
};

}  // namespace engine
