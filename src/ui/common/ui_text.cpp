#include "ui/common/ui_text.h"

#include "i18n/xlang.h"

namespace zv::ui {
namespace {

TextLookup& Lookup() {
    static TextLookup lookup;
    return lookup;
}

}  // namespace

std::string UiText(std::string_view key) {
    if (key.empty()) return {};
    if (const TextLookup& lookup = Lookup()) return lookup(key);
    return i18n::XLang::Lang.Item(key);
}

void SetTextLookup(TextLookup lookup) {
    Lookup() = std::move(lookup);
}

Signal<void()>& UiTextsChanged() {
    static Signal<void()> changed;
    return changed;
}

}  // namespace zv::ui
