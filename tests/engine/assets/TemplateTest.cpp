// Object templates from bundles: every kind of field read from the file and written back,
// references inside the template remapped on instantiate while asset references are shared,
// creation steps in tree order, and problems reported with the file and line.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/core/ComponentType.h"
#include "engine/scene/ObjectTreeReader.h"
#include "tests/engine/assets/AssetsFixture.h"

namespace {

using assets_test::AllKinds;
using assets_test::AssetsWorld;
using assets_test::Marker;
using assets_test::Mood;
using assets_test::Recorder;
using engine::GameObject;
using engine::LogLevel;
using engine::ObjectTemplate;
using engine::TextAsset;

// Requests a template the asynchronous way and runs one frame so that the result can be returned
// like that of a plain call. A null return means that the load failed: the check on the flag tells
// that apart from a callback that never came.
std::shared_ptr<ObjectTemplate> LoadAsync(AssetsWorld& w, const std::string& bundle,
                                          const std::string& name) {
    std::shared_ptr<ObjectTemplate> out;
    bool called = false;
    w.Assets().Load<ObjectTemplate>(bundle, name, [&](std::shared_ptr<ObjectTemplate> t) {
        called = true;
        out = std::move(t);
    });
    // The callback writes to the locals above by reference, so it has to run within this step,
    // before they go out of scope. This relies on the default setup of the test world, where a
    // load completes in the next frame.
    w.H().Step();
    EXPECT_TRUE(called);
    return out;
}

TEST(TemplateTest, EveryKindOfFieldIsReadFromTheFile) {
    AssetsWorld w;
    auto tmpl = LoadAsync(w, "kinds", "AllKinds");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->Name(), "kinds:AllKinds");
    EXPECT_EQ(tmpl->Errors(), 0);
    GameObject* root = tmpl->Root();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->ActiveInHierarchy());  // a template never wakes
    EXPECT_EQ(root->Tag(), "Plant");
    EXPECT_EQ(root->LocalScale().y, 2.0f);
    const auto* c = root->GetComponent<AllKinds>();
    ASSERT_NE(c, nullptr);
    GameObject* child = root->FindChild("Child");
    ASSERT_NE(child, nullptr);
    // This reads the child's own flag. Being active in the hierarchy would prove nothing here, as
    // the root above it is inactive already.
    EXPECT_FALSE(child->ActiveSelf());

    EXPECT_EQ(c->count, 7);
    // Values such as -0.5 and 1.5 have exact binary forms and are compared exactly; the colour
    // channels below, 128/255 or about 0.502, have none and get a tolerance.
    EXPECT_EQ(c->speed, -0.5f);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->label, "hi & 你好");
    EXPECT_EQ(c->offset.x, 1.5f);
    EXPECT_EQ(c->offset.y, -2.0f);
    EXPECT_EQ(c->where.z, 3.0f);
    EXPECT_NEAR(c->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(c->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(c->mood, Mood::Angry);
    EXPECT_EQ(c->numbers, (std::vector<int>{1, 2, 3}));
    // The second name contains a semicolon and must stay one entry; splitting at it would give
    // three names instead of two.
    EXPECT_EQ(c->names, (std::vector<std::string>{"a b", "c;d"}));
    EXPECT_EQ(c->target.Get(), child);
    EXPECT_EQ(c->marker.Get(), child->GetComponent<Marker>());
    ASSERT_EQ(c->targets.size(), 3u);
    EXPECT_EQ(c->targets[0].Get(), root);
    EXPECT_EQ(c->targets[1].Get(), child);
    // An empty reference keeps its place in the list: the size is 3 although only two entries
    // point at an object.
    EXPECT_FALSE(c->targets[2]);

    // Asset references: a bare name in the template's own bundle, full ones elsewhere.
    ASSERT_TRUE(c->note);
    EXPECT_EQ(c->note->text, "hello kinds");
    EXPECT_EQ(c->note.Address().ToString(), "kinds:Hello.txt");
    // The comparison is by pointer, so the field and a direct request must share one cached
    // template; an equal copy would fail.
    EXPECT_EQ(c->spawn.Shared(), w.Assets().LoadNow<ObjectTemplate>("base", "Shared"));
    ASSERT_EQ(c->notes.size(), 2u);
    EXPECT_EQ(c->notes[0].Shared(), c->note.Shared());
    ASSERT_TRUE(c->notes[1]);
    EXPECT_EQ(c->notes[1]->text, "hello from base");
}

TEST(TemplateTest, WrittenFieldsReadBackToTheSameValues) {
    AssetsWorld w;
    auto tmpl = w.Assets().LoadNow<ObjectTemplate>("kinds", "AllKinds");
    ASSERT_NE(tmpl, nullptr);
    // This refers into the template's own object tree, so tmpl has to stay held until the last
    // comparison below.
    const auto& original = *tmpl->Root()->GetComponent<AllKinds>();
    const engine::ComponentType& type = original.Type();

    // Every field that holds a value (references to objects exist only as ids in files).
    pugi::xml_document doc;
    pugi::xml_node component = doc.append_child("template").append_child("object");
    component.append_attribute("name") = "Copy";
    // Up to here the variable stood for the object element, which is why the name went there; from
    // now on it is the component element that receives the fields.
    component = component.append_child("component");
    component.append_attribute("type") = "AllKinds";
    int written = 0;
    for (const engine::FieldInfo& f : type.fields) {
        // Single references are recognised by their kind. The list "targets" holds object
        // references too and is left out by its name.
        if (f.kind == engine::FieldKind::ObjectRef || f.kind == engine::FieldKind::ComponentRef ||
            f.name == "targets" || f.name == "names") {
            continue;  // "names" holds ';', which only the <list> form can carry
        }
        component.append_attribute(f.name.c_str()) = f.write(original).c_str();
        ++written;
    }
    // The twelve are count, speed, flag, label, offset, where, tint, mood, numbers, note, spawn
    // and notes. A field added to the component or lost from its type changes the number, a
    // reminder to extend the comparisons below.
    EXPECT_EQ(written, 12);
    std::ostringstream text;
    doc.save(text);

    // Read back from another bundle's point of view: written asset references are full ones.
    GameObject* holder = w.World().CreateTemplateRoot("round trip");
    // The reader puts the objects under the holder. A bare name would be looked up in "elsewhere",
    // so the asset comparisons below hold only if the writer put the bundle into each address.
    const auto result = engine::ObjectTreeReader::Read(w.World(), text.str(), "roundtrip.xml",
                                                       *holder, "elsewhere");
    ASSERT_EQ(result.errors, 0) << text.str();
    ASSERT_EQ(result.roots.size(), 1u);
    const auto& copy = *result.roots[0]->GetComponent<AllKinds>();
    EXPECT_EQ(copy.count, original.count);
    EXPECT_EQ(copy.speed, original.speed);
    EXPECT_EQ(copy.flag, original.flag);
    EXPECT_EQ(copy.label, original.label);
    EXPECT_EQ(copy.offset.x, original.offset.x);
    EXPECT_EQ(copy.offset.y, original.offset.y);
    EXPECT_EQ(copy.where.x, original.where.x);
    EXPECT_EQ(copy.where.z, original.where.z);
    EXPECT_NEAR(copy.tint.r, original.tint.r, 1e-6f);
    EXPECT_NEAR(copy.tint.g, original.tint.g, 1e-6f);
    EXPECT_NEAR(copy.tint.a, original.tint.a, 1e-6f);
    EXPECT_EQ(copy.mood, original.mood);
    EXPECT_EQ(copy.numbers, original.numbers);
    EXPECT_EQ(copy.note.Shared(), original.note.Shared());
    EXPECT_EQ(copy.spawn.Shared(), original.spawn.Shared());
    ASSERT_EQ(copy.notes.size(), 2u);
    EXPECT_EQ(copy.notes[1].Shared(), original.notes[1].Shared());
    // The objects read back hang under the holder and go with it, so the reference to the copied
    // component must not be used after this.
    w.World().DestroyImmediate(holder);
}

TEST(TemplateTest, InstantiateRemapsInternalReferencesAndSharesAssets) {
    AssetsWorld w;
    auto tmpl = LoadAsync(w, "kinds", "AllKinds");
    ASSERT_NE(tmpl, nullptr);
    // Two copies are made so that a reference leading into the other copy, and not just one left
    // on the template, would show up.
    GameObject* a = tmpl->Instantiate();
    GameObject* b = tmpl->Instantiate();
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    for (GameObject* copy : {a, b}) {
        const auto* c = copy->GetComponent<AllKinds>();
        GameObject* child = copy->FindChild("Child");
        ASSERT_TRUE(c && child);
        // A plain copy of the field would still point at the template's child; it has to be the
        // child of this very copy.
        EXPECT_EQ(c->target.Get(), child);
        EXPECT_EQ(c->marker.Get(), child->GetComponent<Marker>());
        EXPECT_EQ(c->targets[0].Get(), copy);
        EXPECT_EQ(c->targets[1].Get(), child);
        EXPECT_EQ(c->count, 7);
        EXPECT_EQ(child->GetComponent<Marker>()->value, 5);
        const auto* original = tmpl->Root()->GetComponent<AllKinds>();
        EXPECT_EQ(c->note.Shared(), original->note.Shared());
        EXPECT_EQ(c->spawn.Shared(), original->spawn.Shared());
    }
    // Together with the checks in the loop, this shows that each copy's references stay within its
    // own tree.
    EXPECT_NE(a->FindChild("Child"), b->FindChild("Child"));
    // The template itself is untouched.
    EXPECT_EQ(tmpl->Root()->GetComponent<AllKinds>()->target.Get(),
              tmpl->Root()->FindChild("Child"));
}

TEST(TemplateTest, InstantiatingWakesComponentsInTreeOrder) {
    AssetsWorld w;
    auto tmpl = w.Assets().LoadNow<ObjectTemplate>("kinds", "Order");
    ASSERT_NE(tmpl, nullptr);
    // The list is static and outlives a single test, so it is emptied first; otherwise names
    // recorded earlier would spoil both checks below.
    Recorder::Order().clear();
    w.H().Step();
    EXPECT_TRUE(Recorder::Order().empty());  // loading wakes nothing
    tmpl->Instantiate();
    // No frame is run between the two lines, so the components must have woken inside the
    // Instantiate call itself.
    EXPECT_EQ(Recorder::Order(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(TemplateTest, ProblemsAreReportedWithFileAndLine) {
    AssetsWorld w;
    engine::Log::SetConsoleEnabled(false);
    engine::LogCapture log;
    auto odd = LoadAsync(w, "kinds", "Unknown");
    ASSERT_NE(odd, nullptr);  // the rest of the file is still read
    // One error for each of the two messages below. Neither an unknown component type nor an
    // unknown field makes the load fail; both are skipped and counted.
    EXPECT_EQ(odd->Errors(), 2);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "bundles/kinds/Unknown.xml:4: unknown component type 'NoSuchComponent'"));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "bundles/kinds/Unknown.xml:6: component 'Marker' has no field 'bogus'"));
    EXPECT_EQ(odd->Root()->GetComponent<Marker>()->value, 1);

    auto refs = LoadAsync(w, "kinds", "BadRefs");
    ASSERT_NE(refs, nullptr);
    // Three different failures, one to a line of the file: a known bundle without the asset, an
    // address that tries to leave its folder, and a bundle that does not exist. The template is
    // still delivered.
    EXPECT_EQ(refs->Errors(), 3);
    // The message joins two parts: the place in the template file, then the reason in the words
    // the bundle uses when a direct request finds no such text.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "bundles/kinds/BadRefs.xml:3: asset reference "
                             "'base:Missing.txt': Bundle 'base' has no text"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "BadRefs.xml:4: bad asset reference '../../secret.txt'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "BadRefs.xml:5: asset reference 'nowhere:Thing.txt': "
                             "bundle 'nowhere' is unavailable"));
    // A missing asset leaves the field empty but remembers where it pointed.
    const auto* missing = refs->Root()->GetComponent<AllKinds>();
    EXPECT_FALSE(missing->note);
    EXPECT_EQ(missing->note.Address().ToString(), "base:Missing.txt");

    // Here the load as a whole fails, unlike above: without readable XML, or without a single
    // object in it, there is no root to hand out. LoadAsync still checks that the callback came.
    EXPECT_EQ(LoadAsync(w, "kinds", "Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bundles/kinds/Broken.xml: not a readable XML file"));
    EXPECT_EQ(LoadAsync(w, "kinds", "Empty"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "bundles/kinds/Empty.xml: the template holds no <object>"));
    engine::Log::SetConsoleEnabled(true);
}

