// The language chooser of the Configuration menu: the languages that have a translation
// file, the one in use selected.
#pragma once

#include <QDialog>
#include <vector>

class QListWidget;

namespace vard99 {

class TfmLanguage : public QDialog {
  Q_OBJECT

 public:
  TfmLanguage(const std::vector<int>& languages, int current, QWidget* parent = nullptr);

  // The primary language identifier chosen, 0 when cancelled.
  int ShowModal();

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace vard99
