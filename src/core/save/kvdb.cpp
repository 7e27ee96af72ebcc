/*
 * Layers a stash of unacknowledged changes over the server copy: Find looks in the stash first,
 * Upsert writes there, and entries reach the server copy through FlushStash or through TakeUpload
 * followed by ConfirmUpload. Data from the server goes straight into the server copy, where a
 * stashed value for the same key still hides it.
 */
#include "core/save/kvdb.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "core/save/save_json_reader.h"

namespace zv {

const SaveValue* KVDB::Find(const std::string& key) const {
    if (const SaveValue* staged = stash_.find(key)) return staged;
    return repository_.find(key);
}

void KVDB::Upsert(const std::string& key, SaveValue value) {
    if (const auto* number = std::get_if<double>(&value); number != nullptr && !std::isfinite(*number)) {
        throw SaveError(SaveError::Reason::BadValue,
                        fmt::format("save key \"{}\": float {} is not finite", key, *number));
    }
    // Compared with the value a reader sees now: over a server copy of 5 and a stashed 7,
    // upserting 5 is recorded and stays in the stash for upload.
    if (const SaveValue* current = Find(key); current != nullptr && *current == value) return;
    stash_.set(key, std::move(value));
    Bump();
}

std::string KVDB::SerializeFull() const {
    if (!stash_.empty()) {
        throw SaveError(SaveError::Reason::InvalidOperation, "Serialize full when stash is not empty.");
    }
    return SaveMapToText(repository_);
}

std::string KVDB::SerializeStash() const {
    return SaveMapToText(stash_);
}

void KVDB::FlushStash() {
    for (const auto& [key, value] : stash_) repository_.set(key, value);
    stash_.clear();
}

void KVDB::ResolveServerCopy(const nlohmann::ordered_json& data) {
    if (!data.is_object()) {
        throw SaveError(SaveError::Reason::NotSupported,
                        fmt::format("the server's save is a JSON {}, not an object", data.type_name()));
    }
    for (const auto& [key, value] : data.items()) repository_.set(key, SaveValueFromJson(value, key));
    log::Info("Sync save successful");
}

void KVDB::ResolveServerCopyText(std::string_view bytes) {
    std::vector<SaveJsonMember> members = ReadSaveJsonObject(bytes);
    for (SaveJsonMember& member : members) {
        if (member.problem) throw SaveError(SaveError::Reason::NotSupported, *member.problem);
        repository_.set(member.key, std::move(member.value));
    }
    log::Info("Sync save successful");
}

PendingUpload KVDB::TakeUpload(bool secondStash) {
    PendingUpload upload{.entries = stash_, .secondStash = secondStash};
    if (secondStash) stash_.clear();
    return upload;
}

void KVDB::ConfirmUpload(const PendingUpload& upload) {
    for (const auto& [key, sent] : upload.entries) {
        repository_.set(key, sent);
        // The stash was emptied when this upload was taken, so what it holds now is newer and
        // stays, even where equal.
        if (upload.secondStash) continue;
        // If 5 was sent and the key became 7 meanwhile, the server copy gets 5 and the stash keeps
        // 7.
        if (const SaveValue* live = stash_.find(key); live != nullptr && *live == sent) stash_.erase(key);
    }
}

void KVDB::AbandonUpload(const PendingUpload& upload) {
    // With the entries gone, reads fall back to the server copy, so the version must move; an
    // empty upload changed nothing.
    if (upload.secondStash && !upload.entries.empty()) Bump();
}

}  // namespace zv
