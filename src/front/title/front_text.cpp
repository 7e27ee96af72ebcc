#include "front/title/front_text.h"

namespace zv {

std::string FrontText(std::string_view key) {
    try {
        return i18n::XLang::Lang.Item(key);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zv
