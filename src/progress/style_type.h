// The kinds of owned styles. The backend client names the same kinds with the same values and keys its owned set
// by them; where both are built together, this header gives way to the client's one definition.
#pragma once

#if __has_include("online/backend/style_ids.h")
#include "online/backend/style_ids.h"
#else
namespace zv {
enum class EStyleType { Title = 0, Background = 1, Skin = 2 };
}  // namespace zv
#endif
