// The report composer on the started library: measurements of the simulated plate in the
// model, the composer window on the report module, its page printed to PDF files.
#pragma once

#include <QCheckBox>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include "reports/pizza_report.h"
#include "reports/t_prints.h"
#include "reports/tests/started_library/report_fixture.h"
#include "reports/tfm_choix_mes.h"
#include "reports/tfm_pizza.h"

namespace vard99::testing {

class ComposerTest : public ReportTest {
 protected:
  void StartComposer(const char* scene = "standing", bool posturePlate = false) {
    StartReports(scene, posturePlate);
    config_.DocumentsFolder = home_.folder() / "Documents";
    auto composer = std::make_unique<TfmPizza>(config_, nullptr);
    composer_ = composer.get();
    composer_->setMeasures(model_.get());
    composer_->setPrint(print_.get());
    app_->AdoptWindow("TfmPizza", std::move(composer));
    auto choice = std::make_unique<TfmChoixMes>(config_);
    choice_ = choice.get();
    choice_->setMeasures(model_.get());
    app_->AdoptWindow("TfmChoixMes", std::move(choice));
    print_->Pizza().setMeasures(model_.get());
    print_->Pizza().setData(&data());
    print_->Pizza().setComposer(composer_);
    composer_->show();  // the page model is built at the first showing
    ASSERT_NE(composer_->Prints(), nullptr);
    // A drag started by the window is dropped where the test says.
    composer_->setDragRunner([this](QDrag& drag) {
      dragged_ = drag.mimeData()->data(TfmPizza::DragFormat()).toInt();
      if (dropOn_ < 0) return;
      QWidget* frame = Frame(dropOn_);
      QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, drag.mimeData(), Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(frame, &enter);
      enterAccepted_ = enter.isAccepted();
      if (!enterAccepted_) return;
      QDropEvent drop(QPointF(5, 5), Qt::MoveAction, drag.mimeData(), Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(frame, &drop);
    });
  }
  QLabel* Frame(int f) const {
    return composer_->findChild<QLabel*>(QStringLiteral("cadre%1").arg(f));
  }
  QLabel* Picture(int kind) const {
    return composer_->findChild<QLabel*>(QStringLiteral("im%1").arg(kind));
  }
  // The picture dragged with the left button past the drag distance onto frame `f`.
  void Drag(int kind, int f) {
    dropOn_ = f;
    dragged_ = 0;
    QLabel* picture = Picture(kind);
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(4, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(4 + QApplication::startDragDistance(), 4),
                     picture->mapToGlobal(QPointF(4 + QApplication::startDragDistance(), 4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(4, 4));
  }
  TPrints& prints() { return *composer_->Prints(); }
  PizzaReport& pizza() { return print_->Pizza(); }

  TfmPizza* composer_ = nullptr;
  TfmChoixMes* choice_ = nullptr;
  int dropOn_ = -1;
  int dragged_ = 0;
  bool enterAccepted_ = false;
};

}  // namespace vard99::testing
