/*
 * Plays the game by itself through BotPointer's input. BeginFrame first carries on a running drag
 * or placement, then asks Look which screen is up and calls that screen's method. Such a method
 * takes at most one step and returns whether it acted, which picks the pause before the next look.
 * target_ is the stage to play and entered_ the one whose battle was last seen; StageList compares
 * them to move on. The plant roles and the strategy are made when first needed and kept from
 * battle to battle.
 */
#include "game/bot/AutoplayBot.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ScreenView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/battle/GameMain.h"
#include "game/battle/SunManager.h"
#include "game/bot/BattleView.h"
#include "game/bot/BotPointer.h"
#include "game/bot/StageRun.h"
#include "game/core/EventCenter.h"
#include "game/data/PlayerPlantManager.h"
#include "game/data/SettingManager.h"
#include "game/data/StageManager.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/GetNewPlantPanel.h"
#include "game/ui/RenamePanel.h"
#include "game/ui/StageItem.h"
#include "game/ui/StagePanel.h"

namespace game {
namespace {

constexpr int kPlaceFrames = 30;      // frames a tapped card's plant may take to arrive
constexpr int kDragFrames = 10;       // frames a drag of the stage list takes
constexpr float kDragReach = 300.0f;  // design pixels one drag moves the list at most
// Where the secondary button lets go of a plant: the yard right of the lawn, on nothing that
// listens.
constexpr engine::Vec2 kLetGoPoint{1700.0f, 540.0f};

engine::GameObject* Descendant(const engine::Component* panel, const char* name) {
    return panel != nullptr ? panel->Object().FindDescendant(name) : nullptr;
}

// The middle of a UI element in design pixels, visible or not.
std::optional<engine::Vec2> Middle(engine::World& world, const engine::GameObject& object) {
    engine::RectTransform* rect = engine::RectTransform::Of(object);
    if (rect == nullptr) return std::nullopt;
    return engine::ScreenView::Of(world).WindowToDesign(
        rect->LocalToWindow(rect->LocalRect().Center()));
}

}  // namespace

AutoplayBot::AutoplayBot(GameOptions::Strategy strategy, GameOptions::StageSpan stages)
    : strategy_(strategy), stages_(stages), target_(stages.first) {}

// The listener captures this, so it has to be removed before the bot is gone. The callback is kept
// in onGameBegin_ so that the same one can be handed to the removal.
AutoplayBot::~AutoplayBot() {
    EventCenter::Instance().RemoveEventListener(E_EventType::E_GAME_BEGIN, onGameBegin_);
}

void AutoplayBot::Init(engine::World& world, const engine::AppOptions& /*options*/) {
    pointer_ = std::make_unique<BotPointer>(world);
    // world is held by reference and must outlive this listener.
    onGameBegin_ = Callback<>([this, &world] { wavesBeganAt_ = world.Time().time; });
    EventCenter::Instance().AddEventListener(E_EventType::E_GAME_BEGIN, onGameBegin_);
}

// Searches exactly two levels below the canvas, layers and then their children, and returns the
// first active object carrying a T. A panel nested deeper is not found. The canvas is looked up
// again on each call until there is one, then remembered.
template <class T>
T* AutoplayBot::Panel(engine::World& world) {
    if (!canvas_) {
        // The UI is the game's to make; until it has, there is no panel.
        canvas_ = world.FindComponent<engine::Canvas>();
        if (!canvas_) return nullptr;
    }
    for (engine::GameObject* layer : canvas_->Object().Children()) {
        for (engine::GameObject* child : layer->Children()) {
            if (!child->ActiveInHierarchy()) continue;
            if (T* panel = child->GetComponent<T>()) return panel;
        }
    }
    return nullptr;
}

// The order of the tests decides when several panels are open: naming comes before everything, and
// in a battle an end panel comes before the card panel. Battle is what remains when none of these
// is up. A card panel that is already starting gives None, so the bot waits instead of tapping it
// again.
AutoplayBot::Screen AutoplayBot::Look(engine::World& world) {
    if (Panel<RenamePanel>(world) != nullptr) return Screen::Naming;
    if (GameMain::Instance() != nullptr) {
        if (Panel<GameOverPanel>(world) != nullptr || Panel<GetNewPlantPanel>(world) != nullptr)
            return Screen::EndPanel;
        if (const GamePanel* cards = Panel<GamePanel>(world)) {
            return cards->Starting() ? Screen::None : Screen::CardSelection;
        }
        return Screen::Battle;
    }
    if (Panel<StagePanel>(world) != nullptr) return Screen::StageList;
    if (Panel<BeginPanel>(world) != nullptr) return Screen::Title;
    return Screen::None;
}

void AutoplayBot::BeginFrame(engine::World& world) {
    if (world.QuitRequested()) return;
    // A pause the bot did not make (it makes none) is the player's: nothing moves until it ends.
    if (world.Time().timeScale <= 0.0f) return;
    const double now = world.Time().time;

    if (!drag_.empty()) {
        // One step of the stage list's drag a frame, then the release where it ended.
        const engine::Vec2 at = drag_.front();
        drag_.erase(drag_.begin());
        if (drag_.empty()) {
            pointer_->Up(at);
        } else {
            pointer_->Move(at);
        }
        // Pushed on with every step, so the settling time counts from the release.
        nextActionAt_ = now + kSettleSeconds;
        return;
    }

    // Comes before the pause check below, so a placement is followed up every frame until it is
    // done or given up.
    if (placing_) {
        Placing(world);
        return;
    }
    if (now < nextActionAt_) return;
    const Screen screen = Look(world);
    if (screen != screen_) {
        screen_ = screen;
        screenSince_ = now;
    }
    // Compares the controller object, not the stage id, so playing the same stage again still
    // counts as a new battle.
    if (GameMain* main = GameMain::Instance(); main != nullptr && battleSeen_.Get() != main) {
        // A new battle: what the last one planned is forgotten.
        battleSeen_ = main;
        entered_ = StageManager::Instance().StageId();
        // A negative value means the waves have not begun; Battle does nothing until the
        // E_GAME_BEGIN listener stores a time.
        wavesBeganAt_ = -1.0;
        placing_.reset();
        if (battle_) battle_->NewBattle();
    }
    // The same screen must have been seen for kSettleSeconds before the bot acts on it; a
    // different result from Look restarts the wait.
    if (now - screenSince_ < kSettleSeconds) return;

    bool acted = false;
    switch (screen) {
        case Screen::Naming:
            acted = Naming(world);
            break;
        case Screen::Title:
            acted = Title(world);
            break;
        case Screen::StageList:
            acted = StageList(world);
            break;
        case Screen::CardSelection:
            acted = CardSelection(world);
            break;
        case Screen::Battle:
            acted = Battle(world);
            break;
        case Screen::EndPanel:
            acted = EndPanel(world);
            break;
        case Screen::None:
            break;
    }
    // A look costs a little: after an action the hand rests, and with nothing to do the bot looks
    // again a moment later.
    nextActionAt_ = now + (acted ? kActionSeconds : kLookSeconds);
}

// Returns false when there is no control or the pointer finds no point for it. Callers pass this
// on as "not acted" and try again later; StageList takes it as the cue to drag.
bool AutoplayBot::TapControl(const engine::GameObject* control) {
    if (control == nullptr) return false;
    const auto at = pointer_->Control(*control);
    if (!at) return false;
    pointer_->Tap(*at);
    return true;
}

// One step per call: tap the field, type the name, confirm. A tap that finds no control leaves
// namingStep_ unchanged, so the next look repeats it.
bool AutoplayBot::Naming(engine::World& world) {
    const RenamePanel* panel = Panel<RenamePanel>(world);
    switch (namingStep_) {
        case 0:
            if (!TapControl(Descendant(panel, "Input"))) return false;
            namingStep_ = 1;
            return true;
        case 1:
            pointer_->Type(kPlayerName);
            namingStep_ = 2;
            return true;
        default:
            if (!TapControl(Descendant(panel, "btnOK"))) return false;
            namingStep_ = 0;  // should the panel stay (a refused name), start over
            return true;
    }
}

bool AutoplayBot::Title(engine::World& world) {
    if (target_ > stages_.last) return false;
    return TapControl(Descendant(Panel<BeginPanel>(world), "btnBegin"));
}

bool AutoplayBot::StageList(engine::World& world) {
    // Counts the stage as done however its battle ended. With stages 3 to 5, coming back from 3
    // makes target_ 4; coming back from 5 makes it 6, past the last, and the bot stops tapping.
    if (entered_ == target_) ++target_;  // back from its battle
    if (target_ > stages_.last) return false;
    const StagePanel* panel = Panel<StagePanel>(world);
    const StageItem* item = nullptr;
    for (const StageItem* entry : panel->Object().GetComponentsInChildren<StageItem>()) {
        if (entry->StageId() == target_) item = entry;
    }
    if (item == nullptr) {
        StageRun::Fail(world, "autoplay: stage " + std::to_string(target_) +
                                  " is not in the stage list (the profile has passed stage " +
                                  std::to_string(StageMapUtils::GetPlayerStageId()) + ")");
        return false;
    }
    if (TapControl(&item->Object())) return true;
    // Outside the list's view: drag the list towards it.
    const engine::ScrollView* scroll = panel->Object().GetComponentInChildren<engine::ScrollView>();
    const auto entry = Middle(world, item->Object());
    const auto view = scroll != nullptr ? Middle(world, scroll->Object()) : std::nullopt;
    if (!entry || !view) return false;
    // An entry 500 pixels from the view's middle gives 300 here, so the pointer travels 30 a frame
    // the opposite way. The next look tries the tap again and drags once more if the entry is
    // still out of reach.
    const float dy = std::clamp(entry->y - view->y, -kDragReach, kDragReach);
    pointer_->Down(*view);
    // BeginFrame plays these points one a frame: the first nine are moves, the tenth is where the
    // pointer is released.
    for (int i = 1; i <= kDragFrames; ++i) {
        drag_.push_back({view->x, view->y - dy * static_cast<float>(i) / kDragFrames});
    }
    return true;
}

// Brings the bar to the chosen hand with one tap per call: unwanted cards first, then missing
// ones, then the start button. With 1 and 4 in the bar and a hand of 1 and 2, the calls tap 4,
// then 2, then start. The bar is read afresh each time, so a tap that had no effect is repeated.
bool AutoplayBot::CardSelection(engine::World& world) {
    const GamePanel* panel = Panel<GamePanel>(world);
    const std::vector<int>& owned = PlayerPlantManager::Instance().PlayerPlants();
    std::vector<const engine::GameObject*> cards;
    for (int id : owned) {
        const engine::GameObject* card = Descendant(panel, ("card_" + std::to_string(id)).c_str());
        if (card == nullptr) return false;  // still being dealt
        cards.push_back(card);
    }
    if (!roles_) roles_ = PlantRoles::Read(world.DataDir());
    if (!battle_) battle_ = std::make_unique<BattleStrategy>(strategy_, *roles_);
    // With cardNum 8 and 5 plants owned, a hand of 5 is asked for.
    const int size = std::min(panel->cardNum, static_cast<int>(owned.size()));
    const std::vector<int> hand = battle_->ChooseHand(owned, size);
    // cards runs parallel to owned, so an id's place in one is its index in the other. An id that
    // is not owned gives null, which TapControl turns into false.
    auto cardOf = [&](int id) {
        const auto it = std::find(owned.begin(), owned.end(), id);
        return it == owned.end() ? nullptr : cards[static_cast<size_t>(it - owned.begin())];
    };
    std::vector<int> bar;
    for (const auto& [id, card] : panel->CardTop())
        bar.push_back(id);
    for (int id : bar) {
        if (std::find(hand.begin(), hand.end(), id) == hand.end()) return TapControl(cardOf(id));
    }
    for (int id : hand) {
        if (std::find(bar.begin(), bar.end(), id) == bar.end()) return TapControl(cardOf(id));
    }
    if (!TapControl(Descendant(panel, "btnBegin"))) return false;
    std::string line = "autoplay: hand";
    for (int id : hand)
        line += ' ' + std::to_string(id);
    engine::Log::Info(line);
    return true;
}

bool AutoplayBot::Battle(engine::World& world) {
    if (wavesBeganAt_ < 0.0) return false;  // the opening: nothing to do yet
    if (!roles_) roles_ = PlantRoles::Read(world.DataDir());
    // Made here too, for a battle reached without passing through CardSelection.
    if (!battle_) battle_ = std::make_unique<BattleStrategy>(strategy_, *roles_);
    const auto view = BattleView::Read(world, *pointer_, wavesBeganAt_, sight_);
    if (!view) return false;
    // While a placement is under way BeginFrame does not get as far as this method, so a plant
    // held now belongs to no plan and would get in the way of the next one.
    if (view->holding && !view->dragMode && strategy_ != GameOptions::Strategy::Idle) {
        pointer_->RightTap(kLetGoPoint);  // a plant nobody planned for
        return true;
    }
    const BotAction a = battle_->Decide(*view);
    switch (a.kind) {
        case BotAction::Kind::None:
            return false;
        case BotAction::Kind::Tap:
            pointer_->Tap(a.at);
            return true;
        case BotAction::Kind::Plant:
            if (view->dragMode) {
                // Drag mode only presses here; Placing moves to the cell and releases. Click mode
                // taps the card now and the cell later.
                pointer_->Down(a.at);
            } else {
                pointer_->Tap(a.at);
            }
            // Counted in frames, not seconds: placed at frame 1000, the deadline is 1030 and the
            // plant is late from frame 1031.
            placing_ = Placement{.action = a, .deadline = world.Time().frameCount + kPlaceFrames};
            return true;
    }
    return false;
}

bool AutoplayBot::Placing(engine::World& world) {
    if (GameMain::Instance() == nullptr) {
        placing_.reset();
        return false;
    }
    const BotAction& a = placing_->action;
    // Lateness matters only while no plant is held; one that arrives after the deadline but before
    // the bot gives up is still placed.
    const bool late = world.Time().frameCount > placing_->deadline;
    const bool holding = BattleView::Holding();
    if (SettingManager::Instance().isDragMapCard) {
        // Tested first so that the move and the release go out in separate frames: the branch that
        // sets moved cannot also release.
        if (placing_->moved) {
            pointer_->Up(a.cell);
            Trace(world, a);
            placing_.reset();
        } else if (holding) {
            pointer_->Move(a.cell);
            placing_->moved = true;
        } else if (late) {
            pointer_->Up(a.at);  // the card never gave its plant: let go where it was pressed
            placing_.reset();
        }
        return true;
    }
    if (holding) {
        pointer_->Tap(a.cell);
        Trace(world, a);
        placing_.reset();
        // BeginFrame returns straight after Placing and skips its own pacing line, so the rest
        // after this tap is set here.
        nextActionAt_ = world.Time().time + kActionSeconds;
    } else if (late) {
        placing_.reset();  // the card did not take the tap
    }
    return true;
}

void AutoplayBot::Trace(engine::World& world, const BotAction& a) const {
    char line[160];
    // The time runs from the start of the waves, not of the battle scene. A line too long for the
    // buffer is cut off, not written past its end.
    std::snprintf(line, sizeof line, "autoplay: %.2f s, sun %d: plant %d to row %d, column %d",
                  world.Time().time - wavesBeganAt_, SunManager::Instance().TotalSunNum(),
                  a.plantId, a.row, a.col);
    engine::Log::Info(line);
}

bool AutoplayBot::EndPanel(engine::World& world) {
    // The base type is enough, since both panels are searched for the same child name. With
    // neither open, the null passes through Descendant and TapControl and comes out as false.
    const BasePanel* panel = Panel<GameOverPanel>(world);
    if (panel == nullptr) panel = Panel<GetNewPlantPanel>(world);
    return TapControl(Descendant(panel, "btnBack"));
}

}  // namespace game
