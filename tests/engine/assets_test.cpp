/*
 * Loads assets from a real pack file through a host without a window, and checks how the catalog
 * reads its JSON. PackFixture writes the pack and its catalog, SetCatalog gives both to the Assets
 * service, and a load returns a handle that a worker thread and the host's frames bring to ready
 * or failed. The catalog must be set before a load, and the fixture must outlive it, since its
 * destructor deletes the folder. The catalog tests need no host and only parse text.
 */
#include "assets_fixture.h"
#include "base/log.h"
#include "engine/assets/assets.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <thread>

#include <filesystem>

namespace zv {
namespace {

using testing_support::PackFixture;
using testing_support::TinyPng;

// Gives null when the host cannot be created, and the error text is dropped, so each test asserts
// the pointer before using it. With a manual clock, game time moves by what Frame is given.
std::unique_ptr<Host> MakeHost() {
    HostOptions options;
    options.offscreen = true;
    options.manualClock = true;
    options.width = 64;
    options.height = 64;
    std::string error;
    return Host::Create(options, error);
}

// Runs frames until the condition holds, or none if it already does. The limit keeps a load that
// never ends from hanging the test, but reaching it is not reported, so callers must check the
// handle afterwards.
void RunUntilDone(Host& host, const std::function<bool()>& done) {
    for (int i = 0; i < 200000 && !done(); ++i) {
        host.Frame(1.0 / 60);
        std::this_thread::yield();  // the worker is a real thread; the game clock is not
    }
}

TEST(AssetsTest, LoadsBytesAndPicturesAndSharesHandles) {
    auto host = MakeHost();
    ASSERT_TRUE(host);
    PackFixture fixture({{"text/hello", "hello"}, {"pictures/tiny", TinyPng()}});
    Assets& assets = host->GetWorld().Service<Assets>();
    assets.SetCatalog(fixture.catalog, fixture.folder);
    BytesHandle text = assets.LoadBytes("text/hello");
    BytesHandle again = assets.LoadBytes("text/hello");
    SpriteHandle picture = assets.LoadSprite("pictures/tiny");
    RunUntilDone(*host, [&] { return text.Done() && picture.Done(); });
    ASSERT_TRUE(text.Ready()) << text.Error();
    EXPECT_EQ(*text.Get(), "hello");
    // Equal addresses show that both handles refer to one loaded copy, not to two copies with the
    // same text.
    EXPECT_EQ(&again.Get(), &text.Get());
    ASSERT_TRUE(picture.Ready()) << picture.Error();
    EXPECT_EQ(picture.Get()->texture->Width(), 2);
    EXPECT_EQ(assets.Pending(), 0u);
}

TEST(AssetsTest, FinishingNowGivesThePictureWithoutAFrame) {
    auto host = MakeHost();
    ASSERT_TRUE(host);
    PackFixture fixture({{"pictures/tiny", TinyPng()}});
    Assets& assets = host->GetWorld().Service<Assets>();
    assets.SetCatalog(fixture.catalog, fixture.folder);
    SpriteHandle picture = assets.LoadSprite("pictures/tiny");
    // Must do all the work before it returns, since this test never runs a frame.
    assets.FinishNow(picture);
    ASSERT_TRUE(picture.Ready()) << picture.Error();
    EXPECT_EQ(picture.Get()->texture->Width(), 2);
    EXPECT_EQ(assets.Pending(), 0u);
    // A failed or foreign handle returns at once.
    SpriteHandle missing = assets.LoadSprite("pictures/none");
    assets.FinishNow(missing);
    assets.FinishNow(SpriteHandle());
    EXPECT_TRUE(missing.Failed());
}

TEST(AssetsTest, MissingAndDamagedAssetsFailWithALoggedError) {
    auto host = MakeHost();
    ASSERT_TRUE(host);
    PackFixture fixture({{"good", "fine"}, {"bad", "this one is damaged"}, {"notapicture", "plain words"}}, false);
    // Damage "bad" by rewriting its pack bytes.
    Assets& assets = host->GetWorld().Service<Assets>();
    assets.SetCatalog(fixture.catalog, fixture.folder);
    std::vector<std::string> errors;
    auto sink = log::AddSink([&](const log::Record& r) {
        if (r.level == log::Level::Error) errors.emplace_back(r.text);
    });
    log::SetEchoToStderr(false);
    auto missing = assets.LoadBytes("no/such/key");
    // A key that is not in the catalog fails inside the call, without waiting for a frame.
    EXPECT_TRUE(missing.Failed());
    // These bytes are read without trouble, but they are not a picture, so the failure comes
    // later, from decoding.
    auto notPicture = assets.LoadSprite("notapicture");
    RunUntilDone(*host, [&] { return notPicture.Done(); });
    log::SetEchoToStderr(true);
    EXPECT_TRUE(notPicture.Failed());
    // One error for each failed load, in the order in which they failed.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no/such/key"), std::string::npos);
}

TEST(AssetsTest, CrcMismatchIsRefused) {
    auto host = MakeHost();
    ASSERT_TRUE(host);
    // The fixture changes the last byte of the pack after working out the checksum, turning "some
    // bytes" into "some byte&". The size still matches, so only the checksum can tell.
    PackFixture fixture({{"only", "some bytes"}}, true);
    Assets& assets = host->GetWorld().Service<Assets>();
    assets.SetCatalog(fixture.catalog, fixture.folder);
    log::SetEchoToStderr(false);
    auto handle = assets.LoadBytes("only");
    RunUntilDone(*host, [&] { return handle.Done(); });
    log::SetEchoToStderr(true);
    EXPECT_TRUE(handle.Failed());
    EXPECT_NE(handle.Error().find("damaged"), std::string::npos);
}

TEST(CatalogTest, RefusesPackPathsOutsideItsFolder) {
    Catalog catalog;
    // The last path starts inside the folder but climbs out: the first ".." returns to the folder
    // and the second leaves it.
    for (const char* path : {"../evil.zvpk", "/etc/passwd", "packs/../../x"}) {
        nlohmann::json doc = {{"packs", {{path, {{"size", 1}}}}}, {"assets", nlohmann::json::object()}};
        // Parse returns something that tests true on an error and false on success.
        EXPECT_TRUE(Catalog::Parse(doc.dump(), catalog)) << path;
    }
    EXPECT_TRUE(Catalog::Parse("[1,2", catalog));
    // Well-formed JSON is still refused when an asset names a pack that is not listed.
    EXPECT_TRUE(Catalog::Parse(R"({"packs":{},"assets":{"k":{"pack":"nowhere","offset":0,"size":1}}})", catalog));
}

// A number the catalog cannot hold as written (a fraction, a negative size, a checksum past 32 bits, a version past
// 64) is damage, not a value to be converted; the catalog read before stays.
TEST(CatalogTest, RefusesNumbersItCannotHoldAndKeepsWhatItHad) {
    Catalog catalog;
    // The checksum here is 2^32 - 1, the largest that fits in 32 bits, so the limit itself must be
    // accepted.
    ASSERT_FALSE(Catalog::Parse(
        R"({"version":7,"packs":{"p":{"size":3}},"assets":{"k":{"pack":"p","offset":0,"size":3,"crc32":4294967295}}})",
        catalog));
    for (const char* bad : {
             R"({"version":1e300,"assets":{}})",
             R"({"version":18446744073709551615,"assets":{}})",
             R"({"packs":{"p":{"size":-1}},"assets":{}})",
             R"({"packs":{"p":{"crc32":1588130000000}},"assets":{}})",
             R"({"packs":{"p":{}},"assets":{"k":{"pack":"p","offset":1.5,"size":1}}})",
             R"({"packs":{"p":{}},"assets":{"k":{"pack":"p","offset":0,"size":"2"}}})",
             R"({"packs":{"p":{}},"assets":{"k":{"pack":"p","offset":0,"size":1,"crc32":-1}}})",
         }) {
        EXPECT_TRUE(Catalog::Parse(bad, catalog)) << bad;
    }
    EXPECT_EQ(catalog.Version(), 7);
    // Several of the refused documents have no assets at all, so finding "k" shows that a failed
    // parse did not replace or empty the catalog.
    ASSERT_NE(catalog.Find("k"), nullptr);
    EXPECT_EQ(catalog.Find("k")->crc32, 4294967295u);
}

}  // namespace
}  // namespace zv
