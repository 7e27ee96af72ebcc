// An interface image filled with a sprite of the content by its key once loaded. Until then, or when the content
// lacks it, the image keeps what the scene drew there, so a missing picture leaves the screen as it was.
#pragma once

#include "engine/assets/assets.h"
#include "engine/render/color.h"
#include "engine/scene/component.h"

#include <string>

namespace zv::story {

class AddressedPicture : public ComponentOf<AddressedPicture> {
public:
    std::string key;
    Color shownColor{1, 1, 1, 1};  // the image's colour once the sprite is there

    // Points the picture at another key and loads it.
    void Show(const std::string& newKey);
    [[nodiscard]] bool Loaded() const { return loaded_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void Load();
    SpriteHandle handle_;
    bool loaded_ = false;
    bool pending_ = false;
};

}  // namespace zv::story
