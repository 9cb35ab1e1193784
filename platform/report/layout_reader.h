// Reads a report layout: one XML file per report, which may include shared fragments.
//
//   <report name="ppList" paper="A4|A3|Letter|custom" width="mm" height="mm"
//           orientation="portrait|landscape" margins="left top right bottom (mm)" pageLimit="0">
//     <include file="common_header.xml"/>          (a <fragment> of bands)
//     <band kind="pageHeader|title|detail|summary|pageFooter" height="units" visible="1">
//       <include file="patient_block.xml"/>        (a <fragment> of components)
//       <label name=".." left=".." top=".." width=".." height=".."
//              font="Arial" size="10" bold="1" italic="0" color="#000000"
//              align="left|center|right" wrap="0" visible="1" z="0">text</label>
//       <dataLabel field=".."/>  <memo stretch="1">text</memo>  <dataMemo field=".." stretch="1"/>
//       <systemVariable kind="printDate|pageNumber"/>  <picture stretch="1"/>
//       <shape kind="rectangle|rounded|ellipse" pen="#000000|none" penWidth="1" brush="#ff0000|none"/>
//       <line position="top|bottom|left|right" pen="#000000" penWidth="1"/>
//       <subReport ...><band kind="detail" ...>...</band></subReport>
//     </band>
//   </report>
//
// Units are 1/96 inch. Included files are found beside the including one (resources too).
#pragma once

#include <QString>
#include <memory>

#include "platform/report/report.h"

namespace platform::report {

struct LayoutResult {
  std::unique_ptr<Report> report;  // null when the layout cannot be read
  QString error;                    // file, line and what is wrong
};

LayoutResult readLayout(const QString& path);

}  // namespace platform::report
