// A picture loaded from the content packs without holding up a frame, drawn over the generated art beneath it
// once it has arrived; a missing key or a failed load leaves the art showing. The load is released when another
// key is asked for or the picture goes.
#pragma once

#include <string>

#include "engine/assets/assets.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace zv {

class Image;

class AsyncPicture : public Component {
public:
    Ref<Image> image;  // hidden until its sprite is loaded

    void Show(const std::string& key);
    [[nodiscard]] const std::string& Key() const { return key_; }

protected:
    void Update() override;
    void OnDestroyed() override;

private:
    SpriteHandle handle_;
    std::string key_;
};

// An Image filling `object` with an AsyncPicture driving it.
AsyncPicture& AddAsyncPicture(Object& object);

}  // namespace zv
