#pragma once
// Implemented by UI components that draw something that is not a graphic of its own and must
// lie over the element's children (an input field's caret and composition underline).

namespace engine {

struct UIDrawContext;

class UIDrawHook {
public:
    virtual ~UIDrawHook() = default;
    virtual void DrawOverChildren(const UIDrawContext& context) const = 0;
};

}  // namespace engine
