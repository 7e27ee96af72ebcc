/*
 * Looks up interface texts by key, turning a thrown exception into an empty text.
 */
#include "front/title/front_text.h"

#include "ui/common/ui_text.h"

namespace zv {

std::string FrontText(std::string_view key) {
    try {
        return ui::UiText(key);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zv
