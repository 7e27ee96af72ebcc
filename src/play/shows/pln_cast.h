// The night that falls over "la noche": once the song starts, a sky darkens in behind the notes, a moon rises
// across the song, the stars come out one by one, and the cast of the story rolls up the left edge of the screen.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace zv {
class Image;
class Label;
class Object;
class RectTransform;
}  // namespace zv

namespace zv::shows {

class PlnCast final : public ComponentOf<PlnCast> {
public:
    struct Credit {
        std::string roleKey, nameKey;  // interface texts
    };
    Ref<Image> sky, moon;
    std::vector<Ref<Image>> stars;
    Ref<RectTransform> roll;           // the cast's column, moved upward
    std::vector<Ref<Label>> rollLines;  // filled from `credits` when the show starts, role then name
    std::vector<Credit> credits;
    float songSeconds = 180.0f;        // the night takes the whole song
    float rollSpeed = 36.0f;           // canvas units a second

    [[nodiscard]] float Elapsed() const { return elapsed_; }
    // The night's look after `t` seconds: the sky's alpha, the moon's way across (0 to 1), the stars out.
    struct Look {
        float skyAlpha = 0;
        float moonPath = 0;
        int starsOut = 0;
    };
    [[nodiscard]] Look LookAt(float t) const;

protected:
    void OnEnabled() override;
    void Update() override;

private:
    void Apply();
    float elapsed_ = 0;
    float rollStart_ = 0;
};

}  // namespace zv::shows
