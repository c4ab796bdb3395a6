#pragma once
// The card selection panel (Middle layer), shown by the battle's opening camera pan. The grid
// below holds one card per owned plant; tapping a grid card moves it into the bar at the top,
// tapping a card in the bar sends it back to its own grid cell. When the bar holds the hand size
// (owned plants, at most 8) "btnBegin" appears; starting stores the hand for the battle
// (PlantManager) and as the last hand, slides the panel away, raises E_START_GAME and destroys
// the panel. "btnSelectLast" fills the bar with the stored last hand; "btnBack" returns to the
// launcher.
//
// The bar keeps selection order: a card joins at the end, a card leaving closes the gap, and the
// hand is the order shown.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Label;
class ObjectTemplate;
class RectTransform;
}  // namespace engine

namespace game {

class GamePanel : public BasePanel {
public:
    static void Register();

    GamePanel() = default;
    GamePanel(const GamePanel& other)
        : BasePanel(other),
          aniNodeTop(other.aniNodeTop),
          aniNodeBottom(other.aniNodeBottom),
          cardTopNode(other.cardTopNode),
          cardNode(other.cardNode),
          cardBg(other.cardBg),
          cardNum(other.cardNum),
          sunText(other.sunText) {}

    // Layout of the grid and the bar, UI units of the panel.
    static constexpr int kGridColumns = 8;
    static constexpr int kGridStepX = 106;
    static constexpr int kGridStepY = 135;
    static constexpr int kGridOriginX = -858;
    static constexpr int kGridOriginY = 257;
    static constexpr float kTopFirstX = -762.0f;
    static constexpr float kTopStepX = 96.0f;
    static constexpr float kTopY = 467.0f;
    static constexpr float kCardMoveTime = 0.2f;
    static constexpr float kSlideInTime = 0.5f;
    static constexpr float kSlideOutTime = 0.3f;
    static constexpr float kCardCreateDelay = 0.03f;

    engine::ObjectRef aniNodeTop;               // upper part: slides in and out
    engine::ObjectRef aniNodeBottom;            // lower part: slides in and out
    engine::ObjectRef cardTopNode;              // parent of the cards in the bar
    engine::ObjectRef cardNode;                 // parent of the cards in the grid
    engine::Ref<engine::RectTransform> cardBg;  // the bar's background; width follows the hand
    int cardNum = 3;                            // the hand size
    engine::Ref<engine::Label> sunText;         // the sun the battle starts with

    void ShowMe() override;
    void HideMe() override {}

    // The cards in the bar, in bar order: plant id and card object.
    const std::vector<std::pair<int, engine::ObjectRef>>& CardTop() const { return cardTopDic; }
    bool Starting() const { return starting; }

    // (index × 96 − 762, 467, 0): where the index-th card of the bar stands.
    static engine::Vec3 GetTopCardPos(int index);

protected:
    void ClickBtn(const std::string& btnName) override;

private:
    void StartGame();
    void BackGame();
    void SetLastSelectPlants();
    void ClickCardEvent(engine::GameObject* card);
    // Moves a card into the bar or back home; false when nothing moved (a full bar).
    bool ToggleCard(engine::GameObject* card);
    void SortCardTopList();
    void CreateCards();
    engine::Vec3 GetCardNormalPos(engine::GameObject* card) const;
    static int GetCardId(const engine::GameObject* card);
    engine::Routine CreateCardsIe(std::shared_ptr<engine::ObjectTemplate> cardTemplate,
                                  engine::ObjectRef parent);

    bool InTop(int id) const;
    void MoveCard(engine::GameObject* card, engine::GameObject* parent, engine::Vec3 target);
    void KillCardTween(int id);
    void RefreshStartButton();

    std::vector<std::pair<int, engine::ObjectRef>> cardTopDic;  // selection, in order
    std::map<int, engine::Vec3> cardPosDic;                     // home position in the grid
    std::map<int, engine::ObjectRef> cards;                     // every card made, by plant id
    std::map<int, engine::TweenHandle> cardTweens;              // a card's running move
    engine::Ref<engine::Button> startBtn;
    bool cardsRequested = false;  // the cards are made once per panel
    bool cardsDone = false;       // every owned plant has its card
    bool starting = false;        // the start ran: later taps move cards but change no hand
};

}  // namespace game
