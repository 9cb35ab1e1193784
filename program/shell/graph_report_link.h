// The graph report of the report module, as the graph page reaches it to print its two
// charts: the report module gives its routines here when it builds the report. Until
// then nothing is filled and the graph page's print button stays hidden.
#pragma once

#include <functional>

class QWidget;

namespace vard99 {

struct GraphReportLink {
  // Fills the graph report from the page's charts as they are drawn now; false when
  // nothing was prepared.
  std::function<bool(QWidget* graphPage)> prepare;
  // Prints the prepared report, or previews it when the settings ask for a preview.
  std::function<void(QWidget* owner)> printOrPreview;
};

void SetGraphReportLink(GraphReportLink link);
const GraphReportLink& CurrentGraphReportLink();
// The report can be filled.
bool GraphReportReady();

}  // namespace vard99
