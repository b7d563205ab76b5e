// The patient database on a PostgreSQL server: start-up with a server line,
// a connection cut in the middle of a save, and a database file copied in
// by kinevo-makedb. The record-set, search, save and store suites run on
// the server as well (KINEVO_ON_BOTH_ENGINES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "db_fixture.h"
#include "records/db/case_rows.h"
#include "records/db/configuration.h"
#include "records/db/entry_stores.h"
#include "records/db/schema/empty_database.h"
#include "records/db/schema/server_database.h"

namespace {
class Server : public DbTest {
protected:
    std::string NewSchema(const std::string& name) {
        Database(TestServerUri()).Execute("CREATE SCHEMA " + name);
        schemas_.push_back(name);
        return ServerLocation(name);
    }
    void TearDown() override {
        for (const std::string& s : schemas_) Database(TestServerUri()).Execute("DROP SCHEMA " + s + " CASCADE");
        DbTest::TearDown();
    }

private:
    std::vector<std::string> schemas_;
};

using TableRows = std::vector<std::vector<std::optional<std::string>>>;
TableRows AllRows(Database& db, const std::string& table) {
    Statement s(db, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
    TableRows rows;
    while (s.Step()) {
        rows.emplace_back();
        // The server's own row number is not part of the copied row.
        for (int i = 0; i < s.ColumnCount(); ++i)
            if (s.ColumnName(i) != "rowid")
                rows.back().push_back(s.IsNull(i) ? std::nullopt : std::optional(s.Text(i)));
    }
    return rows;
}
}  // namespace

TEST_P(Server, StartUpWithAServerLineTestsTheDatabaseAsForAFile) {
    const std::filesystem::path options = Dir() / kOptionsFileName;
    auto startUp = [&](const std::string& line) {
        std::ofstream(options) << line << "\r\n";
        return StartUpDatabasePath(options);
    };
    EXPECT_EQ(startUp(Path()), Path());
    EXPECT_EQ(ConfiguredDatabasePath(), Path());

    // A server database without the tables is not configured.
    EXPECT_EQ(startUp(NewSchema("bare")), std::string(kDatabaseNotConfigured));
    EXPECT_EQ(StartUpProblem(), "");
    // A server is never locked busy by a reader, only by a writer's table lock.
    DatabaseBusyWaitMs() = 50;
    Database other(Path());
    other.Execute("BEGIN; LOCK TABLE \"PatientBasic\" IN ACCESS EXCLUSIVE MODE");
    EXPECT_EQ(TestDatabase(Path()), DatabaseState::Busy);
    other.Execute("ROLLBACK");
    DatabaseBusyWaitMs() = 5000;
    EXPECT_EQ(TestDatabase(Path()), DatabaseState::Works);
    ConfiguredDatabasePath() = kDatabaseNotConfigured;
}

TEST_P(Server, AServerThatCannotBeUsedAtStartUpStaysConfiguredAndIsNamed) {
    const std::filesystem::path options = Dir() / kOptionsFileName;
    setenv("PGPASSFILE", (Dir() / "no.pgpass").c_str(), 1);
    const std::string uri = TestServerUri();
    const std::size_t colon = uri.rfind(':');
    const std::string port = uri.substr(colon + 1, uri.find('/', colon) - colon - 1);
    struct Case {
        std::string location, words;
        DbFault fault;
    };
    // No server on port 1; a server refusing a wrong password, and asking
    // for one when none is given.
    const std::vector<Case> cases = {
        {"postgresql://kinevo@127.0.0.1:1/postgres",
         "The patient database server 127.0.0.1 (port 1, database postgres) cannot be reached", DbFault::Unreachable},
        {"postgresql://kinevo_password:wrong@127.0.0.1:" + port + "/postgres",
         "The patient database server 127.0.0.1 (port " + port + ", database postgres) refused user kinevo_password",
         DbFault::LoginRefused},
        {"postgresql://kinevo_password@127.0.0.1:" + port + "/postgres",
         "asks for the password of user kinevo_password", DbFault::LoginRefused},
    };
    for (const Case& c : cases) {
        std::ofstream(options) << c.location << "\n";
        EXPECT_EQ(StartUpDatabasePath(options), c.location);
        EXPECT_EQ(ConfiguredDatabasePath(), c.location);
        EXPECT_NE(StartUpProblem().find(c.words), std::string::npos) << StartUpProblem();
        try {
            Database db(c.location);
            FAIL() << "connected to " << c.location;
        } catch (const DbError& e) {
            EXPECT_EQ(e.Fault(), c.fault) << e.what();
            // A refused password is no network fault.
            EXPECT_EQ(std::string(e.what()).find("network") == std::string::npos, c.fault == DbFault::LoginRefused);
        }
    }
    unsetenv("PGPASSFILE");
    EXPECT_EQ(ServerName("postgresql://kinevo:secret@db.example.org:6543/patients"),
              "db.example.org (port 6543, database patients)");
    ConfiguredDatabasePath() = kDatabaseNotConfigured;
    StartUpProblem().clear();
}

TEST_P(Server, AConnectionCutMidSaveLeavesNothingWritten) {
    // The server ends this save's own session once patient, case and
    // regimen are written, as a dropped network would.
    Db().Execute(
        "CREATE FUNCTION cut() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END$$");
    Db().Execute("CREATE TRIGGER cut BEFORE INSERT ON \"PatientCase-parameter\" FOR EACH ROW EXECUTE FUNCTION cut()");
    CaseRecord r = SampleCase();
    SaveRequest req = Request(EndSource::IvForecast);
    {
        Database workstation(Path());
        try {
            SaveCase(workstation, r, req);
            FAIL() << "the save went through a cut connection";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Fault(), DbFault::Unreachable) << e.what();
        }
    }
    EXPECT_EQ(r.PATIENT_REC_Num, 0);
    for (const std::string& table : PatientTables()) EXPECT_EQ(Rows(table), 0) << table;

