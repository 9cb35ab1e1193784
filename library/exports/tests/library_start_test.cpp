// VDInit and VDExit: their codes, what they create and open in which order, and
// what a failed start leaves behind.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/acquisition.h"
#include "exports/library_start.h"
#include "forms/message_box_window.h"
#include "forms/param_dyn_form.h"
#include "forms/param_pos_form.h"
#include "forms/progress_window.h"
#include "forms/tool_mes_window.h"
#include "maintenance/schema/scratch_tables.h"
#include "maintenance/schema/test_database.h"
#include "plates/coupling_thread.h"
#include "plates/plate_table.h"
#include "plates/posture/posture_plate.h"
#include "plates/posture_thread.h"
#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/ini.h"
#include "platform/tests/qt_test_app.h"
#include "settings/data_module.h"
#include "settings/display_options.h"
#include "settings/library_settings.h"
#include "settings/library_state.h"
#include "settings/processor_probe.h"
#include "settings/tests/library_home.h"
#include "simulators/posture_plate_peer.h"
#include "vardbox.h"

namespace vardbox {
namespace {

using platform::db::Database;
using platform::db::Engine;
using platform::db::Value;

constexpr const char* kAlias = "VARDTEST";
constexpr int32_t kHostFlags = 3;  // both parameter dialogs, the host's usual start
// An arbitrary handle that is not null, so that the tests can see in HostWnd whether VDInit took
// it over, and whether a refused second start left it alone.
VDWindow const kHostWindow = reinterpret_cast<VDWindow>(intptr_t{0x1234});

// A host folder with settings, a database on an alias and hooks that record each call.
class StartEnv {
 public:
  // Prepares everything VDInit reads: the alias, the settings file, the posture plate's state and
  // a widget application. When a server engine is not available it returns early with database
  // null and the reason in whyNot, so a test that takes its engine as a parameter must check
  // database before calling db() or Init.
  explicit StartEnv(Engine engine = Engine::Sqlite) {
    database = schema::TestDatabase::create(engine, true, &whyNot);
    if (!database) {
      // SQLite is always at hand; a missing server only skips the test.
      if (engine == Engine::Sqlite) throw std::runtime_error(whyNot);
      return;
    }
    database->writeAlias(kAlias, home.folder());
    // Later checks rest on these values: the simulated pressure plate makes a plain start answer
    // 1, PortComm=3 shows up as the posture plate's port number, and VisuRealTime=1 gives its port
    // immediate timeouts.
    home.write("Vardbox.ini",
               "[cpu]\noverlap=1\n[PLATE]\nInterface=USB\nNAME=LOVRA\nTransport=simulated\n"
               "[PlatePosturo]\nPortComm=3\nVisuRealTime=1\nTypePlate=1\n");
    ResetPosturePlate(HostFolder);  // the posture plate as the library's load leaves it
    platform::testing::qtApp();  // a widget host: the library makes its windows
  }

  // A model that this library does not open.
  void WithoutPressurePlate() {
    // The settings are read during the start, so this has to be called before Init, which then
    // answers -5 when nothing else fails.
    platform::IniFile(SettingsFilePath()).writeString("PLATE", "NAME", "ORNA");
  }

  ~StartEnv() {
    // A case that leaves the library started (a refused second start, a refused stop)
    // stops it here, while its database is still there: the next test starts afresh.
    Idle = true;
    ShutDown();
    // The threads halt the posture plate while its peer still answers.
    PostureThread.reset();
    CouplingThread.reset();
    // The posture plate is global and outlives this object, so it is put back to its loaded state
    // for the next case.
    ResetPosturePlate(HostFolder);
  }

  // The posture plate's port as postureOpen asks: the simulated plate, loaded for 2,
  // or a port that does not exist.
  void ArrangePosturePlate() {
    // Runs at each Init, so a test sets postureOpen beforehand. With 1 or 2 the settings name the
    // peer's device, with 2 also giving bad offsets; another value names a device path that does
    // not exist, and the open fails.
    posturePeer.SetBadOffsets(postureOpen == 2);
    const bool answers = postureOpen == 1 || postureOpen == 2;
    platform::IniFile(SettingsFilePath())
        .writeString("PlatePosturo", "PortDevice",
                     (answers ? posturePeer.devicePath() : home.folder() / "ttyNone").string());
  }

