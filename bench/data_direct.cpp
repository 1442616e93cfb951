// The data paths' references: the data service's own statements run through SQLite's C API on
// one connection, with no bridge, JSON or page between. Also fills and copies bench databases.
//
//   dorvel-bench-data seed DB TOTAL            adds patients until DB holds TOTAL
//   dorvel-bench-data practice DB PATIENTS VISITS ENCOUNTERS
//                                              a practice's years: the patients, then the visits
//                                              and encounters spread over the ten years to today
//   dorvel-bench-data copy SRC DEST            DEST becomes a compact copy of SRC (in WAL mode)
//   dorvel-bench-data query DB SEARCH ROUNDS   count + first page of a search; "query_median_ms X"
//   dorvel-bench-data lookup DB TERM ROUNDS    the patient look-up's search; "lookup_median_ms X"
//   dorvel-bench-data inserts DB INSERT_JSON   the import's insert per row, each its own
//                                              transaction; "inserts_rows_per_s X". INSERT_JSON
//                                              holds the statement as the page's import made it,
//                                              the members it binds as $1…$n, and the rows.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The patient list's statements, as the data service sends them.
constexpr const char* kListSearch =
    "(first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1\n"
    "  OR last_name || ' ' || first_name LIKE $1 OR personal_number LIKE $1 OR phone LIKE $1 OR city LIKE $1)";
const std::string kCount = std::string("SELECT COUNT(*) AS count FROM patients WHERE ") + kListSearch;
const std::string kPage = std::string("SELECT * FROM patients WHERE ") + kListSearch +
                          " ORDER BY updated_at DESC, created_at DESC LIMIT $2 OFFSET $3";

// The patient look-up's statement: six of the list's places (no city), at most 10 short records.
constexpr const char* kLookup =
    "SELECT id, first_name AS firstName, last_name AS lastName, phone, personal_number AS personalNumber\n"
    "FROM patients WHERE (first_name LIKE $1 OR last_name LIKE $1 OR first_name || ' ' || last_name LIKE $1\n"
    "  OR last_name || ' ' || first_name LIKE $1 OR phone LIKE $1 OR personal_number LIKE $1)\n"
    "ORDER BY first_name ASC, last_name ASC LIMIT 10";

class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) fail("open " + path);
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA foreign_keys = ON");
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(sql);
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(sql);
    return statement;
  }
  // Steps to the end, reading every column of every row as the plug-in does; returns the rows.
  int run(sqlite3_stmt* statement) {
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(statement); ++c) read_column(statement, c);
      ++rows;
    }
    if (rc != SQLITE_DONE) fail(sqlite3_sql(statement));
    return rows;
  }
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
  }

 private:
  static void read_column(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
      case SQLITE_INTEGER: (void)sqlite3_column_int64(statement, column); break;
      case SQLITE_FLOAT: (void)sqlite3_column_double(statement, column); break;
      case SQLITE_TEXT: (void)sqlite3_column_text(statement, column); break;
      case SQLITE_BLOB: (void)sqlite3_column_blob(statement, column); break;
      default: break;
    }
  }
  sqlite3* db_ = nullptr;
};

