// TfmBilan ("Examen clinique"): the assessment vocabulary, the label of each of the
// eleven assessment items and the ready-made words of its left and right lists (rows of
// BilanParam). Created by the main window's menu, shown modally and freed; on closing
// the examination page reloads the items that changed.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "shell/named_controls.h"

namespace Ui {
class TfmBilan;
}

namespace platform::db {
class QueryModel;
}

class QRadioButton;
class QTableView;

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmExamen;

class TfmBilan : public QDialog, public OwnControls<TfmBilan> {
  Q_OBJECT

 public:
  static constexpr int kItems = 11;
  // The sides of a row: the item's label, a word of the left or of the right list.
  static constexpr int kLabel = 0, kLeft = 1, kRight = 2;

  // FormCreate. `exam`: the examination page that reloads the changed items on
  // closing (the program's own when none is given).
  TfmBilan(Configuration& config, TF_Data& data, TfmExamen* exam = nullptr,
           QWidget* parent = nullptr);
  ~TfmBilan() override;

  // RadioButton1Click, for the item (1 to 11).
  void SelectItem(int item);
  int SelectedItem() const { return item_; }
  void B_NewClick(int side);
  void B_ModifClick(int tag);
  void B_DelClick(int side);
  bool Changed(int item) const { return changed_[static_cast<size_t>(item - 1)]; }

 public slots:
  // FormClose: the examination page reloads each changed item, in item order.
  void done(int result) override;

 private:
  QRadioButton* Button(int item) const;
  QTableView* Grid(int side) const;
  platform::db::QueryModel& Words(int side) const;
  void OpenWords(int side);
  // NOM of the side's current row; empty when the list is empty.
  QString CurrentWord(int side) const;
  // The key of the row (selected item, side, text), 0 when none; -1 when unreadable.
  int64_t RowKey(int side, const QString& text);
  // The answer of the input dialog; empty when cancelled.
  QString Ask(const QString& first);
  bool Duplicate(int side, const QString& text, int64_t ownKey);

  Configuration& config_;
  TF_Data& data_;
  TfmExamen* exam_;
  std::unique_ptr<Ui::TfmBilan> ui_;
  std::unique_ptr<platform::db::QueryModel> left_, right_;
  int item_ = 8;
  std::array<bool, kItems> changed_{};
  bool closed_ = false;
};

}  // namespace vard99
