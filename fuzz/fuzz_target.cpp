// One libFuzzer target; FUZZ_READER names the reader it drives.
#include <QCoreApplication>
#include <QGuiApplication>

#include "fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers use Qt's text and XML classes, as in the programs; the letter's reader
  // its text documents and pictures, on the offscreen platform.
  static int argc = 1;
  static char name[] = "vard_fuzz";
  static char* argv[] = {name, nullptr};
#ifdef FUZZ_GUI
  static QGuiApplication app(argc, argv);
#else
  static QCoreApplication app(argc, argv);
#endif
  static const vard_fuzz::Reader reader = vard_fuzz::readerNamed(FUZZ_READER);
  reader(std::span<const uint8_t>(data, size));
  return 0;
}
