// TfmSelectPrint, "Impressions": the thirteen report sections remembered in the
// program settings file ([Print] "1" to "13"), read once at creation. The boxes keep
// what the user ticks until the program ends; nothing reads or stores them.
#pragma once

#include <QDialog>

namespace vard99 {

struct Configuration;

inline constexpr int kPrintSectionCount = 13;

class TfmSelectPrint : public QDialog {
  Q_OBJECT

 public:
  explicit TfmSelectPrint(Configuration& config, QWidget* parent = nullptr);

 private:
  void FormCreate(Configuration& config);
};

}  // namespace vard99
