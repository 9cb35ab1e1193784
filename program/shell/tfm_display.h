// TfmDisplay: the wait window shown while long work runs on the main thread, with an
// optional progress bar. Created by each caller; frees itself when closed.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class TfmDisplay;
}

namespace vard99 {

struct Configuration;

class TfmDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TfmDisplay(Configuration& config, QWidget* parent = nullptr);
  ~TfmDisplay() override;

  void Show(const QString& message, bool withProgress);

  QLabel* labMsg() const;
  // The callers set its maximum and position directly.
  QProgressBar* ProgressBar() const;

 private:
  std::unique_ptr<Ui::TfmDisplay> ui_;
};

}  // namespace vard99