double elapsed_ms(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Names and cities mixed so that a two-letter search matches a part of the table, not all of it.
void seed(const std::string& path, long total) {
  Db db(path);
  static const char* first[] = {"Ana", "Arben", "Besa", "Dritan", "Elira", "Fatmir", "Genta", "Ilir",
                                "Jeta", "Luan", "Mira", "Nora", "Petrit", "Rina", "Sokol", "Teuta"};
  static const char* last[] = {"Berisha", "Gashi", "Hoxha", "Krasniqi", "Kelmendi", "Morina",
                               "Shala", "Rexhepi", "Bytyqi", "Lleshi", "Dema", "Zeka"};
  static const char* city[] = {"Tirana", "Durres", "Shkoder", "Vlore", "Korce", "Elbasan", "Fier", "Berat"};
  auto* count = db.prepare("SELECT COUNT(*), COALESCE(MAX(id), 0) FROM patients");
  if (sqlite3_step(count) != SQLITE_ROW) db.fail("count");
  long have = sqlite3_column_int64(count, 0);
  long next = sqlite3_column_int64(count, 1) + 1;
  sqlite3_finalize(count);
  db.exec("BEGIN");
  auto* insert = db.prepare(
      "INSERT INTO patients (id, first_name, last_name, personal_number, date_of_birth, gender, phone, "
      "city, created_at, updated_at, sync_id, device_id, needs_sync) VALUES (?1, ?2, ?3, 'S' || ?1, "
      "'1980-01-01', 'female', '+3556' || ?1, ?4, datetime('2024-01-01', '+' || ?1 || ' minutes'), "
      "datetime('2024-01-01', '+' || ?1 || ' minutes'), lower(hex(randomblob(16))), 'bench', 1)");
  for (; have < total; ++have, ++next) {
    sqlite3_bind_int64(insert, 1, next);
    sqlite3_bind_text(insert, 2, first[next % 16], -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, last[(next / 16) % 12], -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, city[(next / 7) % 8], -1, SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) db.fail("seed insert");
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  db.exec("COMMIT");
}

// Visits on fourteen 45-minute slots a day from 08:00, every day back from two weeks ahead of
// today, each linked to a patient; the past ones completed. Each encounter comes from a completed
// visit, the newest first, and is saved when its visit began.
void practice(const std::string& path, long patients, long visits, long encounters) {
  seed(path, patients);
  Db db(path);
  db.exec("BEGIN");
  auto* visit = db.prepare(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1),"
      " v(i, at, patient) AS (SELECT i, datetime('now', 'start of day', '+14 days', '-' || (i / 14) || ' days',"
      "   '+' || (480 + (i % 14) * 45) || ' minutes'), 1 + (i * 7919) % ?2 FROM n)"
      " INSERT INTO visits (patient_id, patient_name, phone, scheduled_at, duration_minutes, status, created_at,"
      "   updated_at, sync_id, device_id, needs_sync)"
      " SELECT patient, p.first_name || ' ' || p.last_name, p.phone, strftime('%Y-%m-%dT%H:%M', at), 15,"
      "   CASE WHEN at < datetime('now') THEN 'completed' ELSE 'scheduled' END, at, at,"
      "   lower(hex(randomblob(16))), 'bench', 1"
      " FROM v JOIN patients p ON p.id = patient");
  sqlite3_bind_int64(visit, 1, visits);
  sqlite3_bind_int64(visit, 2, patients);
  db.run(visit);
  sqlite3_finalize(visit);
  auto* encounter = db.prepare(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1),"
      " past(first, total) AS (SELECT MIN(id), COUNT(*) FROM visits WHERE status = 'completed')"
      " INSERT INTO encounters (visit_id, patient_id, patient_name, phone, subjective, objective, assessment, plan,"
      "   prescriptions, recommendations, bp, heart_rate, temperature, created_at, updated_at, sync_id, device_id,"
      "   needs_sync)"
      " SELECT v.id, v.patient_id, v.patient_name, v.phone, 'Kollë prej tre ditësh', 'Fyt i skuqur',"
      "   'Faringjit', 'Pushim dhe lëngje', '[{\"drug\":\"Paracetamol\",\"dose\":\"500 mg\",\"instructions\":\"3 herë në ditë\"}]',"
      "   'Kontroll pas një jave', '120/80', 72, 37.2, replace(v.scheduled_at, 'T', ' ') || ':00',"
      "   replace(v.scheduled_at, 'T', ' ') || ':00', lower(hex(randomblob(16))), 'bench', 1"
      " FROM n, past JOIN visits v ON v.id = past.first + n.i % past.total");
  sqlite3_bind_int64(encounter, 1, encounters);
  db.run(encounter);
  sqlite3_finalize(encounter);
  db.exec("COMMIT");
}

