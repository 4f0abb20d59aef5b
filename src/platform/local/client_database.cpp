/*
 * Keeps a row for each client and one for each of a client's tax years in an SQLite database, and
 * answers lookups, searches and requests for free numbers from them. The queries of ClientDatabase
 * go through connection(), which checks the database once before its first use. Failures travel as
 * sql::Error until sql::Attempt, ValueOr or Succeeds turns them into an error code or a fallback
 * answer. The functions in client_rows take a database from their caller instead, and let such
 * errors pass up to it.
 */
#include "platform/local/client_database.h"

#include "platform/local/client_maintenance.h"
#include "platform/local/unfinished_changes.h"

#include <algorithm>
#include <charconv>

#include "platform/files.h"

namespace korvan {
namespace {

constexpr int kHighestClientNumber = 99'999'999;

// ClientAt reads the columns of `clients` in this order; SummaryAt those of `years` from the second.
constexpr sql::Text kSchema = R"(
    CREATE TABLE clients (
        id INTEGER PRIMARY KEY, name BLOB, account BLOB, office_code BLOB, restricted INTEGER,
        sin INTEGER, birth_date INTEGER, year_end INTEGER, province INTEGER, kw702 INTEGER,
        language INTEGER, summary_status INTEGER, inactive_kind INTEGER, inactive_year INTEGER,
        family INTEGER, relation INTEGER, member_stamp INTEGER, sort_name BLOB, latest_year INTEGER);
    CREATE INDEX clients_by_name ON clients (sort_name);
    CREATE INDEX clients_by_sin ON clients (sin);
    CREATE INDEX clients_by_family ON clients (family);
    CREATE TABLE years (
        client INTEGER REFERENCES clients ON DELETE CASCADE ON UPDATE CASCADE,
        year INTEGER, summary_status INTEGER, year_status INTEGER, carry_forward_stamp INTEGER,
        PRIMARY KEY (client, year)) WITHOUT ROWID)";

// In a joined row the columns of `years` start at this position, so it must equal the number of
// columns in `clients`. ClientAt reads the first 17; sort_name and latest_year serve only the
// statements.
constexpr int kClientColumns = 19;

CZqDbRec ClientAt(const sql::Statement& row) {
    CZqDbRec client;
    // Columns are read by position from a SELECT *, so one that is added or moved in the schema
    // shifts those after it here.
    int column = 0;
    client.clientId = row.integer(column++);
    client.name = row.text(column++);
    client.account = row.text(column++);
    client.officeCode = row.text(column++);
    client.restricted = row.integer(column++) != 0;
    client.sin = row.integer(column++);
    client.birthDate = row.integer(column++);
    client.yearEnd = row.integer(column++);
    client.province = row.integer(column++);
    client.kw702Code = row.integer(column++);
    client.language = static_cast<Language>(row.integer(column++));
    client.summaryStatus = static_cast<StatusWord>(row.wide(column++));
    client.inactiveKind = row.integer(column++);
    client.inactiveYear = row.integer(column++);
    client.familyId = row.integer(column++);
    client.relation = static_cast<ClientType>(row.integer(column++));
    client.memberStamp = row.integer(column);
    return client;
}

// `first` is the position of the `client` column: 0 for a row of `years` alone, kClientColumns for
// a joined row. In a join the columns are NULL for a client without that year.
SummaryRec SummaryAt(const sql::Statement& row, int first) {
    return {.taxYear = row.integer(first + 1),
            .summaryStatus = static_cast<StatusWord>(row.wide(first + 2)),
            .yearStatus = static_cast<StatusWord>(row.wide(first + 3)),
            .carryForwardStamp = row.integer(first + 4)};
}

std::vector<int> Numbers(sql::Statement rows) {
    std::vector<int> numbers;
    while (rows.Step())
        numbers.push_back(rows.integer(0));
    return numbers;
}

// Plain capitals and digits, with one blank between words.
std::string SortKey(std::string_view name) {
    // Indexed by the byte less 192, so it needs exactly 64 entries. A blank entry ends a word, as
    // punctuation does.
    constexpr std::string_view kFrom192 = "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTSAAAAAAACEEEEIIIIDNOOOOO OUUUUYTY";
    std::string key;
    for (char c : name) {
        if (const auto byte = static_cast<std::uint8_t>(c); byte >= 192)
            c = kFrom192[byte - 192];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // A run of other characters leaves a single blank, and none at the start: "Smith & Co., 2"
        // becomes "SMITH CO 2".
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            key += c;
        else if (!key.empty() && key.back() != ' ')
            key += ' ';
    }
    if (key.ends_with(' '))
        key.pop_back();
    return key;
}

// The digits that a search such as "17" or "046-454-286" spells, or nothing when it also holds letters.
std::string SearchedDigits(std::string key) {
    // SortKey has turned hyphens into blanks by now, so dropping the blanks joins the groups of a
    // number.
    std::erase(key, ' ');
    return std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; }) ? key : std::string();
}

