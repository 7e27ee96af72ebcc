// What one judgement gave: shared by the judge, the life rules, the record and every display of a judgement.
#pragma once

namespace zv {

enum class EJudgeResult : int {
    Uninitialized = 0,  // a slot before its constructor ran
    Unjudge = 1,        // a fake note's slot; it never changes
    Decrypted = 2,      // perfect
    Received = 3,       // good
    Lost = 4,           // miss
    None = 5,           // judgeable, not judged yet
    Pulling = 6,        // reserved
    Count = 7,
};

// Perfect and good: the judgements that keep a combo.
[[nodiscard]] constexpr bool IsHit(EJudgeResult result) {
    return result == EJudgeResult::Decrypted || result == EJudgeResult::Received;
}

}  // namespace zv
