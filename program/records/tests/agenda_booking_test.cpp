// A practitioner's time booked once only: the overlap rule, and two workstations on one
// database that book the same slot at the same moment.
#include "records/agenda_booking.h"

#include <gtest/gtest.h>

#include <QTime>
#include <atomic>
#include <chrono>
#include <thread>

#include "shell/tests/program_db_fixture.h"

namespace vard99 {
namespace {

namespace db = platform::db;

// Checks that a practitioner's time is taken once, first with BookingsOverlap on plain minute
// numbers, then with CheckBookingFree against rdv rows. The fixture's Book runs the check and the
// insert on one connection, so its caller opens a transaction beforehand and commits it
// afterwards. The concurrency test keeps one transaction open while a thread books through a
// second connection, and reads that thread's plain results after joining it. The last test sets up
// rows that must not count and also calls the check with no transaction open.
TEST(AgendaBookingTest, OverlapsShareAMinute) {
  // Times are minutes since midnight and an end is exclusive: 570 + 30 = 600 meets a start at 600
  // without overlap, while 570 + 60 = 630 runs past it.
  const struct {
    int start, duree, otherStart, otherDuree;
    bool overlap;
  } cases[] = {
      {570, 30, 600, 30, false},  // 09:30-10:00 beside 10:00-10:30
      {570, 60, 600, 30, true},   // 09:30-10:30 over 10:00
      {600, 30, 570, 30, false},  // after 09:30-10:00
      {600, 30, 540, 90, true},   // inside 09:00-10:30
      {540, 180, 600, 15, true},  // around
      {600, 0, 600, 30, true},    // no length still holds its minute
      {630, 0, 600, 30, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BookingsOverlap(c.start, c.duree, c.otherStart, c.otherDuree), c.overlap)
        << c.start << "+" << c.duree << " / " << c.otherStart << "+" << c.otherDuree;
}

class AgendaBookingDbTest : public ProgramDbTest {
 protected:
  void SetUp() override {
    ProgramDbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so without this
    // test the rows would be added to a fixture that is not ready.
    if (IsSkipped() || HasFatalFailure()) return;
    user_ = add("Users", {{"NOM", "MARTIN"}});
    patient_ = add("Patient", {{"NOM", "DUPONT"}, {"PRENOM", "Jean"}});
  }
  // A taken slot is not an error: the status stays ok, *free is false and no row is written.
  // Callers must therefore look at both.
  db::Status Book(db::Database& base, int start, int duree, bool* free) {
    // An own key of -1 means the booking has no row yet, so no stored row is left out of the
    // comparison.
    Booking booking{static_cast<int32_t>(user_), kDay, start, duree, -1};
    db::Status s = CheckBookingFree(base, booking, free);
    if (s && *free)
      s = base.execute(
          "INSERT INTO \"rdv\" (\"Fk_pat\", \"Fk_use\", \"Date_rdv\", \"Heure_rdv\", \"Duree\", "
          "\"Objet\", \"Lieu\", \"Statut\") VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
          {db::Value(patient_), db::Value(user_), db::Value(kDay),
           db::Value(QTime(start / 60, start % 60)), db::Value(int64_t{duree})});
    return s;
  }

  const QDate kDay{2026, 12, 16};
  int64_t user_ = 0, patient_ = 0;
};

TEST_P(AgendaBookingDbTest, TwoWorkstationsBookingOneSlotTogetherStoreItOnce) {
  db::Database second;
  // The other workstation needs its own connection, because the two transactions must be open at
  // the same time.
  ASSERT_OK(second.open(fresh().alias()));
  bool firstFree = false;
  db::Transaction first(db());
  ASSERT_OK(first.status());
  ASSERT_OK(Book(db(), 570, 60, &firstFree));
  EXPECT_TRUE(firstFree);

  // The second workstation books 10:00 while the first has not committed 09:30-10:30 yet:
  // it waits for the first and then finds the slot taken.
  std::atomic<bool> done{false};
  bool secondFree = true;
  db::Status secondStatus;
  // The lambda writes secondFree and secondStatus without a lock, so they may be read only after
  // join(); done is atomic because it is read while the thread runs.
  std::thread other([&] {
    db::Transaction t(second);
    secondStatus = t.status();
    if (secondStatus) secondStatus = Book(second, 600, 30, &secondFree);
    if (secondStatus) secondStatus = t.commit();
    done = true;
  });
  // Gives the thread time to reach the slot held by the first transaction; done must still be
  // false then.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load());
  // An expectation rather than an assertion: returning here would destroy a thread that was not
  // joined, which ends the whole process.
  EXPECT_OK(first.commit());
  other.join();
  EXPECT_OK(secondStatus);
  EXPECT_FALSE(secondFree);
  EXPECT_EQ(count("rdv"), 1);

  // Outside the first's time the second books.
  db::Transaction later(second);
  ASSERT_OK(later.status());
  // 630 is 570 + 60, the minute the first booking ends, so the two touch without overlapping.
  ASSERT_OK(Book(second, 630, 30, &secondFree));
  EXPECT_TRUE(secondFree);
  ASSERT_OK(later.commit());
  EXPECT_EQ(count("rdv"), 2);
}

TEST_P(AgendaBookingDbTest, TheRowBeingChangedAndOtherDaysOrPractitionersDoNotCount) {
  const int64_t own = add("rdv", {{"Fk_pat", patient_},
                                  {"Fk_use", user_},
                                  {"Date_rdv", kDay},
                                  {"Heure_rdv", QTime(9, 0)},
                                  {"Duree", 60},
                                  {"Objet", 0},
                                  {"Lieu", 0},
                                  {"Statut", 0}});
  add("rdv", {{"Fk_pat", patient_},
              {"Fk_use", user_ + 1000},
              {"Date_rdv", kDay},
              {"Heure_rdv", QTime(10, 0)},
              {"Duree", 60},
              {"Objet", 0},
              {"Lieu", 0},
              {"Statut", 0}});
  add("rdv", {{"Fk_pat", patient_},
              {"Fk_use", user_},
              {"Date_rdv", kDay.addDays(1)},
              {"Heure_rdv", QTime(10, 0)},
              {"Duree", 60},
              {"Objet", 0},
              {"Lieu", 0},
              {"Statut", 0}});
  const struct {
    int start, duree;
    int32_t ownKey;
    bool free;
  } cases[] = {
      {540, 90, static_cast<int32_t>(own), true},  // its own row lengthened
      {540, 30, -1, false},                        // a new one over it
      {600, 60, -1, true},                         // beside it; the others elsewhere
  };
  for (const auto& c : cases) {
    // The transaction ends with the loop pass and is not committed, so the cases do not build on
    // one another.
    db::Transaction t(db());
    ASSERT_OK(t.status());
    // Starts as the opposite of the expected answer, so a check that leaves the flag alone fails
    // the case.
    bool free = !c.free;
    ASSERT_OK(CheckBookingFree(
        db(), {static_cast<int32_t>(user_), kDay, c.start, c.duree, c.ownKey}, &free));
    EXPECT_EQ(free, c.free) << c.start << "+" << c.duree;
  }
  // Outside a transaction nothing could hold it: refused.
  bool free = true;
  // 700 to 730 meets none of the stored rows, so the refusal can come only from the missing
  // transaction. The flag must turn false too, for callers that look at nothing else.
  EXPECT_FALSE(
      CheckBookingFree(db(), {static_cast<int32_t>(user_), kDay, 700, 30, -1}, &free).ok());
  EXPECT_FALSE(free);
}

INSTANTIATE_PROGRAM_DB_TEST(AgendaBookingDbTest);

}  // namespace
}  // namespace vard99
