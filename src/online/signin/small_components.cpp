/*
 * Holds the behaviour of three components that do not depend on each other. The button and the
 * warm-up act by themselves from Update and Start, while KgNetwork mostly records the state that
 * its callers set.
 */
#include "online/signin/small_components.h"

#include <memory>

#include "engine/net/http_client.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "online/request/network_utils.h"
#include "online/request/online_ui.h"

namespace zv {

void AutoSetInreactable::Update() {
    // An empty Predicate stops at the first test, since calling an empty std::function would
    // throw. The result is applied again at every update, so a value set elsewhere does not last.
    if (auto* button = GetObject().GetComponent<Selectable>()) button->SetInteractable(Predicate && Predicate());
}

void WarmupServer::Start() { StartRoutine(Warm()); }

Routine WarmupServer::Warm() {
    // Two ways in at once, both answers ignored: only the opened connections matter.
    net::HttpRequest request;
    request.url = net_->session.ServerUrl;
    net_->Http().Send(request, [](net::HttpResult) {});
    // The flag is shared with the callback so that a late reply still has somewhere to write if
    // the routine is already gone.
    auto done = std::make_shared<bool>(false);
    net_->Http().Send(request, [done](net::HttpResult) { *done = true; });
    while (!*done) co_await NextFrame{};
}

void KgNetwork::OnEnabled() {
    if (placed_) {
        GetObject().GetWorld().Destroy(GetObject());
        return;
    }
    GetObject().GetWorld().KeepAcrossLoads(GetObject());
    placed_ = true;
}

void KgNetwork::SetState(KgNetworkState next) {
    // Must come before the assignment below, or the state being left would be lost.
    prevState = state;
    state = next;
    timeInThisState = 0.0f;
}

void KgNetwork::SetStateAndCheckImmediately(KgNetworkState next) {
    SetState(next);
    checkImmediately_ = true;
}

Routine KgNetwork::LogoutNotice(OnlineUi* ui, std::string activeScene) {
    const bool onMenu = activeScene == "Menu";
    // Only the wait depends on the scene; the notice and the quit follow in every case.
    if (onMenu) co_await RealSeconds{kMenuNoticeDelay};
    Routine notice = ui->Notice(ui->Text(std::string("dialog_title_info")), ui->Text(std::string("dialog_body_logout")));
    co_await notice;
    // The notice's one button quits the application.
    ui->Quit();
}

}  // namespace zv
