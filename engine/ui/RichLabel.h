#pragma once
// A label that interprets rich-text markup (<b>, <color=#rrggbb>, <size=N>; engine/ui/RichText.h).
// Everything else is as for Label.
//
// Default object name of a rich label: "Text" (the caption of buttons, the text of input
// fields).

#include "engine/ui/Label.h"

namespace engine {

class RichLabel : public Label {
public:
    static constexpr const char* kDefaultName = "Text";
    static void Register();

    RichLabel() { rich_ = true; }
};

}  // namespace engine
