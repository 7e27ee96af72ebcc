/*
 * Checks the save store, which keeps two layers: the server's copy and a stash of local changes on
 * top of it. Reads look in the stash first, then in the server copy, then fall back to the
 * caller's default. JSON text or a parsed document fills the server copy, and the stash moves into
 * it by a flush or by a confirmed upload. The tests also cover value kinds, versions and what is
 * left after each kind of failure.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "core/save/kvdb.h"

namespace zv {
namespace {

using Reason = SaveError::Reason;

// Runs the call and returns the reason of its SaveError. Other exception types pass through and
// fail the test.
template <class F>
Reason ReasonOf(F&& f) {
    try {
        f();
    } catch (const SaveError& e) {
        return e.reason();
    }
    ADD_FAILURE() << "no SaveError";
    // The test has already failed at this point; the value only satisfies the return type.
    return Reason::InvalidOperation;
}

TEST(KvdbTest, AbsentKeyReadsAsTheDefault) {
    KVDB db;
    EXPECT_EQ(db.Query<int32_t>("k", 7), 7);
    EXPECT_EQ(db.Query<SaveString>("k", std::nullopt), std::nullopt);
    EXPECT_EQ(db.Query<SaveValue>("k", SaveValue{2.5}), SaveValue{2.5});
}

// No conversion takes place between kinds, not even from 1 to 1.0 or from "12" to 12. A stored
// null is an error for number and bool reads but a valid empty result for SaveString.
TEST(KvdbTest, ReadsAreStrictAboutKinds) {
    KVDB db;
    db.Upsert("f", 1.0);
    db.Upsert("i", 1);
    db.Upsert("s", std::string("12"));
    db.Upsert("n", SaveNull{});
    EXPECT_EQ(db.Query<double>("f", 0.0), 1.0);
    EXPECT_EQ(db.Query<int32_t>("i", 0), 1);
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<int32_t>("f", 0); }), Reason::TypeMismatch);
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<double>("i", 0.0); }), Reason::TypeMismatch);
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<int32_t>("s", 0); }), Reason::TypeMismatch);
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<SaveString>("i", ""); }), Reason::TypeMismatch);
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<bool>("n", false); }), Reason::NullValue);
    EXPECT_EQ(db.Query<SaveString>("n", "default"), std::nullopt);
}

// A stashed null is an entry of its own, not a deletion: it hides the server's value and the
// default is not used either.
TEST(KvdbTest, StashedNoneShadowsTheServerCopy) {
    KVDB db;
    db.ResolveServerCopy(nlohmann::ordered_json{{"k", "server"}});
    db.Upsert("k", SaveNull{});
    EXPECT_EQ(db.Query<SaveString>("k", "x"), std::nullopt);
    EXPECT_EQ(db.Query<SaveValue>("k", 1), SaveValue{SaveNull{}});
    EXPECT_EQ(ReasonOf([&] { (void)db.Query<int32_t>("k", 0); }), Reason::NullValue);
}

// The version rises when the value a reader would see changes in content or in kind.
TEST(KvdbTest, UpsertCountsOnlyEffectiveChanges) {
    KVDB db;
    db.Upsert("a", 1.0);
    EXPECT_EQ(db.LocalVersion(), 1);
    db.Upsert("a", 1.0);
    EXPECT_EQ(db.LocalVersion(), 1);
    db.Upsert("a", 1);  // same number, other kind
    EXPECT_EQ(db.LocalVersion(), 2);
    // Null differs from a missing key, so this counts as a change and is stored.
    db.Upsert("absent", SaveNull{});
    EXPECT_EQ(db.LocalVersion(), 3);
    EXPECT_TRUE(db.Stash().contains("absent"));
    db.ResolveServerCopy(nlohmann::ordered_json{{"b", true}});
    // The new value equals the one below it, so nothing needs to be stashed or uploaded.
    db.Upsert("b", true);  // already the server's value
    EXPECT_EQ(db.LocalVersion(), 3);
    EXPECT_FALSE(db.Stash().contains("b"));
}

// JSON has no way to write NaN or infinity. They are refused on entry, before the stash or the
// version changes.
TEST(KvdbTest, RefusesFloatsJsonCannotCarry) {
    KVDB db;
    EXPECT_EQ(ReasonOf([&] { db.Upsert("x", std::numeric_limits<double>::quiet_NaN()); }), Reason::BadValue);
    EXPECT_EQ(ReasonOf([&] { db.Upsert("x", std::numeric_limits<double>::infinity()); }), Reason::BadValue);
    EXPECT_TRUE(db.Stash().empty());
    EXPECT_EQ(db.LocalVersion(), 0);
}

// Stash entries come first, followed by the server entries that the stash does not hide. "p/a" is
// therefore listed once, with 1 instead of 5, and "q/c" falls outside the prefix.
TEST(KvdbTest, ListingWalksStashThenUnshadowedServerEntries) {
    KVDB db;
    db.ResolveServerCopy(nlohmann::ordered_json::parse(R"({"p/a": 5, "p/b": 2, "q/c": 3})"));
    db.Upsert("p/a", 1);
    const auto listed = db.List<int32_t>("p/");
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, int32_t>>{{"p/a", 1}, {"p/b", 2}}));
    // A single entry of another kind under the prefix makes the whole typed listing fail.
    db.Upsert("p/z", 1.5);
    EXPECT_EQ(ReasonOf([&] { (void)db.List<int32_t>("p/"); }), Reason::TypeMismatch);
}

TEST(KvdbTest, FlushReplacesServerValuesAndEmptiesTheStash) {
    KVDB db;
    db.ResolveServerCopy(nlohmann::ordered_json::parse(R"({"a": 1, "b": 2})"));
    db.Upsert("b", 3);
    db.Upsert("c", 4);
    // The full text can be written only while the stash is empty.
    EXPECT_EQ(ReasonOf([&] { (void)db.SerializeFull(); }), Reason::InvalidOperation);
    const int64_t version = db.LocalVersion();
    db.FlushStash();
    EXPECT_TRUE(db.Stash().empty());
    // Flushing moves values between the layers without changing what a reader sees, so the version
    // stays.
    EXPECT_EQ(db.LocalVersion(), version);
    // "b" keeps its place and takes the new value, while "c" is appended.
    EXPECT_EQ(db.SerializeFull(), R"({"a":1,"b":3,"c":4})");
}

// Entries are written in the order they were added. A float keeps its ".0", which is what lets
// 12.0 and 12 come back as different kinds.
TEST(KvdbTest, JsonKeepsKindsAndOrder) {
    KVDB db;
    db.Upsert("z", 12.0);
    db.Upsert("a", 12);
    db.Upsert("m", std::string("t"));
    db.Upsert("b", false);
    db.Upsert("n", SaveNull{});
    db.Upsert("e", 1e300);
    const std::string text = db.SerializeStash();
    EXPECT_EQ(text, R"({"z":12.0,"a":12,"m":"t","b":false,"n":null,"e":1e+300})");
    KVDB back;
    back.ResolveServerCopyText(text);
    EXPECT_EQ(back.Repository(), db.Stash());
}

TEST(KvdbTest, TextLiteralsAreStringsAndBadUtf8IsAClearError) {
    KVDB db;
    // A literal is a pointer, which C++ would readily convert to bool, so it has to be taken as a
    // string on purpose.
    db.Upsert("t", "text");
    EXPECT_EQ(db.Query<SaveString>("t", std::nullopt), "text");
    // Upsert accepts these bytes; the error comes when the stash is written as JSON.
    db.Upsert("bad", std::string("\xff\xfe"));
    EXPECT_EQ(ReasonOf([&] { (void)db.SerializeStash(); }), Reason::BadJson);
}

// Runs the same document through both entry points, as text and already parsed, because they must
// behave alike.
TEST(KvdbTest, ResolvingKeepsMembersBeforeAnUnsupportedOne) {
    for (const bool asText : {false, true}) {
        KVDB db;
        db.Upsert("i", 9);
        const std::string text = R"({"i": 1, "f": 1.0, "s": "x", "b": true, "n": null, "arr": [1], "after": 2})";
        const auto resolve = [&] {
            if (asText) db.ResolveServerCopyText(text);
            else db.ResolveServerCopy(nlohmann::ordered_json::parse(text));
        };
        EXPECT_EQ(ReasonOf(resolve), Reason::NotSupported);
        const SaveMap& r = db.Repository();
        // Members are stored one by one, so the five before the array stay and "after" is not
        // reached.
        ASSERT_EQ(r.size(), 5u) << asText;
        EXPECT_EQ(*r.find("i"), SaveValue{1});
        EXPECT_EQ(*r.find("f"), SaveValue{1.0});
        EXPECT_EQ(*r.find("s"), SaveValue{std::string("x")});
        EXPECT_EQ(*r.find("b"), SaveValue{true});
        EXPECT_EQ(*r.find("n"), SaveValue{SaveNull{}});
        EXPECT_EQ(db.Query<int32_t>("i", 0), 9);  // the stash still shadows
        // The single step comes from the Upsert; loading a server copy does not count as a local
        // change.
        EXPECT_EQ(db.LocalVersion(), 1);
    }
}

// Numbers are not cut down to fit: one past either limit is refused, and the limits themselves are
// accepted below.
TEST(KvdbTest, IntegersBeyond32BitsAreRefused) {
    for (const char* text : {R"({"a": 2147483648})", R"({"a": -2147483649})", R"({"a": 99999999999999999999999})"}) {
        KVDB db;
        EXPECT_EQ(ReasonOf([&] { db.ResolveServerCopyText(text); }), Reason::NotSupported) << text;
        EXPECT_TRUE(db.Repository().empty());
    }
    // A parsed document has already turned a literal beyond 64 bits into a float, so only these two apply.
    for (const char* text : {R"({"a": 2147483648})", R"({"a": -2147483649})"}) {
        KVDB db;
        EXPECT_EQ(ReasonOf([&] { db.ResolveServerCopy(nlohmann::ordered_json::parse(text)); }),
                  Reason::NotSupported)
            << text;
    }
    KVDB db;
    db.ResolveServerCopyText(R"({"max": 2147483647, "min": -2147483648, "nested": 1})");
    EXPECT_EQ(db.Query<int32_t>("min", 0), std::numeric_limits<int32_t>::min());
}

// Broken text is rejected as a whole, unlike an unsupported member: even the last case, which
// starts with a valid member, stores nothing.
TEST(KvdbTest, BytesThatAreNotOneObjectChangeNothing) {
    // The explicit length 9 keeps the zero byte inside the string, where a plain literal would end
    // at it. 1e400 is valid JSON grammar but too large for a double.
    const std::vector<std::string> bad{"", "[]", "12", "\"s\"", "null", R"({"a": 1)", R"({"a": 1} x)",
                                       R"({"a": 1e400})", std::string("{\"a\": \"\xff\"}"),
                                       std::string("{\"a\"\0: 1}", 9), std::string(100000, '['),
                                       R"({"a": 1, "a" 2})"};
    for (const std::string& bytes : bad) {
        KVDB db;
        EXPECT_EQ(ReasonOf([&] { db.ResolveServerCopyText(bytes); }), Reason::BadJson) << bytes.substr(0, 20);
        EXPECT_TRUE(db.Repository().empty()) << bytes.substr(0, 20);
    }
}

// The brackets match, so the member is reported as unsupported rather than as bad JSON, and "ok"
// before it is kept. Building 200000 nested arrays just to refuse them could exhaust the stack.
TEST(KvdbTest, DeeplyNestedMembersAreNamedNotBuilt) {
    KVDB db;
    const std::string deep = "{\"ok\": 1, \"deep\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    EXPECT_EQ(ReasonOf([&] { db.ResolveServerCopyText(deep); }), Reason::NotSupported);
    EXPECT_EQ(db.Repository().size(), 1u);
}

// Random bytes and mutations of a good save: every run ends in a result or a SaveError.
TEST(KvdbTest, AnyBytesEndInAResultOrAClearError) {
    const std::string good = R"({"a": 1, "b": 2.5, "c": "x", "d": [1, {"e": null}], "f": true})";
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        const int edits = 1 + round % 5;
        for (int e = 0; e < edits; ++e) {
            // The position may equal the length, which lets an insert append; erasing and
            // overwriting skip that case.
            const std::size_t at = random() % (bytes.size() + 1);
            switch (random() % 3) {
                case 0: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(random())); break;
                case 1: if (at < bytes.size()) bytes.erase(at, 1); break;
                default: if (at < bytes.size()) bytes[at] = static_cast<char>(random()); break;
            }
        }
        KVDB db;
        // There is nothing to compare, since both outcomes are allowed. Any other exception
        // escapes and fails the test.
        try {
            db.ResolveServerCopyText(bytes);
        } catch (const SaveError&) {
        }
    }
}

// A plain upload is a snapshot of the stash, which itself stays in place while the request runs.
TEST(KvdbTest, PlainUploadKeepsLaterChangesAndAFailureKeepsEverything) {
    KVDB db;
    db.Upsert("a", 1);
    db.Upsert("b", 1);
    PendingUpload upload = db.TakeUpload(false);
    EXPECT_EQ(db.Stash().size(), 2u);
    db.Upsert("b", 2);  // changed while the request runs
    db.Upsert("c", 3);
    // The snapshot's values go to the server copy. "a" still matches and leaves the stash, while
    // "b" was changed to 2 meanwhile and must stay for the next upload.
    db.ConfirmUpload(upload);
    EXPECT_EQ(*db.Repository().find("a"), SaveValue{1});
    EXPECT_EQ(*db.Repository().find("b"), SaveValue{1});
    EXPECT_FALSE(db.Stash().contains("a"));
    EXPECT_EQ(db.Query<int32_t>("b", 0), 2);
    EXPECT_TRUE(db.Stash().contains("c"));

    const PendingUpload failed = db.TakeUpload(false);
    db.AbandonUpload(failed);
    // The stash still holds b = 2 and c = 3, ready for another try.
    EXPECT_EQ(db.Stash(), failed.entries);
}

// Passing true moves the entries out of the stash, so later changes collect separately from those
// being uploaded.
TEST(KvdbTest, SecondStashUploadConfirmsApartAndAFailedPurchaseIsDropped) {
    KVDB db;
    db.ResolveServerCopy(nlohmann::ordered_json{{"/trackunlock/t", 1024}});
    db.Upsert("/trackunlock/t", 1028);
    const PendingUpload purchase = db.TakeUpload(true);
    EXPECT_TRUE(db.Stash().empty());
    db.Upsert("other", 5);
    const int64_t version = db.LocalVersion();
    // Giving up discards the entries that were taken, so the read falls back to the server's 1024.
    // "other" was stashed afterwards and is not affected.
    db.AbandonUpload(purchase);
    EXPECT_EQ(db.Query<int32_t>("/trackunlock/t", 0), 1024);  // the unlock is undone locally
    EXPECT_EQ(db.Query<int32_t>("other", 0), 5);
    // What a reader sees has changed back, and the version must show that.
    EXPECT_GT(db.LocalVersion(), version);

    db.Upsert("/trackunlock/t", 1028);
    const PendingUpload paid = db.TakeUpload(true);
    // Written while the upload runs, so it lands in the new stash. After the confirmation the
    // server copy holds 1028, and 1029 still lies over it.
    db.Upsert("/trackunlock/t", 1029);
    db.ConfirmUpload(paid);
    EXPECT_EQ(*db.Repository().find("/trackunlock/t"), SaveValue{1028});
    EXPECT_EQ(db.Query<int32_t>("/trackunlock/t", 0), 1029);
    EXPECT_EQ(*db.Repository().find("other"), SaveValue{5});  // it went with the paid upload
}

}  // namespace
}  // namespace zv
