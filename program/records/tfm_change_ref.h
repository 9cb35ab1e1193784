// TfmChangeRef, the reassignment wizard: before a reference that other rows still point
// to is deleted (a pathology, a correspondent, a profession or a norm), it lists who
// uses it, lets the user choose another reference for them or none, re-points them and
// deletes the reference, both in one transaction. Four pages whose moves jump (page 0
// straight to page 3 when there is nothing to reassign to). Created for one deletion,
// freed by its caller, who refreshes its own table.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "shell/named_controls.h"
#include "shell/reference_wizard.h"

namespace Ui {
class TfmChangeRef;
}

namespace platform::db {
class QueryModel;
class Table;
}  // namespace platform::db

namespace vard99 {

struct Configuration;
class TableFormBinding;
class TF_Data;

class TfmChangeRef : public QDialog, public OwnControls<TfmChangeRef> {
  Q_OBJECT

 public:
  TfmChangeRef(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmChangeRef() override;

  // Opening steps 1 to 4: the texts of the kind, the list of the rows that use the
  // reference `key`, the reference table on its first row; page 0.
  void Prepare(ReferenceKind kind, int64_t key, const QString& name);
  // Prepare, then shown modally: 1 after "&Fermer" (the change was attempted), 2 after
  // "&Annuler".
  int ShowModal(ReferenceKind kind, int64_t key, const QString& name);

  void btDisplayNextClick();
  void btOptPriorClick();
  void btOptNextClick();
  void btNewPriorClick();
  void btNewNextClick();
  void edSearchChange(const QString& text);
  void btLastPriorClick();
  void btLastEndClick();
  void btcancelClick();
  int CurrentPage() const;

 public slots:
  // Escape is "&Annuler", while it can be pressed.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(int page);
  void Page3Enter();
  // Back on the reference being deleted.
  void ToBookmark();
  bool OnlyOneRow() const;
  platform::db::Table& References() const;
  // The update and the deletion in one transaction; the routine's words when refused.
  bool Change(int64_t newKey, std::string& failure);

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmChangeRef> ui_;
  std::unique_ptr<platform::db::QueryModel> old_;
  std::unique_ptr<TableFormBinding> newList_;
  ReferenceKind kind_ = ReferenceKind::Pathology;
  int64_t key_ = 0;
  QString name_;
  const char* keyField_ = "PK_PTH";
  QString deletionText_;
};

}  // namespace vard99
