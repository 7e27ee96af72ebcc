/*
 * Runs the album carousel: two scroll rects, one for the full page and one for the logo strip,
 * feed drags and flights into one shared motion state, and LateUpdate draws fades, texts and the
 * small list from it. The position is currentAlbumIndex together with the x of the front parent.
 * Pages are laid out around the current index, so when a flight ends the index moves on and a new
 * layout must bring the parents back to zero. SetUp has to run before the rest, as it fills the
 * album counts and gives the scroll rects their callbacks. Coroutines swap the preview clip, and
 * the two Load methods record the choice before switching to the track list.
 */
#include "front/menu/album_selector.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/log.h"
#include "content/catalogue/asset_address.h"
#include "core/handover/global_static_info.h"
#include "core/handover/screen_handover.h"
#include "core/save/save_state.h"
#include "core/save/storage_service.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/mixer.h"
#include "engine/platform/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "front/boot/front_services.h"
#include "front/menu/paged_scroll.h"
#include "front/title/front_text.h"
#include "online/host/operation_host.h"
#include "ui/common/ui_manager.h"

namespace zv {
namespace {

Color ToColor(const std::array<float, 4>& c) { return Color{c[0], c[1], c[2], c[3]}; }
Color ToColor(const Rgba& c) { return Color{c.r, c.g, c.b, c.a}; }

// Uses the save supplied by the world's FrontServices when there is one, otherwise the global
// save.
StorageService Storage(World& world) {
    FrontServices* services = world.TryService<FrontServices>();
    return StorageService{services && services->save ? services->save : &TheSave(), nullptr};
}

}  // namespace

void AlbumSelector::ArrangedAlbumInScene::SetGraphicsActive(bool active) {
    if (frontObject) frontObject->SetActive(active);
    if (backgroundObject) backgroundObject->SetActive(active);
}

const ArrangedAlbum& AlbumSelector::CurrentArrangedAlbum() const {
    // The checked access throws on an index outside the list instead of reading past it.
    return ArrangedAlbumMeta::All().at(size_t(currentAlbumIndex));
}

AlbumSelector::ArrangedAlbumInScene& AlbumSelector::CurrentArrangedAlbumInScene() {
    return albums.at(size_t(currentAlbumIndex));
}

// The reference points into the albums vector, so it holds only until that vector is resized.
AlbumSelector::ArrangedAlbumInScene& AlbumSelector::GetAlbumInSceneByScopedId(const std::string& scopedId) {
    for (ArrangedAlbumInScene& album : albums) {
        if (album.scopedId == scopedId) return album;
    }
    throw std::out_of_range("no album " + scopedId + " in the carousel");
}

// Maps a track to its page by track type. Types 1 and 5, which the main story album lists, reach
// the default case and throw, so callers must sort those out first.
AlbumSelector::ArrangedAlbumInScene& AlbumSelector::GetAlbumInSceneByTrackIdExcludingMainStory(const std::string& trackId) {
    const SongMeta::Item& track = SongMeta::GetTrack(trackId);
    auto firstOfType = [](ArrangedAlbumType type) -> const ArrangedAlbum& {
        for (const ArrangedAlbum& album : ArrangedAlbumMeta::All()) {
            if (album.type == type) return album;
        }
        throw std::out_of_range("no album of the track's kind");
    };
    switch (static_cast<int>(track.trackType)) {
        case 0: return GetAlbumInSceneByScopedId(firstOfType(ArrangedAlbumType::MainStoryAlbum).scopedId);
        case 2:
        case 4: return GetAlbumInSceneByScopedId(firstOfType(ArrangedAlbumType::SingleAlbum).scopedId);
        case 3: return GetAlbumInSceneByScopedId(firstOfType(ArrangedAlbumType::LevelAlbum).scopedId);
        // Albums of this kind differ by product, so the type alone cannot choose one and the track
        // id is looked up instead.
        case 6: return GetAlbumInSceneByScopedId(ArrangedAlbumMeta::GetArrangedAlbum(trackId).scopedId);
        default: throw std::out_of_range("the track's kind has no album page");
    }
}

// The key ends in the album's scoped id, so each album has its own stored track. The fallback is
// filled by SetUp; before that it is empty.
std::string AlbumSelector::SelectedAddress() const {
    const Preferences* preferences = World::Current().TryService<Preferences>();
    const std::string stored =
        preferences ? preferences->GetString(kLastSelectPrefix + CurrentArrangedAlbum().scopedId, "") : std::string();
    if (!stored.empty()) return stored;
    return albums.at(size_t(currentAlbumIndex)).info.firstTrackAddr;
}

// --- Set-up and the static view ---------------------------------------------------------------------------------

void AlbumSelector::ResetLight() {
    for (const Ref<Graphic>& light : {lightLeft, lightRight}) {
        if (Graphic* graphic = light.TryGet()) graphic->color.a = 0.0f;
    }
    // The same height Update gives at progress 0, so the masks start their animation without a
    // jump.
    for (const Ref<RectTransform>& mask : {lightMaskLeft, lightMaskRight}) {
        if (RectTransform* rect = mask.TryGet()) rect->sizeDelta.y = -2.0f * kLightMaskPadding;
    }
}

void AlbumSelector::OnEnabled() {
    ResetLight();
    // Must come before the preview routine, which may need the first track address that SetUp
    // computes.
    if (!isInitialized) SetUp();
    // Started on each enabling, but _isPreviewLoaded ends every run after the first at once.
    if (pWorker) pWorker->StartRoutine(ReadPreviewOnce());
    isInitialized = true;
}

void AlbumSelector::SetUp() {
    const auto& all = ArrangedAlbumMeta::All();
    const std::set<std::string> unlocked =
        UnlockedTracks([this](const std::string& id) { return Storage(GetWorld()).TrackUnlock().IsAnyDifficultyUnlocked(id); });
    const BestScoreStorage scores = Storage(GetWorld()).BestScore();
    // The scene's albums and the catalogue's list are paired by position, so both must be in the
    // same order; entries beyond the shorter list are left alone.
    for (size_t i = 0; i < albums.size() && i < all.size(); ++i) {
        if (albums[i].isInfoLoaded) continue;
        albums[i].info = ComputeAlbumInfo(all[i], unlocked, scores);
        albums[i].isInfoLoaded = true;
    }
    for (size_t i = 0; i < albums.size(); ++i) {
        // Without a match the index keeps its value. LoadAlbumScene writes the id that is looked
        // for here.
        if (albums[i].scopedId == InitAlbumScopedId) currentAlbumIndex = int(i);
    }
    for (ArrangedAlbumInScene& album : albums) {
        album.smallListItemImages.clear();
        for (const Ref<RectTransform>& side : {smallListLeft, smallListRight}) {
            if (!side || !smallListItemPreset) continue;
            Ref<Image> image = smallListItemPreset(side->GetObject());
            if (image) {
                image->SetSprite(album.logo);
                // Without a logo the item is the album's colour.
                const size_t i = size_t(&album - albums.data());
                image->color = album.logo || i >= ArrangedAlbumMeta::All().size() ? kWhite
                                                                                  : ToColor(ArrangedAlbumMeta::All()[i].color);
                image->GetObject().SetActive(true);
            }
            // Stored even when the preset returned nothing, so readers must test each entry.
            album.smallListItemImages.push_back(image);
        }
    }
    // The callbacks capture this Ref and test it on every call. Without a selector a fly request
    // is refused and the cut-short check answers no.
    Ref<AlbumSelector> self = this;
    if (FullScreenVirtualScrollRect* full = fullScreenVirtualScrollRect.TryGet()) {
        full->width = width;
        full->dragHalfwayBorder = dragHalfwayBorder;
        full->SetNormalizedPosition({0.5f, 0.5f});
        full->OnUpdateX = [self](bool flying, float delta, const char* source) {
            if (self) self->UpdateX(flying, delta, source);
        };
        full->TryFlyStart = [self](int d) { return self && self->TryFlyBySlide(d); };
        full->TryCorrupt = [self]() { return self ? self->TryCorrupt() : std::pair{false, 0.0f}; };
    }
    if (LogoVirtualScorllRect* logo = logoVirtualScorllRect.TryGet()) {
        logo->SetNormalizedPosition({0.5f, 0.5f});
        logo->OnUpdateX = [self](bool flying, float delta, const char* source) {
            if (self) self->UpdateX(flying, delta, source);
        };
        logo->TryFlyStart = [self](int d) { return self && self->TryFlyBySlide_Logo(d); };
        logo->TryCorrupt = [self]() { return self ? self->TryCorrupt_Logo() : std::pair{false, 0.0f}; };
    }
    // Leaves the first page layout to the next LateUpdate.
    _isLateLoadNearbyOrdered = true;
}

void AlbumSelector::StaticView() {
    const auto& all = ArrangedAlbumMeta::All();
    const int count = int(std::min(all.size(), albums.size()));
    if (count == 0) return;
    // The texts follow the nearest page, not the current index, which changes only when a flight
    // completes or is cut short. They therefore switch as a page passes the halfway point.
    const int i = NearestAlbum(currentAlbumIndex, FrontX(), width, count);
    const ArrangedAlbum& album = all[size_t(i)];
    if (titleText) titleText->SetText(FrontText(album.titleUntranslated));
    if (summaryText) summaryText->SetText(FrontText(album.summaryUntranslated));
    const AlbumInfo& info = albums[size_t(i)].info;
    if (unlockedText) {
        unlockedText->SetText(fmt::format("<size=75>{}</size>/{}", info.userData.unlockedTrackCount,
                                          info.userData.totalTrackCount));
    }
    // A negative difficulty means the overall view; otherwise it indexes the four entries, so it
    // must stay within 0 to 3.
    const DifficultyInfo shown = currentDifficulty < 0 ? Overall(info) : info.difficultyInfo[size_t(currentDifficulty)];
    if (adText) adText->SetText(std::to_string(shown.allDecryptedCount));
    if (fcText) fcText->SetText(std::to_string(shown.fullComboCount));
    if (totalScoreText) totalScoreText->SetText(std::to_string(shown.totalScore));
    if (difficultySwitchText) {
        difficultySwitchText->SetText(currentDifficulty < 0 ? std::string("OVERALL")
                                                            : std::string(difficultyFullNames[size_t(currentDifficulty)]));
    }
    if (difficultySwitchButtonImage) {
        difficultySwitchButtonImage->color =
            currentDifficulty < 0 ? kWhite : ToColor(DifficultyColors[size_t(currentDifficulty)]);
    }
    // Takes the current index rather than i, because the function adds the strip's offset itself;
    // passing i would count the offset twice.
    UpdateSmallScrollView(currentAlbumIndex);
}

// The qualifier is needed: inside the class the plain name finds this member, not the free
// function.
void AlbumSelector::NextDifficulty() { currentDifficulty = zv::NextDifficulty(currentDifficulty); }

// --- Entry to the track list ------------------------------------------------------------------------------------

void AlbumSelector::LoadAlbumScene() {
    // During a flight the index still names the album being left, so entry waits until the
    // carousel rests.
    if (Flying() || albums.empty()) return;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    const ArrangedAlbum& album = CurrentArrangedAlbum();
    // The choice is recorded before the refresh and the transition, so whatever they run already
    // finds it.
    if (info) {
        info->selectTrackArrangedAlbumType = static_cast<int>(album.type);
        info->selectedArrangedAlbum = album.scopedId;
    }
    handover::SelectController::currentAlbumIndex = currentAlbumIndex;
    InitAlbumScopedId = album.scopedId;
    if (refreshTrackList && trackListActive && trackListActive()) refreshTrackList();
    StartRoutine(SwitchToTrackList());
}

void AlbumSelector::LoadAllTrackScene() {
    if (Flying() || albums.empty()) return;
    GlobalStaticInfo* info = GlobalStaticInfo::Instance();
    if (info) {
        // The album is still recorded, although the type below asks for all tracks.
        // InitAlbumScopedId is left untouched.
        info->selectedArrangedAlbum = CurrentArrangedAlbum().scopedId;
        info->selectTrackArrangedAlbumType = static_cast<int>(ArrangedAlbumType::AllAlbum);
    }
    // Marks that no single album was entered.
    handover::SelectController::currentAlbumIndex = -1;
    if (refreshTrackList && trackListActive && trackListActive()) refreshTrackList();
    StartRoutine(SwitchToTrackList());
}

Routine AlbumSelector::SwitchToTrackList() {
    if (ui::UIManager* manager = uiManager.TryGet()) {
        manager->TransitionFrom(kCarouselGroup);
        manager->TransitionTo(kTrackListGroup);
        manager->IssueTransition();
    }
    // The switch is already issued by now. This wait is also what makes the function a coroutine.
    co_await NextFrame{};
}

Routine AlbumSelector::ReadPreviewOnce() {
    if (_isPreviewLoaded) co_return;
    // Set before the first wait, so a second start during loading returns at once. It stays set on
    // the early exits too, so a missing preview is not tried again.
    _isPreviewLoaded = true;
    // A non-empty id means HandlePreview has already dealt with a track.
    if (!currentPreviewTrackId.empty() || albums.empty()) co_return;
    const std::string loaded = SelectedAddress();
    const std::string key = Paddr::Preview(loaded);
    Assets& assets = GetWorld().Service<Assets>();
    if (!assets.Has(key)) co_return;  // a missing preview leaves the carousel silent
    ClipHandle clip = assets.LoadClip(key);
    co_await clip;
    auto ready = [this] { return IsActiveAndEnabled(); };
    // Loading may finish while the carousel is disabled; playback waits until it is active again.
    co_await Until(ready);
    if (!previewAudio) {
        if (auto* audio = GetWorld().TryService<AudioService>()) previewAudio = audio->Mixer().CreateSource();
    }
    previewAudio.Stop();
    if (clip.Ready()) previewAudio.SetClip(clip.Get());
    previewAudio.SetVolume(1.0f);
    previewAudio.Play();
    // Records the address read before the waits, so the id matches the loaded clip even if the
    // selection has moved meanwhile.
    currentPreviewTrackId = loaded;
}

// Loops for as long as the routine runs: wait for a different selection, fade out, load, swap the
// clip, play. An empty starting id makes the first non-empty selection count as a change.
Routine AlbumSelector::HandlePreview() {
    std::string loaded = currentPreviewTrackId;
    ClipHandle previous;
    Assets& assets = GetWorld().Service<Assets>();
    auto ready = [this] { return IsActiveAndEnabled(); };
    while (true) {
        auto changed = [this, &loaded] { return !albums.empty() && SelectedAddress() != loaded; };
        co_await Until(changed);
        // Ten steps of 0.1, 0.03 seconds apart, take full volume to silence in about 0.3 seconds.
        for (int i = 0; i < 10; ++i) {
            co_await RealSeconds{0.03};
            previewAudio.SetVolume(std::max(0.0f, previewAudio.Volume() - 0.1f));
        }
        // Read again after the fade, so a selection that moved on meanwhile loads only the latest
        // track.
        loaded = SelectedAddress();
        const std::string key = Paddr::Preview(loaded);
        // A track without a preview gets an empty handle. The old clip still stops, and the
        // address is recorded as loaded, so the loop does not retry it.
        ClipHandle clip = assets.Has(key) ? assets.LoadClip(key) : ClipHandle();
        if (clip.Valid()) co_await clip;
        co_await Until(ready);
        if (!previewAudio) {
            if (auto* audio = GetWorld().TryService<AudioService>()) previewAudio = audio->Mixer().CreateSource();
        }
        previewAudio.Stop();
        previewAudio.SetClip(clip.Ready() ? clip.Get() : nullptr);
        // Released only after the source has let go of the old clip, so the clip is not freed
        // while still in use.
        previous.Release();
        previous = clip;
        previewAudio.SetVolume(1.0f);
        previewAudio.Play();
        currentPreviewTrackId = loaded;
    }
}

// --- Motion ------------------------------------------------------------------------------------------------------

float AlbumSelector::FrontX() const { return frontObjectParent ? frontObjectParent->anchoredPosition.x : 0.0f; }
void AlbumSelector::SetFrontX(float x) {
    if (frontObjectParent) frontObjectParent->anchoredPosition.x = x;
}
void AlbumSelector::SetBackgroundX(float x) {
    if (backgroundObjectParent) backgroundObjectParent->anchoredPosition.x = x;
}

// Puts page i at width * (i - current) and both parents at zero. After a flight from 2 to 3 the
// parent stands at about -width; moving it to 0 and page 3 to 0 together leaves the picture in
// place.
void AlbumSelector::_loadNearbyAlbumsImages() {
    if (frontObjectParent) frontObjectParent->anchoredPosition = {0, 0};
    if (backgroundObjectParent) backgroundObjectParent->anchoredPosition = {0, 0};
    for (size_t i = 0; i < albums.size(); ++i) {
        albums[i].SetGraphicsActive(true);
        const float x = width * float(int(i) - currentAlbumIndex);
        if (albums[i].frontObject) {
            if (auto* rect = albums[i].frontObject->GetComponent<RectTransform>()) rect->anchoredPosition = {x, 0};
        }
        if (albums[i].backgroundObject) {
            if (auto* rect = albums[i].backgroundObject->GetComponent<RectTransform>()) {
                // The same factor UpdateX applies to the background parent, so a background is
                // centred exactly when its page is.
                rect->anchoredPosition = {x * backgroundSpeed, 0};
            }
        }
    }
    _isLateLoadNearbyOrdered = false;
}

// Receives motion from both scroll rects, with source telling them apart. It handles three cases
// in order: a flight begun by button, a drag, and a flight begun by a slide.
void AlbumSelector::UpdateX(bool isFlying, float viewDelta, const char* source) {
    FullScreenVirtualScrollRect* full = fullScreenVirtualScrollRect.TryGet();
    LogoVirtualScorllRect* logo = logoVirtualScorllRect.TryGet();
    const std::string from = source;
    // Only one rect may drive the strip. While one is moving, a call from the other disables that
    // other and is dropped; the end of a slide flight enables it again.
    if (full && full->isMoving && from == "Logo") {
        if (logo) logo->SetEnabled(false);
        return;
    }
    if (logo && logo->isMoving && from == "Full") {
        if (full) full->SetEnabled(false);
        return;
    }
    const float dt = float(GetWorld().Time().deltaTime);
    // Going forward one album moves the strip one page to the left, hence the minus sign.
    const float target = -width * float(indexDelta);
    // Tested before isFlying, so a button flight takes precedence over whatever the calling rect
    // reports.
    if (_isFlyingByButton) {
        flyProgress += dt * flySpeed * 1.2f;
        if (flyProgress >= 1.0f) {
            flyProgress = 1.0f;
            if (full) full->EndFlying();
            if (logo) logo->EndFlying();
            _isLateLoadNearbyOrdered = true;
            // The index moves while the strip is still at the target, so the layout order set
            // above must go with it. Without it the carousel would stand one page too far.
            currentAlbumIndex += indexDelta;
            _isFlyingByButton = false;
        }
        // The curve stops just short of the target; the ordered layout covers the remainder.
        SetFrontX(EaseOutExpo(startFlyX, target, flyProgress));
        SetBackgroundX(EaseOutExpo(startFlyX * backgroundSpeed, backgroundSpeed * target, flyProgress));
        return;
    }
    if (!isFlying) {
        // A viewDelta of 1 equals half a page: with width 1000, -0.4 puts the strip at -200.
        const float x = width * 0.5f * viewDelta;
        SetFrontX(x);
        SetBackgroundX(backgroundSpeed * x);
        return;
    }
    flyProgress += dt * flySpeed;
    if (flyProgress >= 1.0f) {
        flyProgress = 1.0f;
        if (from == "Full") {
            if (full) full->EndFlying();
            // The rect that flew is told to stop, and the other, possibly disabled during the
            // motion, is enabled again.
            if (logo) logo->SetEnabled(true);
        } else {
            if (logo) logo->EndFlying();
            if (full) full->SetEnabled(true);
        }
        _isLateLoadNearbyOrdered = true;
        currentAlbumIndex += indexDelta;
        _isFlyingBySlide = false;
    }
    SetFrontX(EaseOutCirc(startFlyX, target, flyProgress));
    SetBackgroundX(EaseOutCirc(startFlyX * backgroundSpeed, backgroundSpeed * target, flyProgress));
}

// Ignores a step past either end and any request during a flight. Starting from the present x lets
// the flight continue from wherever the strip stands.
void AlbumSelector::TryFlyByButton(int d) {
    const int count = int(albums.size());
    if (currentAlbumIndex + d < 0 || currentAlbumIndex + d >= count || Flying()) return;
    _isFlyingByButton = true;
    startFlyX = FrontX();
    flyProgress = 0.0f;
    indexDelta = d;
    // Zero starts the light animation in Update; a negative time means it is idle.
    lightAnimationTime = 0.0f;
}

// The same conditions as for the button, but the answer tells the scroll rect whether a flight
// began.
bool AlbumSelector::TryFlyBySlide(int d) {
    const int count = int(albums.size());
    if (currentAlbumIndex + d < 0 || currentAlbumIndex + d >= count || Flying()) return false;
    _isFlyingBySlide = true;
    startFlyX = FrontX();
    flyProgress = 0.0f;
    indexDelta = d;
    lightAnimationTime = 0.0f;
    return true;
}

bool AlbumSelector::TryFlyBySlide_Logo(int d) {
    if (Flying()) return false;
    const int count = int(albums.size());
    // The logo strip may ask for several albums at once, so the step is shortened to fit instead
    // of refused. From index 4 of 6, a step of 3 becomes 1. A step cut to 0 flies back to the
    // centre.
    if (currentAlbumIndex + d < 0) d = -currentAlbumIndex;
    if (currentAlbumIndex + d >= count) d = count - 1 - currentAlbumIndex;
    _isFlyingBySlide = true;
    startFlyX = FrontX();
    flyProgress = 0.0f;
    indexDelta = d;
    lightAnimationTime = 0.0f;
    return true;
}

// Ends a one-page flight early once the new page is nearly in, and returns the strip's offset
// measured from that page. With width 1000 and a border of 0.2, a forward flight at -850 has
// passed -800 and answers 150. Longer flights from the logo strip do not match either test.
std::pair<bool, float> AlbumSelector::TryCorrupt() {
    const float x = FrontX();
    std::pair<bool, float> answer{false, 0.0f};
    if (indexDelta == 1 && x < width * corruptBorder - width) {
        answer = {true, x + width};
    } else if (indexDelta == -1 && x > width - width * corruptBorder) {
        answer = {true, x - width};
    }
    if (answer.first) {
        _isFlyingBySlide = false;
        _isLateLoadNearbyOrdered = true;
        // The same index step and layout order as at a normal landing.
        currentAlbumIndex += indexDelta;
    }
    return answer;
}

void AlbumSelector::UpdateScrollObjectsAlpha() {
    // Hidden first and shown again below only if its page is in front, so it disappears once that
    // page leaves.
    if (dimensionLabButton) dimensionLabButton->SetActive(false);
    const auto& all = ArrangedAlbumMeta::All();
    for (size_t i = 0; i < albums.size(); ++i) {
        // Opacity falls in a straight line from 1 at the centre to 0 one page away. With width
        // 1000, index 2 and x -300, page 2 gets 0.7 and page 3 gets 0.3.
        const float a = std::clamp(1.0f - std::fabs(FrontX() / width + float(int(i) - currentAlbumIndex)), 0.0f, 1.0f);
        for (const Ref<Object>& page : {albums[i].frontObject, albums[i].backgroundObject}) {
            if (Object* object = page.TryGet()) {
                if (auto* group = object->GetComponent<CanvasGroup>()) group->alpha = a;
            }
        }
        if (i < all.size() && all[i].scopedId == "pureAlbumDimensionLab" && a > 0.5f && dimensionLabButton) {
            dimensionLabButton->SetActive(true);
        }
    }
}

void AlbumSelector::UpdateSmallScrollView(int albumIndex) {
    const int count = int(albums.size());
    if (count == 0) return;
    // The fractional album position. Both strips lose one step of x for each album it gains, so
    // they scroll together: with 5 albums, position 2 puts them at 3 and -3 steps, and 2.5 at 2.5
    // and -3.5.
    const float f = float(albumIndex) - FrontX() / width;
    if (smallListLeft) smallListLeft->anchoredPosition.x = (float(count) - f) * kSmallListStep;
    if (smallListRight) smallListRight->anchoredPosition.x = (f + 1.0f) * -kSmallListStep;
    const int i = NearestAlbum(albumIndex, FrontX(), width, count);
    if (albumIndexText) albumIndexText->SetText(fmt::format("{}/{}", i + 1, count));
    if (albumFullLogo) {
        albumFullLogo->SetSprite(albums[size_t(i)].logo);
        // No logo yet: nothing rather than a blank plate.
        albumFullLogo->color = kWhite.WithAlpha(albums[size_t(i)].logo ? 1.0f : 0.0f);
    }
    const auto& all = ArrangedAlbumMeta::All();
    // The colours come from the catalogue's list, which may be shorter than the scene's albums.
    if (size_t(i) < all.size()) {
        const Color colour = ToColor(all[size_t(i)].color);
        if (chosenAlbum) chosenAlbum->color = colour;
        if (chosenAlbumBorder) chosenAlbumBorder->color = colour;
    }
}

void AlbumSelector::Update() {
    if (lightAnimationTime < 0.0f) return;
    // Capped at the duration so that the last frame is drawn at exactly full progress.
    const float t = std::min(lightAnimationTime + float(GetWorld().Time().deltaTime), lightAnimationDuration);
    lightAnimationTime = t;
    const float u = t / lightAnimationDuration;
    for (const Ref<Graphic>& light : {lightLeft, lightRight}) {
        if (Graphic* graphic = light.TryGet()) graphic->color = Color{1, 1, 1, EaseOutExpo(1.0f, 0.0f, u)};
    }
    // The padding shrinks from its full size to almost nothing, opening the masks while the lights
    // fade.
    const float padding = (1.0f - EaseOutExpo(0.0f, 1.0f, u)) * kLightMaskPadding;
    for (const Ref<RectTransform>& mask : {lightMaskLeft, lightMaskRight}) {
        if (RectTransform* rect = mask.TryGet()) rect->sizeDelta.y = -2.0f * padding;
    }
    // Goes idle only after the final frame has been applied.
    if (t >= lightAnimationDuration) lightAnimationTime = -1.0f;
}

void AlbumSelector::LateUpdate() {
    // Must come first: after a landing the index is already 3 while x is still about -width, and
    // the fades and texts would take album 4 for the nearest.
    if (_isLateLoadNearbyOrdered) _loadNearbyAlbumsImages();
    UpdateScrollObjectsAlpha();
    StaticView();
}

}  // namespace zv
