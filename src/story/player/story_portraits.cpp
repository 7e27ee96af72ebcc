/*
 * Builds portrait objects under two layers from the character table and fills in their pictures as
 * the loads finish. Show and ShowLog look up the table entry, Make builds a root image with two
 * hidden parts, and Picture starts a load and queues it in pending_. Update drains that queue, so
 * a portrait stays invisible until an Update finds its picture loaded. The layers are held as Refs
 * and tested before use, since they can be gone before this object is.
 */
#include "story/player/story_portraits.h"

#include "base/log.h"
#include "content/catalogue/level_reward_meta.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "story/player/story_clips.h"
#include "story/player/story_player.h"

#include <algorithm>

namespace zv::story {

namespace {

// The one portrait that sits in the masked layer, larger and centred.
constexpr const char* kMaskedCharacter = "星枢C4NEW";
constexpr float kMaskedScale = 4.7f;
// The anchor is on the layer's bottom edge, so this pivot puts 78% of the picture's height below
// that edge and 22% above it.
constexpr float kMaskedPivotY = 0.78f;
// At a table scaling of 1 a portrait measures about 833 x 1250 canvas units, which is 480 and 720
// times this.
constexpr float kPortraitScale = 1.735593f;
constexpr float kPortraitPivotY = 0.0f;
// Reference size of a portrait picture on the canvas, before its scaling.
constexpr float kPortraitWidth = 480.0f;
constexpr float kPortraitHeight = 720.0f;
// Matches the two child parts Make adds, because ShowLog uses its face counter as the child index.
constexpr std::size_t kMaxLogFaces = 2;

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

}  // namespace

StoryPortraits::StoryPortraits(Object& layer, Object& maskLayer, const StoryCharacterMeta& table, Loader load)
    : layer_(&layer), maskLayer_(&maskLayer), table_(table), load_(std::move(load)) {}

void StoryPortraits::DestroyChildren(Object& parent) {
    std::vector<Object*> children;
    // The pointers are copied out first, so that destroying does not disturb the list being
    // walked.
    for (const auto& child : parent.Children()) children.push_back(child.get());
    for (Object* child : children) parent.GetWorld().Destroy(*child);
}

void StoryPortraits::Clear() {
    if (layer_) DestroyChildren(*layer_);
    if (maskLayer_) DestroyChildren(*maskLayer_);
}

std::size_t StoryPortraits::Count() const {
    std::size_t count = 0;
    for (const Ref<Object>* layer : {&layer_, &maskLayer_}) {
        if (!*layer) continue;
        // A destroyed child can still be in the list, so it is not counted.
        for (const auto& child : (*layer)->Children()) count += child->Destroyed() ? 0 : 1;
    }
    return count;
}

void StoryPortraits::Picture(Object& object, const std::string& key) {
    Image& image = *object.GetComponent<Image>();
    image.color.a = 0;  // shown once its picture is there
    pending_.push_back({&image, load_(key)});
}

Object& StoryPortraits::Make(Object& parent, float anchorX, float scale, float pivotY, const std::string& basic) {
    Object& portrait = parent.AddChild("Portrait");
    RectTransform& rect = portrait.AddComponent<RectTransform>();
    rect.SetAnchors({anchorX, 0}, {anchorX, 0});
    rect.pivot = {0.5f, pivotY};
    rect.sizeDelta = {kPortraitWidth, kPortraitHeight};
    portrait.GetTransform().SetLocalScale({scale, scale, scale});
    portrait.AddComponent<Image>().raycastTarget = false;
    Picture(portrait, basic);
    // The order matters: Show addresses the face as child 0 and the overlay as child 1, while
    // ShowLog puts one face in each.
    for (const char* name : {"Face", "Overlay"}) {
        Object& part = portrait.AddChild(name);
        part.AddComponent<RectTransform>().Stretch();
        part.AddComponent<Image>().raycastTarget = false;
        part.SetActive(false);
    }
    return portrait;
}

void StoryPortraits::Show(const TachieOnClip& clip) {
    if (clip.clear) Clear();
    const auto& characters = table_.characters;
    const auto found = std::find_if(characters.begin(), characters.end(),
                                    [&clip](const auto& c) { return c.name == clip.character; });
    // The clear has already happened here, so an unknown name in a clip with `clear` set still
    // removes the old portraits.
    if (found == characters.end() || !layer_ || !maskLayer_) {
        log::Warning("The story names a character the table lacks: {}", clip.character);
        return;
    }
    const bool masked = found->name == kMaskedCharacter;
    Object& portrait = masked ? Make(*maskLayer_, 0.5f, found->scaling * kMaskedScale, kMaskedPivotY, found->basic)
                              : Make(*layer_, PortraitAnchorX(clip.pos), found->scaling * kPortraitScale,
                                     kPortraitPivotY, found->basic);
    const auto variant = std::find_if(found->variants.begin(), found->variants.end(),
                                      [&clip](const auto& v) { return v.name == clip.emote; });
    // An unknown emote leaves the basic picture on show. A variant with an empty face is valid and
    // adds nothing to it.
    if (variant == found->variants.end()) {
        log::Warning("The story names an emote {} that {} lacks.", clip.emote, clip.character);
    } else if (!variant->face.empty()) {
        portrait.Child(0)->SetActive(true);
        Picture(*portrait.Child(0), variant->face);
    }
    if (!found->overlay.empty()) {
        portrait.Child(1)->SetActive(true);
        Picture(*portrait.Child(1), found->overlay);
    }
}

// Replaces the portraits of the normal layer but leaves a masked one alone. The last character of
// the whole emote text picks the basic picture.
void StoryPortraits::ShowLog(const LogTachieOnClip& clip) {
    if (!layer_) return;
    DestroyChildren(*layer_);
    const auto& log = table_.log;
    const bool black = !clip.emote.empty() && clip.emote.back() == 'b';
    Object& portrait =
        Make(*layer_, PortraitAnchorX(clip.pos), log.scaling * kPortraitScale, kPortraitPivotY,
             black ? log.basicB : log.basicW);
    std::size_t part = 0;
    std::size_t start = 0;
    // For "a & b" the first pass ends at 2 and trims "a " to "a", the second starts at 3 and
    // yields "b". For "a" alone, start becomes 2, past the size of 1, and the loop stops.
    while (part < kMaxLogFaces && start <= clip.emote.size()) {
        const auto end = std::min(clip.emote.find('&', start), clip.emote.size());
        const std::string name = Trim(clip.emote.substr(start, end - start));
        const auto variant =
            std::find_if(log.variants.begin(), log.variants.end(), [&name](const auto& v) { return v.name == name; });
        if (variant != log.variants.end() && !variant->face.empty()) {
            portrait.Child(part)->SetActive(true);
            Picture(*portrait.Child(part), variant->face);
        }
        // Counted even when no face was found, so a second name keeps its place on the second
        // child.
        ++part;
        start = end + 1;
    }
}

void StoryPortraits::Update() {
    std::erase_if(pending_, [](Pending& p) {
        if (!p.image) return true;
        if (!p.sprite.Done()) return false;
        // A load that is done but not ready has failed; its entry is dropped and the image keeps
        // alpha 0.
        if (p.sprite.Ready()) {
            p.image->SetSprite(p.sprite.Get());
            p.image->color.a = 1;
        }
        return true;
    });
}

}  // namespace zv::story
