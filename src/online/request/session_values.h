// The signed-in session every backend request carries: the server's base address, the publisher user id and the
// session token (first the publisher's access token, then the game session from the account exchange).
#pragma once

#include <string>

namespace zv {

struct SessionValues {
    std::string ServerUrl;  // an https origin, or http on loopback
    std::string UID;        // decimal 64-bit integer as text; sent as "X-UID"
    std::string Session;    // sent as "X-Session"; never logged
};

}  // namespace zv
