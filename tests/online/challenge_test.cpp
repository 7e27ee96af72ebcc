// Challenge-course operations and play uploads: what reaches the challenge holder, and the bodies sent.
#include "online/client_fixture.h"

#include "core/save/dict_storage.h"
#include "online/backend/challenge_session_port.h"

namespace zv::online_testing {
namespace {

// Stands in for the challenge holder with plain public fields: a test reads what the operations
// handed over and sets `selected` to steer the result upload. Standings keep just the ids, in
// order of arrival and with duplicates.
class FakeSession final : public ChallengeSessionPort {
public:
    void ReplaceActiveChallenges(std::vector<ChallengeInfo> list) override { active = std::move(list); }
    // With `specialOnly` just the type 1 entries come back, in list order: c1 (type 0), sp1 and
    // sp2 (type 1) give sp1, sp2; without it all three.
    std::vector<std::string> ActiveChallengeIds(bool specialOnly) const override {
        std::vector<std::string> ids;
        for (const auto& c : active)
            if (!specialOnly || c.item.type == 1) ids.push_back(c.item.id);
        return ids;
    }
    void SetContestData(const wire::ContestData& c) override { contest = c; }
    void StoreStanding(const wire::ChallengeQueryInfoResItem& s) override { standings.push_back(s.id); }
    // Starting a play empties the results, so ids of an earlier run cannot slip into the next
    // upload.
    void StartPlay(const std::string& id) override {
        playId = id;
        results.clear();
        open = true;
    }
    void EndPlay() override { open = false; }
    // Counts only between StartPlay and EndPlay. EndPlay keeps the list, so it can still be read
    // once the play is closed.
    void RecordChallengeResult(const std::string& id) override {
        if (open) results.push_back(id);
    }
    std::string RankPlayId() const override { return playId; }
    std::vector<std::string> ResultIdList() const override { return results; }
    std::optional<std::pair<std::string, bool>> SelectedChallenge() const override { return selected; }

    std::vector<ChallengeInfo> active;
    wire::ContestData contest;
    std::vector<std::string> standings;
    std::string playId;
    std::vector<std::string> results;
    bool open = false;
    std::optional<std::pair<std::string, bool>> selected;
};

class ChallengeTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        client_ = std::make_unique<Client>(backend_->Url(), backend_->RequestKeyHex(), device_);
        ASSERT_TRUE(client_->SignIn());
        // The client's own `api` is built without a challenge port, so the tests use this second
        // one on the same request layer, host and save.
        api_ = std::make_unique<BackendAPI>(client_->net, client_->host, client_->save,
                                            BackendPorts{.challenge = &session_});
    }
    void TearDown() override {
        // Built on parts of `client_`, so it has to go before the base class resets the client.
        api_.reset();
        OnlineTest::TearDown();
    }
    // Every enciphered body the backend received for a path, deciphered.
    void Record(std::vector<Json>* bodies, std::mutex* lock) {
        const auto key = *wire::RequestKey::FromHex(backend_->RequestKeyHex());
        // The seam keeps copies of the two pointers, which lead to locals of the test: a test must
        // clear the seam before they go out of scope.
        backend_->SetFaultSeam([=, this](const server::HttpRequest& r) -> std::optional<server::HttpReply> {
            std::lock_guard guard(*lock);
            if (auto plain = wire::Open(key, r.body)) bodies->push_back(Json::parse(*plain, nullptr, false));
            // The target must match a canned path exactly. A request without a canned reply is
            // recorded too and then goes on to the real backend.
            if (auto it = canned_.find(r.target); it != canned_.end()) return it->second;
            return std::nullopt;
        });
    }
    FakeSession session_;
    std::unique_ptr<BackendAPI> api_;
    std::map<std::string, server::HttpReply> canned_;
};

