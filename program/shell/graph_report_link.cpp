/*
 * Keeps a single link for the whole program, empty until set; a later set replaces both routines,
 * and readiness looks only at prepare.
 */
#include "shell/graph_report_link.h"

#include <utility>

namespace vard99 {

namespace {

GraphReportLink& Link() {
  static GraphReportLink link;
  return link;
}

}  // namespace

void SetGraphReportLink(GraphReportLink link) {
  Link() = std::move(link);
}

const GraphReportLink& CurrentGraphReportLink() {
  return Link();
}

bool GraphReportReady() {
  return static_cast<bool>(Link().prepare);
}

}  // namespace vard99
