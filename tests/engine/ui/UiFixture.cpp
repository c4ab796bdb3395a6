/*
 * Sets up the world that the UI tests run in and turns pointer events into text they can compare.
 * The constructor registers the component types, builds the canvas and dispatcher, then steps one
 * frame before a test body starts. Record subscribes to an object's events and appends to the
 * shared log, using KindName for the second half of each entry.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/ui/PointerCallbacks.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

namespace ui_test {

UiTest::UiTest() {
    engine::RegisterUiComponents();
    canvas = engine::UIFactory::CreateCanvas(h.World(), {"Bottom", "Middle", "Top", "System"});
    dispatcher = engine::UIFactory::CreateDispatcher(h.World());
    h.Step();
}

engine::Vec2 UiTest::PointOf(const engine::GameObject& o, engine::Vec2 fraction) {
    const engine::RectTransform& rt = *engine::RectTransform::Of(o);
    const engine::UIRect r = rt.LocalRect();
    return rt.LocalToWindow({r.x + r.width * fraction.x, r.y + r.height * fraction.y});
}

const char* KindName(engine::UIPointerEventKind kind) {
    using K = engine::UIPointerEventKind;
    switch (kind) {
        case K::Press:
            return "Press";
        case K::Release:
            return "Release";
        case K::Click:
            return "Click";
        case K::Enter:
            return "Enter";
        case K::Exit:
            return "Exit";
        case K::BeginDrag:
            return "BeginDrag";
        case K::Drag:
            return "Drag";
        case K::EndDrag:
            return "EndDrag";
        case K::Scroll:
            return "Scroll";
    }
    return "?";
}

void UiTest::Record(engine::GameObject& o) {
    auto& callbacks = engine::PointerCallbacks::On(o);
    using K = engine::UIPointerEventKind;
    for (K kind : {K::Press, K::Release, K::Click, K::Enter, K::Exit}) {
        // Copies the name because the callback runs after Record has returned. It keeps a pointer
        // to the fixture, whose log it fills.
        callbacks.Add(kind, [this, name = o.Name()](const engine::UIPointerEvent& e) {
            log.push_back(name + ":" + KindName(e.kind));
        });
    }
}

}  // namespace ui_test