// The number that those digits make; -1, which matches nobody, for any other search.
int SearchedNumber(std::string_view digits) {
    // "017" gives 17. Zero, an empty text and digits too large for an int all give -1; zero must
    // not pass, since it would match every client whose sin is 0.
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() && number > 0 ? number : -1;
}

// A SIN, BN or trust number is found by its first digits, as it is written, leading zeros included.
constexpr std::size_t kIdentifierDigits = 9;

// Without a search a page comes from an index, and costs the same in an office of any size. A search reads
// every name, since it also finds the start of a later word.
sql::Statement ListRows(sql::Database& database, const ClientQuery& query) {
    const bool byName = query.order == ClientQuery::Order::Name;
    const std::string key = SortKey(query.search);
    // A search without any letter or digit, such as "--", also has an empty key and lists
    // everyone.
    if (key.empty()) {
        constexpr sql::Text kByName = R"(SELECT * FROM clients LEFT JOIN years ON client = id AND year = ?
                                         ORDER BY sort_name, id LIMIT ? OFFSET ?)";
        constexpr sql::Text kByNumber = R"(SELECT * FROM clients LEFT JOIN years ON client = id AND year = ?
                                           ORDER BY id LIMIT ? OFFSET ?)";
        // SQLite takes a negative LIMIT as no limit, which is how a query asks for all rows.
        return database.Query(byName ? kByName : kByNumber, query.taxYear, query.limit, query.offset);
    }
    std::string digits = SearchedDigits(key);
    const int number = SearchedNumber(digits);
    // More than nine digits cannot begin an identifier. Clearing them switches off the prefix test
    // below, while the name tests still use the key.
    if (digits.size() > kIdentifierDigits)
        digits.clear();
    // Keys hold only capitals, digits and blanks, so the range from "TREM" to "TREM\xFF" covers
    // the names that start with "TREM"; the instr test, with a blank in front, finds later words.
    // Padding to nine digits lets "046" find the sin 46454286. The cast makes both sides text,
    // because SQLite never holds a blob equal to a text. When the order is by number, iif gives
    // NULL for each row and id alone decides.
    return database.Query(R"(SELECT * FROM clients LEFT JOIN years ON client = id AND year = ?1
                             WHERE (sort_name >= ?2 AND sort_name < ?3) OR id = ?4 OR sin = ?4
                                   OR instr(sort_name, ' ' || ?2) > 0
                                   OR (length(?8) > 0 AND sin > 0
                                       AND substr(printf('%09d', sin), 1, length(?8)) = CAST(?8 AS TEXT))
                             ORDER BY iif(?5, sort_name, NULL), id LIMIT ?6 OFFSET ?7)",
                          query.taxYear, key, key + '\xFF', number, byName, query.limit, query.offset,
                          digits);
}

// Hands the values of the client's row to `use`, in the order of the parameters of the statements below.
template <typename Use>
auto WithClientRow(const CZqDbRec& client, int taxYear, Use use) {
    // These are ?1 to ?18 in both Store and Holds, so a value inserted in the middle renumbers the
    // parameters of both. The restricted flag is left out, since saving a client must not change
    // it.
    return use(client.clientId, client.name, client.account, client.officeCode, client.sin, client.birthDate,
               client.yearEnd, client.province, client.kw702Code, static_cast<int>(client.language),
               client.summaryStatus, client.inactiveKind, client.inactiveYear, client.familyId,
               client.relation, client.memberStamp, SortKey(client.name), taxYear);
}

