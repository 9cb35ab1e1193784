// Turns a report and its rows into pages of placed components: bands stretched by
// their content, moved to the next page when they no longer fit, split by lines
// when taller than a page.
#pragma once

#include <QRectF>
#include <QStringList>
#include <vector>

namespace platform::report {

class Component;
class Report;

// One component, or one line of a stretching text, at its place on the page (units).
struct PlacedItem {
  const Component* component = nullptr;
  QRectF rect;
  QStringList lines;
};

struct Page {
  std::vector<PlacedItem> items;  // in drawing order
};

class Pager {
 public:
  static std::vector<Page> build(Report& report);
  // Keeps the report's page number current for the text handlers.
  static void setPageNumber(Report& report, int pageNumber);
};

}  // namespace platform::report