    // Cut while committing: the user is not told that nothing was saved.
    Db().Execute("DROP TRIGGER cut ON \"PatientCase-parameter\"");
    Db().Execute(
        "CREATE CONSTRAINT TRIGGER cut AFTER INSERT ON \"PatientCase\" DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION cut()");
    try {
        Database workstation(Path());
        SaveCase(workstation, r, req);
        FAIL() << "the save went through a cut connection";
    } catch (const DbError& e) {
        EXPECT_STREQ(e.what(), kServerLostAtCommitText);
    }
    EXPECT_EQ(Rows("PatientCase"), 0);

    Db().Execute("DROP TRIGGER cut ON \"PatientCase\"");
    Database again(Path());
    SaveCase(again, r, req);
    EXPECT_EQ(Rows("PatientCase-parameter"), 1);
}

TEST_P(Server, ATransactionTheServerAbortedIsNeverTakenForCommitted) {
    Transaction t(Db());
    AddPatientRow(Db(), SampleCase(), TestNow());
    // A failed statement aborts the whole transaction on a server; the
    // server then answers COMMIT with a rollback.
    EXPECT_THROW(Db().Execute("INSERT INTO \"PatientBasic\" (\"PATIENT REC Num\") VALUES (NULL)"), DbError);
    EXPECT_THROW(t.Commit(), DbError);
    EXPECT_EQ(Rows("PatientBasic"), 0);
}

TEST_P(Server, MakeDbCopiesAFileValueForValueOrNotAtAll) {
    const std::string file = (Dir() / "old.mdb").string();
    CreateEmptyDatabase(file);
    {
        Database db(file);
        for (const char* name : {"O'Brien", "Müller", "Lee"}) {
            CaseRecord r = SampleCase();
            r.PATIENT_LAST_NAME = name;
            r.Drug_ID = "zz";
            r.history.present = true;
            r.history.doseRows = {{{2026, 12, 1}, 8, 30, true, 80, "IV", 0.5, 8, 3, "I"}};
            r.history.levelRows = {{{2026, 12, 2}, 7, 45, true, 4.25}};
            SaveRequest req = Request(EndSource::IvForecast);
            SaveCase(db, r, req);
        }
        db.Execute("UPDATE \"PatientCase\" SET \"Case Note\" = NULL WHERE \"Patient Rec Num\" = 2");
    }
    std::string output;
    const std::string target = NewSchema("copied");
    ASSERT_EQ(MakeDb("copy " + file + " '" + target + "'", output), 0) << output;
    EXPECT_NE(output.find("PatientBasic                        3 rows copied"), std::string::npos) << output;
    Database source(file), copy(target);
    for (const std::string& table : PatientTables()) {
        const TableRows stored = AllRows(source, table);
        EXPECT_EQ(AllRows(copy, table), stored) << table;
        EXPECT_FALSE(stored.empty()) << table;
    }
    EXPECT_EQ(TestDatabase(target), DatabaseState::Works);

    // Into a database holding the tables already: refused, nothing added.
    output.clear();
    EXPECT_EQ(MakeDb("copy " + file + " '" + target + "'", output), 1);
    EXPECT_EQ(AllRows(copy, "PatientBasic").size(), 3u);
    // A value the server cannot hold stops the copy before anything lands.
    Database(file).Execute("UPDATE \"PatientCase\" SET \"kg\" = 'yes' WHERE \"Patient Rec Num\" = 3");
    const std::string refused = NewSchema("refused");
    EXPECT_EQ(MakeDb("copy " + file + " '" + refused + "'", output), 1);
    EXPECT_EQ(TestDatabase(refused), DatabaseState::NotConfigured);
    // The tables alone, on an empty database.
    const std::string empty = NewSchema("empty");
    EXPECT_EQ(MakeDb("empty '" + empty + "'", output), 0) << output;
    EXPECT_EQ(TestDatabase(empty), DatabaseState::Works);
}

INSTANTIATE_TEST_SUITE_P(Engine, Server, ::testing::Values(SqlEngine::PostgreSQL), EngineName);
