/*
 * Reads members of a request's JSON body and leaves by exception when one does not fit. The typed
 * readers fetch through Member, so an absent name is refused before its type is looked at.
 */
#include "server/route.h"

namespace zv::server {

void Refuse(Reason reason, std::string code) { throw Refusal{reason, std::move(code)}; }

const Json& Member(const Json& body, std::string_view name) {
    const auto it = body.find(name);
    if (it == body.end()) Refuse(Reason::BadInput, "missing " + std::string(name));
    return *it;
}

std::string TextMember(const Json& body, std::string_view name, std::size_t maxLength) {
    const Json& value = Member(body, name);
    if (!value.is_string()) Refuse(Reason::BadInput, std::string(name) + " is not text");
    std::string text = value.get<std::string>();
    if (text.size() > maxLength) Refuse(Reason::BadInput, std::string(name) + " too long");
    return text;
}

int IntMember(const Json& body, std::string_view name) {
    const Json& value = Member(body, name);
    if (!value.is_number_integer()) Refuse(Reason::BadInput, std::string(name) + " is not a whole number");
    const auto n = value.get<long long>();
    // An unsigned value above the signed 64-bit range would wrap in the read above:
    // 18446744073709551615 becomes -1 and would pass the range test below. Unsigned numbers are
    // therefore measured in their own type first.
    if (value.is_number_unsigned() && value.get<unsigned long long>() > 2147483647ULL)
        Refuse(Reason::BadInput, std::string(name) + " out of range");
    if (n < -2147483648LL || n > 2147483647LL) Refuse(Reason::BadInput, std::string(name) + " out of range");
    return static_cast<int>(n);
}

Json Ok() { return Json{{"status", "OK"}}; }

}  // namespace zv::server