TEST_F(ChallengeTest, ListStandingRunAndResultReachTheHolder) {
    std::vector<Json> bodies;
    std::mutex lock;
    // Two irregular entries on purpose: the chart "bad" has no slash and is dropped, leaving c1
    // with two charts, and sp2 has no chart list at all yet still counts as a challenge.
    canned_["/server/rank/list"] = Sealed(Json{
        {"data",
         {{{"id", "c1"}, {"type", 0}, {"chart_list", {"s/nightglass/massive", "s/other/detected", "bad"}}},
          {{"id", "sp1"}, {"type", 1}, {"chart_list", Json::array()}},
          {{"id", "sp2"}, {"type", 1}}}}});
    canned_["/server/rank/query_info"] =
        Sealed(Json{{"data", {{{"id", "c1"}, {"play_cost", 7}}}}, {"contest_info", {{"contest_id", "x"}, {"stage", 2}}}});
    canned_["/server/rank/start_play"] = Sealed(Json{{"play_id", "run-9"}});
    canned_["/server/rank/rank_result"] = Sealed(Json{{"eco", {{"dp", 55}, {"navi", 6}}}});
    Record(&bodies, &lock);

    ASSERT_TRUE(client_->RunToEnd(api_->GetChallengeList()));
    ASSERT_EQ(session_.active.size(), 3u);
    ASSERT_EQ(session_.active[0].charts.size(), 2u);
    EXPECT_EQ(session_.active[0].charts[0].trackId, "s/nightglass");
    EXPECT_EQ(session_.active[0].charts[0].difficulty, "massive");

    // The empty id asks for every active challenge at once; the first recorded query below lists
    // c1, sp1 and sp2.
    ASSERT_TRUE(client_->RunToEnd(api_->GetChallengeQueryInfo("")));
    EXPECT_EQ(session_.contest.stage, 2);
    EXPECT_EQ(session_.standings, std::vector<std::string>{"c1"});

    ASSERT_TRUE(client_->RunToEnd(api_->RankStartPlayRoutine("c1")));
    EXPECT_EQ(session_.playId, "run-9");
    BestScoreItem play;
    play.chartAddress = "s/nightglass/massive";
    // The upload splits these: 40 - 10 - 5 = 25 go out as the plus count and 10 + 5 = 15 as the
    // plain count.
    play.decrypted = 40;
    play.decryptedEarly = 10;
    play.decryptedLate = 5;
    ASSERT_TRUE(client_->RunToEnd(api_->ScoreUploadRoutine(play, nullptr)));
    ASSERT_EQ(session_.results.size(), 1u);

    session_.selected = {"sp1", true};
    ASSERT_TRUE(client_->RunToEnd(api_->RankResultRoutine(2, true)));
    EXPECT_FALSE(session_.open);
    EXPECT_EQ(DictStorage(client_->save).Navidata(), 6);
    // The refreshes started on the host: the two special standings and the user information.
    const auto queried = [&] {
        std::lock_guard guard(lock);
        return std::count_if(bodies.begin(), bodies.end(), [](const Json& b) { return b.contains("rank_id_list"); });
    };
    // The refreshes outlive the routine just awaited. Three queries are due, the explicit one and
    // one for each special course; the user information request is not among them, so the overlay
    // must be free as well.
    ASSERT_TRUE(client_->FramesUntil([&] { return queried() == 3 && client_->overlay.UseCount() == 0; }));
    backend_->SetFaultSeam(nullptr);

    std::lock_guard guard(lock);
    std::vector<Json> queries;
    Json upload;
    Json result;
    for (const auto& body : bodies) {
        if (body.contains("rank_id_list")) queries.push_back(body);
        // Bodies are told apart by a field peculiar to their kind; if several match, the last one
        // is kept.
        if (body.contains("decrypted_plus_count")) upload = body;
        if (body.contains("play_id")) result = body;
    }
    ASSERT_GE(queries.size(), 3u);
    EXPECT_EQ(queries[0]["rank_id_list"], Json({"c1", "sp1", "sp2"}));
    // A special course refreshes the standing of every special course.
    std::set<std::string> refreshed;
    // Index 0 is the explicit query. The refreshes may arrive in either order, hence a set.
    for (std::size_t i = 1; i < queries.size(); ++i) refreshed.insert(queries[i]["rank_id_list"][0].get<std::string>());
    EXPECT_EQ(refreshed, (std::set<std::string>{"sp1", "sp2"}));
    EXPECT_EQ(upload["decrypted_plus_count"], 25);
    EXPECT_EQ(upload["decrypted_count"], 15);
    EXPECT_EQ(result["play_id"], "run-9");
    EXPECT_EQ(result["result_id_list"].size(), 1u);
    EXPECT_EQ(result["pass_star_count"], 2);
    // No reward must be sent as an empty array; a null or absent field would fail here.
    EXPECT_EQ(result["get_reward_list"], Json::array());
}

TEST_F(ChallengeTest, StyleBodiesAreWrittenInTheirOrder) {
    std::vector<Json> bodies;
    std::mutex lock;
    Record(&bodies, &lock);
    ASSERT_TRUE(client_->RunToEnd(api_->UpdateStyleRoutine(StyleKind::Background, "BGEverlastingRain")));
    ASSERT_TRUE(client_->RunToEnd(api_->AcknowledgeStylesRoutine()));
    backend_->SetFaultSeam(nullptr);
    std::lock_guard guard(lock);
    ASSERT_EQ(bodies.size(), 2u);
    // The ordered JSON type keeps keys as they arrived, so comparing the dumped text checks their
    // order as well as their values.
    EXPECT_EQ(bodies[0].dump(), R"({"update_list":[{"style_type":"background","style_id":"BGEverlastingRain"}]})");
    EXPECT_EQ(bodies[1].dump(), R"({"style_list":[]})");
}

}  // namespace
}  // namespace zv::online_testing
