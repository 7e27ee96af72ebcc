// Addressed sprites in images: the loader that keeps its image hidden until the sprite arrives, reloads on demand
// and lets its load go when it is destroyed, also while the load is still running; and the addressed image.
#include "effects_fixture.h"
#include "engine/assets_fixture.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets_fixture.h"
#include "ui/effects/graphic_effects.h"
#include "ui/effects/sprite_loader.h"
#include "ui/effects/sprite_source.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using testing_support::EffectLog;
using testing_support::WidgetWorld;
using SpriteState = assets_detail::State<SpritePtr>;

// Loads that finish when the test says so.
struct HeldLoads {
    std::map<std::string, std::shared_ptr<SpriteState>> states;
    explicit HeldLoads(World& world) {
        auto source = std::make_shared<ui::SpriteSource>();
        source->load = [this](const std::string& key) {
            auto state = std::make_shared<SpriteState>();
            state->key = key;
            states[key] = state;
            return SpriteHandle(state);
        };
        world.SetService<ui::SpriteSource>(source);
    }
    void Finish(const std::string& key, bool ok = true) {
        auto& state = states.at(key);
        if (ok) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = key;
            state->value = sprite;
        }
        state->status = ok ? LoadStatus::Ready : LoadStatus::Failed;
    }
};

struct LoaderWorld {
    WidgetWorld w;
    HeldLoads loads{w.GetWorld()};
    Object* object = &w.canvas->AddChild("Picture");
    Image* image = &object->AddComponent<Image>();
    ui::ImageAtlasedSpriteLoader* loader = nullptr;
    explicit LoaderWorld(const std::string& key) {
        loader = &object->AddComponent<ui::ImageAtlasedSpriteLoader>();
        loader->currentImage.key = key;
    }
};

TEST(EffectsSpriteLoaderTest, TheImageStaysHiddenUntilItsSpriteArrivesAndSwitchesOnAReload) {
    LoaderWorld l("art/one");
    l.w.Frame();
    EXPECT_FALSE(l.image->Enabled());
    l.w.Frame();
    EXPECT_FALSE(l.image->Enabled());
    l.loads.Finish("art/one");
    l.w.Frame();
    ASSERT_TRUE(l.image->Enabled());
    EXPECT_EQ(l.image->sprite->name, "art/one");
    // A show points the loader elsewhere: the old load goes first, the image keeps its sprite until the new one.
    std::weak_ptr<SpriteState> first = l.loads.states["art/one"];
    l.loads.states.clear();
    l.loader->currentImage.key = "art/two";
    l.loader->ReloadImage();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(l.image->sprite->name, "art/one");
    l.loads.Finish("art/two");
    l.w.Frame();
    EXPECT_EQ(l.image->sprite->name, "art/two");
}

TEST(EffectsSpriteLoaderTest, NoReferenceOrAMissingSpriteIsLoggedAndTheImageStaysHidden) {
    {
        EffectLog log;
        LoaderWorld l("");
        l.w.Frame();
        EXPECT_FALSE(l.image->Enabled());
        EXPECT_EQ(log.warnings, std::vector<std::string>{"未绑定图片资源"});
    }
    EffectLog log;
    LoaderWorld l("art/missing");
    l.w.Frame();
    std::weak_ptr<SpriteState> load = l.loads.states["art/missing"];
    l.loads.Finish("art/missing", false);
    l.loads.states.clear();
    l.w.Frame();
    EXPECT_FALSE(l.image->Enabled());
    EXPECT_EQ(log.errors, std::vector<std::string>{"图片加载或赋值失败"});
    EXPECT_FALSE(load.expired());  // the failed load is still held
    l.w.GetWorld().Destroy(*l.loader);
    EXPECT_TRUE(load.expired());  // and let go with the loader
}

TEST(EffectsSpriteLoaderTest, ALoadThatFinishesAfterTheLoaderWasDestroyedTouchesNothing) {
    EffectLog log;
    LoaderWorld l("art/slow");
    l.w.Frame();
    std::weak_ptr<SpriteState> load = l.loads.states["art/slow"];
    l.w.GetWorld().Destroy(*l.loader);
    EXPECT_EQ(load.use_count(), 1);  // only the test still holds it
    l.loads.Finish("art/slow");
    l.w.Frames(3);
    EXPECT_FALSE(l.image->Enabled());
    EXPECT_EQ(l.image->sprite, nullptr);
    EXPECT_TRUE(log.errors.empty());
}

TEST(EffectsSpriteLoaderTest, AnAddressedImageShowsItsSpriteOnceLoadedAndReleasesItWhenDestroyed) {
    WidgetWorld w;
    HeldLoads loads(w.GetWorld());
    Object& object = w.canvas->AddChild("Addressed");
    auto& image = object.AddComponent<Image>();
    auto& addressed = object.AddComponent<ui::AssetricSpriteImage>();
    addressed.isAtlased = true;
    addressed.atlased = "atlas/lock";
    addressed.nonAtlased = "plain/lock";
    w.Frame();
    ASSERT_TRUE(loads.states.count("atlas/lock"));
    EXPECT_FALSE(image.Enabled());  // no transparent stand-in: kept out of sight
    loads.Finish("atlas/lock");
    w.Frame();
    EXPECT_TRUE(image.Enabled());
    EXPECT_EQ(image.sprite->name, "atlas/lock");
    std::weak_ptr<SpriteState> load = loads.states["atlas/lock"];
    loads.states.clear();
    w.GetWorld().Destroy(object);
    EXPECT_TRUE(load.expired());
}

TEST(EffectsSpriteLoaderTest, ABlockingAddressedImageShowsItsPictureInItsFirstFrame) {
    testing_support::PackFixture pack({{"plain/lock", testing_support::TinyPng()}});
    for (bool block : {true, false}) {
        SCOPED_TRACE(block);
        WidgetWorld w;
        w.GetWorld().Service<Assets>().SetCatalog(pack.catalog, pack.folder);
        Object& object = w.canvas->AddChild("Addressed");
        auto& image = object.AddComponent<Image>();
        auto& addressed = object.AddComponent<ui::AssetricSpriteImage>();
        addressed.block = block;
        addressed.nonAtlased = "plain/lock";
        w.Frame();
        // A load that does not block finishes between frames at the earliest.
        EXPECT_EQ(image.Enabled() && image.sprite && image.sprite->name == "plain/lock", block);
    }
}

}  // namespace
}  // namespace zv
