// The two-feet dynamic page docked in the main window on a laptop screen: every result is
// read whole, and the animation tells which image it shows, on both engines.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <vector>

#include "platform/paint_box.h"
#include "shell/library_switches.h"
#include "shell/tests/started_library/analysis_page_fixture.h"

namespace vard99::testing {
namespace {


using DynamicPage = AnalysisPageTest;

// Rectangles are compared as text so that a failure prints both, for example "8,40 120x22".
std::string Text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// The part of a widget that its ancestors up to the main window let be seen, in the main
// window's coordinates.
QRect SeenPart(const QWidget* w, const QWidget* top) {
  // Starts from the full rectangle and cuts it by each ancestor in turn, the top one included
  // since the loop ends after its cut. A widget 80 wide starting 50 before its parent's right edge
  // keeps 50. Siblings lying over it are not considered.
  QRect seen(w->mapTo(top, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
    seen &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    if (p == top) break;
  }
  return seen;
}

TEST_P(DynamicPage, EveryResultFitsOnTheAnalysePageAt1280By800) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  w.resize(1280, 800);
  // Events are handled after the resize and again after the page is shown, so that pending layout
  // work is done before anything is measured.
  QCoreApplication::processEvents();
  w.ShowCurrentMeasure();
  QCoreApplication::processEvents();
  ASSERT_TRUE(dyn_->isVisible()) << "both feet on the Analyse page";
  // Asserted because a window can end up larger than asked, for instance through a minimum size,
  // and the fit would then be tested on the wrong screen.
  ASSERT_EQ(w.size(), QSize(1280, 800));

  std::vector<QWidget*> shown;
  for (const char* panel : {"P_Dora1", "P_Dora2"}) {
    auto* p = dyn_->findChild<QWidget*>(panel);
    ASSERT_NE(p, nullptr) << panel;
    // Direct children only: the inner parts of a composite widget would otherwise be counted and
    // would overlap their own parent. Those the page hides are left out.
    for (QWidget* c : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisibleTo(dyn_)) shown.push_back(c);
  }
  for (const char* name : {"pDessin3", "pDessin4", "pColor"})
    shown.push_back(dyn_->findChild<QWidget*>(name));
  // At least ten widgets for each foot and the three named ones, 23 in all, so that the loops
  // below cannot pass on an almost empty list.
  ASSERT_GE(shown.size(), 2u * 10 + 3) << "captions, values, units and the note of each foot";

  for (QWidget* c : shown) {
    SCOPED_TRACE(c->objectName().toStdString());
    EXPECT_GT(c->width(), 0);
    const QRect whole(c->mapTo(&w, QPoint(0, 0)), c->size());
    EXPECT_EQ(Text(SeenPart(c, &w)), Text(whole)) << "whole on the visible page";
    if (auto* label = qobject_cast<QLabel*>(c)) {
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << "text not cut: " << label->text().toStdString();
    }
    if (auto* field = qobject_cast<QLineEdit*>(c)) {
      EXPECT_FALSE(field->text().isEmpty());
      // Four pixels of the field's width are set aside for its frame, which the text cannot use.
      EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width() - 4)
          << "value not cut: " << field->text().toStdString();
    }
  }
  // Each pair is compared once, as j starts after i. This finds what SeenPart() cannot: a widget
  // within its ancestors but covered by a neighbour.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const QRect a(shown[i]->mapTo(&w, QPoint(0, 0)), shown[i]->size());
      const QRect b(shown[j]->mapTo(&w, QPoint(0, 0)), shown[j]->size());
      EXPECT_FALSE(a.intersects(b)) << shown[i]->objectName().toStdString() << " over "
                                    << shown[j]->objectName().toStdString();
    }
}

// The image caption's corner of a foot's picture holds text-coloured pixels.
int CaptionPixels(const QImage& picture, QRgb text) {
  // A fixed format and the 0xFFFFFF mask leave only red, green and blue to compare, whatever alpha
  // the picture or the colour carries.
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < 14 && y < image.height(); ++y)
    for (int x = 0; x < 40 && x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (text & 0xFFFFFF)) ++count;
  return count;
}

TEST_P(DynamicPage, TheAnimationShowsTheImageNumberAfterAViewSwitchedItOff) {
  LoadTwoFeet();
  TfmVardMain& w = main();
  w.resize(1280, 800);
  QCoreApplication::processEvents();
  ASSERT_TRUE(dyn_->isVisible());
  // The posture views and a posture recording leave the library's caption off.
  LibrarySwitches::Set(LibrarySwitch::ImageNumber, 0);
  // Both feet are put on the same image, since each picture is drawn from its own slot. The switch
  // is off at this point, so the caption appears only if the drawing turns it on itself.
  model().Slot(1).CurrentImage = 3;
  model().Slot(2).CurrentImage = 3;
  for (const char* name : {"pbDessin3", "pbDessin4"}) {
    SCOPED_TRACE(name);
    auto* box = dyn_->findChild<platform::PaintBox*>(name);
    ASSERT_NE(box, nullptr);
    box->drawNow();
    const uint32_t ref = VDGetColor(101);
    // The library's colour has red in the low byte and blue in the third, the reverse of QRgb, so
    // the bytes are taken apart: 0x0000FF becomes qRgb(255, 0, 0).
    const QRgb text = qRgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
    EXPECT_GT(CaptionPixels(box->image(), text), 5) << "the image number in the corner";
  }
}

INSTANTIATE_PROGRAM_DB_TEST(DynamicPage);

}  // namespace
}  // namespace vard99::testing