// Neither a client nor a family of the database has the number, nor is it otherwise spoken for: the one after
// the highest that a client or family has, or else the lowest gap. The numbers in use are read once, so that
// the search costs the same whatever lies under the numbers it passes over.
std::optional<int> FreeNumber(sql::Database& database, int low, int high, const std::set<int>& spokenFor) {
    std::set<int> used = spokenFor;
    // Starting just below the range makes `low` the first number proposed when the database has
    // none in it.
    int highest = low - 1;
    sql::Statement rows = database.Query(R"(SELECT id FROM clients WHERE id BETWEEN ?1 AND ?2
                                            UNION SELECT family FROM clients WHERE family BETWEEN ?1 AND ?2)",
                                         low, high);
    while (rows.Step()) {
        // Only numbers found in the database raise `highest`. A number that is merely spoken for
        // is passed over but does not push the numbering upward.
        highest = std::max(highest, rows.integer(0));
        used.insert(rows.integer(0));
    }
    const auto firstFreeFrom = [&](int from) -> std::optional<int> {
        // The set is sorted, so this walks along a run of consecutive used numbers and stops at
        // the first gap.
        for (auto taken = used.lower_bound(from); taken != used.end() && *taken == from; ++taken)
            ++from;
        return from <= high ? std::optional(from) : std::nullopt;
    };
    // With the range 1 to 10, rows at 1, 2 and 5, and 6 spoken for, the search starts at 6 and
    // gives 7. With rows at 3 and 10 it starts at 11, beyond the range, and the second search
    // gives 1.
    if (const std::optional<int> next = firstFreeFrom(highest + 1))
        return next;
    return firstFreeFrom(low);
}

// A family file of the type in any year; also when a folder cannot be listed, since then the clients
// that it may hold cannot be ruled out.
bool HasFamilyFiles(const DataLayout& layout) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that cannot be opened, or an increment that fails, leaves the iterator at its end,
    // so the loop stops and `error` is judged after it.
    for (fs::directory_iterator year(layout.typeFolder(), error), end; year != end; year.increment(error)) {
        const std::string yearName = year->path().filename().string();
        int taxYear = 0;
        std::from_chars(yearName.data(), yearName.data() + yearName.size(), taxYear);
        // from_chars stops at the first character that is no digit. Comparing with the number
        // written out again rejects "2025-old" and "02025"; the file names below are tested in the
        // same way against the name that the layout gives.
        if (yearName != std::to_string(taxYear))
            continue;
        std::error_code inner;
        for (fs::directory_iterator file(year->path(), inner), last; file != last; file.increment(inner)) {
            const std::string name = file->path().filename().string();
            int familyId = 0;
            std::from_chars(name.data(), name.data() + name.size(), familyId);
            if (familyId > 0 && layout.familyFile(familyId, taxYear).filename() == name)
                return true;
        }
        if (inner)
            return true;
    }
    // A type folder that does not exist surely holds no family files, so that error alone does not
    // count as a possible find.
    return error && error != std::errc::no_such_file_or_directory;
}

// SQLite reads a damaged page as one without rows, and says nothing.
bool PassesCheck(sql::Database& database) {
    bool passes = false;
    const FlatError error = sql::Attempt([&] {
        // The argument ends the check at the first problem; a sound database answers with the
        // single row "ok".
        sql::Statement row = database.Query("PRAGMA quick_check(1)");
        passes = row.Step() && row.text(0) == "ok";
    });
    // Only ReadFailed counts as a failed check. Any other error is thrown on before connection()
    // sets checked_, so the next call repeats the check instead of keeping a wrong verdict.
    if (error != FlatError::None && error != FlatError::ReadFailed)
        throw sql::Error{error};
    return passes;
}

}  // namespace

// A client database that is missing or emptied beside family files is damaged: made anew, it would pass
// for an office without clients. Without family files, it is one whose making a fault cut short.
ClientDatabase::ClientDatabase(const Workstation& station, DataLayout layout)
    : station_(station),
      layout_(std::move(layout)),
      database_(kSchema, station.durable, sql::Unformatted::Damaged,
                [layout = layout_] { return !HasFamilyFiles(layout); }) {}

// The verdict of the check is kept for the life of this object: once the database is found
// malformed, each later call throws ReadFailed without checking again.
sql::Database& ClientDatabase::connection() const {
    sql::Database& database = database_.at(layout_.clientDatabase());
    if (!checked_) {
        malformed_ = !PassesCheck(database);
        checked_ = true;
    }
    if (malformed_)
        throw sql::Error{FlatError::ReadFailed};
    return database;
}

