/*
 * Registers the rich label's fields, which are all inherited members.
 */
#include "engine/ui/RichLabel.h"

namespace engine {

void RichLabel::Register() {
    RegisterComponent<RichLabel>("RichLabel")
        .Field<std::string>("text", &RichLabel::text)
        .Field<float>("fontSize", &RichLabel::fontSize)
        .Field<TextAnchor>("alignment", &RichLabel::alignment)
        .Field<bool>("bold", &RichLabel::bold)
        .Field<bool>("wrap", &RichLabel::wrap)
        .Field<float>("lineSpacing", &RichLabel::lineSpacing)
        .Field<TextFit>("fit", &RichLabel::fit)
        .Field<float>("minFontScale", &RichLabel::minFontScale)
        .Field<Color>("color", &RichLabel::color)
        .Field<bool>("raycastTarget", &RichLabel::raycastTarget);
}

}  // namespace engine
