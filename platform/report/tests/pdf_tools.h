// What a PDF holds, read back by poppler's command-line tools, and the one
// QApplication of the report tests.
#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

namespace platform::report::testing {

inline QApplication& reportApp() {
  static int argc = 1;
  static char name[] = "report_tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);  // never torn down
  return *app;
}

inline QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(60000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of page `page` (1-based), or of every page when 0, in reading order.
inline QString pdfText(const QString& path, int page = 0) {
  QStringList arguments;
  if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  return run("pdftotext", arguments << path << "-");
}

inline int pdfPageCount(const QString& path) {
  const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The document title a reader shows; empty when there is none.
inline QString pdfTitle(const QString& path) {
  const auto match =
      QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption)
          .match(run("pdfinfo", {path}));
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The size of the first page in millimetres.
inline QSizeF pdfPageSizeMm(const QString& path) {
  const auto match =
      QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(run("pdfinfo", {path}));
  if (!match.hasMatch()) return {};
  return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) * 25.4 / 72;
}

// Page `page` (1-based) drawn at `dpi` by pdftoppm.
inline QImage pdfPageImage(const QString& path, int page, int dpi) {
  QTemporaryDir folder;
  const QString prefix = folder.filePath("page");
  run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l",
                   QString::number(page), "-singlefile", "-png", path, prefix});
  return QImage(prefix + ".png");
}

}  // namespace platform::report::testing
