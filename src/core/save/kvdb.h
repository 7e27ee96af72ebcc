// The player's save: one flat map from string keys to scalar values, held in memory for the life of the process.
// The server keeps the authoritative copy; every effective local change also lands in a stash of changes not yet
// acknowledged, which the backend client uploads and folds into the server copy on success. Nothing of it is
// written to the device: the next start fills it again from the server.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/save/save_value.h"

namespace zv {

// A copy of the stash taken when an upload starts, to be confirmed or abandoned when it ends.
struct PendingUpload {
    SaveMap entries;
    bool secondStash = false;
};

// Main thread only. Keys are case-sensitive; both maps keep insertion order.
class KVDB {
public:
    // The stash's value for the key (even a none), else the server copy's, else `defaultValue` unchanged; then
    // read as T with no conversion (see ReadSaveValue). T is bool, int32_t, double, SaveString or SaveValue.
    template <class T>
    [[nodiscard]] T Query(const std::string& key, T defaultValue) const {
        const SaveValue* found = Find(key);
        return found == nullptr ? defaultValue : ReadSaveValue<T>(*found, key);
    }

    // Every stash entry whose key begins with prefix, in stash order, then every such server-copy entry the
    // stash does not shadow. Keys come whole. A copy: changes after the call do not reach it. An entry of
    // another kind throws, as Query does.
    template <class T>
    [[nodiscard]] std::vector<std::pair<std::string, T>> List(std::string_view prefix) const {
        std::vector<std::pair<std::string, T>> out;
        for (const auto& [key, value] : stash_) {
            if (key.starts_with(prefix)) out.emplace_back(key, ReadSaveValue<T>(value, key));
        }
        for (const auto& [key, value] : repository_) {
            if (key.starts_with(prefix) && !stash_.contains(key)) out.emplace_back(key, ReadSaveValue<T>(value, key));
        }
        return out;
    }

    // Records the value in the stash and bumps the version, unless the key already holds the same kind and
    // value. Upserting a none into an absent key is a change. A float that is not finite throws
    // SaveError(BadValue): JSON would carry it as none.
    void Upsert(const std::string& key, SaveValue value);

    void Bump() { ++localVersion_; }
    [[nodiscard]] int64_t LocalVersion() const { return localVersion_; }
    void SetLocalVersion(int64_t version) { localVersion_ = version; }

    // The JSON object of the server copy. Throws SaveError(InvalidOperation) while the stash holds anything.
    [[nodiscard]] std::string SerializeFull() const;
    [[nodiscard]] std::string SerializeStash() const;

    // Moves every stash entry into the server copy and empties the stash; the version is unchanged.
    void FlushStash();

    // Fills the server copy from the server's save object, member by member in order. Scalars become their kinds;
    // a nested object or array, or an integer beyond 32 bits, throws SaveError(NotSupported) naming it, and the
    // members before it stay. The stash and the version are untouched.
    void ResolveServerCopy(const nlohmann::ordered_json& data);
    // The same from raw bytes. Bytes that are not one JSON object throw SaveError(BadJson) and change nothing.
    // Nested values are skipped while reading, so memory is bounded by the top-level members.
    void ResolveServerCopyText(std::string_view bytes);

    // The upload cycle of the backend client. An empty stash gives an empty upload, to be sent not at all. With
    // `secondStash` the live stash is emptied at once, so that changes made meanwhile collect apart.
    [[nodiscard]] PendingUpload TakeUpload(bool secondStash);
    // The server took the entries: they enter the server copy. Without the second stash each one also leaves the
    // live stash unless that now holds a different value for its key.
    void ConfirmUpload(const PendingUpload& upload);
    // The server refused or was not reached. A plain upload's entries are still in the stash for the next one. A
    // second-stash upload carries a purchase: its entries are dropped, so an unlock whose payment failed is undone
    // locally; that counts as a change for the version.
    void AbandonUpload(const PendingUpload& upload);

    [[nodiscard]] const SaveMap& Repository() const { return repository_; }
    [[nodiscard]] const SaveMap& Stash() const { return stash_; }

private:
    [[nodiscard]] const SaveValue* Find(const std::string& key) const;

    SaveMap repository_;
    SaveMap stash_;
    int64_t localVersion_ = 0;
};

}  // namespace zv
