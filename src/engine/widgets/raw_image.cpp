/*
 * Draws one textured quad over the object's laid-out box, and nothing while the box or texture is
 * missing.
 */
#include "engine/widgets/raw_image.h"

#include "engine/widgets/rect_transform.h"

namespace zv {

void RawImage::Emit(EmitContext& context) {
    const RectTransform* rect = GetRect();
    if (!rect || !texture) return;
    const Rect& r = rect->LocalRect();
    EmitQuad(context, {r.x, r.y, r.width, r.height}, uvRect, color, texture.get());
}

}  // namespace zv
