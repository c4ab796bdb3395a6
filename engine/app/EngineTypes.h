#pragma once
// Registers every engine component type (render, UI, physics, animation, audio) and resource
// loader (sprites, audio clips) by name, so scene and template files can use them before any
// system that would register them lazily exists. The Application does it on construction; tests
// that read files without an Application call it themselves. Calling it again does nothing.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
