// The program's start to its main window on a demo home (a standard plate edition on
// the simulated LOVRA plate, a SQLite database made at the first start), in wall time
// from the process's start, against the floor of the same start on a home whose settings
// name no plate. Printed as "start to the main window = <ms> ms" (goal at most 1500) and
// "start / start without the plate = <ratio>".
//
// Each start is a process of its own, this program run again with "--start": it
// starts the program's application exactly as vard99 does and says when the main window
// is shown and the event loop has come back to it. The home is an English one: nobody
// answers a login here (a French installation asks one first). A plate that is not
// there is told in a message, which nobody reads here either.
#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "main_window/program_parts.h"
#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/event_guard.h"
#include "shell/vard_application.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kStartArgument = "--start";
constexpr const char* kShownLine = "main window shown";
constexpr int kDefaultRounds = 5;
constexpr int kStartTimeoutMs = 60000;
constexpr double kGoalMs = 1500;

// --- The start itself, in its own process ---

// Notes the first showing of the main window and ends the program once the event loop
// has come back to it, the window usable.
class MainWindowWatch : public QObject {
 public:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Show &&
        object->objectName() == QStringLiteral("fmVardMain")) {
      seen_ = true;
      QTimer::singleShot(0, [] {
        std::printf("%s\n", kShownLine);
        std::fflush(stdout);
        QApplication::exit(0);
      });
    }
    return false;
  }

 private:
  bool seen_ = false;
};

// The home comes in VARD_HOME, which the library reads as it loads.
int StartProgram() {
  platform::ScriptedResponder nobody;
  platform::setResponderForTests(&nobody);
  int argc = 1;
  char name[] = "vard99";
  char* argv[] = {name, nullptr};
  // As vard99's own start.
  vard99::GuardedApplication app(argc, argv);
  std::error_code ec;
  fs::current_path(platform::homeFolder(), ec);
  MainWindowWatch watch;
  app.installEventFilter(&watch);
  // As main(): the program object with the program's windows first, then the configuration.
  vard99::VardApplication program(vard99::Config(), vard99::ProgramParts());
  vard99::InitializeConfiguration();
  const int code = program.Run();
  platform::setResponderForTests(nullptr);
  return code;
}

// --- The measuring process ---

void Write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The demo home's files, in an English installation; `plate` names the plate or none.
void LayOutHome(const fs::path& home, const fs::path& bin, const std::string& plate) {
  fs::create_directories(home);
  Write(home / "kostra.ini", "[Main]\r\nLanguage=9\r\nCreateAlias=1\r\nOneShot=1\r\n");
  Write(home / "Vardbox.ini",
        "[PLATE]\r\nInterface=USB\r\nName=" + plate + "\r\nTransport=simulated\r\n");
  std::error_code ec;
  fs::copy_file(bin / "vard_podo.png", home / "vard_podo.png",
                fs::copy_options::overwrite_existing, ec);
}

// Milliseconds from the process's start to its word that the main window is shown;
// negative when it never came.
double TimeOneStart(const fs::path& self, const fs::path& home,
                    QProcessEnvironment environment) {
  QProcess process;
  environment.insert("VARD_HOME", QString::fromStdString(home.string()));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const Clock::time_point started = Clock::now();
  process.start(QString::fromStdString(self.string()), {QString::fromLatin1(kStartArgument)});
  double ms = -1;
  std::string out;
  while (process.waitForReadyRead(kStartTimeoutMs)) {
    out += process.readAllStandardOutput().toStdString();
    if (out.find(kShownLine) != std::string::npos) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      break;
    }
  }
  if (!process.waitForFinished(kStartTimeoutMs)) process.kill();
  return ms;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

int Measure(int rounds) {
  const fs::path self = platform::executableFolder() / "start_main_window_bench";
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  const fs::path top = folder.path().toStdString();
  const fs::path withPlate = top / "demo-home";
  const fs::path withoutPlate = top / "home-without-plate";
  LayOutHome(withPlate, platform::executableFolder(), "LOVRA");
  LayOutHome(withoutPlate, platform::executableFolder(), "");
  // The bus and the single-instance lock of these starts stay theirs.
  const fs::path runtime = top / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  environment.remove("VARD_SCREENSHOTS");

  std::printf("load average before: %s\n", LoadAverage().c_str());
  // The first start of each home makes its database; it is not counted.
  for (const fs::path& home : {withPlate, withoutPlate}) {
    if (TimeOneStart(self, home, environment) < 0) {
      std::fprintf(stderr, "the program did not show its main window on %s\n", home.c_str());
      return 1;
    }
  }
  std::vector<double> starts, floors;
  for (int round = 0; round < rounds; ++round) {
    const double start = TimeOneStart(self, withPlate, environment);
    const double floor = TimeOneStart(self, withoutPlate, environment);
    if (start < 0 || floor < 0) return 1;
    starts.push_back(start);
    floors.push_back(floor);
    std::printf("round %d: start %.0f ms, without the plate %.0f ms\n", round + 1, start, floor);
  }
  std::printf("load average after: %s\n", LoadAverage().c_str());
  const double start = Median(starts);
  const double floor = Median(floors);
  std::printf("start to the main window = %.0f ms (goal at most %.0f)\n", start, kGoalMs);
  std::printf("start without the plate = %.0f ms\n", floor);
  std::printf("start / start without the plate = %.2f\n", start / floor);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == kStartArgument) return StartProgram();
  const int rounds = argc == 2 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
  int qtArgc = 1;
  QCoreApplication app(qtArgc, argv);
  return Measure(rounds);
}
