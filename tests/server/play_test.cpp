/*
 * Checks the play and course endpoints by their answers: how uploaded results merge into a best
 * record and a rating, and how a course run is charged, reported and rewarded. A run begins with
 * start_play, which takes the price and gives a play_id. Its results are uploaded one by one, and
 * rank_result then reports their ids under that play_id, which works once. The last test reads the
 * shipped course list directly, without a backend.
 */
#include "base/durable_file.h"
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

// Builds the body of one upload. `plus` and `early` fill decrypted_plus_count and decrypted_count,
// which are added together in the totals. The combo values are fixed, as no test here looks at
// them.
Json Play(const std::string& chart, int score, int grade, int plus, int early, int received, int lost) {
    return Json{{"score", score},          {"grade", grade},         {"decrypted_plus_count", plus},
                {"decrypted_count", early}, {"received_count", received}, {"lost_count", lost},
                {"chart_id", chart},       {"combo", 10},            {"max_combo", 20}};
}

TEST_F(BackendTest, BestsMergeAsTheGameMergesThem) {
    const Json first = CallOk("/play/upload_result", Play("s/a/massive", 900000, 4, 25, 15, 3, 2));
    EXPECT_EQ(first["status"], "OK");
    EXPECT_FALSE(first["result_id"].get<std::string>().empty());
    // A lower score keeps the stored record but adds its flag and its notes to the totals.
    CallOk("/play/upload_result", Play("s/a/massive", 800000, 1, 30, 0, 0, 0));
    // An equal score keeps the stored record too.
    CallOk("/play/upload_result", Play("s/a/massive", 900000, 2, 1, 1, 1, 1));
    const Json best = CallOk("/play/get_best")["data"];
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0]["score"], 900000);
    // Grades combine as bit flags over all three plays: 4 | 1 | 2 = 7.
    EXPECT_EQ(best[0]["grade"], 7);
    // This count belongs to the stored play and is not the highest seen: it stays 25 although the
    // second play had 30.
    EXPECT_EQ(best[0]["decrypted_plus_count"], 25);
    // Totals run over all three plays. Decrypted adds both counts, (25 + 15) + (30 + 0) + (1 + 1)
    // = 72; received is 3 + 0 + 1 = 4 and lost is 2 + 0 + 1 = 3.
    EXPECT_EQ(best[0]["play_statistic"], (Json{{"decrypted", 72}, {"received", 4}, {"lost", 3}, {"play_times", 3}}));
    EXPECT_EQ(CallOk("/user/init_client")["best_result"], best);
    // A higher score replaces it.
    CallOk("/play/upload_result", Play("s/a/massive", 950000, 0, 40, 0, 0, 0));
    EXPECT_EQ(CallOk("/play/get_best")["data"][0]["score"], 950000);
}

TEST_F(BackendTest, RatingFollowsTheBestPlays) {
    const int one = CallOk("/play/upload_result", Play("s/a/massive", 1000000, 0, 1, 0, 0, 0))["rating"];
    // The rating is a whole number of ten-thousandths, so 8.0000 is sent as 80000.
    EXPECT_EQ(one, 80000);  // one perfect chart out of twenty: 160.0000 / 20
    const int worse = CallOk("/play/upload_result", Play("s/a/massive", 10, 0, 1, 0, 0, 0))["rating"];
    EXPECT_EQ(worse, one);  // a worse play of the same chart changes nothing
    const int two = CallOk("/play/upload_result", Play("s/b/massive", 500000, 0, 1, 0, 0, 0))["rating"];
    // Half the score on a second chart adds half as much: 80.0000 / 20 is 4.0000, and 80000 +
    // 40000 = 120000.
    EXPECT_EQ(two, 120000);
    EXPECT_EQ(CallOk("/user/get_info")["rating"], 120000);
}

TEST_F(BackendTest, UploadsOfTheWrongShapeAreRefused) {
    // An empty chart id, a negative score and a score given as text. All three get reason 1, and
    // none may leave a record behind.
    for (const Json& body : {Play("", 1, 0, 0, 0, 0, 0), Play("s/a/massive", -1, 0, 0, 0, 0, 0),
                             Json{{"score", "lots"}, {"chart_id", "s/a/massive"}}}) {
        EXPECT_EQ(CallOk("/play/upload_result", body)["reason"], 1) << body.dump();
    }
    EXPECT_EQ(CallOk("/play/get_best")["data"], Json::array());
}

