/*
 * Opens the backend's SQLite file, brings its layout up to kSchemaVersion, and reads and writes
 * account rows. Open looks at the file's user_version first and then refuses the file, creates the
 * tables or adds what layout 2 brought; a Store is made only after that has worked. The Store owns
 * the connection, which other code borrows through Db(). FindAccount and SaveAccount begin no
 * transaction, so a caller that reads, changes and saves an account must wrap both itself.
 */
#include "server/store.h"

#include <sys/stat.h>

#include <SQLiteCpp/SQLiteCpp.h>

namespace zv::server {
namespace {

constexpr int kSchemaVersion = 2;

// Run only on a new file, so an edit here never reaches a database already in use; that takes a
// step of its own in Open. SQLite counts NULLs as different in a unique index: many accounts may
// lack a username_key, and one uid may have many mails without a template, but only one for each
// named template.
constexpr const char* kSchema = R"sql(
CREATE TABLE accounts (
  uid INTEGER PRIMARY KEY,
  access_hash TEXT NOT NULL,
  username TEXT NOT NULL DEFAULT '',
  username_key TEXT,
  username_id TEXT NOT NULL,
  dp INTEGER NOT NULL DEFAULT 0,
  navi INTEGER NOT NULL DEFAULT 0,
  rating INTEGER NOT NULL DEFAULT 0,
  is_fool_sp INTEGER NOT NULL DEFAULT 0,
  max_clear_common_challenge INTEGER NOT NULL DEFAULT 0,
  background TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  last_device_id TEXT NOT NULL DEFAULT '',
  next_save_seq INTEGER NOT NULL DEFAULT 1,
  created INTEGER NOT NULL
);
CREATE UNIQUE INDEX accounts_by_name ON accounts(username_key);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  kind TEXT NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE save_entries (
  uid INTEGER NOT NULL,
  key TEXT NOT NULL,
  seq INTEGER NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (uid, key)
) WITHOUT ROWID;
CREATE INDEX save_entries_in_order ON save_entries(uid, seq);
CREATE TABLE bests (
  uid INTEGER NOT NULL,
  chart_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  grade INTEGER NOT NULL,
  decrypted_plus_count INTEGER NOT NULL,
  decrypted_count INTEGER NOT NULL,
  received_count INTEGER NOT NULL,
  lost_count INTEGER NOT NULL,
  combo INTEGER NOT NULL,
  max_combo INTEGER NOT NULL,
  total_decrypted INTEGER NOT NULL DEFAULT 0,
  total_received INTEGER NOT NULL DEFAULT 0,
  total_lost INTEGER NOT NULL DEFAULT 0,
  play_times INTEGER NOT NULL DEFAULT 0,
  seq INTEGER NOT NULL,
  PRIMARY KEY (uid, chart_id)
) WITHOUT ROWID;
CREATE TABLE results (
  result_id TEXT PRIMARY KEY,
  uid INTEGER NOT NULL,
  chart_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  grade INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE TABLE styles (
  uid INTEGER NOT NULL,
  style_type TEXT NOT NULL,
  style_id TEXT NOT NULL,
  get_time INTEGER NOT NULL,
  is_new INTEGER NOT NULL,
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  UNIQUE (uid, style_type, style_id)
);
CREATE TABLE mail (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  mail_id TEXT NOT NULL UNIQUE,
  uid INTEGER NOT NULL,
  template TEXT,
  title TEXT NOT NULL,
  sender_name TEXT NOT NULL,
  content TEXT NOT NULL,
  send_time INTEGER NOT NULL,
  expire_time INTEGER NOT NULL,
  items TEXT NOT NULL,
  links TEXT NOT NULL,
  is_read INTEGER NOT NULL DEFAULT 0,
  is_get_item INTEGER NOT NULL DEFAULT 0,
  UNIQUE (uid, template)
);
CREATE TABLE gift_redemptions (
  uid INTEGER NOT NULL,
  code TEXT NOT NULL,
  redeemed INTEGER NOT NULL,
  PRIMARY KEY (uid, code)
);
CREATE TABLE rank_plays (
  play_id TEXT PRIMARY KEY,
  uid INTEGER NOT NULL,
  rank_id TEXT NOT NULL,
  closed INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE behaviour (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  received INTEGER NOT NULL,
  body TEXT NOT NULL
);
CREATE TABLE reports (
  bug_id TEXT PRIMARY KEY,
  received INTEGER NOT NULL,
  info TEXT NOT NULL,
  archive TEXT
);
CREATE TABLE credentials (
  kind TEXT NOT NULL,
  login TEXT NOT NULL,
  uid INTEGER NOT NULL REFERENCES accounts(uid),
  salt TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  adult_verified INTEGER NOT NULL DEFAULT 0,
  failures INTEGER NOT NULL DEFAULT 0,
  failures_since INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (kind, login)
);
CREATE TABLE one_time_codes (
  kind TEXT NOT NULL,
  login TEXT NOT NULL,
  purpose TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  sent INTEGER NOT NULL,
  expires INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (kind, login, purpose)
);
CREATE TABLE rank_standing (
  uid INTEGER NOT NULL,
  rank_id TEXT NOT NULL,
  clear_state INTEGER NOT NULL DEFAULT 0,
  fc_ad_state INTEGER NOT NULL DEFAULT 0,
  result_total_score INTEGER NOT NULL DEFAULT 0,
  pass_star_count INTEGER NOT NULL DEFAULT 0,
  rewards TEXT NOT NULL DEFAULT '[]',
  PRIMARY KEY (uid, rank_id)
);
)sql";

// Added in layout 2: the currency changes already applied, by the id their sender gave them, so that a request
// sent again after its answer was lost changes the wallet once.
constexpr const char* kEcoOperations = R"sql(
CREATE TABLE eco_operations (
  uid INTEGER NOT NULL,
  id TEXT NOT NULL,
  PRIMARY KEY (uid, id)
);
)sql";

// The write-ahead log holds rows too, so it and the shared-memory file get the same owner-only
// mode as the database. Either may be absent at this moment; chmod then fails and the result is
// ignored. SQLite gives side files it creates later the mode of the main file.
void KeepPrivate(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) ::chmod((file.string() + suffix).c_str(), 0600);
}

}  // namespace

