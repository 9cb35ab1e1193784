// Printing a letter: straight to the printer under the application's title, or, with the
// preview option, each page as a picture of the report ppCourrier in the preview window.
#pragma once

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/record_source.h"
#include "platform/report/report.h"

class QTextDocument;
class QWidget;

namespace vard99 {

struct Configuration;

// The pages of the letter laid out at the editor's width, a page as high as an A4 sheet
// is for that width (1140 / 807), drawn at `scale` times that size.
std::vector<QImage> LetterPages(const QTextDocument& letter, int width, int scale = 2);
// The report ppCourrier over the pictures of the pages, one a page, with its rows.
struct LetterReport {
  std::unique_ptr<platform::report::Report> report;
  std::unique_ptr<platform::report::RecordSource> rows;
};
// Null report with `error` set when the layout cannot be read.
LetterReport MakeLetterReport(const std::vector<QImage>& pages, QString* error = nullptr);
// Prints the letter, or previews it when the settings ask for a preview.
void PrintLetter(const Configuration& config, const QTextDocument& letter, int editorWidth,
                 QWidget* owner);

}  // namespace vard99
