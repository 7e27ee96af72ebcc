/*
 * Finds the save and the service hooks that the front screens work with, whatever the world has
 * registered. Ports already in the world are used first, with only their empty hooks filled;
 * otherwise a set is built from the run's services and registered, so that later calls find it.
 * The default hooks go back through FrontStorage and the story catalogue when they are called.
 */
#include "front/select/front_ports.h"

#include "content/catalogue/story_meta.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "core/scenes/scene_man.h"
#include "engine/scene/world.h"
#include "progress/reward_step.h"
#include "ui/common/ui_text.h"

#include <memory>

// The run's front services, where the program has them.
#if __has_include("front/boot/front_services.h")
#include "front/boot/front_services.h"
#include "online/client/online_client.h"
// Lets the program build without those headers; FrontPortsOf then returns null unless ports were
// registered.
#define ZV_FRONT_SERVICES 1
#else
#define ZV_FRONT_SERVICES 0
#endif

namespace zv::front {
namespace {

void FillDefaults(FrontPorts& ports, World& world) {
    World* w = &world;
    if (!ports.unviewedStoryForTrack) {
        // Storage is looked up at each call, so a change of save is followed. The world is held by
        // plain pointer and must outlive the hook.
        ports.unviewedStoryForTrack = [w](const std::string& track) -> std::optional<std::string> {
            return UnviewedStoryForTrack(*FrontStorage(*w), track);
        };
    }
    if (!ports.sectionTitle) ports.sectionTitle = SectionTitle;
    if (!ports.chapterName) {
        ports.chapterName = [](const std::string& key) {
            if (StoryMeta::CommonInstance() != nullptr) {
                for (const Chapter* chapter : StoryMeta::AllChapters()) {
                    if (chapter->key == key) return ui::UiText(chapter->name);
                }
            }
            // An unknown chapter, or no catalogue, shows the key itself.
            return key;
        };
    }
}

}  // namespace

StorageService* FrontStorage(World& world) {
    // A registered service without a save is passed over in favour of the next source.
    if (StorageService* storage = world.TryService<StorageService>(); storage && storage->save) return storage;
#if ZV_FRONT_SERVICES
    if (FrontServices* services = world.TryService<FrontServices>(); services && services->save) {
        // One object shared by every world and call: the pointer stays valid, but its save is
        // replaced on each pass through here.
        static StorageService run{};
        run.save = services->save;
        return &run;
    }
#endif
    static StorageService process{&TheSave(), nullptr};
    return &process;
}

FrontPorts* FrontPortsOf(World& world) {
    if (FrontPorts* ports = world.TryService<FrontPorts>()) {
        FillDefaults(*ports, world);
        return ports;
    }
#if ZV_FRONT_SERVICES
    FrontServices* services = world.TryService<FrontServices>();
    if (!services) return nullptr;
    auto ports = std::make_shared<FrontPorts>();
    OnlineClient* online = services->online;
    ports->api = online ? online->api.get() : nullptr;
    ports->invariance = services->reconciliation;
    ports->achievements = services->achievements;
    ports->player = services->player;
    // Stays empty without an online client, so callers must test it; the client must outlive the
    // ports.
    if (online) ports->busy = [online] { return online->overlay.UseCount() > 0; };
    ports->enterChapter = services->enterChapter;
    if (services->prepareStory) {
        auto prepare = services->prepareStory;
        ports->openStory = [prepare](const StoryJump& jump) {
            // No return scene: the story's own end rules choose the next scene.
            std::optional<std::string> next;
            if (!jump.returnScene.empty()) next = jump.returnScene;
            // The start data is handed over before the transition is requested, so it is in place
            // when the scene opens.
            prepare(StoryStart{jump.storyIndex, jump.storyTitle, jump.script, next});
            if (SceneMan* man = SceneMan::Instance()) man->IssueTransition("Scenes/Story", false);
        };
    }
    FillDefaults(*ports, world);
    // The world must keep the shared pointer, since the plain one returned below owns nothing.
    world.SetService(ports);
    return ports.get();
#else
    return nullptr;
#endif
}

std::optional<std::string> UnviewedStoryForTrack(StorageService& storage, const std::string& track) {
    if (StoryMeta::CommonInstance() == nullptr || storage.save == nullptr) return std::nullopt;
    for (const Chapter* chapter : StoryMeta::AllChapters()) {
        for (const POI& point : chapter->map) {
            const StorySection& section = point.section;
            // Section 4-7 is never reported, even when unlocked and unviewed; otherwise the first
            // match in catalogue order wins.
            if (section.songAddr != track || section.key == "4-7") continue;
            if (storage.StoryUnlock().IsUnlocked(section.key) && !storage.StoryUnlock().HasViewed(section.key)) {
                return section.key;
            }
        }
    }
    return std::nullopt;
}

std::string SectionTitle(const std::string& sectionKey) {
    // A blank section carrying only the key is enough to ask for the title, so no catalogue search
    // is needed.
    StorySection section;
    section.key = sectionKey;
    return ui::UiText(section.TitleKey());
}

}  // namespace zv::front
