// Readable text: every label of the launcher, on each of its screens, stands out from what is
// drawn behind it by at least 4.5 : 1 (the WCAG contrast ratio of relative luminances).
//
// Measured on the rendered screen, not on the templates' colours alone: the screen is drawn once
// with every label hidden (what is behind them) and once with every label in a marker colour
// (where their glyphs are). Each glyph pixel's background is then compared with the label's own
// colour laid over it; a label's figure is its worst glyph pixel. The figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UISystem.h"
#include "game/data/PlayerUtils.h"
#include "game/data/StageMapUtils.h"
#include "game/ui/BattleHudPanel.h"
#include "game/ui/BeginPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RenamePanel.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/StagePanel.h"
#include "game/ui/TipsUtils.h"
#include "game/ui/UIMgr.h"
#include "tests/game/ui/UiTest.h"

namespace ui_test {
namespace {

using engine::OffscreenRenderer;

constexpr double kRequired = 4.5;

double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Ratio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Figure {
    std::string label;
    double worst = 0;  // over the label's glyph pixels
    int pixels = 0;
    int wx = 0, wy = 0;
    OffscreenRenderer::Rgba bg;
};

class ContrastTest : public UiTest {
protected:
    std::vector<engine::Label*> VisibleLabels() {
        std::vector<engine::Label*> out;
        for (engine::Canvas* canvas : engine::UISystem::Of(World()).Canvases())
            Collect(canvas->Object(), out);
        return out;
    }
    static void Collect(engine::GameObject& o, std::vector<engine::Label*>& out) {
        if (!o.ActiveSelf()) return;
        for (const auto& c : o.Components()) {
            auto* label = dynamic_cast<engine::Label*>(c.get());
            if (label != nullptr && label->IsActiveAndEnabled() && !label->ShownText().empty() &&
                label->EffectiveColor().a > 0.0f)
                out.push_back(label);
        }
        for (engine::GameObject* child : o.Children())
            Collect(*child, out);
    }

    static int Marker(size_t i) { return static_cast<int>(i % 60) * 4 + 2; }

    // The figures of every label on the screen as it is now.
    std::vector<Figure> Measure(const std::string& screen) {
        std::vector<engine::Label*> labels = VisibleLabels();
        std::vector<engine::Color> colours;
        for (engine::Label* l : labels)
            colours.push_back(l->color);
        for (engine::Label* l : labels)
            l->color.a = 0.0f;
        behind.Render(World());
        // Each label in a magenta of its own (no art of ours uses magenta): a glyph's body is
        // drawn in exactly that colour, so overlapping rectangles never mix up two labels.
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->color = {1.0f, static_cast<float>(Marker(i)) / 255.0f, 1.0f, 1.0f};
        marked.Render(World());
        std::vector<Figure> figures;
        for (size_t i = 0; i < labels.size(); ++i) {
            engine::Label* l = labels[i];
            l->color = colours[i];
            const engine::Color drawn = l->EffectiveColor();
            Figure f;
            f.label = screen + " / " + l->Object().Name() + " \"" + l->ShownText() + "\"";
            f.worst = 1e9;
            const engine::RectTransform& rt = *engine::RectTransform::Of(l->Object());
            const engine::UIRect r = rt.LocalRect();
            int x0 = 1920, y0 = 1080, x1 = 0, y1 = 0;
            for (const engine::Vec2 corner : {r.Min(), r.Max()}) {
                const engine::Vec2 p = rt.LocalToWindow(corner);
                x0 = std::min(x0, static_cast<int>(p.x) - 8);
                x1 = std::max(x1, static_cast<int>(p.x) + 8);
                y0 = std::min(y0, static_cast<int>(p.y) - 8);
                y1 = std::max(y1, static_cast<int>(p.y) + 8);
            }
            for (int y = std::max(y0, 0); y < std::min(y1, 1080); ++y) {
                for (int x = std::max(x0, 0); x < std::min(x1, 1920); ++x) {
                    const OffscreenRenderer::Rgba m = marked.Pixel(x, y);
                    if (m.r < 254 || m.b < 254 || std::abs(m.g - Marker(i)) > 1)
                        continue;  // not this label's glyph body
                    const OffscreenRenderer::Rgba b = behind.Pixel(x, y);
                    const double a = drawn.a;
                    const double text = Luminance(a * drawn.r * 255 + (1 - a) * b.r,
                                                  a * drawn.g * 255 + (1 - a) * b.g,
                                                  a * drawn.b * 255 + (1 - a) * b.b);
                    const double ratio = Ratio(text, Luminance(b.r, b.g, b.b));
                    if (ratio < f.worst) {
                        f.wx = x;
                        f.wy = y;
                        f.bg = b;
                    }
                    f.worst = std::min(f.worst, ratio);
                    ++f.pixels;
                }
            }
            if (f.pixels > 0) figures.push_back(f);
        }
        return figures;
    }

    void Check(const std::vector<Figure>& figures) {
        for (const Figure& f : figures) {
            std::printf("  %-70s %6.2f : 1  (%d glyph pixels) at %d,%d bg %02x%02x%02x\n",
                        f.label.c_str(), f.worst, f.pixels, f.wx, f.wy, f.bg.r, f.bg.g, f.bg.b);
            EXPECT_GE(f.worst, kRequired) << f.label;
        }
    }

    OffscreenRenderer behind, marked;  // kept: each rasterises the art once

