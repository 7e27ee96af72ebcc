// The character portraits of a story: shown from the story character table by name and emote, placed by the
// position word, removed together.
#pragma once

#include "engine/assets/assets.h"
#include "engine/scene/ref.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {
class Image;
class Object;
struct StoryCharacterMeta;
}  // namespace zv

namespace zv::story {

struct TachieOnClip;
struct LogTachieOnClip;

class StoryPortraits {
public:
    using Loader = std::function<SpriteHandle(const std::string& key)>;

    // `maskLayer` holds the one masked portrait; `table` must outlive this.
    StoryPortraits(Object& layer, Object& maskLayer, const StoryCharacterMeta& table, Loader load);

    void Show(const TachieOnClip& clip);
    void ShowLog(const LogTachieOnClip& clip);
    // Every portrait, the masked one too.
    void Clear();
    // Puts loaded pictures on their images; once a frame.
    void Update();

    [[nodiscard]] std::size_t Count() const;

private:
    struct Pending {
        Ref<Image> image;
        SpriteHandle sprite;
    };
    Object& Make(Object& parent, float anchorX, float scale, float pivotY, const std::string& basic);
    void Picture(Object& object, const std::string& key);
    static void DestroyChildren(Object& parent);

    Ref<Object> layer_;
    Ref<Object> maskLayer_;
    const StoryCharacterMeta& table_;
    Loader load_;
    std::vector<Pending> pending_;
};

}  // namespace zv::story
