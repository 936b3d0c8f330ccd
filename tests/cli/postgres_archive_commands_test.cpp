// morvek-cli's archive commands on PostgreSQL: a journal imported into a central archive answers
// find, show and check exactly as the same journal in an SQLite file does, and a connection
// string's password never reaches the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/postgres_test_schema.h"
#include "cli/cli_runner.h"
#include "sim/journal_generator.h"
#include "test_support.h"

namespace morvek::test {
namespace {

class PostgresArchiveCommands : public PostgresTest {
 protected:
  CliResult Archive(std::vector<std::string> args) {
    args.insert(args.begin(), "archive");
    return RunCli(dir.path(), args);
  }
  TempDir dir;
};

TEST_F(PostgresArchiveCommands, AJournalAnswersAsItDoesFromAnSqliteFile) {
  const GeneratedJournal journal = GenerateJournal({.receipts = 60, .zReports = 2, .seed = 11});
  const std::string path = dir.File("journal.xml");
  WriteFile(path, journal.xml);
  const std::size_t fn = journal.xml.find("FN=\"") + 4;
  const std::string fiscal = journal.xml.substr(fn, journal.xml.find('"', fn) - fn);
  const std::string documents = std::to_string(journal.receipts + journal.zReports);
  const std::string sqlite = dir.File("archive.sqlite");

  const CliResult imported = Archive({"import", "--archive", connection(), path});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, path + ": " + documents + " stored, 0 held\n");
  EXPECT_EQ(Archive({"import", "--archive", connection(), path}).out,
            path + ": 0 stored, " + documents + " held\n");
  ASSERT_EQ(Archive({"import", "--archive", sqlite, path}).exitCode, 0);

  const std::string last = std::to_string(journal.lastReceiptNumber);
  const std::vector<std::vector<std::string>> requests{
      {"find"},
      {"find", "--type", "z"},
      {"find", "--text", "банани"},
      {"find", "--register", fiscal, "--number", "5-9", "--type", "receipt", "return"},
      {"show", fiscal, "1"},
      {"show", fiscal, last},
      {"show", fiscal, "2", "--type", "z"},
      {"check"},  // every shift read back and checked
  };
  for (std::vector<std::string> request : requests) {
    std::vector<std::string> onSqlite = request;
    request.insert(request.begin() + 1, {"--archive", connection()});
    onSqlite.insert(onSqlite.begin() + 1, {"--archive", sqlite});
    const CliResult central = Archive(request), file = Archive(onSqlite);
    EXPECT_EQ(central.exitCode, 0) << request[0] << ' ' << onSqlite.back() << central.err;
    EXPECT_FALSE(central.out.empty()) << request[0] << ' ' << onSqlite.back();
    EXPECT_EQ(central.out, file.out) << request[0] << ' ' << onSqlite.back();
  }
}

// Nothing listens on 127.0.0.231:9: the connection is refused at once.
TEST(PostgresArchiveCommandsUnreachable, ThePasswordNeverReachesTheTerminal) {
  TempDir dir;
  const CliResult result =
      RunCli(dir.path(), {"archive", "find", "--archive",
                          "postgresql://morvek:Zq7secret@127.0.0.231:9/archive?connect_timeout=3"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("postgresql://morvek:***@127.0.0.231:9/archive"), std::string::npos)
      << result.err;
  EXPECT_EQ((result.out + result.err).find("Zq7secret"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace morvek::test
