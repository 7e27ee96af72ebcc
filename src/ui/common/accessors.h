// One component of a transform's vectors or of a colour as a float of its own, for view code and animation
// callbacks that move one axis or fade one channel: TD over a transform, CD over any colour getter and setter.
#pragma once

#include "engine/render/color.h"

#include <functional>

namespace zv {
class Transform;
class Graphic;
class SpriteRenderer;
struct Material;
}  // namespace zv

namespace zv::ui {

class TD {
public:
    explicit TD(Transform& transform) : transform_(&transform) {}

    [[nodiscard]] float LocalPositionX() const;
    [[nodiscard]] float LocalPositionY() const;
    [[nodiscard]] float LocalPositionZ() const;
    [[nodiscard]] float PositionX() const;
    [[nodiscard]] float PositionY() const;
    [[nodiscard]] float PositionZ() const;
    [[nodiscard]] float LocalScaleX() const;
    [[nodiscard]] float LocalScaleY() const;
    [[nodiscard]] float LocalScaleZ() const;
    void SetLocalPositionX(float v) { ChangeLocalPosition(0, v); }
    void SetLocalPositionY(float v) { ChangeLocalPosition(1, v); }
    void SetLocalPositionZ(float v) { ChangeLocalPosition(2, v); }
    void SetPositionX(float v) { ChangePosition(0, v); }
    void SetPositionY(float v) { ChangePosition(1, v); }
    void SetPositionZ(float v) { ChangePosition(2, v); }
    void SetLocalScaleX(float v) { ChangeLocalScale(0, v); }
    void SetLocalScaleY(float v) { ChangeLocalScale(1, v); }
    void SetLocalScaleZ(float v) { ChangeLocalScale(2, v); }

    // idx 0 x, 1 y, 2 z; any other throws std::out_of_range("Invalid Vector3 index!") and writes nothing.
    void ChangeLocalPosition(int idx, float num);
    void ChangePosition(int idx, float num);
    void ChangeLocalScale(int idx, float num);

private:
    Transform* transform_;
};

class CD {
public:
    using ColorGetter = std::function<Color()>;
    using ColorSetter = std::function<Color(const Color&)>;
    CD(ColorGetter getter, ColorSetter setter) : getter_(std::move(getter)), setter_(std::move(setter)) {}

    [[nodiscard]] float r() const { return getter_().r; }
    [[nodiscard]] float g() const { return getter_().g; }
    [[nodiscard]] float b() const { return getter_().b; }
    [[nodiscard]] float a() const { return getter_().a; }
    void SetR(float v) { Write(&Color::r, v); }
    void SetG(float v) { Write(&Color::g, v); }
    void SetB(float v) { Write(&Color::b, v); }
    void SetA(float v) { Write(&Color::a, v); }

    [[nodiscard]] static CD Of(Graphic& graphic);
    [[nodiscard]] static CD Of(SpriteRenderer& renderer);
    [[nodiscard]] static CD Of(Material& material);  // its main colour

private:
    void Write(float Color::*channel, float v) {
        Color c = getter_();
        c.*channel = v;
        setter_(c);
    }
    ColorGetter getter_;
    ColorSetter setter_;
};

}  // namespace zv::ui
