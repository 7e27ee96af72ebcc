/*
 * Walks the tables of an old SQLite save, hands their rows to callers as typed records, and
 * rewrites its version row. Open connects read-write and runs the schema, so the walkers can count
 * on the tables existing. They share one path: EachRow runs the SELECT and wraps the current row
 * in a Document, from which the walker's lambda pulls checked fields and passes a record to the
 * caller's visitor. SQLite errors surface as LegacyDbError. BrokenCollections stands apart, with a
 * read-only connection of its own and no use of the schema.
 */
#include "core/save/legacy_db.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace zv {

// Defined here and only declared in the header, so files that include the header need no
// SQLiteCpp.
struct LegacyDb::Connection {
    SQLite::Database db;
};

namespace {

// Runs at each Open. IF NOT EXISTS leaves a table that is already there as it is, even if its
// columns differ. An INTEGER PRIMARY KEY is SQLite's rowid itself, so for those tables RowId()
// returns the Id; the TEXT keys have a separate rowid.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS dbVersion (Id INTEGER PRIMARY KEY, updateTime INTEGER, deviceId TEXT, deviceModel TEXT);
CREATE TABLE IF NOT EXISTS dict (Id TEXT PRIMARY KEY, Value TEXT);
CREATE TABLE IF NOT EXISTS gotReward (Id TEXT PRIMARY KEY);
CREATE TABLE IF NOT EXISTS playtime (Id INTEGER PRIMARY KEY, chartAddress TEXT, playtimeSecs REAL);
CREATE TABLE IF NOT EXISTS storyExplorationLinear (Id TEXT PRIMARY KEY, exploration INTEGER);
CREATE TABLE IF NOT EXISTS storyUnlock (Id TEXT PRIMARY KEY, viewed INTEGER);
CREATE TABLE IF NOT EXISTS trackUnlock (Id TEXT PRIMARY KEY, difficultyUnlockMask INTEGER);
CREATE TABLE IF NOT EXISTS bestScore (Id INTEGER PRIMARY KEY, chartAddress TEXT, decrypted INTEGER,
  received INTEGER, lost INTEGER, combo INTEGER, maxCombo INTEGER, decryptedEarly INTEGER, decryptedLate INTEGER,
  receivedEarly INTEGER, receivedLate INTEGER, score INTEGER, flags INTEGER, playTotalTimes INTEGER,
  totalDecryptedNoteCount INTEGER, totalReceivedNoteCount INTEGER, totalLostNoteCount INTEGER);
)sql";

// Reads the fields of one document strictly: SQLite would turn "abc" into 0 for an integer read.
class Document {
public:
    Document(SQLite::Statement& row, const char* collection) : row_(row), collection_(collection) {}

    // EachRow puts rowid first in its SELECT, so the requested fields start at column 1.
    [[nodiscard]] int64_t RowId() const { return row_.getColumn(0).getInt64(); }

    [[nodiscard]] std::string Text(int column) const {
        const SQLite::Column c = row_.getColumn(column);
        // getString would turn a number into text and NULL into an empty string, so the stored
        // type is checked first. NULL fails here too.
        if (c.getType() != SQLITE_TEXT) Fail(c, "text");
        return c.getString();
    }
    // Only NULL counts as absent; a number or blob still throws through Text.
    [[nodiscard]] std::optional<std::string> OptionalText(int column) const {
        if (row_.getColumn(column).isNull()) return std::nullopt;
        return Text(column);
    }
    [[nodiscard]] int64_t Integer(int column) const {
        const SQLite::Column c = row_.getColumn(column);
        if (c.getType() != SQLITE_INTEGER) Fail(c, "an integer");
        return c.getInt64();
    }
    [[nodiscard]] int Int32(int column) const {
        const int64_t n = Integer(column);
        // Checked before the cast, which would otherwise change the value: 2147483647 passes,
        // 2147483648 throws.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
            Fail(row_.getColumn(column), "a 32-bit integer");
        }
        return static_cast<int>(n);
    }
    [[nodiscard]] double Float(int column) const {
        const SQLite::Column c = row_.getColumn(column);
        // Whole numbers are accepted as well, so a stored 90 reads as 90.0.
        if (c.getType() != SQLITE_FLOAT && c.getType() != SQLITE_INTEGER) Fail(c, "a number");
        const double value = c.getDouble();
        // SQLite can store an infinity in a REAL; a NaN is stored as NULL and already fails the
        // type check.
        if (!std::isfinite(value)) Fail(c, "a finite number");
        return value;
    }
    [[nodiscard]] bool Boolean(int column) const {
        const int64_t n = Integer(column);
        // A 2 is refused and not taken as true.
        if (n != 0 && n != 1) Fail(row_.getColumn(column), "a boolean");
        return n == 1;
    }

    [[noreturn]] void Fail(const SQLite::Column& c, const char* wanted) const {
        throw LegacyDbError(
            fmt::format("old save: {} document {}: field {} is not {}", collection_, RowId(), c.getName(), wanted));
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw LegacyDbError(fmt::format("old save: {} document {}: {}", collection_, RowId(), why));
    }

