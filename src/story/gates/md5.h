// The digest the hidden-track gates compare: MD5 (RFC 1321) of a text's UTF-8 bytes as 32 upper-case hex digits.
#pragma once

#include <string>
#include <string_view>

namespace zv::story {

[[nodiscard]] std::string GetMd5Hash(std::string_view input);

}  // namespace zv::story