TEST_F(BackendTest, MultiUploadCarriesTotals) {
    Json play = Play("s/c/massive", 700000, 4, 5, 5, 1, 1);
    // Totals sent with the entry are taken as they stand. The note counts of this one play would
    // have given 5 + 5 = 10 decrypted and a single play, not 100 and 9.
    play["decrypted_statistic"] = 100;
    play["received_statistic"] = 10;
    play["lost_statistic"] = 5;
    play["play_times"] = 9;
    EXPECT_EQ(CallOk("/play/upload_multi_result", Json{{"result_list", {play}}})["status"], "OK");
    const Json best = CallOk("/play/get_best")["data"];
    EXPECT_EQ(best[0]["play_statistic"], (Json{{"decrypted", 100}, {"received", 10}, {"lost", 5}, {"play_times", 9}}));
}

}  // namespace
}  // namespace zv::server::testing

namespace zv::server::testing {
namespace {

class CourseTest : public BackendTest {
protected:
    // Fills data_, backend_ and peer_ itself and does not call BackendTest::SetUp, because the
    // backend must be given the changed content folder before it starts.
    void SetUp() override {
        // A content folder of its own, with one course that costs 300 data particles.
        content_ = FreshFolder("content");
        std::filesystem::copy(std::filesystem::path(ZV_ASSETS_DIR) / "server", content_,
                              std::filesystem::copy_options::recursive);
        // c1 is there for its price. c2 is free and pays rewards: 30 data particles from one star,
        // 120 from three stars, and for passing a reward that does not show in the particle
        // balance.
        ASSERT_FALSE(WriteFileDurably(content_ / "courses.json", R"([{"id": "c1", "type": 0, "play_cost_type": 1,
            "play_cost": 300, "max_hp": 100, "chart_list": ["s/a/massive", "s/b/massive"], "challenge_reward": []},
            {"id": "c2", "type": 0, "play_cost_type": 0, "play_cost": 0, "max_hp": 100,
             "chart_list": ["s/a/massive", "s/b/massive"], "challenge_reward": [
                {"id": "star1", "condition_params": ["1", "1"], "reward_params": ["0", "30"]},
                {"id": "star3", "condition_params": ["1", "3"], "reward_params": ["0", "120"]},
                {"id": "clear", "condition_params": ["0"], "reward_params": ["1", "NWelcomeBack"]}]}])"));
        data_ = FreshFolder("data");
        auto options = OptionsFor(data_, &calendar_);
        options.contentDir = content_;
        backend_ = StartOrFail(options);
        ASSERT_TRUE(backend_);
        peer_ = std::make_unique<Peer>(*backend_);
        ASSERT_EQ(peer_->SignIn(42, kToken).value("status", ""), "OK");
    }
    void TearDown() override {
        // The content folder goes last, because the backend was started on it.
        BackendTest::TearDown();
        std::filesystem::remove_all(content_);
    }
    std::filesystem::path content_;
};

TEST_F(CourseTest, ARunCostsItsPriceAndReportsOnce) {
    EXPECT_EQ(CallOk("/rank/list")["data"][0]["id"], "c1");
    EXPECT_EQ(CallOk("/rank/start_play", Json{{"rank_id", "c1"}})["reason"], 10);  // not enough data particles
    CallOk("/user/gift_code", Json{{"code", "FIRSTLIGHT"}});                        // 500
    const std::string playId = CallOk("/rank/start_play", Json{{"rank_id", "c1"}})["play_id"];
    EXPECT_EQ(CallOk("/rank/start_play", Json{{"rank_id", "nope"}})["reason"], 50);
    const std::string resultId = CallOk("/play/upload_result", Json{{"score", 900000}, {"chart_id", "s/a/massive"}})["result_id"];
    const Json report = {{"play_id", playId}, {"result_id_list", {resultId}}, {"pass_star_count", 2},
                         {"is_passed", true}, {"get_reward_list", Json::array()}};
    const Json result = CallOk("/rank/rank_result", report);
    // The 500 from the gift code less the price of 300. The refused starts and the report itself
    // have to leave the balance alone.
    EXPECT_EQ(result["eco"]["dp"], 200);
    EXPECT_EQ(CallOk("/rank/rank_result", report)["reason"], 51);  // a run reports once
    // An id that names no course is left out of the answer and does not fail the call: two are
    // asked for and one comes back.
    const Json standing = CallOk("/rank/query_info", Json{{"rank_id_list", {"c1", "unknown"}}});
    ASSERT_EQ(standing["data"].size(), 1u);
    EXPECT_EQ(standing["data"][0]["clear_state"], 2);  // cleared, as the game reads the state
    EXPECT_EQ(standing["data"][0]["result_total_score"], 900000);
    EXPECT_EQ(standing["data"][0]["pass_star_count"], 2);
    EXPECT_EQ(standing["data"][0]["play_cost"], 300);
    EXPECT_EQ(standing["contest_info"], (Json{{"contest_id", ""}, {"stage", 0}}));
}

// A run pays each reward whose condition it meets, once; a failed run pays none and keeps a better standing.
TEST_F(CourseTest, RewardsArePaidOnceForTheStarsReachedAndOnlyCourseChartsCount) {
    // Plays one whole run of c2: starts it, uploads a result for each chart in `charts`, and
    // reports them all. It needs a new play_id each time because a run can report only once.
    auto report = [&](int stars, bool passed, std::vector<std::string> charts) {
        const std::string playId = CallOk("/rank/start_play", Json{{"rank_id", "c2"}})["play_id"];
        Json ids = Json::array();
        for (const auto& chart : charts)
            ids.push_back(CallOk("/play/upload_result", Json{{"score", 900000}, {"chart_id", chart}})["result_id"]);
        return CallOk("/rank/rank_result", Json{{"play_id", playId}, {"result_id_list", ids}, {"pass_star_count", stars},
                                                {"is_passed", passed}, {"get_reward_list", Json::array()}});
    };
    // A failed first run earns nothing but still leaves a standing, with clear_state 1 where a
    // pass gives 2.
    EXPECT_EQ(report(0, false, {"s/a/massive"})["eco"]["dp"], 0);
    Json standing = CallOk("/rank/query_info", Json{{"rank_id_list", {"c2"}}})["data"][0];
    EXPECT_EQ(standing["clear_state"], 1);
    EXPECT_EQ(standing["get_reward_id_list"], Json::array());

    // One star and a pass meet two conditions, star1 and clear. Only star1 pays particles, hence
    // 30.
    EXPECT_EQ(report(1, true, {"s/a/massive", "s/b/massive", "s/other/massive"})["eco"]["dp"], 30);
    standing = CallOk("/rank/query_info", Json{{"rank_id_list", {"c2"}}})["data"][0];
    EXPECT_EQ(standing["clear_state"], 2);
    EXPECT_EQ(standing["result_total_score"], 1800000);  // the chart outside the course is not counted
    EXPECT_EQ(standing["get_reward_id_list"], (Json{"star1", "clear"}));

    // Three stars meet star1 and star3, but only star3 is new: 30 + 120 = 150. The same run again
    // finds every reward taken, and the failed run after it lowers neither the state nor the
    // stars.
    EXPECT_EQ(report(3, true, {"s/a/massive"})["eco"]["dp"], 150);  // star1 is not paid again
    EXPECT_EQ(report(3, true, {"s/a/massive"})["eco"]["dp"], 150);
    EXPECT_EQ(report(0, false, {})["eco"]["dp"], 150);
    standing = CallOk("/rank/query_info", Json{{"rank_id_list", {"c2"}}})["data"][0];
    EXPECT_EQ(standing["clear_state"], 2);
    EXPECT_EQ(standing["pass_star_count"], 3);
    EXPECT_EQ(CallOk("/rank/rank_result", Json{{"play_id", "x"}, {"result_id_list", Json::array()},
                                               {"pass_star_count", 4}, {"is_passed", true}})["reason"], 1);
}

// The shipped courses are whole: four charts each of tracks the game carries, a positive gauge.
TEST(ShippedCourses, AtLeastThreeCoursesOfFourPlayableCharts) {
    // A file that cannot be read becomes an empty list, which the next check then rejects.
    const Json courses = Json::parse(ReadWholeFile(std::filesystem::path(ZV_ASSETS_DIR) / "server" / "courses.json").value_or("[]"));
    ASSERT_GE(courses.size(), 3u);
    for (const auto& course : courses) {
        EXPECT_GT(course["max_hp"].get<int>(), 0);
        ASSERT_EQ(course["chart_list"].size(), 4u) << course["id"];
        for (const auto& chart : course["chart_list"]) {
            const std::string address = chart;
            const auto slash = address.rfind('/');
            // Takes what lies between the two-character prefix and the last slash. In s/a/massive
            // that slash is at 3, so substr(2, 1) gives the track `a`, and the file looked for is
            // tracks/a/massive.chart.
            const auto track = address.substr(2, slash - 2);
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZV_ASSETS_DIR) / "tracks" / track /
                                                (address.substr(slash + 1) + ".chart")))
                << address;
        }
    }
}

}  // namespace
}  // namespace zv::server::testing