  // The library's windows that exist now.
  static std::vector<std::string> Forms() {
    // The order of the names is that of these checks, not the order in which the windows were
    // made. The list shows which windows exist and nothing more.
    std::vector<std::string> forms;
    if (ParamDynForm()) forms.push_back("TfmParamDyn");
    if (ParamPosForm()) forms.push_back("TfmParamPos");
    if (MsgBoxForm()) forms.push_back("TfmMsgBox");
    if (ToolMesForm()) forms.push_back("TfmToolMes");
    if (ProgressForm()) forms.push_back("TfmProgress");
    return forms;
  }
  // Addresses of the windows, null where there is none. Comparing two such lists shows that a call
  // neither made, freed nor replaced a window, which the names from Forms could not show.
  static std::vector<const void*> FormObjects() {
    return {ParamDynForm(), ParamPosForm(), MsgBoxForm(), ToolMesForm(), ProgressForm()};
  }
  Database& db() { return database->db(); }
  // The port is arranged first because VDInit itself opens the plates. The first argument is fixed
  // at 0, and the defaults give the usual start on the test alias.
  int32_t Init(int32_t flags = kHostFlags, const char* alias = kAlias) {
    ArrangePosturePlate();
    return VDInit(0, kHostWindow, alias, flags);
  }

  // Members are built from top to bottom and destroyed in reverse. The fake clock is therefore in
  // place before the others are made and goes last.
  platform::FakeClock clock;  // the plate's settle waits pass at once
  testing::LibraryHome home;
  std::string whyNot;  // when the database could not be made
  std::unique_ptr<schema::TestDatabase> database;
  simulators::PosturePlatePeer posturePeer{kPostureKindSerial};
  int32_t postureOpen = 0;  // 1 the posture plate opens, 2 it is loaded, other: no port
};

// The code a call gives in a forked child of this process.
int32_t InForkedChild(const std::function<int32_t()>& call) {
  const pid_t pid = fork();
  // The child leaves with _exit, so it runs no exit handlers and does not flush the buffers it
  // shares by copy with the test run. What the call changes stays in the child's memory; the
  // parent still sees a stopped library.
  if (pid == 0) _exit(static_cast<uint8_t>(call()));
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit status carries only eight bits. A code of -1 leaves the child as 255 and the cast to
  // int8_t makes it -1 again, so codes from -128 to 127 survive the trip.
  return static_cast<int8_t>(WEXITSTATUS(status));
}

TEST(LibraryStart, CodesOfStartAndStop) {
  // One scenario: run makes its calls and returns the code of the last one, then after checks the
  // state left behind while the environment still exists.
  struct Case {
    const char* name;
    std::function<int32_t(StartEnv&)> run;  // the code of its last call
    int32_t code;
    std::function<void(StartEnv&)> after;
  };
  // Used for negative codes as well: after -5 or -6 a plate is missing, but the library runs and
  // needs a VDExit.
  const auto started = [](StartEnv&) {
    EXPECT_FALSE(NotStarted);
    EXPECT_TRUE(DataModule);
    EXPECT_EQ(HostWnd, kHostWindow);
  };
  const auto stopped = [](StartEnv&) {
    EXPECT_TRUE(NotStarted);
    EXPECT_FALSE(DataModule);
  };
  // The sign of a code does not tell whether the library runs. In these cases 1, 2, -5 and -6 from
  // VDInit go with a running library and -3 with a stopped one, while -1 and -2 are refusals that
  // leave the state as it was.
  const Case cases[] = {
      {"a start with the plate open gives 1", [](StartEnv& e) { return e.Init(); }, 1, started},
      {"a start without the plate gives -5 and the library runs",
       [](StartEnv& e) {
         e.WithoutPressurePlate();
         return e.Init();
       },
       -5, started},
      {"a second VDInit gives -2 and changes nothing",
       [](StartEnv& e) {
         e.Init();
         const auto forms = StartEnv::FormObjects();
         TfmMain* module = DataModule.get();
         // The arguments differ from the first start on purpose: a null window and flag 4, posture
         // mode. Had the refused call taken either over, PostureMode or the host window checked
         // afterwards would show it.
         const int32_t code = VDInit(0, nullptr, kAlias, 4);
         EXPECT_EQ(StartEnv::FormObjects(), forms);
         EXPECT_EQ(DataModule.get(), module);
         EXPECT_FALSE(PostureMode);
         return code;
       },
       -2, started},
      {"VDInit in a forked child gives -1",
       [](StartEnv& e) { return InForkedChild([&e] { return e.Init(); }); }, -1, stopped},
      {"VDInit from a process other than the loader gives -1",
       [](StartEnv& e) {
         // Pretending that another process loaded the library reaches the same refusal as the
         // fork, but in this process, where the windows can be compared before and after.
         OwnerProcessId = getpid() + 1;
         const auto forms = StartEnv::FormObjects();
         const int32_t code = e.Init();
         EXPECT_EQ(StartEnv::FormObjects(), forms);
         return code;
       },
       -1, stopped},
      {"VDExit while not idle gives -1 and keeps everything",
       [](StartEnv& e) {
         e.Init();
         const auto forms = StartEnv::FormObjects();
         // A false Idle stands for an acquisition in progress. It is set back after the call so
         // that the state checks run on an idle library.
         Idle = false;
         const int32_t code = VDExit();
         Idle = true;
         EXPECT_EQ(StartEnv::FormObjects(), forms);
         EXPECT_TRUE(DataModule->TAcq.isOpen());
         return code;
       },
       -1, started},
      {"VDExit once the acquisition has ended gives 1",
       [](StartEnv& e) {
         e.Init();
         Idle = false;
         // This first call is refused. The refusal leaves nothing behind that would block the
         // second call, made once Idle is true again.
         VDExit();
         Idle = true;
         return VDExit();
       },
       1, stopped},
      {"VDExit before any VDInit gives 1", [](StartEnv&) { return VDExit(); }, 1, stopped},
      {"a second VDExit gives 1",
       [](StartEnv& e) {
         e.Init();
         VDExit();
         return VDExit();
       },
       1, stopped},
      {"after VDExit the library starts again",
       [](StartEnv& e) {
         e.Init();
         VDExit();
         return e.Init();
       },
       1, started},
      {"the posture plate's second status gives 2",
       [](StartEnv& e) {
         // Bad offsets do not stop the start: the plate counts as loaded, and the answer becomes 2
         // instead of 1.
         e.postureOpen = 2;
         return e.Init(kHostFlags | kFlagPosturePlate);
       },
       2, started},
      {"a posture plate that does not open gives -6",
       [](StartEnv& e) {
         e.postureOpen = 0;
         return e.Init(kHostFlags | kFlagPosturePlate);
       },
       -6, started},
      {"an open posture plate beside the pressure plate keeps the plate's code",
       [](StartEnv& e) {
         e.WithoutPressurePlate();
         // The posture plate opens, yet the answer stays -5: its success does not cover the
         // missing pressure plate.
         e.postureOpen = 1;
         return e.Init(kHostFlags | kFlagPosturePlate);
       },
       -5, started},
      {"posture mode with its plate open gives 1 without a pressure plate",
       [](StartEnv& e) {
         e.WithoutPressurePlate();
         e.postureOpen = 1;
         // The same missing pressure plate costs nothing here, because posture mode is judged by
         // its own plate.
         return e.Init(kFlagPostureMode);
       },
       1, started},
      {"an unknown alias gives -3 and the library stays stopped",
       [](StartEnv& e) { return e.Init(kHostFlags, "NOSUCHALIAS"); }, -3, stopped},
      {"a null alias gives -3", [](StartEnv& e) { return e.Init(kHostFlags, nullptr); }, -3,
       stopped},
      {"a missing table gives -3",
       [](StartEnv& e) {
         // The table is dropped after the environment has made the database and before the start
         // opens it, so the alias itself is still good.
         EXPECT_TRUE(e.db().dropTable("Norme").ok());
         return e.Init();
       },
       -3, stopped},
      {"a failure after the settings were read gives -3 and stops the library",
       [](StartEnv& e) {
         // A folder where the step store's file goes: the store cannot be made.
         std::filesystem::create_directories(e.home.folder() / kStepStoreFolder /
                                             kStepStoreFileName);
         // This start fails late, with dialogs and the reading thread already made, so the checks
         // below show that a failed start releases its own work.
         const int32_t code = e.Init();
         EXPECT_TRUE(StartEnv::Forms().empty()) << "the dialogs made before are freed";
         EXPECT_FALSE(CouplingThread) << "the reading thread is freed";
         return code;
       },
       -3, stopped},
      {"a failed start can be followed by a good one",
       [](StartEnv& e) {
         e.Init(kHostFlags, "NOSUCHALIAS");
         return e.Init();
       },
       1, started},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own environment. Its destructor stops a library that the case left
    // running, before the next case starts.
    StartEnv env;
    EXPECT_EQ(c.run(env), c.code);
    c.after(env);
  }
}

// A restart in one process is a clean start: what the first session set (the keys, the
// display options) is gone, and the next start is as the first was; the plate alone
// stays open until the library goes.
TEST(LibraryStart, ARestartStartsAsTheFirstStartDid) {
  StartEnv env;
  ASSERT_EQ(env.Init(), 1);
  // These values are read after the first start and before anything is changed; they are what the
  // second start has to give again.
  const int32_t threshold = VDGetConfiguration(40);
  const TDisplayOptions options = DisplayOptions;
  const int32_t model = PlateModelCode;
  const float drawPercent = CurrentAcqui->DrawPercent;
  ASSERT_EQ(ConnectedPlate.Model, TPlateModel::Lovra);
  ASSERT_EQ(VDSetConfiguration(40, 7), 1);
  // The keys are set without checking the answers; what counts is that the options differ
  // afterwards, which the comparison below makes sure of. Without that difference the equality
  // after the restart would prove nothing.
  for (uint16_t key = 0; key <= 28; ++key) VDSetConfiguration(key, 0);
  ASSERT_EQ(VDSetConfiguration(41, 300), 1);
  ASSERT_NE(std::memcmp(&DisplayOptions, &options, sizeof options), 0);

  ASSERT_EQ(VDExit(), 1);
  // VDExit frees the windows and closes the tables but keeps the pressure plate open, so the
  // second start meets a plate that is open already and must still answer 1.
  EXPECT_TRUE(ConnectedPlate.IsOpen);
  ASSERT_EQ(env.Init(), 1);
  EXPECT_EQ(VDGetConfiguration(40), threshold);
  EXPECT_EQ(std::memcmp(&DisplayOptions, &options, sizeof options), 0);
  EXPECT_EQ(PlateModelCode, model);
  EXPECT_EQ(CurrentAcqui->DrawPercent, drawPercent);
  EXPECT_EQ(ConnectedPlate.Model, TPlateModel::Lovra);
  EXPECT_EQ(VDExit(), 1);
}

TEST(LibraryStart, CreatesAndReleasesInOrder) {
  StartEnv env;
  ASSERT_EQ(env.Init(kHostFlags), 1);
  EXPECT_EQ(StartEnv::Forms(), (std::vector<std::string>{"TfmParamDyn", "TfmParamPos", "TfmMsgBox",
                                                         "TfmToolMes", "TfmProgress"}));
  EXPECT_TRUE(CouplingThread);
  EXPECT_FALSE(PostureThread);
  EXPECT_EQ(CurrentAcqui->LineHeight, 0.5f);
  EXPECT_FALSE(CurrentAcqui->LeftFootPicture);
  // Slots are numbered from 1. Outside posture mode four channels are in use, so slots 1 to 4 have
  // both streams and the slots above stay null.
  for (int slot = 1; slot <= kMaxChannelSlots; ++slot) {
    EXPECT_EQ(CurrentAcqui->ChannelRaw[slot] != nullptr, slot <= 4) << slot;
    EXPECT_EQ(CurrentAcqui->ChannelFiltered[slot] != nullptr, slot <= 4) << slot;
  }
  ASSERT_EQ(VDExit(), 1);
  EXPECT_TRUE(StartEnv::Forms().empty());
  EXPECT_FALSE(CouplingThread);
}

TEST(LibraryStart, PostureModeOpensThePosturePlateAndReleasesTheFootPictures) {
  StartEnv env;
  env.postureOpen = 1;
  ASSERT_EQ(env.Init(kFlagPostureMode), 1);
  EXPECT_EQ(StartEnv::Forms(), (std::vector<std::string>{"TfmMsgBox", "TfmProgress"}))
      << "no tools window in posture mode";
  EXPECT_TRUE(PostureThread);
  EXPECT_FALSE(CouplingThread);
  EXPECT_TRUE(PosturePlate.Enabled);
  EXPECT_EQ(PosturePlate.PortNumber, 3);
  EXPECT_TRUE(PosturePlate.IsOpen);
  // This follows from VisuRealTime=1 in the settings written by StartEnv.
  EXPECT_TRUE(PosturePlate.Port.timeouts().immediate) << "the link of the real-time display";
  EXPECT_EQ(env.posturePeer.Commands().back(), "AU") << "offsets measured";
  EXPECT_TRUE(CurrentAcqui->LeftFootPicture);
  EXPECT_TRUE(CurrentAcqui->RightFootPicture);
  // Posture mode uses the highest channel slot as well, which stays null in the usual start.
  EXPECT_TRUE(CurrentAcqui->ChannelRaw[kMaxChannelSlots]);
  ASSERT_EQ(VDExit(), 1);
  EXPECT_TRUE(StartEnv::Forms().empty());
  EXPECT_FALSE(PostureThread);
  EXPECT_FALSE(PosturePlate.IsOpen) << "freeing the thread closes the posture plate's port";
  // Unlike the usual start, posture mode made the two foot pictures, so the stop has to free them
  // too.
  EXPECT_FALSE(CurrentAcqui->LeftFootPicture);
  EXPECT_FALSE(CurrentAcqui->RightFootPicture);
}

TEST(LibraryStart, FlagsSetTheModeAndTheShapeOfThePostureFrames) {
  struct Case {
    int32_t flags;
    bool postureMode, posturePlate, paramDyn, paramPos;
    uint8_t pairs, channels, offset;
  };
  // Flags 4 and 1024 choose posture mode and the posture plate: 1027 is 1024 + 3. The value 763 is
  // 3 + 8 + 16 + 32 + 64 + 128 + 512, without 4 or 1024, and must give the same as 3. Posture mode
  // alone changes the frame, from 4 pairs and 4 channels at offset 6 to 1 pair and 8 channels at
  // offset 0.
  const Case cases[] = {
      {3, false, false, true, true, 4, 4, 6},   {1027, false, true, true, true, 4, 4, 6},
      {763, false, false, true, true, 4, 4, 6},  // bits 3 to 9 have no effect
      {4, true, false, false, false, 1, 8, 0},  {0, false, false, false, false, 4, 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    StartEnv env;
    env.postureOpen = 1;
    // The answer is not checked here because only the globals derived from the flags matter. Flag
    // 4 leaves PosturePlatePresent false even though its plate opens.
    env.Init(c.flags);
    EXPECT_EQ(PostureMode, c.postureMode);
    EXPECT_EQ(PosturePlatePresent, c.posturePlate);
    EXPECT_EQ(HasParamDyn, c.paramDyn);
    EXPECT_EQ(HasParamPos, c.paramPos);
    EXPECT_EQ(PairsPerFrame, c.pairs);
    EXPECT_EQ(ChannelSlots, c.channels);
    EXPECT_EQ(PostureSampleOffset, c.offset);
  }
}

class LibraryStartOn : public ::testing::TestWithParam<Engine> {};

TEST_P(LibraryStartOn, OpensTheTablesOnTheAliasAndReadsOnlyReferenceRowsOfTypeZero) {
  StartEnv env(GetParam());
  // The check comes before any use of the database, since db() dereferences a pointer that is null
  // when the server could not be reached.
  if (!env.database) GTEST_SKIP() << env.whyNot;
  // The names are quoted because PostgreSQL folds unquoted identifiers to lower case and would not
  // find these tables and columns.
  const std::string insert = "INSERT INTO " + Database::quote("RefValue") + " (" +
                             Database::quote("Type") + ", " + Database::quote("MinVal") +
                             ") VALUES (?, ?)";
  // Of the four rows with types 0, 1, 0 and 2, two have type 0, and the open reference table must
  // count just those 2.
  for (const int type : {0, 1, 0, 2}) ASSERT_TRUE(env.db().execute(insert, {type, 1.0}).ok());
  ASSERT_EQ(env.Init(), 1);
  EXPECT_TRUE(DataModule->TAcq.isOpen());
  EXPECT_TRUE(DataModule->TPosturo.isOpen());
  EXPECT_TRUE(DataModule->TPla.isOpen());
  EXPECT_TRUE(DataModule->tNorm.isOpen());
  EXPECT_TRUE(DataModule->tTmpStep.isOpen());
  ASSERT_TRUE(DataModule->TRef.isOpen());
  EXPECT_EQ(DataModule->TRef.recordCount(), 2);
  EXPECT_EQ(DataModule->TPla.recordCount(), 14);
  EXPECT_EQ(VDExit(), 1);
  EXPECT_FALSE(DataModule);
}

// The engine's name becomes part of the test name, so a run can be filtered by engine and a
// skipped one is easy to recognise.
INSTANTIATE_TEST_SUITE_P(Engines, LibraryStartOn,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return std::string(schema::engineName(info.param));
                         });

// Puts one step in the workstation's step store.
void StoreOneStep(const std::filesystem::path& folder) {
  // The folder has to exist before the file can be made. The connection is local and gone before
  // the library starts on the same file.
  std::filesystem::create_directories(folder);
  const auto file = folder / kStepStoreFileName;
  ASSERT_TRUE(schema::createTmpStep(file).ok());
  Database steps;
  ASSERT_TRUE(steps.openSqlite(file).ok());
  ASSERT_TRUE(steps
                  .execute("INSERT INTO " + Database::quote("TmpStep") + " (" +
                               Database::quote("NbImages") + ", " + Database::quote("Pied") +
                               ") VALUES (?, ?)",
                           {3, 1})
                  .ok());
}

int StoredSteps(const std::filesystem::path& folder) {
  Database steps;
  platform::db::ResultSet rows;
  EXPECT_TRUE(steps.openSqlite(folder / kStepStoreFileName).ok());
  EXPECT_TRUE(steps.query("SELECT COUNT(*) FROM " + Database::quote("TmpStep"), {}, &rows).ok());
  // An answer without rows gives -1, which no count can be, so a failed query is not mistaken for
  // an empty store.
  return rows.rows.empty() ? -1 : rows.rows[0][0].asInt();
}

TEST(LibraryStart, EmptiesTheStepStoreBesideTheHost) {
  StartEnv env;
  const auto folder = env.home.folder() / "Data";
  StoreOneStep(folder);
  ASSERT_EQ(env.Init(), 1);
  // The store is checked twice: through the library's own open table and through a separate
  // connection to the file, so a filter on the table could not pass for an emptied store.
  EXPECT_EQ(DataModule->tTmpStep.recordCount(), 0);
  EXPECT_EQ(StoredSteps(folder), 0);
}

TEST(LibraryStart, CreatesTheStepStoreWhenItIsMissing) {
  StartEnv env;
  ASSERT_EQ(env.Init(), 1);
  EXPECT_TRUE(std::filesystem::exists(env.home.folder() / "Data" / kStepStoreFileName));
}

TEST(LibraryStart, PostureModeLeavesTheStepStoreAlone) {
  StartEnv env;
  const auto folder = env.home.folder() / "Data";
  StoreOneStep(folder);
  env.postureOpen = 1;
  ASSERT_EQ(env.Init(kFlagPostureMode), 1);
  // Posture mode does not open the step table, and the step put in beforehand has to survive the
  // start.
  EXPECT_FALSE(DataModule->tTmpStep.isOpen());
  EXPECT_EQ(StoredSteps(folder), 1);
}

TEST(LibraryStart, TheAliasWithoutPostureRecordsNeitherOpensNorNeedsThem) {
  StartEnv env;
  // The second alias leads to the same database, so after the Posturo table is dropped only the
  // alias name differs between the two starts.
  ASSERT_TRUE(env.database->writeAlias("REZERUZO", env.home.folder()));
  ASSERT_TRUE(env.db().dropTable("Posturo").ok());
  EXPECT_EQ(env.Init(kHostFlags), -3) << "another alias needs the posture records";

  // This start also follows a failed one in the same process, so the -3 above must have left
  // nothing that blocks it.
  ASSERT_EQ(env.Init(kHostFlags, "REZERUZO"), 1);
  EXPECT_FALSE(DataModule->TPosturo.isOpen());
  EXPECT_NE(ToolMesForm(), nullptr);
  EXPECT_FALSE(CurrentAcqui->ChannelRaw[1]) << "no posture records, no channel streams";
}

TEST(LibraryStart, ReadsTheSettingsAndRunsTheProcessorProbe) {
  StartEnv env;
  env.home.write("Vardbox.ini",
                 "[PLATE]\nInterface=USB\nNAME=kelmo2\nzpdFilter=12\nTransport=simulated\n");
  ASSERT_EQ(env.Init(), 1);
  // A lower-case kelmo2 in the settings ends up as the model name LOVRA: the name is translated at
  // the start, not taken over as written.
  EXPECT_EQ(PlateModelName, "LOVRA");
  EXPECT_EQ(SensorThreshold, 12);
  EXPECT_NE(MsgStartAcquisition, 0u);
  // Whether the processor is known depends on the machine running the test, so the setting is
  // checked only then. The text written above has no read_timeout, so a value read back was put
  // there by the start.
  if (ChooseReadingMode(ReadProcessorIdentity()).known) {
    EXPECT_EQ(platform::IniFile(SettingsFilePath()).readString("cpu", "read_timeout"), "5");
  }
}

}  // namespace
}  // namespace vardbox
