// The board's routing: where each page's button takes the player. Kept apart from the board's motion because
// the story catalogue and the widgets each have a Rect of their own.
#include "ui/effects/bulletin.h"

#include "base/log.h"
#include "content/catalogue/arranged_album_meta.h"
#include "content/catalogue/story_meta.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/db_lifetime.h"
#include "core/save/story_storages.h"
#include "core/scenes/scene_man.h"
#include "engine/platform/open_address.h"
#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "ui/common/ui_text.h"
#include "ui/dialogs/dialogs.h"

namespace zv::ui {
namespace {

// Without a scene manager the player stays on the present screen. Values the routes stored
// beforehand remain stored.
void Transition(const char* target) {
    if (SceneMan* man = SceneMan::Instance()) {
        man->IssueTransition(target, false);
    } else {
        log::Warning("no scene manager to take the board to {}", target);
    }
}

}  // namespace

void Bulletin::JumpToSite(const std::string& url) {
    if (!OpenWebAddress(url)) log::Warning("the board's page \"{}\" is not a web address", url);
}

// Remembers the chapter by its key, not its index, and does so before the transition so that the
// choice is in place when the next scene starts. A missing catalogue or a bad index changes
// nothing.
void Bulletin::RouteToMainChapter(int idx) {
    if (!StoryMeta::CommonInstance()) {
        log::Warning("no story catalogue to route the board to chapter {}", idx);
        return;
    }
    const auto& chapters = StoryMeta::AllMainChapters();
    // The negative test comes first, because a negative index cast to size_t would become a huge
    // number. With three chapters, 0 to 2 pass.
    if (idx < 0 || size_t(idx) >= chapters.size()) {
        log::Warning("the board names main chapter {} of {}", idx, chapters.size());
        return;
    }
    GetWorld().Service<Preferences>().SetString("pref_last_sel_chapter", chapters[size_t(idx)].key);
    Transition("Scenes/StoryChapterSelect");
}

// The challenge opens only once story entry "1-6" has been viewed. Otherwise a hint is shown and
// the stored selection is left as it was.
void Bulletin::EnterTargetChallenge(const std::string& target) {
    if (DbLifetime::Service().StoryUnlock().HasViewed("1-6")) {
        GetWorld().Service<Preferences>().SetString("last_selected_challenge_id", target);
        Transition("Scenes/Challenge");
    } else {
        Dialogs::ConfirmNormally(UiText("dialog_title_hint"), UiText("dialog_body_challenge_locked"), nullptr);
    }
}

// The sort order is preset for the key "single" only; other keys leave those fields alone.
void Bulletin::RouteToPackByArrangedAlbumKey(const std::string& key) {
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (key == "single" && info) {
        info->useInitSort = true;
        info->initSortBy = ESortBy::Version;
        info->initSortByDescending = false;
    }
    if (ArrangedAlbumMeta::CommonInstance()) {
        const auto& albums = ArrangedAlbumMeta::All();
        // The first album with a matching id wins. If none matches, the earlier album index stands
        // and the transition still goes ahead.
        for (size_t i = 0; i < albums.size(); ++i) {
            if (albums[i].scopedId == key) {
                handover::SelectController::currentAlbumIndex = int(i);
                break;
            }
        }
    }
    handover::UIManager::startOverridePN = std::pair{5, 2};
    if (info) info->carnivalSignal = ECarnivalSignal::None;
    Transition("Scenes/UI");
}

// The tab is handed over before the transition. Without the shared info object the store still
// opens, just with no tab requested.
void Bulletin::RouteToShopTab(int tabIndex) {
    if (GlobalStaticInfo* info = GlobalStaticInfo::Instance()) info->initTabInStoreScene = StoreSceneTab(tabIndex);
    Transition("Scenes/Store");
}

}  // namespace zv::ui
