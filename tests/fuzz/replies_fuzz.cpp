// The backend's replies as the game reads them: any bytes either decipher or not, and any text is a record of
// each kind or nothing, never a crash.
#include "online/wire/cipher.h"
#include "online/wire/record_json.h"
#include "online/wire/records.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class... Records>
void ReadAs(std::string_view text) {
    (static_cast<void>(zv::wire::ParseReply<Records>(text)), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv::wire;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const RequestKey key = *RequestKey::FromHex("00112233445566778899aabbccddeeff");
    static_cast<void>(Open(key, bytes));
    ReadAs<TResBase, LoginRes, UserInfoRes, ScoreFullFetchRes, UploadResultRes, StyleReturn, IQolmGiftResp,
           MailEntries, HotUpdateCatalogRes, GetChallengeListRes, GetChallengeQueryInfoRes, RankStartPlayRes,
           RankResultRes>(bytes);
    return 0;
}
