// What is the PostgreSQL archive's own: migrating once when collectors connect at once, two
// collectors storing the same documents at once, passwords kept out of messages, the register's
// bytes and 64-bit money kept exactly, the lines in their tables, and a search that ignores the
// case of Cyrillic letters whatever the database's locale.
#include <functional>
#include <latch>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "archive/archive.h"
#include "archive/postgres_archive.h"
#include "archive/postgres_schema.h"
#include "archive/postgres_test_schema.h"

namespace morvek::test {
namespace {

DocumentRecord Receipt(const std::string& fiscalNumber, long long di, long long number,
                       const std::string& itemName = "Хліб") {
  DocumentRecord d;
  d.fiscalNumber = fiscalNumber;
  d.serialNumber = "ZN" + fiscalNumber;
  d.taxNumber = "TN" + fiscalNumber;
  d.di = di;
  d.kind = DocumentKind::kReceipt;
  d.number = number;
  d.timestamp = "2024-03-0" + std::to_string(1 + di % 9) + " 10:00:00";
  d.total = 1250;
  d.xml = "<DAT DI=\"" + std::to_string(di) + "\"><C T=\"0\"/></DAT><MAC>1</MAC>";
  d.items.push_back({1, false, "101", itemName, "А", 1250, 1000, 1250});
  d.payments.push_back({2, 0, "ГОТІВКА", "", 1250, 0});
  d.taxes.push_back({"А", "20.00", 208, 0});
  return d;
}

// Runs body on n threads that start together.
void AtOnce(int n, const std::function<void(int)>& body) {
  std::latch start(n);
  std::vector<std::thread> threads;
  for (int i = 0; i < n; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      body(i);
    });
  for (std::thread& t : threads) t.join();
}

using PostgresArchiveTest = PostgresTest;

TEST_F(PostgresArchiveTest, CollectorsConnectingAtOnceMigrateOnce) {
  std::vector<std::string> failures(6);
  AtOnce(6, [&](int i) {
    try {
      OpenPostgresArchive(connection());
    } catch (const ArchiveError& error) {
      failures[i] = error.what();
    }
  });
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");
  EXPECT_EQ(schema().Count("schema_migrations"), PostgresSchemaVersion());
  EXPECT_EQ(schema().sql().Exec("SELECT max(version)::bigint FROM schema_migrations").Int(0, 0),
            PostgresSchemaVersion());
}

TEST_F(PostgresArchiveTest, ASchemaNewerThanTheProgramIsRefused) {
  OpenPostgresArchive(connection());
  schema().sql().Exec("INSERT INTO schema_migrations VALUES (99, '2030-01-01 00:00:00')");
  try {
    OpenPostgresArchive(connection());
    FAIL() << "opened a schema it does not know";
  } catch (const ArchiveError& error) {
    EXPECT_NE(std::string(error.what()).find("version 99"), std::string::npos) << error.what();
  }
}

TEST_F(PostgresArchiveTest, AConnectionTheServerDropsIsOpenedAgain) {
  // The archive's connection goes by the schema's name, so that no other test's is ended.
  const auto archive = OpenPostgresArchive(connection() + "&application_name=" + schema().name());
  archive->Store({Receipt("3000000001", 1, 1)}, Arrival::kImported);
  const auto endConnection = [this] {
    return schema()
        .sql()
        .Exec(
            "SELECT count(*) FILTER (WHERE pg_terminate_backend(pid, 5000))::bigint "
            "FROM pg_stat_activity WHERE application_name = $1::text",
            PgParams().Text(schema().name()))
        .Int(0, 0);
  };
  ASSERT_EQ(endConnection(), 1);
  EXPECT_EQ(archive->Store({Receipt("3000000001", 2, 2)}, Arrival::kImported).stored, 1);
  ASSERT_EQ(endConnection(), 1);
  EXPECT_EQ(archive->Find({}).size(), 2u);
}

TEST_F(PostgresArchiveTest, TwoCollectorsStoringTheSameDocumentsStoreEachOnce) {
  std::vector<DocumentRecord> batch;
  for (int i = 1; i <= 150; ++i)
    batch.push_back(Receipt("300000000" + std::to_string(i % 3), i, i));
  std::vector<DocumentRecord> reversed(batch.rbegin(), batch.rend());
  OpenPostgresArchive(connection());  // the schema, so that the race is the documents'
  std::vector<StoreReport> reports(2);
  std::vector<std::string> failures(2);
  AtOnce(2, [&](int i) {
    try {
      reports[i] =
          OpenPostgresArchive(connection())->Store(i == 0 ? batch : reversed, Arrival::kCollected);
    } catch (const ArchiveError& error) {
      failures[i] = error.what();
    }
  });
  EXPECT_EQ(failures, std::vector<std::string>(2));
  EXPECT_EQ(reports[0].stored + reports[1].stored, 150);
  EXPECT_EQ(reports[0].held + reports[1].held, 150);
  EXPECT_EQ(schema().Count("documents"), 150);
  EXPECT_EQ(schema().Count("items"), 150);  // no document's lines twice
  EXPECT_EQ(schema().Count("registers"), 3);
}

struct SecretCase {
  const char* name;
  std::string connection;
};
void PrintTo(const SecretCase& c, std::ostream* out) {
  *out << c.name;
}

class PasswordTest : public testing::TestWithParam<SecretCase> {};

// Nothing listens on 127.0.0.231:9, so each attempt ends at once.
TEST_P(PasswordTest, NeverStandsInTheMessage) {
  try {
    OpenPostgresArchive(GetParam().connection);
    FAIL() << "connected";
  } catch (const ArchiveError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.find("Zq7secret"), std::string::npos) << message;
    EXPECT_NE(message.find("archive"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ConnectionStrings, PasswordTest,
    testing::Values(
        SecretCase{"Uri", "postgresql://morvek:Zq7secret@127.0.0.231:9/archive?connect_timeout=3"},
        SecretCase{"UriQuery", "postgresql://127.0.0.231:9/archive?user=morvek&password=Zq7secret"},
        SecretCase{"Words", "host=127.0.0.231 port=9 user=morvek password=Zq7secret"},
        SecretCase{"WordsSpaced", "host=127.0.0.231 port=9 password = 'Zq7secret'"},
        SecretCase{"Unreadable", "postgresql://morvek:Zq7secret%zz@127.0.0.231:9/archive"},
        SecretCase{"UnreadableQuery", "postgresql://127.0.0.231:9/archive?password = Zq7secret"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PostgresArchiveTest, ThePasswordStaysOutOfTheServersRefusal) {
  std::string missing = server();
  missing.replace(missing.find("morvek_test"), 11, "no_such_archive");
  missing += "&password=Zq7secret";
  try {
    OpenPostgresArchive(missing);
    FAIL() << "opened a database that is not there";
  } catch (const ArchiveError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("no_such_archive"), std::string::npos) << message;
    EXPECT_EQ(message.find("Zq7secret"), std::string::npos) << message;
  }
}

TEST_F(PostgresArchiveTest, TheXmlKeepsEveryByteValue) {
  DocumentRecord d = Receipt("3000000001", 1, 1);
  d.xml.clear();
  for (int b = 0; b < 256; ++b) d.xml += static_cast<char>(b);
  const auto archive = OpenPostgresArchive(connection());
  archive->Store({d}, Arrival::kFetched);
  const auto shown = archive->Show("3000000001", false, 1);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->xml, d.xml);
  std::vector<std::string> visited;
  archive->ForEachDocument("3000000001", "", "",
                           [&](const StoredDocument& s) { visited.push_back(s.xml); });
  EXPECT_EQ(visited, std::vector<std::string>{d.xml});
}

TEST_F(PostgresArchiveTest, MoneyAndNumbersPastThirtyTwoBitsComeBackExactly) {
  const long long big = 9'876'543'210'123LL;  // kopecks: about 98.8 billion hryvnias
  DocumentRecord d = Receipt("3000000001", 5'000'000'001LL, 4'000'000'002LL);
  d.total = big;
  d.items[0].sum = big;
  d.items[0].quantity = 3'000'000'000LL;
  d.payments[0].sum = big + 1;
  const auto archive = OpenPostgresArchive(connection());
  archive->Store({d}, Arrival::kImported);
  FindQuery byAmount;
  byAmount.amount = big;
  const auto found = archive->Find(byAmount);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].total, big);
  EXPECT_EQ(found[0].di, 5'000'000'001LL);
  EXPECT_EQ(found[0].number, 4'000'000'002LL);
  EXPECT_EQ(schema().sql().Exec("SELECT sum::text || ' ' || quantity FROM items").Text(0, 0),
            "9876543210123 3000000000");
  EXPECT_EQ(schema().sql().Exec("SELECT sum::text FROM payments").Text(0, 0), "9876543210124");
}

// Each table as its rows read back, to show that every line lands in its own columns.
TEST_F(PostgresArchiveTest, ADocumentsLinesLandInTheirTables) {
  DocumentRecord r = Receipt("3000000001", 10, 3, "Кава");
  r.items.push_back({2, true, "202", "Цукор", "Б", 500, 2500, 200});
  r.adjustments.push_back({3, true, "", 15});
  r.payments[0].rrn = "RRN-77";
  r.payments[0].change = 40;
  r.cash.push_back({4, true, 1, "КАРТКА", 300});
  r.texts.push_back({5, "Дякуємо"});
  r.voids.push_back({6, 2});
  DocumentRecord z;
  z.fiscalNumber = "3000000001";
  z.di = 11;
  z.kind = DocumentKind::kZReport;
  z.number = 88;
  z.xml = "<DAT/><MAC/>";
  z.zTaxes.push_back({"А", "20.00", 1000, 100, 166, 16, 5, 1});
  z.zPayments.push_back({0, "ГОТІВКА", 900, 50});
  z.zCash.push_back({0, "ГОТІВКА", 300, 200, 1000});
  z.salesCount = 12;
  z.returnsCount = 2;
  OpenPostgresArchive(connection())->Store({r, z}, Arrival::kFetched);

  const std::vector<std::pair<std::string, std::string>> tables{
      {"concat_ws('|', line, packed, code, name, tax_letter, sum, quantity, price) FROM items",
       "1|f|101|Кава|А|1250|1000|1250;2|t|202|Цукор|Б|500|2500|200"},
      {"concat_ws('|', line, surcharge, tax_letter, sum) FROM adjustments", "3|t||15"},
      {"concat_ws('|', line, form, name, sum, change, rrn) FROM payments",
       "2|0|ГОТІВКА|1250|40|RRN-77"},
      {"concat_ws('|', line, out, form, name, sum) FROM cash_lines", "4|t|1|КАРТКА|300"},
      {"concat_ws('|', line, text) FROM text_lines", "5|Дякуємо"},
      {"concat_ws('|', line, voided_line) FROM voids", "6|2"},
      {"concat_ws('|', letter, rate, tax, duty) FROM taxes", "А|20.00|208|0"},
      {"concat_ws('|', letter, rate, sales, returns, sales_tax, returns_tax, sales_duty, "
       "returns_duty) FROM z_taxes",
       "А|20.00|1000|100|166|16|5|1"},
      {"concat_ws('|', form, name, sales, returns) FROM z_payments", "0|ГОТІВКА|900|50"},
      {"concat_ws('|', form, name, cash_in, cash_out, till) FROM z_cash", "0|ГОТІВКА|300|200|1000"},
      {"concat_ws('|', sales_count, returns_count) FROM z_counts", "12|2"},
      {"concat_ws('|', kind, number, arrival) FROM documents", "receipt|3|fetched;z|88|fetched"},
  };
  for (const auto& [rows, expected] : tables) {
    const std::string sql = "SELECT coalesce(string_agg(" + rows.substr(0, rows.find(" FROM ")) +
                            ", ';' ORDER BY 1), '') " + rows.substr(rows.find(" FROM "));
    EXPECT_EQ(schema().sql().Exec(sql).Text(0, 0), expected) << rows;
  }
}

TEST_F(PostgresArchiveTest, ABatchThatFailsLeavesNothing) {
  DocumentRecord bad = Receipt("3000000002", 2, 2);
  bad.texts.push_back({9, "\xff\xfe not UTF-8"});
  const auto archive = OpenPostgresArchive(connection());
  EXPECT_THROW(archive->Store({Receipt("3000000001", 1, 1), bad}, Arrival::kImported),
               ArchiveError);
  EXPECT_EQ(schema().Count("documents"), 0);
  EXPECT_EQ(schema().Count("registers"), 0);
  // The connection serves the next batch.
  EXPECT_EQ(archive->Store({Receipt("3000000001", 1, 1)}, Arrival::kImported).stored, 1);
}

TEST_F(PostgresArchiveTest, ATextWithAZeroByteIsRefusedNotCut) {
  const auto archive = OpenPostgresArchive(connection());
  RegisterRecord shop{"Каса", "3000000001", "", "", "", ""};
  shop.address = std::string("10.0.0.5\0:34950", 16);
  EXPECT_THROW(archive->NoteRegister(shop), ArchiveError);
  EXPECT_TRUE(archive->Registers().empty());
}

struct SearchCase {
  const char* name;
  const char* words;
  bool found;
};
void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << '"' << c.words << '"';
}

class PostgresSearchTest : public PostgresTest, public testing::WithParamInterface<SearchCase> {};

TEST_P(PostgresSearchTest, FindsDocumentsHoldingEveryWordWhateverTheirCase) {
  DocumentRecord d = Receipt("3000000001", 1, 1, "ХЛІБ Житній");
  d.items.push_back({2, false, "7", "Їжак ҐАВА Єнот", "А", 1, 1, 1});
  d.texts.push_back({3, "Дякуємо за покупку"});
  const auto archive = OpenPostgresArchive(connection());
  archive->Store({d, Receipt("3000000001", 2, 2, "Молоко")}, Arrival::kImported);
  FindQuery query;
  query.text = GetParam().words;
  const auto found = archive->Find(query);
  if (GetParam().found) {
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].di, 1);
  } else {
    EXPECT_TRUE(found.empty());
  }
}

// Capitals beyond А..Я and whole words: what folding case in the program, not in the database's
// locale, has to get right (the shared archive tests cover the rest of the search).
INSTANTIATE_TEST_SUITE_P(Words, PostgresSearchTest,
                         testing::Values(SearchCase{"BeyondTheAlphabetsCore", "їжак ґава єнот",
                                                    true},
                                         SearchCase{"CapitalYi", "ЇЖАК", true},
                                         SearchCase{"ItemAndTextLine", "хліб ДЯКУЄМО", true},
                                         SearchCase{"PartOfAWord", "хлі", false}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace morvek::test
