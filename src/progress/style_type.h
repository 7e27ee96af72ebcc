// The kinds of owned styles. The backend client names the same kinds with the same values (its `StyleKind`), so
// the two convert by value where they meet.
#pragma once

namespace zv {

enum class EStyleType { Title = 0, Background = 1, Skin = 2 };

}  // namespace zv
