// Mail markup: any text expands without failing, and text without a marker comes back as it was.
#include "front/menu_widgets/mail_markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zv::MailMarkupContext context;
    context.offsetAt = [](std::int64_t) { return std::int64_t{3600}; };
    const std::string out = zv::ParseMailMarkup(text, context);
    if (text.find('{') == std::string_view::npos && out != text) std::abort();
    return 0;
}
