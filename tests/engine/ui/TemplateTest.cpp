// UI panels from template files: component fields, references between parts remapped on
// instantiation, controls found by kind under a panel, and copies that start without listeners.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/ObjectTreeReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlKind.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichInputField.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A reference such as "@ok/Image" names an object by its id and then a component type on it. Ids
// are needed because names repeat: two objects here are called "Text", told apart as okText and
// inputText. The tests below depend on the nesting, the inactive "Hidden" branch and the number
// values, so a change here has to be carried into their expectations.
constexpr const char* kPanel = R"(<template>
  <object name="RenamePanel">
    <component type="RectTransform" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"/>
    <component type="FadeGroup" alpha="0.5"/>
    <object name="btnOK" id="ok">
      <component type="RectTransform" anchorMin="1 0" anchorMax="1 0" pivot="1 0"
                 anchoredPosition="-40 40" sizeDelta="200 80"/>
      <component type="Image" color="#3c8c3c"/>
      <component type="Button" targetGraphic="@ok/Image" pressedColor="0.5 0.5 0.5 1"/>
      <object name="Text" id="okText">
        <component type="RectTransform" anchorMin="0 0" anchorMax="1 1" sizeDelta="0 0"/>
        <component type="RichLabel" text="&lt;b&gt;确定&lt;/b&gt;" fontSize="40" alignment="MiddleCenter"/>
      </object>
    </object>
    <object name="Input" id="input">
      <component type="RectTransform" sizeDelta="600 80" anchoredPosition="0 60"/>
      <component type="Image"/>
      <component type="RichInputField" textComponent="@inputText/RichLabel" placeholder="@hint/Label"
                 characterLimit="8"/>
      <object name="Placeholder" id="hint">
        <component type="RectTransform" anchorMin="0 0" anchorMax="1 1" sizeDelta="-20 -10"/>
        <component type="Label" text="请输入名字"/>
      </object>
      <object name="Text" id="inputText">
        <component type="RectTransform" anchorMin="0 0" anchorMax="1 1" sizeDelta="-20 -10"/>
        <component type="RichLabel" alignment="MiddleLeft" wrap="false" raycastTarget="false"/>
      </object>
    </object>
    <object name="Hidden" active="false">
      <component type="RectTransform"/>
      <component type="Image"/>
      <component type="Toggle" isOn="false"/>
      <object name="Deep">
        <component type="RectTransform"/>
        <component type="Image"/>
        <component type="Button"/>
      </object>
    </object>
    <object name="Tip">
      <component type="RectTransform"/>
      <component type="Label" text="plain"/>
    </object>
  </object>
</template>)";

class TemplateTest : public ui_test::UiTest {
protected:
    // Reads the markup under a template root and returns the first object read, which the tests
    // then pass to Instantiate. The checks are EXPECT because ASSERT needs a function returning
    // void. If nothing was read, at(0) throws instead of handing back a bad reference.
    GameObject& Load(const char* xml) {
        GameObject* holder = World().CreateTemplateRoot("templates");
        const engine::TreeReadResult r =
            engine::ObjectTreeReader::Read(World(), xml, "RenamePanel.xml", *holder);
        EXPECT_TRUE(r.parsed);
        EXPECT_EQ(r.errors, 0);
        return *r.roots.at(0);
    }
};

TEST_F(TemplateTest, APanelFromAFileLaysOutAndWorksOnceInstantiated) {
    GameObject& source = Load(kPanel);
    GameObject* panel = World().Instantiate(source, &Layer("Middle"));
    h.Step();

    GameObject& ok = *panel->FindChild("btnOK");
    auto* button = ok.GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The reference inside the template now points at the copy's own image.
    EXPECT_EQ(button->targetGraphic.Get(), ok.GetComponent<engine::Image>());
    EXPECT_EQ(button->pressedColor, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // Anchored to the bottom-right corner of the screen, 40 in.
    const Vec2 corner = PointOf(ok, {1, 0});
    // Anchor and pivot are both the lower right corner, so anchoredPosition "-40 40" places that
    // very corner: 1920 - 40 = 1880 across. Window y grows downwards while the offset grows
    // upwards, so 40 up from the bottom is 1080 - 40 = 1040.
    EXPECT_NEAR(corner.x, 1920 - 40, 0.01f);
    EXPECT_NEAR(corner.y, 1080 - 40, 0.01f);
    // The image's own colour, #3c8c3c, names no alpha and counts as opaque, so the panel's 0.5
    // comes through unchanged: 1 * 0.5.
    EXPECT_FLOAT_EQ(ok.GetComponent<engine::Image>()->EffectiveColor().a, 0.5f)
        << "the panel's fade group";

    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(ok);
    EXPECT_EQ(clicks, 1);

    auto* input = panel->FindChild("Input")->GetComponent<engine::RichInputField>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->textComponent.Get(),
              panel->FindChild("Input/Text")->GetComponent<engine::RichLabel>());
    EXPECT_EQ(input->characterLimit, 8);
    // FeedText names no target, so the field is tapped first to make it the one that receives the
    // typing.
    Tap(input->Object());
    Input().FeedText("名字名字名字名字名字");
    h.Step();
    // Ten characters were fed and the limit is 8, so the last two are dropped. The limit counts
    // characters and not bytes: the eight that remain take 24 bytes in UTF-8.
    EXPECT_EQ(input->Text(), "名字名字名字名字");
    // The field also writes its text into the label that its remapped reference points to.
    EXPECT_EQ(input->textComponent->text, "名字名字名字名字");

    // A second copy is independent and has none of the first copy's listeners.
    GameObject* again = World().Instantiate(*panel, &Layer("Top"));
    h.Step();
    auto* copied = again->FindChild("btnOK")->GetComponent<engine::Button>();
    // The source of this copy is the live panel, whose button already has a listener and has been
    // tapped, so this shows that neither listeners nor pointer state carry over.
    EXPECT_EQ(copied->onClick.ListenerCount(), 0u);
    EXPECT_EQ(copied->targetGraphic.Get(),
              again->FindChild("btnOK")->GetComponent<engine::Image>());
    EXPECT_FALSE(copied->IsPointerDown());
    // Both panels have the same layout, so the two buttons cover the same pixels and the layer
    // decides which one hears the tap.
    Tap(*again->FindChild("btnOK"));
    EXPECT_EQ(clicks, 1) << "the copy on top took the tap; the original's listener is not on it";
}

