/*
 * Keeps one record per chart address in a table, holding the better play together with totals over
 * all plays. UpdateHighScore is the path for a finished play: it looks up the stored record,
 * merges the two and writes the winner back. Records are handled through pointers and changed in
 * place, so a caller's record can become the stored one.
 */
#include "core/save/best_score.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zv {

nlohmann::ordered_json BestScoreItem::Serialized(bool stats) const {
    nlohmann::ordered_json json{
        {"score", score},
        {"grade", flags},
        {"decrypted_plus_count", decrypted - decryptedEarly - decryptedLate},
        {"decrypted_count", decryptedEarly + decryptedLate},
        {"received_count", received},
        {"lost_count", lost},
        {"chart_id", chartAddress},
        {"combo", combo},
        {"max_combo", maxCombo},
    };
    if (stats) {
        json["decrypted_statistic"] = totalDecryptedNoteCount;
        json["received_statistic"] = totalReceivedNoteCount;
        json["lost_statistic"] = totalLostNoteCount;
        json["play_times"] = playTotalTimes;
    }
    return json;
}

// Returns null when the chart has no record yet.
BestScoreRecord BestScoreStorage::QueryHighScore(const std::string& chartAddress) const {
    const BestScoreRecord* found = table_->find(chartAddress);
    return found == nullptr ? nullptr : *found;
}

BestScoreRecord BestScoreStorage::MergeRecords(const BestScoreRecord& a, const BestScoreRecord& b) {
    if (a->chartAddress != b->chartAddress) {
        throw std::invalid_argument("MergeRecords: chart addr " + a->chartAddress + " != " + b->chartAddress);
    }
    // On equal scores a wins, and UpdateHighScore passes the stored record as a, so a tie keeps
    // the old play.
    const BestScoreRecord& winner = a->score < b->score ? b : a;
    const BestScoreRecord& loser = a->score < b->score ? a : b;
    // The winner gathers the flags of both plays, so a flag earned in a lower-scoring play is
    // kept: 1 and 4 give 5. This changes the record passed in.
    winner->flags |= loser->flags;
    return winner;
}

BestScoreRecord BestScoreStorage::UpdateHighScore(const BestScoreRecord& newPlay) {
    BestScoreRecord winner;
    if (const BestScoreRecord* stored = table_->find(newPlay->chartAddress)) {
        const BestScoreRecord previous = *stored;
        // Noted before the merge: the winner may be either record.
        const int plays = previous->playTotalTimes;
        const int totalDecrypted = previous->totalDecryptedNoteCount;
        const int totalReceived = previous->totalReceivedNoteCount;
        const int totalLost = previous->totalLostNoteCount;
        const auto previousId = previous->Id;
        const int playDecrypted = newPlay->decrypted;
        const int playReceived = newPlay->received;
        const int playLost = newPlay->lost;
        winner = MergeRecords(previous, newPlay);
        // The totals are set from the noted values whichever record won: 3 earlier plays give 4,
        // even when the new play scored lower.
        winner->playTotalTimes = plays + 1;
        winner->totalDecryptedNoteCount = totalDecrypted + playDecrypted;
        winner->totalReceivedNoteCount = totalReceived + playReceived;
        winner->totalLostNoteCount = totalLost + playLost;
        winner->Id = previousId;
    } else {
        // A first play is stored as it is, and its own counts start the totals.
        winner = newPlay;
        winner->playTotalTimes = 1;
        winner->totalDecryptedNoteCount = winner->decrypted;
        winner->totalReceivedNoteCount = winner->received;
        winner->totalLostNoteCount = winner->lost;
    }
    table_->set(winner->chartAddress, winner);
    return winner;
}

// Replaces whatever is stored for the chart, without comparing scores or adding to the totals.
void BestScoreStorage::Store(const BestScoreRecord& record) {
    table_->set(record->chartAddress, record);
}

std::vector<BestScoreRecord> BestScoreStorage::AllRecords(bool calculateCTC) const {
    std::vector<BestScoreRecord> records;
    for (const auto& [address, record] : *table_) {
        // Charts whose address ends in "/chaotic" are included only when the caller asks for them.
        if (!calculateCTC && address.ends_with("/chaotic")) continue;
        records.push_back(record);
    }
    return records;
}

}  // namespace zv
