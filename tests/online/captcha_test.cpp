// The captcha challenge's answers, its mended page failure and log, and the small sign-in components.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "online/host/busy_overlay.h"
#include "online/signin/captcha.h"
#include "online/signin/small_components.h"

namespace zv {
namespace {

// Stands in for the browser: it records what the captcha asks of the page and keeps the callbacks,
// so a test can play the page's part by calling them.
class FakeView final : public CaptchaWebView {
public:
    // In the initialiser the inner name is the parameter, moved into the member of the same name.
    explicit FakeView(Events events) : events(std::move(events)) {}
    void LoadHtml(const std::string& page) override { html = page; }
    void RunScript(const std::string& script) override { scripts.push_back(script); }
    void SetVisible(bool on) override { visible = on; }
    Events events;
    std::string html;
    std::vector<std::string> scripts;
    bool visible = false;
};

class CaptchaTest : public ::testing::Test {
protected:
    CaptchaTest() : world_(clock_) {}
    // The world owns the captcha and the captcha owns its view. view_ merely points at the view
    // handed out last, so a test that makes several captchas must finish with one before making
    // the next.
    TCaptcha& Make() {
        Object& object = world_.CreateObject("captcha");
        TCaptcha& captcha = object.AddComponent<TCaptcha>(overlay_, [this](CaptchaWebView::Events events) {
            auto view = std::make_unique<FakeView>(std::move(events));
            view_ = view.get();
            return view;
        });
        captcha.appId = "app-1";
        captcha.html = "<html>page</html>";
        captcha.onFinish = [this] { ++finished_; };
        return captcha;
    }
    // The clock and the world advance by the same 16 ms. Tests call this after an event because
    // the captcha reports its end from a frame.
    void Frame() {
        clock_.Advance(0.016);
        world_.Step(0.016);
    }
    // Declared before world_, which takes the clock in its constructor.
    ManualClock clock_;
    World world_;
    ProcessingAnimationController overlay_;
    FakeView* view_ = nullptr;
    int finished_ = 0;
};

TEST_F(CaptchaTest, SolvedNeedsBothAnswersAndLogsNeitherSecret) {
    // Declared before the sink that writes to it, so it is destroyed after the sink.
    std::vector<std::string> lines;
    auto sink = log::AddSink([&](const log::Record& r) { lines.emplace_back(r.text); });
    TCaptcha& captcha = Make();
    captcha.RunCaptcha();
    EXPECT_EQ(overlay_.UseCount(), 1);
    view_->events.onLoaded();
    ASSERT_EQ(view_->scripts.size(), 1u);
    EXPECT_TRUE(view_->scripts[0].starts_with("var AppId = 'app-1'"));
    // The first letter of a message is its kind and the rest its content: "s" shows the view, "r"
    // brings the random string and "t" the ticket.
    view_->events.onMessage("s");
    EXPECT_TRUE(view_->visible);
    EXPECT_EQ(captcha.finish, 0);
    view_->events.onMessage("rSECRET-RANDOM");
    Frame();
    // With one answer of the two, a whole frame passes and onFinish still hasn't run.
    EXPECT_EQ(finished_, 0);
    view_->events.onMessage("tSECRET-TICKET");
    Frame();
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(captcha.rands, "SECRET-RANDOM");
    EXPECT_EQ(captcha.ticket, "SECRET-TICKET");
    EXPECT_TRUE(captcha.error.empty());
    EXPECT_EQ(overlay_.UseCount(), 0);
    // Both answers contain the marker SECRET, so one search per line covers them.
    for (const auto& line : lines) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(CaptchaTest, ErrorsEndAtOnceAndAPageThatNeverLoadsReleasesTheOverlay) {
    // "n" and a failed load give the same fixed text, while "e" appends its content: "etoo slow"
    // ends in "too slow".
    const std::pair<std::function<void(FakeView&)>, std::string> cases[] = {
        {[](FakeView& v) { v.events.onMessage("n"); }, "验证码异常"},
        {[](FakeView& v) { v.events.onMessage("etoo slow"); }, "验证失败：too slow"},
        {[](FakeView& v) { v.events.onLoadFailed("no network"); }, "验证码异常"},
    };
    for (const auto& [act, expected] : cases) {
        TCaptcha& captcha = Make();
        captcha.RunCaptcha();
        act(*view_);
        Frame();
        EXPECT_EQ(captcha.error, expected);
        EXPECT_TRUE(captcha.rands.empty());
        EXPECT_EQ(overlay_.UseCount(), 0) << expected;
    }
    // finished_ adds up over the captchas of one test, so 3 means each case reported its end
    // exactly once.
    EXPECT_EQ(finished_, 3);
    // An error after the page loaded is only logged.
    TCaptcha& captcha = Make();
    captcha.RunCaptcha();
    view_->events.onError("script failed");
    Frame();
    // The challenge is still waiting for its answers, so it keeps its one use of the overlay.
    EXPECT_EQ(captcha.finish, 0);
    EXPECT_EQ(overlay_.UseCount(), 1);
}

TEST_F(CaptchaTest, AutoSetInreactableFollowsItsPredicate) {
    Object& object = world_.CreateObject("button");
    Button& button = object.AddComponent<Button>();
    AutoSetInreactable& auto_ = object.AddComponent<AutoSetInreactable>();
    // With no predicate set the button is switched off. The predicate is asked again in a frame,
    // so a change of allowed shows after the next Frame().
    Frame();
    EXPECT_FALSE(button.Interactable());
    bool allowed = true;
    auto_.Predicate = [&] { return allowed; };
    Frame();
    EXPECT_TRUE(button.Interactable());
    allowed = false;
    Frame();
    EXPECT_FALSE(button.Interactable());
}

}  // namespace
}  // namespace zv
