#pragma once
// An input field whose text component is a rich label, so markup in the text is shown styled.
// Behaviour and parts are those of InputField ("Placeholder", and "Text" as a RichLabel).

#include "engine/ui/InputField.h"

namespace engine {

class RichInputField : public InputField {
public:
    static void Register();
};

}  // namespace engine
