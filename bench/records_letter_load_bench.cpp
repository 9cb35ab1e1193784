// A letter loaded into the editor as the letters list loads it: read from its file into a
// document that is not shown, given to a text editor and shown at its top. Four shapes of
// letter (one long word, many short paragraphs, list paragraphs, a table), each of 1 MB and
// of 8 MB. Printed as "<shape>: 8 MB / 1 MB = <ratio>" (goal: at most 10, the time growing
// with the size and not faster) and the 1 MB letter's time in seconds (goal: under 1).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ratio_reporter.h"
#include "records/letter_files.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMegabyte = size_t{1} << 20;
const char* const kShapes[] = {"word", "paragraphs", "list", "table"};

// A letter of the shape, of at least `size` bytes, as LibreOffice writes it.
std::string Letter(const std::string& shape, size_t size) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}"
      "{\\f1\\fnil Symbol;}}\n\\paperw11906\\paperh16838\\margl1134\\margr1134\n";
  rtf.reserve(size + 256);
  if (shape == "word") {
    rtf += "\\pard\\plain ";
    rtf.append(size, 'a');
  } else if (shape == "paragraphs") {
    while (rtf.size() < size) rtf += "\\pard\\plain Semelles \\'e0 revoir.\\par\n";
  } else if (shape == "list") {
    while (rtf.size() < size)
      rtf +=
          "\\pard\\plain{\\listtext\\pard\\plain \\f1 \\'b7\\tab}\\ilvl0\\ls1 \\li720\\fi-360 "
          "contr\\'f4le\\par\n";
  } else {
    while (rtf.size() < size)
      rtf +=
          "\\trowd\\trgaph108\\cellx3213\\cellx6425\\cellx9638\n\\pard\\plain\\intbl Gauche\\cell"
          "\\pard\\plain\\intbl 52,3 %\\cell\\pard\\plain\\intbl 98 cm\\'b2\\cell\\row\n";
    rtf += "\\pard\\plain Fin.\\par\n";
  }
  rtf += "}\n";
  return rtf;
}

class Letters {
 public:
  Letters() {
    for (const char* shape : kShapes)
      for (size_t megabytes : {1, 8}) {
        const fs::path file = File(shape, megabytes);
        std::ofstream(file, std::ios::binary) << Letter(shape, megabytes * kMegabyte);
      }
    editor_.resize(800, 600);
    editor_.show();
  }
  fs::path File(const std::string& shape, size_t megabytes) const {
    return fs::path(dir_.path().toStdString()) / (shape + std::to_string(megabytes) + ".rtf");
  }
  // Read, given to the editor, and its top drawn.
  void Load(const fs::path& file) {
    auto* doc = new QTextDocument(&editor_);
    doc->setDefaultFont(editor_.document()->defaultFont());
    if (vard99::LoadLetterFile(file, *doc) != vard99::LetterLoad::Loaded) std::abort();
    editor_.setDocument(doc);
    editor_.moveCursor(QTextCursor::Start);
    (void)editor_.viewport()->grab();
  }

 private:
  QTemporaryDir dir_;
  QTextEdit editor_;
};

Letters* letters = nullptr;

void BM_Load(benchmark::State& state, const std::string& shape, size_t megabytes) {
  const fs::path file = letters->File(shape, megabytes);
  for (auto _ : state) letters->Load(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  letters = new Letters;
  for (const char* shape : kShapes)
    for (size_t megabytes : {1, 8})
      benchmark::RegisterBenchmark(
          (std::string("BM_Load/") + shape + "/" + std::to_string(megabytes)).c_str(), BM_Load,
          std::string(shape), megabytes)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  bench::Times times;
  if (!bench::RunAll(&argc, argv, &times, 3)) return 1;
  for (const char* shape : kShapes) {
    const std::string one = std::string("BM_Load/") + shape + "/1";
    const std::string eight = std::string("BM_Load/") + shape + "/8";
    const std::string label = std::string(shape) + ": 8 MB / 1 MB";
    bench::PrintRatio(times, eight.c_str(), one.c_str(), label.c_str());
    if (const auto t = times.find(one); t != times.end())
      std::printf("%s: 1 MB shown in %.3f s\n", shape, t->second / 1000.0);
  }
  delete letters;
  return 0;
}