TEST(TemplateTest, ATemplateMayReferToItself) {
    AssetsWorld w;
    auto self = w.Assets().LoadNow<ObjectTemplate>("kinds", "Self");
    ASSERT_NE(self, nullptr);
    // While the file is being read, its own template is already asked for. The reference has to
    // end up at that same template, neither loading it a second time nor staying empty.
    EXPECT_EQ(self->Root()->GetComponent<AllKinds>()->spawn.Get(), self.get());
    GameObject* copy = self->Root()->GetComponent<AllKinds>()->spawn->Instantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Self");
}

TEST(TemplateTest, TheHolderGoesWithTheLastUser) {
    AssetsWorld w;
    // This handle does not keep the object alive; it turns false once the object is destroyed,
    // which lets the test watch the holder from outside.
    engine::ObjectRef holder;
    {
        auto tmpl = w.Assets().LoadNow<ObjectTemplate>("top", "Widget");
        ASSERT_NE(tmpl, nullptr);
        holder = tmpl->Holder();
        // The return value is the number of resources let go. The local pointer still counts as a
        // user, so nothing may be released yet.
        EXPECT_EQ(w.Assets().ReleaseUnreferenced(), 0u);  // still held here
    }
    EXPECT_TRUE(holder);
    // Leaving the block dropped the last outside user, but the cache kept the template until this
    // call. The one resource released is the Widget template, and its holder is gone at once,
    // without a frame in between.
    EXPECT_EQ(w.Assets().ReleaseUnreferenced(), 1u);
    EXPECT_FALSE(holder);
}

}  // namespace
