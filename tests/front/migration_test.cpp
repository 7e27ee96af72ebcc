// The old local save's migration on the title of a signed-in game: it reports success only when a database was open
// and every upload went through, and only then stores "sure_migrated"; a failed upload does not stop the later ones.
#include "front/front_fixture.h"

#include <atomic>

#include "core/save/db_lifetime.h"

namespace zv::front_testing {
namespace {

class FakeCloud final : public TitleCloudSaving {
public:
    std::optional<std::string> value;
    bool decrypts = true;
    [[nodiscard]] std::optional<std::string> Read(const std::string& key) override {
        return key == "db" ? value : std::nullopt;
    }
    Routine TrySilentPush(bool* ok) override {
        *ok = true;
        return Done();
    }
    bool DecryptToFile(const std::string&, const std::filesystem::path&) override { return decrypts; }

private:
    static Routine Done() { co_return; }
};

class Migration : public FrontGame {
protected:
    // Signed in once, then back on a fresh title whose cloud is the fake.
    TTSManager* SignedInTitle() {
        if (!BootToTitle()) return nullptr;
        Tap();
        if (!FramesUntil([&] { return Active() == "OffsetHelper"; })) return nullptr;
        Services().cloudSaving = &cloud;
        GameWorld().Scenes().Load("TapToStart");
        if (!FramesUntil([&] { return Active() == "TapToStart" && Title() != nullptr; })) return nullptr;
        answerYes = false;  // no further attempts of a refused request
        questions.clear();
        return Title();
    }
    std::optional<bool> Run(TTSManager& title) {
        std::optional<bool> result;
        title.StartRoutine(title.CloudSavingSync([&](bool ok) { result = ok; }));
        FramesUntil([&] { return result.has_value(); });
        return result;
    }
    FakeCloud cloud;
};

TEST_F(Migration, NoOpenDatabaseReportsFailureAndStoresNothing) {
    TTSManager* title = SignedInTitle();
    ASSERT_TRUE(title);
    cloud.value = "cloud copy";
    cloud.decrypts = false;  // the copy cannot be read: no database is opened
    ASSERT_FALSE(std::filesystem::exists(Services().db->DbPath()));
    const auto result = Run(*title);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(questions.size(), 1u);  // the migration-problem dialog
    EXPECT_FALSE(Prefs().HasKey("sure_migrated"));
}

TEST_F(Migration, AFailedUploadReportsFailureButTheLaterUploadsStillGo) {
    TTSManager* title = SignedInTitle();
    ASSERT_TRUE(title);
    std::atomic<int> scoreUploads = 0;
    backend_->SetFaultSeam([&](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
        if (r.target.starts_with("/server/user/add_coin")) return server::TextReply(503, "");
        if (r.target.starts_with("/server/play/upload_multi_result")) ++scoreUploads;
        return std::nullopt;
    });
    const auto result = Run(*title);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(scoreUploads.load(), 1);
    EXPECT_FALSE(Prefs().HasKey("sure_migrated"));

    // Everything through: success, and the mark.
    backend_->SetFaultSeam(nullptr);
    const auto again = Run(*title);
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again);
    EXPECT_EQ(Prefs().GetInt("sure_migrated", 0), 1);
}

}  // namespace
}  // namespace zv::front_testing
