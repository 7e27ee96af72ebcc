/*
 * Drives the save, wallet, mail and style calls of a running backend and checks what they leave
 * behind. A test writes through one call, mostly update_save, then reads the state back through
 * others such as sync_save and get_info, so a reply that merely claims success is not enough.
 * CallOk also hands back replies whose status is FAIL, and refusals are told apart by their reason
 * number. The expected sums count on a fixture that begins with an empty save and an empty wallet.
 */
#include "server/backend_fixture.h"

namespace zv::server::testing {
namespace {

// Both halves go into the body even when the currency change is zero, so a plain save still
// carries an eco_operation of 0 and 0. The amounts are signed differences, not new balances.
Json Update(Json data, int dp = 0, int navi = 0) {
    return Json{{"update_data", std::move(data)}, {"eco_operation", {{"dp", dp}, {"navi", navi}}}};
}

TEST_F(BackendTest, SaveKeepsKindsAndOrder) {
    // Sent as text so that the kinds are exactly what a peer writes.
    ASSERT_EQ(CallOk("/user/update_save", Json::parse(R"({"update_data":{"/b":12.0,"/a":12,"/c":"12","/d":true,"/e":null,"/f":-0.5}})"))["status"], "OK");
    // Overwriting an existing key must keep its place: /a stays second with its new value, while
    // the unseen /g goes to the end.
    ASSERT_EQ(CallOk("/user/update_save", Update({{"/a", 13}, {"/g", 1}}))["status"], "OK");
    const Json data = CallOk("/user/sync_save")["data"];
    // The text is compared because a JSON comparison takes 12 and 12.0 as equal and would miss a
    // lost kind. It also shows that /b stays ahead of /a instead of being sorted.
    EXPECT_EQ(data.dump(), R"({"/b":12.0,"/a":13,"/c":"12","/d":true,"/e":null,"/f":-0.5,"/g":1})");
    EXPECT_EQ(CallOk("/user/init_client")["save"]["data"], data);
}

TEST_F(BackendTest, EntriesAndCurrencyGoTogetherOrNotAtAll) {
    ASSERT_EQ(CallOk("/user/gift_code", Json{{"code", "FIRSTLIGHT"}})["status"], "OK");  // 500 dp
    const Json paid = CallOk("/user/update_save", Update({{"/trackunlock/x", 1031}}, -300, 0));
    EXPECT_EQ(paid["status"], "OK");
    // 500 - 300 leaves 200, so taking 201 would end at -1. That is the smallest overdraft, and it
    // must hold back /trackunlock/y as well as the currency.
    const Json overdraft = CallOk("/user/update_save", Update({{"/trackunlock/y", 1031}}, -201, 0));
    EXPECT_EQ(overdraft["status"], "FAIL");
    EXPECT_EQ(overdraft["reason"], 10);
    EXPECT_EQ(CallOk("/user/update_save", Update({{"/trackunlock/z", 1031}}, 0, -1))["reason"], 10);
    EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 200}, {"navi", 0}}));
    // Only the paid entry is there; y and z went down with their refused currency changes.
    EXPECT_EQ(CallOk("/user/sync_save")["data"], (Json{{"/trackunlock/x", 1031}}));
}

TEST_F(BackendTest, ACurrencyChangeSentAgainUnderItsIdIsAppliedOnce) {
    ASSERT_EQ(CallOk("/user/gift_code", Json{{"code", "FIRSTLIGHT"}})["status"], "OK");  // 500 dp
    Json purchase = Update({{"/trackunlock/x", 1031}}, -300, 0);
    purchase["eco_operation"]["id"] = "3f2b";
    // The first answer was lost on the way; the same request comes again.
    EXPECT_EQ(CallOk("/user/update_save", purchase)["status"], "OK");
    // The repeat answers OK although a second deduction would not fit: 200 - 300 is below zero and
    // would give reason 10. The id must therefore be recognised before the balance is checked.
    EXPECT_EQ(CallOk("/user/update_save", purchase)["status"], "OK");
    EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 200}, {"navi", 0}}));
    EXPECT_EQ(CallOk("/user/sync_save")["data"], (Json{{"/trackunlock/x", 1031}}));
    // Another change under another id, or under none, is applied in its turn; a refused one leaves its id free.
    Json reward = Update({{"/reward/a", true}}, 40, 0);
    reward["eco_operation"]["id"] = "9c01";
    EXPECT_EQ(CallOk("/user/update_save", reward)["status"], "OK");
    EXPECT_EQ(CallOk("/user/update_save", Update(Json::object(), 10, 0))["status"], "OK");
    Json overdraft = Update(Json::object(), -1000, 0);
    overdraft["eco_operation"]["id"] = "77aa";
    EXPECT_EQ(CallOk("/user/update_save", overdraft)["reason"], 10);
    // The id of the refused request is used again with an amount that fits. Had the refusal
    // recorded the id, this would be taken for a repeat and the 50 would not be deducted.
    overdraft["eco_operation"]["dp"] = -50;
    EXPECT_EQ(CallOk("/user/update_save", overdraft)["status"], "OK");
    // The sum runs 200 + 40 + 10 = 250, the -1000 changes nothing, and -50 brings it back to 200.
    EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 200}, {"navi", 0}}));
}

