#pragma once
// One entry of the stage list: the stage's name, its plant icon (arriving a frame or so later)
// and, for a passed stage, the mark `get`. A tap plays the click sound and enters the stage's
// battle (StageEntry::Enter). A stage beyond the highest passed + 1 (as it stood when the entry
// was filled) does not react.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

struct StageInfo;

class StageItem : public engine::Component {
public:
    static void Register();

    engine::Ref<engine::Label> nameTxt;
    engine::ObjectRef get;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> btn;

    void InitInfo(const StageInfo& stageInfo);

    int StageId() const { return stageId; }

private:
    void OnTap() const;

    int stageId = 0;
    int passedId = 0;  // highest passed stage when the entry was filled
};

}  // namespace game