// Only ReadFailed is reported as damage; any other error answers None here. Whether the file
// exists then tells a malformed database from a missing one.
ClientDatabase::Damage ClientDatabase::damage() const {
    if (sql::Attempt([&] { connection(); }) != FlatError::ReadFailed)
        return Damage::None;
    return FileExists(layout_.clientDatabase()) ? Damage::Malformed : Damage::Missing;
}

// Gives nothing both for an unknown number and for a database that cannot be read, because the
// error code of the attempt is not passed on.
std::optional<CZqDbRec> ClientDatabase::GetZqDbRec(int clientId) const {
    std::optional<CZqDbRec> client;
    sql::Attempt([&] {
        sql::Statement row = connection().Query("SELECT * FROM clients WHERE id = ?", clientId);
        if (row.Step())
            client = ClientAt(row);
    });
    return client;
}

std::vector<CZqDbRec> ClientDatabase::GetFamily(int familyId) const {
    return sql::ValueOr(std::vector<CZqDbRec>(), [&] {
        std::vector<CZqDbRec> family;
        // Sorting by relation puts the head first only while ClientType gives Head a lower number
        // than the other relations.
        sql::Statement rows =
            connection().Query("SELECT * FROM clients WHERE family = ? ORDER BY relation, id", familyId);
        while (rows.Step())
            family.push_back(ClientAt(rows));
        return family;
    });
}

std::optional<SummaryRec> ClientDatabase::GetSumRec(int clientId, int taxYear) const {
    std::optional<SummaryRec> summary;
    sql::Attempt([&] {
        sql::Statement row =
            connection().Query("SELECT * FROM years WHERE client = ? AND year = ?", clientId, taxYear);
        if (row.Step())
            summary = SummaryAt(row, 0);
    });
    return summary;
}

// A change that waits names the number, or what another client left under it would be taken for the new
// one's.
std::set<int> ClientDatabase::SpokenFor() const {
    // The waiting changes are read before anything else, so a damaged record stops the search for
    // a number at once.
    const Waiting waiting = WaitingNumbers(layout_);
    // Whom a damaged record was for is unknown: no number is free until it is seen to.
    if (waiting.damaged)
        throw sql::Error{FlatError::Damaged};
    // Joins the numbers that still hold data with those that waiting changes name. Callers test
    // the rows of the database themselves.
    std::set<int> numbers = client_maintenance::NumbersHoldingData(*this);
    numbers.insert(waiting.numbers.begin(), waiting.numbers.end());
    return numbers;
}

// The three failures stay apart: a range that makes no sense is refused before the database is
// opened, a full one gives kRangeFull, and any other error is passed on as its FlatError.
NewClientNumber ClientDatabase::GetNewClientNum(int low, int high) const {
    if (low < 1 || low > high || high > kHighestClientNumber)
        return {.number = -1, .error = NewClientNumber::kBadRange};
    std::optional<int> number;
    const FlatError error = sql::Attempt([&] {
        // Opened first: a new office's folder is made with it.
        sql::Database& database = connection();
        number = FreeNumber(database, low, high, SpokenFor());
    });
    if (number)
        return {.number = *number};
    // Without a number and without an error, the search ran to its end and found the range full.
    return {.number = -1,
            .error = error == FlatError::None ? NewClientNumber::kRangeFull : static_cast<int>(error)};
}

NewMemberRecord ClientDatabase::MakeNewZqDbRec(int clientId, int familyId, ClientType relation,
                                               std::string_view officeCode) const {
    bool taken = true;
    if (const FlatError error = sql::Attempt([&] {
            // SpokenFor is asked only when no row has the number. Beside a damaged record of a
            // change, a number that a row holds therefore still answers NumberTaken, while any
            // other answers Damaged.
            taken = client_rows::IsNumberTaken(connection(), clientId) || SpokenFor().contains(clientId);
        });
        error != FlatError::None || taken)
        return {.refusal = error == FlatError::None ? FlatError::NumberTaken : error};
    // The record exists only in memory. Nothing reserves its number, so a second request for it
    // before the commit can succeed as well.
    CZqDbRec client;
    client.clientId = clientId;
    client.officeCode = officeCode;
    client.familyId = familyId;
    client.relation = relation;
    client.memberStamp = static_cast<int>(station_.clock.now());
    return {.record = client};
}