TEST_F(BackendTest, RefusedValuesStoreNothingOfTheirRequest) {
    // Where /ok is present it is valid and comes first, so a backend that stored entries while
    // still checking the rest would leave it behind. 4294967296 is 2^32, one more than 32 bits can
    // hold. The body with only an eco_operation shows that update_data is required.
    for (const char* body : {R"({"update_data":{"/ok":1,"/nested":{"a":1}}})",
                             R"({"update_data":{"/ok":1,"/list":[1]}})",
                             R"({"update_data":{"/ok":1,"/big":4294967296}})",
                             R"({"update_data":{"/ok":1,"":2}})",
                             R"({"update_data":[1,2]})",
                             R"({"eco_operation":{"dp":1}})",
                             R"({"update_data":{"/ok":1},"eco_operation":{"dp":"ten"}})",
                             R"({"update_data":{"/ok":1},"eco_operation":{"dp":1.5}})",
                             R"({"update_data":{"/ok":1},"eco_operation":{"dp":1,"id":7}})"}) {
        const Json reply = CallOk("/user/update_save", Json::parse(body));
        EXPECT_EQ(reply["status"], "FAIL") << body;
        // Reason 1 marks a malformed request, as opposed to reason 10 for a balance that does not
        // suffice.
        EXPECT_EQ(reply["reason"], 1) << body;
    }
    EXPECT_EQ(CallOk("/user/sync_save")["data"], Json::object());
    EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 0}, {"navi", 0}}));
}

TEST_F(BackendTest, EmptyUpdateChangesOnlyTheWallet) {
    // An empty object is a valid update_data, unlike a missing one, so currency can change without
    // any entry.
    EXPECT_EQ(CallOk("/user/update_save", Update(Json::object(), 10, 2))["status"], "OK");
    EXPECT_EQ(CallOk("/user/get_info")["eco"], (Json{{"dp", 10}, {"navi", 2}}));
}

TEST_F(BackendTest, CurrencyReportsStopAtTheWalletLimits) {
    const Json up = CallOk("/user/add_coin", Json{{"coin_list", {{{"type", "navi"}, {"count", 12000}}}}});
    // add_coin clamps where update_save refuses: 0 + 12000 stops at 9999, and below, 0 - 3 stops
    // at 0, both with a usable reply.
    EXPECT_EQ(up["eco"]["navi"], 9999);
    const Json down = CallOk("/user/add_coin", Json{{"coin_list", {{{"type", "dp"}, {"count", -3}}}}});
    EXPECT_EQ(down["eco"], (Json{{"dp", 0}, {"navi", 9999}}));
    EXPECT_EQ(CallOk("/user/add_coin", Json{{"coin_list", {{{"type", "gold"}, {"count", 1}}}}})["status"], "FAIL");
    EXPECT_EQ(CallOk("/user/add_coin", Json{{"coin_list", Json::array()}})["status"], "FAIL");
}

TEST_F(BackendTest, TheHiddenPageEntryBringsItsMailOnce) {
    // The same entry is saved twice; the second save must not send a second mail.
    for (int i = 0; i < 2; ++i) CallOk("/user/update_save", Update({{"/sp/storm_rage_mail", 1}}));
    const Json mail = CallOk("/user/get_mail")["mail"];
    ASSERT_EQ(mail.size(), 2u);  // the welcome mail and this one
    // The mail is found by its item, so the test does not depend on the order of the list.
    const Json& storm = mail[0]["item"][0]["id"] == "BGEverlastingRain" ? mail[0] : mail[1];
    ASSERT_EQ(storm["item"][0]["id"], "BGEverlastingRain");
    // Taking the item out of the mail is what puts the background into the style list, still
    // flagged as new.
    CallOk("/user/get_mail_item", Json{{"mail_id", storm["mail_id"]}});
    const Json styles = CallOk("/user/get_style_list")["data"];
    EXPECT_EQ(styles["background"][0]["id"], "BGEverlastingRain");
    EXPECT_TRUE(styles["background"][0]["is_new"].get<bool>());
    EXPECT_EQ(styles["title"].size(), 1u);
}

TEST_F(BackendTest, StylesAreGrantedSelectedAndAcknowledged) {
    // Selecting a style that is not owned gives reason 41; the same request succeeds once
    // unlock_style has granted it.
    EXPECT_EQ(CallOk("/user/update_style", Json{{"update_list", {{{"style_type", "background"}, {"style_id", "BGRare"}}}}})["reason"], 41);
    EXPECT_EQ(CallOk("/user/unlock_style", Json{{"style_type", "background"}, {"style_id", "BGRare"}, {"is_new", true}})["status"], "OK");
    EXPECT_EQ(CallOk("/user/unlock_style", Json{{"style_type", "skin"}, {"style_id", "x"}, {"is_new", true}})["status"], "FAIL");
    EXPECT_EQ(CallOk("/user/update_style", Json{{"update_list", {{{"style_type", "background"}, {"style_id", "BGRare"}},
                                                                 {{"style_type", "title"}, {"style_id", "NWelcomeBack"}}}}})["status"], "OK");
    const Json info = CallOk("/user/get_info");
    EXPECT_EQ(info["style"], (Json{{"background", "BGRare"}, {"title", "NWelcomeBack"}}));
    const Json read = CallOk("/user/read_style", Json{{"style_list", {{{"style_type", "background"}, {"style_id", "BGRare"}}}}});
    EXPECT_FALSE(read["data"]["background"][0]["is_new"].get<bool>());
    // An empty list is accepted here, while add_coin refuses one.
    EXPECT_EQ(CallOk("/user/read_style", Json{{"style_list", Json::array()}})["status"], "OK");
}

}  // namespace
}  // namespace zv::server::testing
