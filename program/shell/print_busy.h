// The hourglass and the print button off while a report is filled and printed; both come
// back when the scope ends, a failure included.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vard99 {

class PrintBusy {
 public:
  explicit PrintBusy(QWidget* button);
  ~PrintBusy();
  PrintBusy(const PrintBusy&) = delete;
  PrintBusy& operator=(const PrintBusy&) = delete;

 private:
  QPointer<QWidget> button_;
};

}  // namespace vard99