// The test for a positive sin keeps clients without one from counting as duplicates of each other:
// a search for 0 finds nobody. A client who has the number is listed too, so a caller asking on
// that client's behalf must expect it in the answer.
std::vector<int> ClientDatabase::FindSinDuplicates(int sin, int most) const {
    return sql::ValueOr(std::vector<int>(), [&] {
        return Numbers(connection().Query(
            "SELECT id FROM clients WHERE sin = ? AND sin > 0 ORDER BY id LIMIT ?", sin, most));
    });
}

std::vector<int> ClientDatabase::FindClientIDsMatchingSinAndClientcode(int sin, std::string_view code,
                                                                       int most) const {
    return sql::ValueOr(std::vector<int>(), [&] {
        return Numbers(connection().Query(
            "SELECT id FROM clients WHERE sin = ? AND sin > 0 AND account = ? ORDER BY id LIMIT ?", sin, code,
            most));
    });
}

std::optional<std::vector<ClientListRow>> ClientDatabase::ListClients(const ClientQuery& query) const {
    // The fallback is an empty optional, while a search that matches nobody gives an empty list,
    // so a failed read is not mistaken for an office without clients.
    return sql::ValueOr(std::optional<std::vector<ClientListRow>>(), [&] {
        std::vector<ClientListRow> list;
        for (sql::Statement rows = ListRows(connection(), query); rows.Step();)
            list.push_back({ClientAt(rows), SummaryAt(rows, kClientColumns)});
        return list;
    });
}

bool ClientDatabase::SetRestricted(int clientId, bool restricted) {
    // An UPDATE that matches no row still succeeds, so the client is looked up first; otherwise an
    // unknown number would answer true.
    return GetZqDbRec(clientId) && sql::Succeeds([&] {
               connection().Run("UPDATE clients SET restricted = ? WHERE id = ?", restricted, clientId);
           });
}

// When the database cannot be read the client counts as restricted, so a failure never opens a
// return. A number without a row is not restricted.
bool ClientDatabase::IsRestricted(int clientId) const {
    return sql::ValueOr(true, [&] {
        return connection().Integer("SELECT restricted FROM clients WHERE id = ?", clientId) == 1;
    });
}

std::vector<CZqDbRec> ClientDatabase::FindMemberStamp(int memberStamp, const std::string& name) const {
    return sql::ValueOr(std::vector<CZqDbRec>(), [&] {
        std::vector<CZqDbRec> clients;
        for (sql::Statement rows = connection().Query(
                 "SELECT * FROM clients WHERE member_stamp = ? AND name = ? ORDER BY id", memberStamp, name);
             rows.Step();)
            clients.push_back(ClientAt(rows));
        return clients;
    });
}

// The pairs of stamp and name that more than one client has, for which FindMemberStamp cannot
// single out a client.
std::set<std::pair<int, std::string>> ClientDatabase::SharedMemberStamps() const {
    return sql::ValueOr(std::set<std::pair<int, std::string>>(), [&] {
        std::set<std::pair<int, std::string>> shared;
        for (sql::Statement rows = connection().Query(
                 "SELECT member_stamp, name FROM clients GROUP BY member_stamp, name HAVING COUNT(*) > 1");
             rows.Step();)
            shared.emplace(rows.integer(0), rows.text(1));
        return shared;
    });
}

// SQLite changes this value when another connection commits, but not for commits on this one. Two
// values can be compared only when they come from the same connection; a difference means that
// someone else wrote, not how often.
std::optional<std::int64_t> ClientDatabase::changeCount() const {
    return sql::ValueOr(std::optional<std::int64_t>(), [&] {
        sql::Statement row = connection().Query("PRAGMA data_version");
        return row.Step() ? std::optional<std::int64_t>(row.wide(0)) : std::nullopt;
    });
}

