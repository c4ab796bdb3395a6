#include "engine/assets/ObjectTemplate.h"

#include <pugixml.hpp>

#include <unordered_map>

#include "engine/assets/AssetAddress.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectTreeReader.h"

namespace engine {

namespace {
// Marks a template's holder. The world flags a component as destroyed before it frees anything,
// so a holder whose marker is gone is being destroyed right now: a template can lose its last
// user inside that (its own tree may hold a reference to it) and must not destroy it again.
class TemplateHolderMark final : public Component {};
}  // namespace

// The parsed file, made on a worker thread; the tree itself is built on the main thread.
struct ObjectTemplate::Source {
    std::string text;
    pugi::xml_document doc;
};

ObjectTemplate::ObjectTemplate(World& world, std::string name)
    : name_(std::move(name)), holder_(world.CreateTemplateRoot("Template " + name_)) {
    holder_->AddComponent<TemplateHolderMark>();
}

ObjectTemplate::~ObjectTemplate() {
    // A template outliving its world finds an empty handle here (the world destroys its templates
    // before its services).
    GameObject* holder = holder_.Get();
    if (holder && holder->GetComponent<TemplateHolderMark>())
        holder->GetWorld().DestroyImmediate(holder);
}

GameObject* ObjectTemplate::Root() const {
    GameObject* holder = holder_.Get();
    return holder && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
}

std::vector<GameObject*> ObjectTemplate::Roots() const {
    GameObject* holder = holder_.Get();
    return holder ? holder->Children() : std::vector<GameObject*>{};
}

GameObject* ObjectTemplate::Instantiate(GameObject* parent) const {
    GameObject* root = Root();
    if (!root) {
        Log::Error("Template '" + name_ + "' holds no object to instantiate");
        return nullptr;
    }
    return root->GetWorld().Instantiate(*root, parent);
}

ResourceLoaderDef<ObjectTemplate, ObjectTemplate::Source> ObjectTemplate::LoaderDef() {
    return {
        .typeName = "object template",
        .extensions = {".xml"},
        .prepare = [](const ResourceFile& file) -> std::shared_ptr<Source> {
            auto source = std::make_shared<Source>();
            source->text.assign(file.bytes.begin(), file.bytes.end());
            const pugi::xml_parse_result parsed =
                source->doc.load_buffer(source->text.data(), source->text.size());
            if (!parsed) {
                Log::Error(file.displayPath + ": not a readable XML file (" + parsed.description() +
                           " at byte " + std::to_string(parsed.offset) + ")");
                return nullptr;
            }
            return source;
        },
        .finish = [](std::shared_ptr<Source> source, const ResourceFile& file,
                     World& world) -> std::shared_ptr<ObjectTemplate> {
            // Templates under construction, by file: a template that refers to itself (directly
            // or through others) gets the one being built instead of reading it again forever.
            static std::unordered_map<std::string, std::weak_ptr<ObjectTemplate>> building;
            const std::string key = file.bundle + ":" + file.name;
            if (auto it = building.find(key); it != building.end()) {
                if (auto t = it->second.lock()) return t;
            }
            std::string shownName = file.name;
            if (shownName.size() > 4 && shownName.ends_with(".xml"))
                shownName.resize(shownName.size() - 4);
            auto tmpl = std::make_shared<ObjectTemplate>(world, file.bundle + ":" + shownName);
            building[key] = tmpl;
            const TreeReadResult result =
                ObjectTreeReader::ReadNode(world, source->doc.document_element(), source->text,
                                           file.displayPath, *tmpl->Holder(), file.bundle);
            building.erase(key);
            tmpl->errors_ = result.errors;
            if (result.roots.empty()) {
                Log::Error(file.displayPath + ": the template holds no <object>");
                return nullptr;
            }
            return tmpl;
        },
    };
}

}  // namespace engine
