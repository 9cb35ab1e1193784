// The measuring tools window as a person sees it (xvfb-run): its marks list open,
// beside a static footprint measured with a length, an angle, a zone and a mark.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "forms/tests/tool_mes_fixture.h"

namespace vardbox::testing {
namespace {

// Two feet standing: ellipses loaded most under the heel and the forefoot.
void HoldStaticFeet() {
  TAcqui& a = *CurrentAcqui;
  a.TypeAcq = TAcqType::Static;
  a.NbImages = 1;
  a.Images.assign(std::size_t(1 + a.MaxImageCount()) * a.DimImage, 0);
  for (double centre : {13.0, 27.0}) {
    for (int line = 0; line < kToolSensors; ++line) {
      for (int column = 0; column < kToolSensors; ++column) {
        const double dx = (column - centre) / 5.0, dy = (line - 20.0) / 15.0;
        if (dx * dx + dy * dy > 1) continue;
        const double heel = std::exp(-std::pow((line - 31.0) / 4, 2));
        const double fore = std::exp(-std::pow((line - 10.0) / 4, 2));
        a.Images[line * kToolSensors + column] =
            static_cast<uint8_t>(60 + 150 * std::max(heel, 0.8 * fore));
      }
    }
  }
  a.BuildMaxImages();
  a.CalcResults(CurrentMeasureSettings());
}

// A mark icon of our own: a filled circle of the colour.
void WriteMark(const std::filesystem::path& file, QColor colour) {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  QPainter dc(&icon);
  dc.setBrush(colour);
  dc.setPen(Qt::black);
  dc.drawEllipse(6, 6, 20, 20);
  dc.end();
  ASSERT_TRUE(icon.save(QString::fromStdString(file.string()), "ICO"));
}

class ToolMesScreenshot : public ToolMesFixture {};

TEST_F(ToolMesScreenshot, TheWindowWithItsMarksBesideAMeasuredFootprint) {
  WriteMark(home_.folder() / "Cor.ico", QColor(40, 90, 220));
  WriteMark(home_.folder() / "Douleur.ICO", QColor(220, 40, 40));
  ReleaseToolMesForm();
  CreateToolMesForm();
  form_ = ToolMesForm();
  ASSERT_EQ(form_->lvMark->count(), 2);
  HoldStaticFeet();

  VDMesureInit(&box_, 0xFFFFFF);
  VDMesureShow(0);
  form_->btnMarkClick();
  form_->btnLengthClick();  // the left foot's length
  VDMesureSet(130, 55);
  VDMesureSet(130, 355);
  form_->BtnAngleClick();  // between the feet's inner edges
  VDMesureSet(180, 60);
  VDMesureSet(200, 340);
  VDMesureSet(220, 60);
  form_->btnZoneClick();  // the right heel
  VDMesureSet(225, 270);
  VDMesureSet(315, 360);
  form_->lvMark->setCurrentRow(1);
  form_->lvMarkClick();
  VDMesureSet(120, 100);
  ASSERT_EQ(Mesures.size(), 4u);
  ASSERT_EQ(VDDraw(kToolKey, 1, 0, 1), 1);  // the normal view, with the tool items
  box_.show();

  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  QTest::qWait(150);
  const QImage tools = form_->grab().toImage();
  const QImage picture = box_.grab().toImage();
  QImage shot(tools.width() + picture.width() + 30, std::max(tools.height(), picture.height()) + 20,
              QImage::Format_RGB32);
  shot.fill(QColor(90, 90, 90));
  {
    QPainter dc(&shot);
    dc.drawImage(10, 10, picture);
    dc.drawImage(picture.width() + 20, 10, tools);
  }
  QDir().mkpath(SCREENSHOT_FOLDER);
  ASSERT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/tfm_tool_mes.png"));
}

}  // namespace
}  // namespace vardbox::testing
