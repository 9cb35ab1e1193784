// The edit boxes of a table editor bound to one table cursor: they show its current
// record (the one being added while a new row is typed) and write into that record only
// when asked, so that the editor's checks and its post read what was typed. A list view
// on the same rows moves the cursor when a row is clicked.
#pragma once

#include <QDataWidgetMapper>
#include <QObject>
#include <memory>
#include <vector>

#include "platform/db/table_model.h"

class QAbstractItemView;
class QWidget;

namespace vard99 {

class TableFormBinding : public QObject {
 public:
  // `table` must outlive the binding.
  explicit TableFormBinding(platform::db::Table& table, QObject* parent = nullptr);
  ~TableFormBinding() override;

  platform::db::TableModel& model() { return model_; }

  // Shows the field in the control; an editable list binds its text.
  void Bind(QWidget* control, const char* field);
  // The view lists the rows, showing the one field under its title.
  void List(QAbstractItemView* view, const char* field, const QString& title);

  // The controls show the cursor's record as it is now.
  void Follow();
  // What was typed, written into the record being edited or added (nothing while
  // browsing); texts become numbers in numeric fields ('.' or ',' as separator, an
  // empty text no value).
  void Commit();

 private:
  struct Bound {
    QWidget* control;
    int column;
    platform::db::FieldType type;
  };
  void SelectCurrentRow();
  class TitledRows;

  platform::db::Table& table_;
  platform::db::TableModel model_;
  QDataWidgetMapper mapper_;
  std::vector<Bound> bound_;
  std::unique_ptr<TitledRows> titled_;
  QAbstractItemView* list_ = nullptr;
  int listColumn_ = 0;
  int listener_ = 0;
};

}  // namespace vard99
