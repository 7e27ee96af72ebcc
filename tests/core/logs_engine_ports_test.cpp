/*
 * Posts through HttpClientPoster on a real HttpClient and expects the failed request to reach the
 * callback with an error text but no status.
 */
#include "core/logs/engine_ports.h"

#include "base/clock.h"
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <optional>

namespace zv::logs {
namespace {

TEST(LogsEnginePortsTest, ARefusedUploadComesBackWithoutAStatus) {
    ManualClock clock;
    net::HttpClient client(clock);
    HttpClientPoster poster(client);
    std::optional<HttpReply> reply;
    poster.Post("http://collector.example.com/api/collect", "text/plain; charset=utf-8", "{}",
                [&](HttpReply r) { reply = std::move(r); });
    // Bounded, so a reply that does not come fails the assertion and cannot hang the test.
    for (int i = 0; i < 100 && !reply; ++i) client.Poll();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->status);
    EXPECT_FALSE(reply->error.empty());
}

}  // namespace
}  // namespace zv::logs
