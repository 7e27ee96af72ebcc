/*
 * Builds a cover as layers in one slot and decides which of them show. AddTrackCover creates the
 * layers and wires them to the component, Show sets the generated art at once and requests the
 * picture, and Update reveals the picture when its load is done.
 */
#include "modes/common/track_cover.h"

#include <functional>

#include "content/catalogue/asset_address.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "ui/widgets/cover_art.h"
#include "ui/widgets/theme.h"

namespace zv::modes {

kit::CoverLook CoverLookOf(const std::string& address) {
    static constexpr uint32_t kSkies[][2] = {{0xF07A6E, 0x3F8FA8}, {0x7A3CF0, 0x3B2A8A}, {0xFF7A45, 0x8A3A2A},
                                             {0x3FCBFF, 0x173A6E}, {0xEB88FF, 0x3A148F}, {0x7CF05A, 0x0E5A6E}};
    // The hash picks one of six colour pairs and doubles as the seed: 20 gives 20 % 6 = 2, the
    // third pair, and seed 20 | 1 = 21. The seed is therefore never zero.
    const auto hash = static_cast<uint32_t>(std::hash<std::string>{}(address));
    const auto& sky = kSkies[hash % std::size(kSkies)];
    return {theme::Rgb(sky[0]), theme::Rgb(sky[1]), hash | 1u};
}

void TrackCover::Show(const std::string& address, bool locked) {
    locked_ = locked;
    if (art) {
        art->look = locked ? kit::CoverLook{theme::kPanelHigh, theme::kInkDeep, 7} : CoverLookOf(address);
    }
    if (lockMark) lockMark->GetObject().SetActive(locked);
    // Hidden on every call so the former track's picture cannot stay over the new art; Update
    // turns it on again.
    if (picture) picture->GetObject().SetActive(false);
    // A change of the lock alone keeps the running or finished load.
    if (address == address_ && handle_.Valid()) return;
    address_ = address;
    handle_.Release();
    if (Assets* assets = GetWorld().TryService<Assets>(); assets && assets->Has(Paddr::Cover(address)))
        handle_ = assets->LoadSprite(Paddr::Cover(address));
}

void TrackCover::Update() {
    if (!picture || !handle_.Valid() || !handle_.Done()) return;
    const bool show = handle_.Ready() && !locked_;
    // Update comes back here after the load is done, so the sprite is set only when it differs.
    if (show && picture->sprite != handle_.Get()) picture->SetSprite(handle_.Get());
    picture->GetObject().SetActive(show);
}

TrackCover& AddTrackCover(kit::Node parent, std::string name, kit::Anchor anchor, glm::vec2 offset, glm::vec2 size) {
    kit::Node slot = parent.Add(std::move(name), kit::Box{.anchor = anchor, .offset = offset, .size = size});
    auto& cover = slot.Get().AddComponent<TrackCover>();
    cover.art = &slot.Add("Art", kit::Box{.anchor = kit::Anchor::Fill}).Get().AddComponent<kit::CoverArt>();
    kit::Node picture = slot.Add("Picture", kit::Box{.anchor = kit::Anchor::Fill});
    cover.picture = &picture.Get().AddComponent<Image>();
    picture.Get().SetActive(false);
    kit::Node lock = slot.Add("Lock", kit::Box{.size = {size.x * 0.4f, size.y * 0.4f}});
    auto& mark = lock.Get().AddComponent<Image>();
    // Fully transparent: only the figure below it is seen, while this image gives Show an object
    // to switch on and off.
    mark.color = theme::kDimText.WithAlpha(0.0f);
    lock.Add("Mark", kit::Figure{.value = "?", .anchor = kit::Anchor::Fill, .type = theme::kTypeHeading,
                                 .color = theme::kDimText, .align = kit::Align::Centre});
    cover.lockMark = &mark;
    lock.Get().SetActive(false);
    return cover;
}

}  // namespace zv::modes
