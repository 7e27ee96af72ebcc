// The widget sheet's middle column: a recycling list of a thousand made-up tracks under a soft mask, with its
// scroll bar.
#pragma once

namespace zv {

class Object;

void BuildSheetTrackList(Object& canvas);

}  // namespace zv
