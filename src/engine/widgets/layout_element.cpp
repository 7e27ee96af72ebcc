/*
 * Settles what size an object asks for and runs its layout controllers around the placing of its
 * rectangle. The size comes from the first enabled controller that knows one, else from an enabled
 * label, else from an image with a sprite. An enabled layout element then replaces single values.
 */
#include "engine/widgets/layout_element.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace zv {

bool TakesPartInLayout(const Object& object) {
    // Refusing objects without a RectTransform lets the groups use that component without a null
    // check.
    if (!object.ActiveSelf() || object.Destroyed() || !object.GetComponent<RectTransform>()) return false;
    const auto* element = object.GetComponent<LayoutElement>();
    return !(element && element->Enabled() && element->ignoreLayout);
}

LayoutSizes GetLayoutSizes(const Object& object, int axis) {
    LayoutSizes sizes;
    bool known = false;
    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (auto* controller = dynamic_cast<const LayoutController*>(component.get())) {
            // A controller that returns false, as the size fitter does by default, leaves the
            // search to go on.
            if (controller->Sizes(axis, sizes)) {
                known = true;
                break;
            }
        }
    }
    if (!known) {
        if (auto* label = object.GetComponent<Label>(); label && label->Enabled()) {
            const glm::vec2 size = label->PreferredSize();
            sizes.preferred = size[axis];
        } else if (auto* image = object.GetComponent<Image>(); image && image->Enabled() && image->sprite) {
            // A sprite 200 pixels wide at 2 pixels per unit asks for 100. The lower bound prevents
            // a division by zero.
            sizes.preferred = image->sprite->size[axis] / std::max(image->pixelsPerUnit, 1e-3f);
        }
    }
    if (auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
        const float min = axis == 0 ? element->minWidth : element->minHeight;
        const float preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
        const float flexible = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        // Zero counts as an override; only negative values are passed over.
        if (min >= 0.0f) sizes.min = min;
        if (preferred >= 0.0f) sizes.preferred = preferred;
        if (flexible >= 0.0f) sizes.flexible = flexible;
    }
    // Groups blend from least to preferred, so preferred must not be smaller: 80 and 50 become 80
    // and 80.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutObject(Object& object, const Rect& parentRect) {
    auto* own = object.GetComponent<RectTransform>();
    if (!own) return;
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]->Enabled()) continue;
        if (auto* controller = dynamic_cast<LayoutController*>(components[i].get())) controller->SetOwnSize(parentRect);
    }
    // Fitters write the `sizeDelta` this step needs, and groups read the resulting size, so
    // neither loop can move across it.
    own->Layout(parentRect);
    for (size_t i = 0; i < components.size(); ++i) {
        if (!components[i]->Enabled()) continue;
        if (auto* controller = dynamic_cast<LayoutController*>(components[i].get())) controller->PlaceChildren();
    }
}

}  // namespace zv