    void Launch() {
        ASSERT_TRUE(World().Scenes().LoadSceneNow("LaunchScene"));
        h.Advance(1.5);  // the title's halves slide into place
    }
};

TEST_F(ContrastTest, EveryLabelOfTheLauncherIsReadable) {
    // First run: the naming panel over the title, the field empty (its placeholder) and typed.
    Launch();
    std::vector<Figure> all = Measure("naming");
    engine::Input::Of(World()).FeedText("WWWWWWWWWWWW");
    h.Step(2);
    for (const Figure& f : Measure("naming, typed")) {
        if (f.label.find("\"WWWWWWWWWWWW\"") != std::string::npos) all.push_back(f);
    }

    // The title with the longest name, the notice of a run that cannot save, a prompt.
    game::PlayerUtils::SetPlayerName("WWWWWWWWWWWW");
    game::UIMgr::Instance().HidePanel<game::RenamePanel>(true);
    game::UIMgr::Instance().GetPanel<game::BeginPanel>(
        game::Callback<game::BeginPanel*>([](game::BeginPanel* title) {
            title->ShowMe();
            auto* notice = title->GetControl<engine::RichLabel>("SaveNoticeText");
            notice->SetText("本次游戏进度无法保存：存档文件夹无法创建（/home/player/.local）。");
            notice->Object().Parent()->SetActive(true);
        }));
    game::TipsUtils::ShowTips("正在制作中！");
    h.Advance(1.2);
    for (const Figure& f : Measure("title"))
        all.push_back(f);

    // A button held down (darker, and smaller): a wood one and the green one.
    for (const char* name : {"BtnQuit", "btnBegin"}) {
        engine::GameObject* button = nullptr;
        game::UIMgr::Instance().GetPanel<game::BeginPanel>(
            game::Callback<game::BeginPanel*>([&](game::BeginPanel* title) {
                button = &title->GetControl<engine::Button>(name)->Object();
            }));
        ASSERT_NE(button, nullptr);
        const engine::RectTransform& rt = *engine::RectTransform::Of(*button);
        const engine::Vec2 centre = rt.LocalToWindow(rt.LocalRect().Center());
        engine::Input& input = engine::Input::Of(World());
        input.FeedPointerMove(centre);
        input.FeedPointerButton(0, true, centre);
        h.Advance(0.3);
        for (const Figure& f : Measure(std::string("title, ") + name + " held")) {
            if (f.label.find("held / Text") != std::string::npos) all.push_back(f);
        }
        input.FeedPointerMove({5, 5});  // let go away from it: no click (nor quitting)
        h.Step();
        input.FeedPointerButton(0, false, {5, 5});
        h.Step();
    }

    // The stage list with every stage, at its top and scrolled to its end.
    game::StageMapUtils::SetPlayerStageId(11);
    game::UIMgr::Instance().ShowPanel<game::StagePanel>(game::E_UILayer::Middle);
    h.Advance(0.5);
    for (const Figure& f : Measure("stage list"))
        all.push_back(f);
    game::UIMgr::Instance().GetPanel<game::StagePanel>(game::Callback<
                                                       game::StagePanel*>([](game::StagePanel*
                                                                                 panel) {
        panel->Object().GetComponentInChildren<engine::ScrollView>()->SetNormalizedPosition({0, 0});
    }));
    h.Advance(0.5);
    for (const Figure& f : Measure("stage list, end"))
        all.push_back(f);

    // The settings panel over the title (with the note it shows in a battle).
    game::UIMgr::Instance().HidePanel<game::StagePanel>();
    game::UIMgr::Instance().ShowPanel<game::SettingPanel>(game::E_UILayer::Top);
    h.Advance(0.3);
    game::UIMgr::Instance().GetPanel<game::SettingPanel>(
        game::Callback<game::SettingPanel*>([](game::SettingPanel* panel) {
            panel->GetControl<engine::RichLabel>("PlaceNote")->Object().SetActive(true);
        }));
    h.Step();
    for (const Figure& f : Measure("settings"))
        all.push_back(f);

    // The battle's pause panel, and its HUD with the wave meter's caption and the last wave's
    // banner (shown here over the title: their own art is behind every label).
    game::UIMgr::Instance().HidePanel<game::SettingPanel>();
    game::UIMgr::Instance().ShowPanel<game::PausePanel>(game::E_UILayer::Middle);
    h.Advance(0.3);
    for (const Figure& f : Measure("pause"))
        all.push_back(f);
    game::UIMgr::Instance().HidePanel<game::PausePanel>();
    game::UIMgr::Instance().ShowPanel<game::BattleHudPanel>(game::E_UILayer::Top);
    h.Advance(0.3);
    game::UIMgr::Instance().GetPanel<game::BattleHudPanel>(
        game::Callback<game::BattleHudPanel*>([](game::BattleHudPanel* hud) {
            hud->GetControl<engine::RichLabel>("WaveCaption")->SetText("波次 10/10");
            hud->GetControl<engine::RichLabel>("FinalWaveText")->Object().Parent()->SetActive(true);
        }));
    h.Step();
    for (const Figure& f : Measure("battle HUD"))
        all.push_back(f);

    std::printf("Contrast of the launcher's labels (worst glyph pixel against what is behind):\n");
    Check(all);
    EXPECT_GE(all.size(), 20u) << "every screen was measured";
}

}  // namespace
}  // namespace ui_test