void copy(const std::string& source, const std::string& destination) {
  {
    Db db(source);
    sqlite3_stmt* vacuum = db.prepare("VACUUM INTO ?1");
    sqlite3_bind_text(vacuum, 1, destination.c_str(), -1, SQLITE_TRANSIENT);
    db.run(vacuum);
    sqlite3_finalize(vacuum);
  }
  Db copied(destination);
  copied.exec("PRAGMA journal_mode = WAL");
}

void query(const std::string& path, const std::string& search, int rounds) {
  Db db(path);
  const std::string pattern = "%" + search + "%";
  std::vector<double> times;
  long matches = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* count = db.prepare(kCount);
    sqlite3_bind_text(count, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(count) != SQLITE_ROW) db.fail("count");
    matches = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_stmt* page = db.prepare(kPage);
    sqlite3_bind_text(page, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(page, 2, 20);
    sqlite3_bind_int(page, 3, 0);
    db.run(page);
    sqlite3_finalize(page);
    times.push_back(elapsed_ms(start));
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  std::cout << "query_median_ms " << times[times.size() / 2] << "\nmatch_count " << matches << std::endl;
}

void lookup(const std::string& path, const std::string& term, int rounds) {
  Db db(path);
  const std::string pattern = "%" + term + "%";
  std::vector<double> times;
  int found = 0;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* statement = db.prepare(kLookup);
    sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    found = db.run(statement);
    sqlite3_finalize(statement);
    times.push_back(elapsed_ms(start));
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  std::cout << "lookup_median_ms " << times[times.size() / 2] << "\nlookup_count " << found << std::endl;
}

void bind_value(Db& db, sqlite3_stmt* statement, int index, const nlohmann::json& value) {
  int rc = SQLITE_OK;
  if (value.is_null()) rc = sqlite3_bind_null(statement, index);
  else if (value.is_number_integer()) rc = sqlite3_bind_int64(statement, index, value.get<long long>());
  else if (value.is_number()) rc = sqlite3_bind_double(statement, index, value.get<double>());
  else if (value.is_string()) rc = sqlite3_bind_text(statement, index, value.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
  else throw std::runtime_error("a row member of another type");
  if (rc != SQLITE_OK) db.fail("bind");
}

void inserts(const std::string& path, const std::string& insert_file) {
  std::ifstream in(insert_file);
  if (!in) throw std::runtime_error("cannot read " + insert_file);
  const auto given = nlohmann::json::parse(in);
  const auto statement = given.at("statement").get<std::string>();
  const auto members = given.at("members").get<std::vector<std::string>>();
  const auto& rows = given.at("rows");
  Db db(path);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& row : rows) {
    sqlite3_stmt* insert = db.prepare(statement);
    for (std::size_t m = 0; m < members.size(); ++m)
      bind_value(db, insert, static_cast<int>(m + 1), row.value(members[m], nlohmann::json()));
    // The import's statement answers the row's id.
    int rc;
    while ((rc = sqlite3_step(insert)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) db.fail("insert");
    sqlite3_finalize(insert);
  }
  const double seconds = elapsed_ms(start) / 1000;
  std::cout << "inserts_rows_per_s " << rows.size() / seconds << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "seed") seed(args[1], std::stol(args[2]));
    else if (args.size() == 5 && args[0] == "practice")
      practice(args[1], std::stol(args[2]), std::stol(args[3]), std::stol(args[4]));
    else if (args.size() == 3 && args[0] == "copy") copy(args[1], args[2]);
    else if (args.size() == 4 && args[0] == "query") query(args[1], args[2], std::stoi(args[3]));
    else if (args.size() == 4 && args[0] == "lookup") lookup(args[1], args[2], std::stoi(args[3]));
    else if (args.size() == 3 && args[0] == "inserts") inserts(args[1], args[2]);
    else {
      std::cerr << "usage: dorvel-bench-data seed|practice|copy|query|lookup|inserts …\n";
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "dorvel-bench-data: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