TEST_F(TemplateTest, ControlsAreFoundByExactKindInHierarchyOrderInactiveIncluded) {
    GameObject* panel = World().Instantiate(Load(kPanel), &Layer("Middle"));
    // Gathers object names in the order FindControls returns them, so the vector comparisons below
    // check order as well as content.
    auto names = [&](engine::ControlKind kind) {
        std::vector<std::string> out;
        for (engine::Component* c : engine::FindControls(*panel, kind))
            out.push_back(c->Object().Name());
        return out;
    };
    using K = engine::ControlKind;
    using Names = std::vector<std::string>;
    // "Deep" is itself active but sits under the inactive "Hidden"; it must be found all the same.
    EXPECT_EQ(names(K::Button), (Names{"btnOK", "Deep"}));
    EXPECT_EQ(names(K::Toggle), Names{"Hidden"});
    EXPECT_EQ(names(K::InputField), Names{}) << "a rich input field is its own kind";
    EXPECT_EQ(names(K::RichInputField), Names{"Input"});
    // Kinds match exactly: the two RichLabel objects are absent here and appear in the next list
    // instead.
    EXPECT_EQ(names(K::Label), (Names{"Placeholder", "Tip"}));
    EXPECT_EQ(names(K::RichLabel), (Names{"Text", "Text"}));
    // A parent comes before its children, and siblings follow file order, so "Hidden" precedes
    // "Deep".
    EXPECT_EQ(names(K::Image), (Names{"btnOK", "Input", "Hidden", "Deep"}));
    EXPECT_EQ(names(K::Slider), Names{});

    // One object can carry several kinds: btnOK has both a Button and an Image. With Button first
    // and Image last, a walk through this order meets the control before its background picture.
    EXPECT_EQ(engine::kDiscoveryOrder.front(), K::Button);
    EXPECT_EQ(engine::kDiscoveryOrder.back(), K::Image);
    // Checks that the lookups agree in both directions: what FindControls returns for a kind must
    // be given that same kind by ControlKindOf. A kind the panel lacks leaves the inner loop with
    // nothing to check.
    for (K kind : engine::kDiscoveryOrder) {
        for (engine::Component* c : engine::FindControls(*panel, kind)) {
            K found;
            // found has no initial value, so this has to stop the test before the next line reads
            // it.
            ASSERT_TRUE(engine::ControlKindOf(*c, found));
            EXPECT_EQ(found, kind);
            EXPECT_EQ(c->Type().name, engine::ControlKindName(kind))
                << "the kind's name is its file name";
        }
    }
}

TEST_F(TemplateTest, UnknownFieldsAndBadValuesAreReportedWithTheirLine) {
    // The capture has to exist before the read, since the messages are logged while the file is
    // being read.
    engine::LogCapture cap;
    GameObject* holder = World().CreateTemplateRoot("templates");
    const engine::TreeReadResult r = engine::ObjectTreeReader::Read(World(), R"(<template>
  <object name="Panel">
    <component type="Button" colour="1 0 0"/>
    <component type="Label" alignment="Sideways"/>
  </object>
</template>)",
                                                                    "Broken.xml", *holder);
    // One error is for the unknown attribute and one for the alignment value, so reading goes on
    // after the first problem.
    EXPECT_EQ(r.errors, 2);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Broken.xml:3"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "colour"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Broken.xml:4"));
}

}  // namespace