namespace client_rows {

std::optional<int> FamilyOf(sql::Database& database, int clientId) {
    return database.Integer("SELECT family FROM clients WHERE id = ?", clientId);
}

// A family keeps its number taken even when no client has that id, as long as one member remains
// in it.
bool IsNumberTaken(sql::Database& database, int number) {
    return database.Integer("SELECT 1 FROM clients WHERE id = ?1 OR family = ?1", number).has_value();
}

bool HasFamilyYear(sql::Database& database, int familyId, int taxYear) {
    return database
        .Integer("SELECT 1 FROM clients JOIN years ON client = id WHERE family = ? AND year = ?", familyId,
                 taxYear)
        .has_value();
}

// A year without a row gives 0, the same as a year without a carry-forward record.
int CarryForwardStampOf(sql::Database& database, int clientId, int taxYear) {
    return database
        .Integer("SELECT carry_forward_stamp FROM years WHERE client = ? AND year = ?", clientId, taxYear)
        .value_or(0);
}

void Store(sql::Database& database, const CZqDbRec& client, const SummaryRec& year) {
    WithClientRow(client, year.taxYear, [&](const auto&... values) {
        // The client's row describes the latest year saved. Storing 2023 for a client whose
        // latest_year is 2025 leaves that row alone and writes only the row for 2023. The
        // restricted flag, the family and the member stamp are set when the row is first inserted
        // and are not touched by the update.
        database.Run(R"(
            INSERT INTO clients VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)
            ON CONFLICT DO UPDATE SET
                name = ?2, account = ?3, office_code = ?4, sin = ?5, birth_date = ?6, year_end = ?7, province = ?8,
                kw702 = ?9, language = ?10, summary_status = ?11, inactive_kind = ?12, inactive_year = ?13,
                relation = ?15, sort_name = ?17, latest_year = ?18
            WHERE latest_year <= ?18)",
                     values...);
    });
    // Comes second because the year's row refers to the client's. REPLACE puts a whole new row in
    // place of any earlier one for the same client and year.
    database.Run("REPLACE INTO years VALUES (?, ?, ?, ?, ?)", client.clientId, year.taxYear,
                 year.summaryStatus, year.yearStatus, year.carryForwardStamp);
}

// True when Store would leave both rows as they are, so the columns compared here must follow the
// ones that Store updates. A client's row with a later latest_year, or with none, passes without
// comparison, just as Store would not update it. IS is used instead of = because it also finds two
// NULLs equal.
bool Holds(sql::Database& database, const CZqDbRec& client, const SummaryRec& year) {
    const bool clientHolds = WithClientRow(client, year.taxYear, [&](const auto&... values) {
        return database
            .Integer(R"(
                SELECT 1 FROM clients WHERE id = ?1 AND ((latest_year <= ?18) IS NOT TRUE OR (
                    name IS ?2 AND account IS ?3 AND office_code IS ?4 AND sin IS ?5 AND birth_date IS ?6
                    AND year_end IS ?7 AND province IS ?8 AND kw702 IS ?9 AND language IS ?10
                    AND summary_status IS ?11 AND inactive_kind IS ?12 AND inactive_year IS ?13
                    AND relation IS ?15 AND sort_name IS ?17 AND latest_year IS ?18)))",
                     values...)
            .has_value();
    });
    // The year's row is compared in every case, since Store replaces it whatever the latest year
    // is.
    return clientHolds &&
           database
               .Integer(R"(SELECT 1 FROM years WHERE client = ? AND year = ? AND summary_status IS ?
                                          AND year_status IS ? AND carry_forward_stamp IS ?)",
                        client.clientId, year.taxYear, year.summaryStatus, year.yearStatus,
                        year.carryForwardStamp)
               .has_value();
}

void RemoveYear(sql::Database& database, int clientId, int taxYear) {
    database.Run("DELETE FROM years WHERE client = ? AND year = ?", clientId, taxYear);
    // With 2023 and 2025 stored, removing 2025 sets latest_year back to 2023, so that a later
    // Store for 2023 or 2024 updates the client's row again. After the last year is gone, max
    // gives NULL.
    database.Run(
        "UPDATE clients SET latest_year = (SELECT max(year) FROM years WHERE client = id) WHERE id = ?",
        clientId);
    // Depends on the statement before it: NULL marks a client with no years left, and only such a
    // client is removed.
    database.Run("DELETE FROM clients WHERE id = ? AND latest_year IS NULL", clientId);
}

// The client's rows in `years` go through the cascade in the schema, which SQLite obeys only while
// foreign keys are switched on for the connection. Renumber relies on the same for the new id.
void Remove(sql::Database& database, int clientId) {
    database.Run("DELETE FROM clients WHERE id = ?", clientId);
}

// The new number must be free both as a client and as a family: a client who has it makes the
// first statement fail, and a family that has it would take in the members of the old one.
void Renumber(sql::Database& database, int oldId, int newId) {
    database.Run("UPDATE clients SET id = ? WHERE id = ?", newId, oldId);
    // Moves every member of the family named for this client, and changes nothing when the client
    // belongs to a family of another number.
    database.Run("UPDATE clients SET family = ? WHERE family = ?", newId, oldId);
}

}  // namespace client_rows
}  // namespace korvan
