// Best scores: one record per chart, merged from every play, and the play record itself. The table lives in memory;
// the server keeps best scores through the score uploads and fills the table at sign-in.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/util/insertion_ordered_map.h"

namespace zv {

struct BestScoreItem {
    static constexpr int FLAG_FC = 1;   // full combo: no miss
    static constexpr int FLAG_AD = 2;   // all perfect
    static constexpr int FLAG_CLR = 4;  // clear

    std::optional<int64_t> Id;  // identity of a record from the old local save; kept through merges
    std::string chartAddress;   // track address + "/" + lower-case difficulty name
    int decrypted = 0;          // perfects
    int received = 0;           // goods
    int lost = 0;               // misses, notes never reached included
    int combo = 0;              // standing at the end of the play
    int maxCombo = 0;
    int decryptedEarly = 0;
    int decryptedLate = 0;
    int receivedEarly = 0;
    int receivedLate = 0;
    int score = 0;  // 0 to 1,010,000
    int flags = 0;
    int playTotalTimes = 0;  // plays merged into this best record
    int totalDecryptedNoteCount = 0;
    int totalReceivedNoteCount = 0;
    int totalLostNoteCount = 0;

    // For uploads. The early and late goods are not sent; `stats` adds the totals and the play count.
    [[nodiscard]] nlohmann::ordered_json Serialized(bool stats) const;
};

// Records are shared: merging changes them in place, and the play that wins becomes the stored record.
using BestScoreRecord = std::shared_ptr<BestScoreItem>;

// The table itself, keyed by chart address in the order charts first arrived.
using BestScoreTable = InsertionOrderedMap<std::string, BestScoreRecord>;

class BestScoreStorage {
public:
    explicit BestScoreStorage(BestScoreTable& table) : table_(&table) {}

    [[nodiscard]] BestScoreRecord QueryHighScore(const std::string& chartAddress) const;

    // Merges a play into the table and returns the record now stored for its chart: `newPlay` itself when it
    // wins or is the first, else the stored record. Both may have changed.
    BestScoreRecord UpdateHighScore(const BestScoreRecord& newPlay);

    // Replaces the chart's record without merging (sign-in and the old save's migration).
    void Store(const BestScoreRecord& record);

    // The better of two records of one chart, `a` being the stored one: the higher score wins, a tie keeps `a`;
    // the winner gains the loser's flags. Throws std::invalid_argument for two charts.
    static BestScoreRecord MergeRecords(const BestScoreRecord& a, const BestScoreRecord& b);

    // Every record in the table's order; without `calculateCTC`, charts ending "/chaotic" are left out.
    [[nodiscard]] std::vector<BestScoreRecord> AllRecords(bool calculateCTC) const;

private:
    BestScoreTable* table_;
};

}  // namespace zv