private:
    // Refers to the statement's current row, so a Document must not be kept after the visit: the
    // next step changes what it reads.
    SQLite::Statement& row_;
    const char* collection_;
};

// For "dict" with "Id, Value" the query is SELECT rowid, Id, Value FROM dict ORDER BY rowid, so Id
// is column 1 and Value column 2. The order of the names in `columns` therefore fixes the numbers
// the visitor uses. Both strings go into the SQL unquoted and must be literals from this file. An
// exception from the visitor ends the walk; a LegacyDbError passes through unchanged, while a
// SQLite::Exception is reported as a read failure of this collection.
template <class F>
void EachRow(SQLite::Database& db, const char* collection, const char* columns, F&& visit) {
    try {
        SQLite::Statement query(db, fmt::format("SELECT rowid, {} FROM {} ORDER BY rowid", columns, collection));
        while (query.executeStep()) visit(Document(query, collection));
    } catch (const SQLite::Exception& e) {
        throw LegacyDbError(fmt::format("old save: {} cannot be read: {}", collection, e.what()));
    }
}

// A name read from the file goes into SQL only as a quoted identifier.
std::string QuotedIdentifier(const std::string& name) {
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    std::string quoted = "\"";
    for (const char ch : name) {
        quoted += ch;
        if (ch == '"') quoted += '"';
    }
    return quoted + "\"";
}

}  // namespace

