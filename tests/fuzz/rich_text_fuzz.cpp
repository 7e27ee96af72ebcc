// Rich text: any bytes give spans that cover the text in order, without gaps, and links that the spans name.
#include "engine/text/rich_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::text::RichText out;
    zv::text::SpanAttributes outside;
    outside.size = 40.0f;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    for (const bool tags : {true, false}) {
        zv::text::ParseRichText(source, outside, tags, out);
        std::uint32_t at = 0;
        for (const auto& span : out.spans) {
            if (span.begin != at || span.end < span.begin) std::abort();
            if (span.attributes.link >= static_cast<std::int32_t>(out.links.size())) std::abort();
            at = span.end;
        }
        if (at != out.text.size()) std::abort();
    }
    return 0;
}
