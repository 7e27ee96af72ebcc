// The backend warm-up that the title holds, the sign-in state holder that the boot scene keeps, and the logout
// notice that nothing calls.
#include <atomic>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "online/client_fixture.h"
#include "online/signin/small_components.h"

namespace zv::online_testing {
namespace {

// The hook gets each request first, and its empty return leaves the answering to the backend. The
// counter is shared and atomic because the hook keeps its own handle to it and may run outside
// this frame loop.
TEST_F(OnlineTest, WarmupOpensTwoRequestsToTheBackendAndIgnoresTheAnswers) {
    auto seen = std::make_shared<std::atomic<int>>(0);
    backend_->SetFaultSeam([seen](const server::HttpRequest& request) -> std::optional<server::HttpReply> {
        if (request.target == "/" && request.method == "GET") ++*seen;
        return std::nullopt;
    });
    Object& object = client_->world.CreateObject("WarmupServer");
    object.AddComponent<WarmupServer>(client_->net);
    // The wait asks for exactly 2, so a third request counted between two polls would fail it too.
    EXPECT_TRUE(client_->FramesUntil([&] { return seen->load() == 2; }));
    EXPECT_TRUE(client_->ui.notices.empty());  // whatever the backend answers is ignored
}

TEST_F(OnlineTest, StateHolderIsKeptOnceAndASecondEnableOfTheSameObjectRemovesIt) {
    Object& first = client_->world.CreateObject("KgNetwork");
    KgNetwork& holder = first.AddComponent<KgNetwork>();
    EXPECT_EQ(holder.state, KgNetwork::KgNetworkState::WaitForUserClickTapToStart);
    holder.SetState(KgNetwork::KgNetworkState::WaitForKgLogin);
    EXPECT_EQ(holder.prevState, KgNetwork::KgNetworkState::WaitForUserClickTapToStart);
    // No frame runs between SetState and this read, so the elapsed time is exactly zero and needs
    // no tolerance.
    EXPECT_EQ(holder.SinceStateChangedInSecond(), 0.0f);
    Ref<Object> kept(&first);
    Object& second = client_->world.CreateObject("KgNetwork");
    second.AddComponent<KgNetwork>();
    Ref<Object> later(&second);
    client_->Frame();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(later);  // the flag belongs to each object: one of a later scene stays too
    // Switching the object off and on enables the component a second time. The removal is checked
    // only after the next frame.
    first.SetActive(false);
    first.SetActive(true);
    client_->Frame();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(later);
}

TEST_F(OnlineTest, LogoutNoticeWaitsOnTheMenuAndQuitsOnceDismissed) {
    client_->host.Run(KgNetwork::LogoutNotice(&client_->ui, "Menu"));
    client_->Frame(0.5);
    EXPECT_TRUE(client_->ui.notices.empty());
    // The menu delay ends somewhere between 0.5 and 0.7 seconds. The zero-length frame then lets
    // the routine go on without moving time.
    client_->Frame(0.2);
    client_->Frame(0.0);
    ASSERT_EQ(client_->ui.notices.size(), 1u);
    EXPECT_EQ(client_->ui.notices[0].title, "[dialog_title_info]");
    EXPECT_EQ(client_->ui.notices[0].body, "[dialog_body_logout]");
    EXPECT_EQ(client_->ui.quits, 1);

    client_->host.Run(KgNetwork::LogoutNotice(&client_->ui, "SongSelect"));
    // From another scene a zero-length frame is enough, so there is no delay. Both counts add to
    // those of the first notice.
    client_->Frame(0.0);
    EXPECT_EQ(client_->ui.notices.size(), 2u);
    EXPECT_EQ(client_->ui.quits, 2);
}

}  // namespace
}  // namespace zv::online_testing