LegacyDb::LegacyDb(std::filesystem::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

// Defined here because unique_ptr needs the complete Connection to delete it.
LegacyDb::~LegacyDb() = default;

std::unique_ptr<LegacyDb> LegacyDb::Open(const std::filesystem::path& path) {
    try {
        auto connection = std::make_unique<Connection>(
            Connection{SQLite::Database(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE)});
        // If the schema fails, the local unique_ptr closes the connection before the error is
        // rethrown.
        connection->db.exec(kSchema);
        // The constructor is private, so make_unique cannot call it.
        return std::unique_ptr<LegacyDb>(new LegacyDb(path, std::move(connection)));
    } catch (const SQLite::Exception& e) {
        throw LegacyDbError(fmt::format("old save {} cannot be opened: {}", path.string(), e.what()));
    }
}

void LegacyDb::EachDict(const std::function<void(const LegacyDictRecord&)>& visit) const {
    EachRow(connection_->db, "dict", "Id, Value", [&](const Document& d) {
        LegacyDictRecord record{.Id = d.Text(1)};
        const std::string text = d.Text(2);
        // Only the conversion is inside the try. A field of the wrong type keeps its own message
        // from Text, and an exception from the visitor is not mistaken for a bad value.
        try {
            record.Value = SaveValueFromJson(nlohmann::ordered_json::parse(text), record.Id);
        } catch (const std::exception& e) {  // not JSON, or a kind the save cannot hold
            // At most 40 bytes of the value are quoted, to keep the message short.
            d.Fail(fmt::format("value {} cannot be a save value: {}", text.substr(0, 40), e.what()));
        }
        visit(record);
    });
}

void LegacyDb::EachGotReward(const std::function<void(const std::string&)>& visit) const {
    EachRow(connection_->db, "gotReward", "Id", [&](const Document& d) { visit(d.Text(1)); });
}

void LegacyDb::EachPlaytime(const std::function<void(const LegacyPlaytimeRecord&)>& visit) const {
    EachRow(connection_->db, "playtime", "chartAddress, playtimeSecs", [&](const Document& d) {
        visit({.Id = d.RowId(), .chartAddress = d.Text(1), .playtimeSecs = d.Float(2)});
    });
}

void LegacyDb::EachExploration(const std::function<void(const LegacyExplorationRecord&)>& visit) const {
    EachRow(connection_->db, "storyExplorationLinear", "Id, exploration",
            [&](const Document& d) { visit({.Id = d.Text(1), .exploration = d.Int32(2)}); });
}

void LegacyDb::EachStoryUnlock(const std::function<void(const LegacyStoryUnlockRecord&)>& visit) const {
    EachRow(connection_->db, "storyUnlock", "Id, viewed",
            [&](const Document& d) { visit({.Id = d.Text(1), .viewed = d.Boolean(2)}); });
}

void LegacyDb::EachTrackUnlock(const std::function<void(const LegacyTrackUnlockRecord&)>& visit) const {
    EachRow(connection_->db, "trackUnlock", "Id, difficultyUnlockMask",
            [&](const Document& d) { visit({.Id = d.Text(1), .difficultyUnlockMask = d.Int32(2)}); });
}

void LegacyDb::EachBestScore(const std::function<void(const BestScoreItem&)>& visit) const {
    EachRow(connection_->db, "bestScore",
            "chartAddress, decrypted, received, lost, combo, maxCombo, decryptedEarly, decryptedLate, "
            "receivedEarly, receivedLate, score, flags, playTotalTimes, totalDecryptedNoteCount, "
            "totalReceivedNoteCount, totalLostNoteCount",
            [&](const Document& d) {
                BestScoreItem item;
                item.Id = d.RowId();
                // NULL becomes an empty address, while an address of another type throws.
                item.chartAddress = d.OptionalText(1).value_or("");
                // Must stay in the order of the SELECT list above: decrypted is column 2 and
                // totalLostNoteCount column 16. Swapping two entries would mix up the counts
                // without any error, as they are all integers.
                int* const fields[] = {&item.decrypted,
                                       &item.received,
                                       &item.lost,
                                       &item.combo,
                                       &item.maxCombo,
                                       &item.decryptedEarly,
                                       &item.decryptedLate,
                                       &item.receivedEarly,
                                       &item.receivedLate,
                                       &item.score,
                                       &item.flags,
                                       &item.playTotalTimes,
                                       &item.totalDecryptedNoteCount,
                                       &item.totalReceivedNoteCount,
                                       &item.totalLostNoteCount};
                int column = 2;
                // Any NULL or out-of-range count throws, so the visitor gets no partly filled
                // item.
                for (int* field : fields) *field = d.Int32(column++);
                visit(item);
            });
}

std::optional<DbVersionRecord> LegacyDb::FirstVersion() const {
    std::optional<DbVersionRecord> first;
    EachRow(connection_->db, "dbVersion", "updateTime, deviceId, deviceModel", [&](const Document& d) {
        // Later rows are stepped over without reading their fields, so a malformed one does not
        // throw. With no rows the result stays empty. updateTime needs the 64-bit read:
        // milliseconds since 1970 are far beyond 2147483647.
        if (!first) first = DbVersionRecord{d.Integer(1), d.Text(2), d.Text(3)};
    });
    return first;
}

// Deletes and inserts in one transaction, so a failure at either step rolls back and the previous
// version rows remain. The insert names no Id, and SQLite numbers a row in an emptied table of
// this schema from 1, so the returned rowid is 1.
int64_t LegacyDb::ReplaceVersion(const DbVersionRecord& record) {
    try {
        SQLite::Transaction transaction(connection_->db);
        connection_->db.exec("DELETE FROM dbVersion");
        SQLite::Statement insert(connection_->db,
                                 "INSERT INTO dbVersion (updateTime, deviceId, deviceModel) VALUES (?, ?, ?)");
        // Bind positions count from 1, unlike result columns, which count from 0.
        insert.bind(1, record.updateTimeMs);
        insert.bind(2, record.deviceId);
        insert.bind(3, record.deviceModel);
        insert.exec();
        transaction.commit();
        return connection_->db.getLastInsertRowid();
    } catch (const SQLite::Exception& e) {
        throw LegacyDbError(fmt::format("old save: version cannot be stamped: {}", e.what()));
    }
}

std::vector<std::string> LegacyDb::BrokenCollections(const std::filesystem::path& path) {
    std::vector<std::string> broken;
    std::vector<std::string> names;
    try {
        // Read-only mode does not create an absent file, and the check cannot alter the save.
        SQLite::Database db(path.string(), SQLite::OPEN_READONLY);
        SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
        while (tables.executeStep()) names.push_back(tables.getColumn(0).getString());
        // The names are gathered before any table is read, so a damaged table does not cut the
        // list short.
        for (const std::string& name : names) {
            // The try surrounds the whole walk of one table: the first error ends that walk, the
            // name is recorded once, and the next table is still checked.
            try {
                SQLite::Statement all(db, "SELECT * FROM " + QuotedIdentifier(name));
                while (all.executeStep()) {
                    // The values are thrown away; stepping through the rows is what makes SQLite
                    // report damage it meets.
                    for (int c = 0; c < all.getColumnCount(); ++c) (void)all.getColumn(c).getType();
                }
            } catch (const SQLite::Exception&) {
                broken.push_back(name);
            }
        }
    } catch (const SQLite::Exception& e) {
        throw LegacyDbError(e.what());
    }
    return broken;
}

}  // namespace zv
