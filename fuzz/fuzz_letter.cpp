// The letter editor's rich-text reader under the fuzz inputs: read, written, read again.
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_inputs.h"
#include "records/rtf_reader.h"
#include "records/rtf_writer.h"

namespace vard_fuzz {

namespace {

QByteArray ReadAndWrite(const QByteArray& rtf, QString* text) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  vard99::ReadRtf(rtf, cursor);
  *text = doc.toPlainText();
  return vard99::WriteRtf(doc);
}

}  // namespace

void readRtfLetter(std::span<const uint8_t> input) {
  const QByteArray rtf(reinterpret_cast<const char*>(input.data()),
                       static_cast<qsizetype>(input.size()));
  QString first, second, third;
  const QByteArray written = ReadAndWrite(rtf, &first);
  const QByteArray again = ReadAndWrite(written, &second);
  // VARD_FUZZ_DUMP=1 shows what was written, to see why a crash file fails.
  if (qEnvironmentVariableIsSet("VARD_FUZZ_DUMP"))
    std::fprintf(stderr, "%s\n----\n%s\n", written.constData(), again.constData());
  // What the editor writes it reads back the same: the text, and then the file itself.
  if (second != first) {
    std::fprintf(stderr, "the text read back differs from the text read:\n[%s]\n[%s]\n",
                 qPrintable(first.left(2000)), qPrintable(second.left(2000)));
    std::abort();
  }
  (void)ReadAndWrite(again, &third);
  if (third != second) {
    std::fprintf(stderr, "the text read a third time differs\n");
    std::abort();
  }
}

}  // namespace vard_fuzz
