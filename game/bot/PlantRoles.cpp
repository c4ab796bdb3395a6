/*
 * Works out what each plant is good for from the game's data instead of a hand-written table. Read
 * goes through the plant list, opens each plant's template and lets ReadBehaviour pick a role from
 * the components found there; for a shooter, ReadBullet opens the template of each bullet it
 * fires. A template that fails to load is logged and leaves defaults behind, so one bad file does
 * not stop the rest. The finished roles are kept by plant id for Find.
 */
#include "game/bot/PlantRoles.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "engine/assets/DataFile.h"
#include "engine/core/Log.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PlantInfo.h"

namespace game {
namespace {

constexpr float kDefaultShootInterval = 1.5f;  // AttackPlant's own default
constexpr float kDefaultSunCd = 10.0f;         // ProductionSun's defaults
constexpr float kDefaultSunNum = 25.0f;
constexpr float kDefaultArmSeconds = 5.0f;  // PotatoMine's

// A template's root object, or an empty node after logging why.
pugi::xml_node ReadTemplate(const std::filesystem::path& file, pugi::xml_document& doc) {
    // The caller supplies the document because the returned node is only a handle into it and is
    // valid no longer than the document lives. The text may go at the end of this function, since
    // load_buffer parses its own copy.
    std::string text;
    std::string error;
    if (!engine::DataFile::ReadText(file, text, error)) {
        engine::Log::Warning("Autoplay: " + file.string() + " cannot be read (" + error + ")");
        return {};
    }
    if (!doc.load_buffer(text.data(), text.size())) {
        engine::Log::Warning("Autoplay: " + file.string() + " is not a template");
        return {};
    }
    return doc.child("template").child("object");
}

// Gives the first component of that type, or an empty node. An empty node tests as false and has
// no children, so a failed template can be passed in without a check.
pugi::xml_node Component(pugi::xml_node object, std::string_view type) {
    for (pugi::xml_node c : object.children("component")) {
        if (type == c.attribute("type").as_string()) return c;
    }
    return {};
}

// "prefab/component:BerryBullet" → <data>/bundles/prefab/component/BerryBullet.xml
std::filesystem::path TemplateFile(const std::filesystem::path& dataDir, std::string_view ref,
                                   std::string_view defaultBundle) {
    // The part before the colon names the bundle; without a colon the default applies. With
    // "prefab/plants" as default, "Pea" leads to bundles/prefab/plants/Pea.xml.
    const size_t colon = ref.find(':');
    const std::string_view bundle =
        colon == std::string_view::npos ? defaultBundle : ref.substr(0, colon);
    const std::string_view name = colon == std::string_view::npos ? ref : ref.substr(colon + 1);
    return dataDir / "bundles" / std::string(bundle) / (std::string(name) + ".xml");
}

// These defaults also stand for a bullet whose template or BaseBullet is missing: harm 1, flying
// straight, with no effects.
struct Bullet {
    float atk = 1.0f;
    bool track = false;
    bool parabola = false;
    bool slows = false;
    bool burns = false;
    bool pierces = false;
};

Bullet ReadBullet(const std::filesystem::path& dataDir, std::string_view ref) {
    Bullet b;
    pugi::xml_document doc;
    const pugi::xml_node root = ReadTemplate(TemplateFile(dataDir, ref, "prefab/component"), doc);
    const pugi::xml_node base = Component(root, "BaseBullet");
    if (!base) return b;
    b.atk = base.attribute("atk").as_float(1.0f);
    const std::string move = base.attribute("moveType").as_string("Line");
    b.track = move == "Track";
    b.parabola = move == "Parabola";
    b.pierces = base.attribute("isPenetrate").as_bool(false);
    if (const pugi::xml_node buff = Component(root, "BuffBullet")) {
        for (pugi::xml_node item :
             buff.find_child_by_attribute("list", "field", "buffTypes").children("item")) {
            const std::string type = item.text().as_string();
            // Each flag is or-ed with its earlier value, so a later item of another type does not
            // clear it and a bullet can both slow and burn.
            b.slows = b.slows || type == "Freeze";
            b.burns = b.burns || type == "Fire";
        }
    }
    return b;
}

// The order of the tests decides the role when a plant has several of these components: attacking
// comes first, then making sun, then the mine, then the converter. A plant with none of them keeps
// the role it came with.
void ReadBehaviour(const std::filesystem::path& dataDir, pugi::xml_node root, PlantRole& role) {
    const pugi::xml_node attack = Component(root, "AttackPlant");
    const pugi::xml_node sun = Component(root, "ProductionSun");
    // Read before the role is chosen, so a shooter that also makes sun keeps its income. With the
    // defaults, 25 sun every 10 seconds gives 2.5 a second.
    if (sun) {
        role.sunPerSecond = sun.attribute("num").as_float(kDefaultSunNum) /
                            sun.attribute("cd").as_float(kDefaultSunCd);
    }
    if (attack) {
        role.role = PlantRole::Role::Shooter;
        const float interval =
            attack.attribute("shootIntervalTime").as_float(kDefaultShootInterval);
        // The harm of all listed bullets is added up, so a bullet listed twice counts twice.
        float volley = 0.0f;
        for (pugi::xml_node item :
             attack.find_child_by_attribute("list", "field", "bullets").children("item")) {
            const Bullet b = ReadBullet(dataDir, item.text().as_string());
            volley += b.atk;
            if (b.track) role.reach = PlantRole::Reach::AnyRow;
            // Near replaces only Row, while a tracking bullet sets AnyRow whatever was there, so
            // in a mixed volley the widest reach wins in either order.
            if (b.parabola && role.reach == PlantRole::Reach::Row)
                role.reach = PlantRole::Reach::Near;
            role.slows = role.slows || b.slows;
            role.burns = role.burns || b.burns;
            role.pierces = role.pierces || b.pierces;
        }
        // Two bullets of harm 1 at an interval of 1.5 give 2 / (2 * 1.5), about 0.67 a second. An
        // interval of zero or less gives 0 instead of a division by zero.
        role.dps = interval > 0.0f ? volley / (2.0f * interval) : 0.0f;
    } else if (sun) {
        role.role = PlantRole::Role::Producer;
    } else if (const pugi::xml_node mine = Component(root, "PotatoMine")) {
        role.role = PlantRole::Role::Mine;
        role.armSeconds = mine.attribute("waitGrowUpTime").as_float(kDefaultArmSeconds);
    } else if (Component(root, "BuffPlant")) {
        role.role = PlantRole::Role::Converter;
    }
}

}  // namespace

// When two entries share an id, the later one replaces the earlier.
PlantRoles::PlantRoles(std::vector<PlantRole> roles) {
    for (PlantRole& r : roles)
        roles_[r.id] = r;
}

// Needs GameDataMgr's plant list to be loaded already, since an empty list gives an empty table.
PlantRoles PlantRoles::Read(const std::filesystem::path& dataDir) {
    std::vector<PlantRole> roles;
    for (const auto& info : GameDataMgr::Instance().plantData.plantInfoList) {
        PlantRole role;
        role.id = info->id;
        role.cost = info->costSun;
        role.hp = info->hp;
        role.cd = info->cd;
        // Declared inside the loop and ahead of root, so that it outlives the nodes ReadBehaviour
        // walks through.
        pugi::xml_document doc;
        const pugi::xml_node root =
            ReadTemplate(TemplateFile(dataDir, info->prefab, "prefab/plants"), doc);
        // Without a template the plant is still listed with its id, cost, hit points and cooldown,
        // so Find knows it even though its behaviour is unknown.
        if (root) ReadBehaviour(dataDir, root, role);
        roles.push_back(role);
    }
    return PlantRoles(std::move(roles));
}

// The pointer leads into this object's own table, so it must not be used after the PlantRoles is
// gone. An unknown id gives null, which callers have to check.
const PlantRole* PlantRoles::Find(int plantId) const {
    auto it = roles_.find(plantId);
    return it == roles_.end() ? nullptr : &it->second;
}

}  // namespace game
