/*
 * Tests a reply's status by length and letters: "ok" and "Ok" pass, "OK " with its space fails.
 */
#include "online/wire/records.h"

#include <cctype>

namespace zv::wire {

bool IsSuccessStatus(std::string_view status) {
    if (status.empty()) return true;
    return status.size() == 2 && std::toupper(static_cast<unsigned char>(status[0])) == 'O' &&
           std::toupper(static_cast<unsigned char>(status[1])) == 'K';
}

}  // namespace zv::wire
