/*
 * Checks how the backend publishes game content and stores what clients report. The content tests
 * write a small packs folder, ask for the catalog or for signed addresses through the enciphered
 * envelope, and then fetch those addresses with plain requests. Refusals come in two forms:
 * enciphered calls answer 200 with the status "FAIL", while plain addresses answer with an HTTP
 * error code. The last test files a report and uploads its archive under the id it was given.
 */
#include "base/durable_file.h"
#include "online/wire/record_json.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

class ContentTest : public BackendTest {
protected:
    // The files are written after the backend has started, so it has to find them without a
    // restart. WriteFileDurably yields something only on failure, hence ASSERT_FALSE.
    void SetUp() override {
        BackendTest::SetUp();
        packs_ = OptionsFor(data_).packsDir;
        // The layout the content build writes.
        ASSERT_FALSE(WriteFileDurably(packs_ / "content.json",
                                      R"({"version": 4242, "catalog": "catalog_D4242.json", "checksum": "checksums.json"})"));
        ASSERT_FALSE(WriteFileDurably(packs_ / "catalog_D4242.json", catalog_));
        ASSERT_FALSE(WriteFileDurably(packs_ / "checksums.json", R"({"tracks.bundle": 1})"));
        ASSERT_FALSE(WriteFileDurably(packs_ / "common" / "tracks.bundle", pack_));
    }
    std::filesystem::path packs_;
    const std::string catalog_ = R"({"packs":["common/tracks.bundle"]})";
    // 70,003 bytes with a distinct ending, so a download that was cut short would not compare
    // equal.
    const std::string pack_ = std::string(70000, 'p') + "end";
};

TEST_F(ContentTest, CatalogAsTheContentBuildPublishedIt) {
    const Json reply = CallOk("/hotassets/catalog");
    EXPECT_EQ(reply["version"], 4242);
    EXPECT_EQ(reply["url"]["catalog"], backend_->Url() + "/content/catalog_D4242.json");
    // Sent without envelope or session headers: the published address alone must be enough.
    const auto catalog = peer_->Send({.url = reply["url"]["catalog"]});
    EXPECT_EQ(catalog.body, catalog_);
    EXPECT_EQ(peer_->Send({.url = reply["url"]["checksum"]}).status, 200);
    EXPECT_EQ(peer_->Send({.url = backend_->Url() + "/content/content.json"}).status, 404);  // only the two it names
}

TEST_F(ContentTest, APublishedNameOutsideThePacksIsNotServed) {
    ASSERT_FALSE(WriteFileDurably(packs_ / "content.json",
                                  R"({"version": 1, "catalog": "../secrets.json", "checksum": "checksums.json"})"));
    // CallOk still passes, because the refusal is a readable reply and not an HTTP error.
    EXPECT_EQ(CallOk("/hotassets/catalog")["status"], "FAIL");
}

TEST_F(ContentTest, SignedAddressesServeThePackAndNothingElse) {
    const Json signedList = CallOk("/hotassets/sign", Json{{"url_list", {"/common/tracks.bundle"}}});
    // The reply maps each requested path to its signed address.
    const std::string address = signedList["data"]["/common/tracks.bundle"];
    ASSERT_TRUE(address.starts_with(backend_->Url() + "/packs/common/tracks.bundle?"));
    // Lies beside the data folder, where TearDown does not look, so the test removes it itself.
    const auto file = data_.parent_path() / (data_.filename().string() + "-download");
    const auto download = peer_->Send({.url = address, .downloadTo = file});
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.Header("Content-Length"), std::to_string(pack_.size()));
    EXPECT_EQ(ReadWholeFile(file), pack_);
    std::filesystem::remove(file);

    std::string tampered = address;
    // Picks a character that is sure to differ: a final '0' becomes '1', and anything else becomes
    // '0'.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(peer_->Send({.url = tampered}).status, 403);
    // Cuts at the question mark, which leaves the correct path without its signature.
    const std::string unsignedAddress = address.substr(0, address.find('?'));
    EXPECT_EQ(peer_->Send({.url = unsignedAddress}).status, 403);
    // Another file under the same signature is refused.
    EXPECT_EQ(peer_->Send({.url = backend_->Url() + "/packs/catalog.json" + address.substr(address.find('?'))}).status,
              403);
    // Seven hours in milliseconds. The address is the one that downloaded well above, so only its
    // age can explain the refusal.
    calendar_.Advance(7 * 3600 * 1000);
    EXPECT_EQ(peer_->Send({.url = address}).status, 403);  // expired
}

