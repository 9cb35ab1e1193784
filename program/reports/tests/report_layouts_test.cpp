// The module's layouts as a reader sees their documents: a French title, never the
// report's name.
#include <gtest/gtest.h>

#include "reports/report_layouts.h"

namespace vard99 {
namespace {

TEST(ReportLayouts, EveryLayoutCarriesAFrenchTitleForItsDocument) {
  for (const char* name : {"pp2imgs", "pp4imgs", "ppCouplage", "ppDyn1", "ppDyn2", "ppListPatient",
                           "ppPosturo", "ppStaNote", "ppStatic", "ppAgenda", "ppDRCompare",
                           "ppDRDetail", "ppVevov", "ppGraph", "ppGrDynLR", "ppMedial", "ppZone",
                           "ppDyn2Zones", "ppAnaSeq", "ppFFT", "ppPic"}) {
    SCOPED_TRACE(name);
    QString error;
    const auto layout = LoadReportLayout(QString::fromLatin1(name), &error);
    ASSERT_TRUE(layout) << error.toStdString();
    EXPECT_FALSE(layout->title.isEmpty());
    EXPECT_FALSE(layout->title.startsWith(QLatin1String("pp")));
  }
}

}  // namespace
}  // namespace vard99
