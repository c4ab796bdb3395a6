#include "engine/ui/RichInputField.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace engine {

void RichInputField::Register() {
    auto r = RegisterComponent<RichInputField>("RichInputField");
    RegisterSelectableFields<RichInputField>(r);
    // The same fields as InputField (its registration holds the member pointers).
    for (const FieldInfo& f : ComponentType::Of<InputField>().fields) {
        if (!r.Type().FindField(f.name)) r.Type().fields.push_back(f);
    }
}

}  // namespace engine