TEST_F(ContentTest, SigningRefusesPathsThatLeaveThePacks) {
    for (const char* path : {"/../backend.db", "/common/../../secrets.json", "/a\\b", "/%2e%2e/x", ""}) {
        // A good path goes along with the bad one: a single bad entry must fail the whole list.
        const Json reply = CallOk("/hotassets/sign", Json{{"url_list", {"/common/tracks.bundle", path}}});
        EXPECT_EQ(reply["status"], "FAIL") << path;
    }
    // An empty list is no error and yields an empty object.
    EXPECT_EQ(CallOk("/hotassets/sign", Json{{"url_list", Json::array()}})["data"], Json::object());
}

TEST_F(ContentTest, PatchesShopAndStateDocument) {
    EXPECT_EQ(CallOk("/hotassets/translation")["data"], Json::object());
    EXPECT_TRUE(CallOk("/hotassets/songmeta").contains("data"));
    EXPECT_TRUE(CallOk("/shop/get_list").is_object());
    EXPECT_EQ(CallOk("/check")["status"], "OK");
    // Fetched and parsed as plain JSON, then read through the record type to show that its fields
    // fit.
    const auto state = peer_->Send({.url = backend_->Url() + "/cn-android.json"});
    const auto info = wire::ReadRecord<wire::ServersInfo>(Json::parse(state.body));
    EXPECT_FALSE(info.mainServer.isInMaintenance);
}

// Uses the base fixture, which writes no packs, so there is no content.json to read.
TEST_F(BackendTest, CatalogWithoutPacksIsALogicalError) {
    const Json reply = CallOk("/hotassets/catalog");
    EXPECT_EQ(reply["status"], "FAIL");
}

}  // namespace
}  // namespace zv::server::testing

namespace zv::server::testing {
namespace {

TEST_F(BackendTest, ErrorReportsAndBehaviourLogsAreKept) {
    EXPECT_EQ(peer_->Send({.method = "POST", .url = backend_->Url() + "/api/collect", .body = R"({"e":[[0,"play"]]})"}).status,
              200);
    const auto filed = peer_->Send({.method = "POST", .url = backend_->Url() + "/api/report/info", .body = R"({"a":"b"})"});
    // Fatal, because the uploads below need the bug_id from this reply.
    ASSERT_EQ(filed.status, 200);
    const std::string bugId = Json::parse(filed.body)["bug_id"];
    const std::string token = "0123abcd-0000-4000-8000-00000000cafe";
    // 3 << 20 is 3,145,728 bytes, above the size at which a save is refused with 413.
    const std::string archive(3 << 20, 'z');  // larger than any other request may be
    const auto put = [&](const std::string& id, const std::string& t) {
        return peer_->Send({.method = "PUT", .url = backend_->Url() + "/api/report/upload/" + id + "/" + t + ".zip",
                            .body = archive, .timeoutSeconds = 60});
    };
    // The order matters: the two refused uploads must not use up the report, as the third still
    // has to succeed; only then does a repeat give 409.
    EXPECT_EQ(put("unknown", token).status, 404);
    EXPECT_EQ(put(bugId, "not-a-token").status, 400);
    EXPECT_EQ(put(bugId, token).status, 200);
    EXPECT_EQ(put(bugId, token).status, 409);
    // The archive is stored under the bug id; the token does not appear in its name.
    EXPECT_EQ(ReadWholeFile(data_ / "reports" / (bugId + ".zip")), archive);
}

}  // namespace
}  // namespace zv::server::testing
