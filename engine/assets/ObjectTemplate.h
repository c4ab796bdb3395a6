#pragma once
// An object template: an object tree read from an XML file (the format of
// engine/scene/ObjectTreeReader.h) into an inactive template holder (World::CreateTemplateRoot),
// where it never wakes; Instantiate copies it into the scene. Loaded through Assets (from a
// bundle or as a built-in resource, files "<name>.xml"); the template is kept alive by whoever
// holds its shared_ptr, and its holder is destroyed with the last of them.
//
// A template file normally holds one top-level object (the prefab); Root() is the first one.
// Asset references in the file ("icon:SunDaisy", "Shooter") are resolved while it is read, in
// the template's own bundle when they name none.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceLoader.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class World;

class ObjectTemplate {
public:
    ObjectTemplate(World& world, std::string name);
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    // "bundle:name" (or "builtin:path") of the file it was read from.
    const std::string& Name() const { return name_; }
    // The inactive holder the file's top-level objects live under.
    GameObject* Holder() const { return holder_.Get(); }
    // The first top-level object; nullptr when the file held none or the world is gone.
    GameObject* Root() const;
    std::vector<GameObject*> Roots() const;
    // Problems reported while the file was read (unknown components, fields, references, ...).
    int Errors() const { return errors_; }

    // A live copy of Root() under `parent` (a scene root when nullptr); its components wake in
    // tree order once the whole copy exists. nullptr, with an error in the log, when empty.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

    // The loader Assets uses for this type (files ".xml"; parsed on a worker, built on the main
    // thread).
    struct Source;
    static ResourceLoaderDef<ObjectTemplate, Source> LoaderDef();

private:
    std::string name_;
    ObjectRef holder_;
    int errors_ = 0;
};

}  // namespace engine
