/*
 * Shows tool tips through one event filter on the application, installed by the first call that
 * finds an application object; later calls only change its time.
 */
#include "shell/hint_time.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace vard99 {

namespace {

// Shows each widget's tool tip itself, with the application's display time.
class HintTimeFilter : public QObject {
 public:
  int milliseconds = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false passes the event on, so at 0 or below the toolkit shows the tip itself.
    if (milliseconds <= 0 || event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A widget with its own positive duration keeps it.
    if (widget == nullptr || widget->toolTip().isEmpty() || widget->toolTipDuration() > 0) {
      return false;
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), milliseconds);
    // Consumed, so the widget does not show its tip again.
    return true;
  }
};

HintTimeFilter* filter = nullptr;

}  // namespace

void SetHintDisplayTime(int milliseconds) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr) return;
  if (filter == nullptr) {
    filter = new HintTimeFilter;
    filter->setParent(app);
    app->installEventFilter(filter);
  }
  filter->milliseconds = milliseconds;
}

}  // namespace vard99
