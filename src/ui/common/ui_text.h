// Interface texts by key. Screens name keys, never texts; the lookup goes to the translation layer, so a key the
// current language lacks gives the empty text. The game may put its own lookup in front (hot texts, a developer
// table) and announces a language change through `UiTextsChanged`.
#pragma once

#include "base/signal.h"

#include <functional>
#include <string>
#include <string_view>

namespace zv::ui {

using TextLookup = std::function<std::string(std::string_view key)>;

// The text of `key`; the empty text for an empty or missing key.
[[nodiscard]] std::string UiText(std::string_view key);
// Replaces the lookup for the rest of the process (null: back to the translation layer). Labels already shown
// keep their text until `UiTextsChanged` is emitted.
void SetTextLookup(TextLookup lookup);
// Emitted after the language or the lookup changed; labels that hold a key read it again.
[[nodiscard]] Signal<void()>& UiTextsChanged();

}  // namespace zv::ui
