#pragma once
// Reads object trees from XML: the format shared by scene files and object templates.
//
//   <scene>                                 (or <template>; the root element's name is free)
//     <object name="Spawner" tag="Untagged" active="true" id="spawner"
//             position="0 1.5 0" rotation="0" scale="1 1 1">
//       <component type="Mover" speed="2" target="@goal" enabled="true">
//         <list field="waypoints"><item>0 0</item><item>1 2</item></list>
//       </component>
//       <object name="Child"> ... </object>
//     </object>
//     <object name="Goal" id="goal"/>
//   </scene>
//
// - `type` names a registered component type (engine::RegisterComponent); every other attribute of
//   <component> is a field of that type, except `enabled`.
// - `id` is local to the file; "@id" refers to that object, "@id/TypeName" to its first component
//   of that type. References resolve after the whole file is read, so they may point forward.
// - Unknown element kinds, component types, fields and ids, and malformed values are reported as
//   "<file>:<line>: <what>" at error level; the rest of the file is still read.
// - A file must be well-formed UTF-8 (texts of labels come from it): one that is not is refused
//   whole, as XML that cannot be read is, with "<file>:<line>: ... not valid UTF-8".
// - Objects nest at most kMaxDepth levels (a top-level object is level 1). A deeper <object> is
//   reported with its line and left out, with everything inside it: reading, waking, copying and
//   drawing all walk the tree, and a file must not be able to take them arbitrarily deep.

#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace engine {

class GameObject;
class World;

struct TreeReadResult {
    std::vector<GameObject*> roots;  // the top-level objects, in file order
    int errors = 0;                  // problems reported while reading
    bool parsed = false;             // false when the XML itself could not be read
};

class ObjectTreeReader {
public:
    // Far beyond any real scene or template (the shipped ones nest 4 deep).
    static constexpr int kMaxDepth = 64;

    // Builds the objects of `xmlText` (called `fileName` in messages) under `holder`, which should
    // be a template root (World::CreateTemplateRoot) so that nothing wakes while fields and
    // references are still being set. `bundle` is handed to field readers (asset references).
    static TreeReadResult Read(World& world, std::string_view xmlText, const std::string& fileName,
                               GameObject& holder, std::string_view bundle = {});
    static TreeReadResult ReadFile(World& world, const std::string& path, GameObject& holder,
                                   std::string_view bundle = {});
    // The same from an already parsed document; `text` is the source for line numbers.
    static TreeReadResult ReadNode(World& world, const pugi::xml_node& root, std::string_view text,
                                   const std::string& fileName, GameObject& holder,
                                   std::string_view bundle = {});
};

}  // namespace engine
