// A link-folder file whose import is killed at a chosen point, then met again by the next
// start: its examinations stored once, its videos and documents once and in place.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/import_staging.h"
#include "exchange/imported_files.h"
#include "exchange/tests/exchange_file_fixture.h"

namespace vard99::testing {
namespace {

class LinkImportKilled : public ExchangeFileTest {
 protected:
  void SetUp() override {
    ExchangeFileTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddPatient();
    link_ = home_ / "link";
    fs::create_directories(link_);
    file_ = link_ / (std::to_string(patient_) + "_" + std::to_string(exam1_) + ".VDI");
    ASSERT_GT(Export({exam1_}, file_, true).files, 0);
    // The link folder's files go into an installation of their own folders.
    there_ = home_ / "there";
    WriteFile(there_ / "kostra.ini", "[Video]\nLastIndex=9\n");
    settings_ = ImportSettings(there_);
    settings_.ask = nullptr;
  }

  // Imports the link file in a child process of its own connection, killed by SIGKILL
  // when the import reaches `step` for the `nth` time.
  void ImportKilledAt(ImportStep step, int nth = 1) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::db::Database own;
      if (!own.open(fresh().alias())) _exit(3);
      ExchangeImportSettings s = settings_;
      int seen = 0;
      s.reached = [&](ImportStep at) {
        if (at == step && ++seen == nth) raise(SIGKILL);
      };
      ImportLinkFile(own, file_, s, {});
      _exit(4);  // the chosen point was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "exit " << WEXITSTATUS(status);
  }

  // What the next start does, then the next request on the link folder.
  ExchangeImportOutcome NextStart() {
    ClearStagingLeftovers(db(), settings_.unpackRoot);
    RemoveUnpackLeftovers(settings_.unpackRoot);
    return ImportLinkFile(db(), file_, settings_, {});
  }

  // The media and documents the live rows name, each once and present.
  void ExpectFilesOnceInPlace() {
    const auto videos = texts(
        "SELECT \"VIDEO_LEFT\" FROM \"Mesure\" WHERE \"VIDEO_LEFT\" LIKE 'media%' AND \"FK_EXA\" "
        "<> ?",
        {Value(exam1_)});
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(FilesUnder(there_ / "Movies"), std::vector<std::string>{videos[0]})
        << "one copy of the one video";
    const auto docs =
        texts("SELECT \"CHEMIN\" FROM \"Docs\" WHERE \"FK_EXA\" <> ?", {Value(exam1_)});
    ASSERT_EQ(docs.size(), 2u);
    for (const auto& d : docs) EXPECT_TRUE(fs::exists(d)) << d;
    EXPECT_EQ(FilesUnder(there_ / "Mails").size(), 1u);
    EXPECT_EQ(FilesUnder(there_ / "Attached").size(), 1u);
    EXPECT_TRUE(FilesUnder(settings_.unpackRoot).empty()) << "no unpack or staging folder left";
    EXPECT_FALSE(fs::exists(file_));
  }

  fs::path link_, file_, there_;
  ExchangeImportSettings settings_;
};

TEST_P(LinkImportKilled, AKillAtAnyPointLeavesTheExaminationOnceWithItsFilesInPlace) {
  const struct {
    const char* what;
    ImportStep step;
    int nth;
  } cases[] = {{"before the commit", ImportStep::Written, 1},
               {"after the commit, every file still staged", ImportStep::Committed, 1},
               {"after the commit, one file of three in place", ImportStep::Placing, 1},
               {"after every file is in place, before the file's removal", ImportStep::Placed, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the exporting database alone and the link file.
    ASSERT_OK(db().execute("DELETE FROM \"Examen\" WHERE \"PK_EXA\" NOT IN (?, ?)",
                           {Value(exam1_), Value(exam2_)}));
    ASSERT_OK(db().execute("DELETE FROM \"Docs\" WHERE \"FK_EXA\" <> ?", {Value(exam1_)}));
    ASSERT_OK(db().execute("DELETE FROM \"Mesure\" WHERE \"FK_EXA\" NOT IN (?, ?)",
                           {Value(exam1_), Value(exam2_)}));
    ASSERT_OK(EnsureImportedFilesTable(db()));
    ASSERT_OK(db().execute(std::string("DELETE FROM \"") + kImportedFilesTable + "\""));
    fs::remove_all(there_ / "Movies");
    fs::remove_all(there_ / "Mails");
    fs::remove_all(there_ / "Attached");
    if (!fs::exists(file_)) {
      ASSERT_GT(Export({exam1_}, file_, true).files, 0);
    }
    const int64_t exams = count("Examen");

    ImportKilledAt(c.step, c.nth);
    EXPECT_TRUE(fs::exists(file_)) << "the killed run had not removed its file";
    const auto again = NextStart();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.alreadyImported, c.step != ImportStep::Written);
    EXPECT_EQ(count("Examen"), exams + 1) << "the examination stored once";
    EXPECT_EQ(texts("SELECT COUNT(*) FROM \"Mesure\" WHERE \"FK_EXA\" NOT IN (?, ?)",
                    {Value(exam1_), Value(exam2_)}),
              std::vector<std::string>{"3"})
        << "the static, dynamic and coupled measurements once";
    ExpectFilesOnceInPlace();
  }
}

TEST_P(LinkImportKilled, AFileStoredBeforeIsOnlyRemovedAndAFailedOneMovedAside) {
  const fs::path copy = link_ / "copy.VDI";
  fs::copy_file(file_, copy);
  const int64_t exams = count("Examen");
  ASSERT_TRUE(ImportLinkFile(db(), file_, settings_, {}).ok);
  const auto second = ImportLinkFile(db(), copy, settings_, {});
  EXPECT_TRUE(second.ok);
  EXPECT_TRUE(second.alreadyImported) << "the same bytes under another name";
  EXPECT_EQ(count("Examen"), exams + 1);
  EXPECT_FALSE(fs::exists(copy));

  WriteFile(link_ / "9_9.VDI", "PK damaged");
  const auto bad = ImportLinkFile(db(), link_ / "9_9.VDI", settings_, {});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.refusedTo, link_ / "refused" / "9_9.VDI");
  EXPECT_TRUE(FilesUnder(settings_.unpackRoot).empty());
}

// A failed import leaves none of its copies, and the staging folder of a killed import
// whose rows never went in is removed by the next start without placing anything.
TEST_P(LinkImportKilled, AFailedImportLeavesNoCopyAndNoStagingFolder) {
  ASSERT_OK(db().execute("DELETE FROM \"Patient\" WHERE \"PK_PAT\" = ?", {Value(patient_)}));
  const auto out = ImportLinkFile(db(), file_, settings_, {});
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("no patient"), std::string::npos) << out.error;
  EXPECT_TRUE(FilesUnder(there_ / "Movies").empty());
  EXPECT_TRUE(FilesUnder(there_ / "Mails").empty());
  EXPECT_TRUE(FilesUnder(settings_.unpackRoot).empty());
}

INSTANTIATE_PROGRAM_DB_TEST(LinkImportKilled);

}  // namespace
}  // namespace vard99::testing