Store::Store(std::unique_ptr<SQLite::Database> db) : db_(std::move(db)) {}
// Defined here because the header only declares SQLite::Database, and unique_ptr needs the
// complete type to delete it.
Store::~Store() = default;

std::variant<std::unique_ptr<Store>, std::string> Store::Open(const std::filesystem::path& file) {
    try {
        auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Reading the version is the first touch of the file: a file that is no database fails here, unchanged.
        const int version = db->execAndGet("PRAGMA user_version").getInt();
        if (version > kSchemaVersion)
            return file.string() + " was written by a newer backend (layout " + std::to_string(version) + ")";
        // A new file has version 0 and an empty sqlite_master, so it passes. Tables beside version
        // 0 cannot come from the steps below, which commit tables and version together.
        if (version == 0 && db->execAndGet("SELECT COUNT(*) FROM sqlite_master").getInt() > 0)
            return file.string() + " holds another program's tables; it is left as it is";
        db->exec("PRAGMA journal_mode = WAL");
        db->exec("PRAGMA synchronous = FULL");  // an acknowledged write survives a power cut
        db->exec("PRAGMA foreign_keys = ON");
        db->setBusyTimeout(5000);
        if (version < kSchemaVersion) {
            // Tables and version number are committed as one. If a step throws, the transaction's
            // destructor rolls everything back and the next start finds the old layout.
            SQLite::Transaction transaction(*db);
            if (version == 0) db->exec(kSchema);
            // Runs for versions 0 and 1 alike: a new file gets kSchema and this table, a layout 1
            // file this table alone. CREATE TABLE fails where the table exists, so a later layout
            // needs a version test around this step.
            db->exec(kEcoOperations);
            db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
            transaction.commit();
        }
        KeepPrivate(file);
        return std::unique_ptr<Store>(new Store(std::move(db)));
    } catch (const std::exception& e) {
        return "cannot open the database " + file.string() + ": " + e.what();
    }
}

std::optional<Account> Store::FindAccount(std::int64_t uid) {
    // Columns are read by position, so the SELECT list and the getColumn numbers below must change
    // together.
    SQLite::Statement query(*db_,
                            "SELECT username, username_id, dp, navi, rating, is_fool_sp, max_clear_common_challenge, "
                            "background, title, last_device_id FROM accounts WHERE uid = ?");
    query.bind(1, uid);
    if (!query.executeStep()) return std::nullopt;
    Account a;
    a.uid = uid;
    a.username = query.getColumn(0).getString();
    a.usernameId = query.getColumn(1).getString();
    a.dp = query.getColumn(2).getInt();
    a.navi = query.getColumn(3).getInt();
    a.rating = query.getColumn(4).getInt();
    a.isFoolSp = query.getColumn(5).getInt();
    a.maxClearCommonChallenge = query.getColumn(6).getInt();
    a.background = query.getColumn(7).getString();
    a.title = query.getColumn(8).getString();
    a.lastDeviceId = query.getColumn(9).getString();
    return a;
}

// Writes absolute values, so an Account read earlier overwrites whatever was stored since. A
// changed username or usernameId is not written, a uid without a row updates nothing and reports
// nothing, and the wallet caps are not applied here.
void Store::SaveAccount(const Account& a) {
    SQLite::Statement update(*db_,
                             "UPDATE accounts SET dp = ?, navi = ?, rating = ?, is_fool_sp = ?, "
                             "max_clear_common_challenge = ?, background = ?, title = ?, last_device_id = ? "
                             "WHERE uid = ?");
    update.bind(1, a.dp);
    update.bind(2, a.navi);
    update.bind(3, a.rating);
    update.bind(4, a.isFoolSp);
    update.bind(5, a.maxClearCommonChallenge);
    update.bind(6, a.background);
    update.bind(7, a.title);
    update.bind(8, a.lastDeviceId);
    update.bind(9, a.uid);
    update.exec();
}

}  // namespace zv::server
