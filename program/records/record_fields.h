// Edit boxes bound to the columns of a cursor through a QDataWidgetMapper, as the record
// windows use them: masked edits keep their mask's form ("  , "), a date mask reads and
// writes a date, a group of radio buttons holds the number of the button checked, and
// nothing reaches the cursor unless its record is being edited.
#pragma once

#include <QItemDelegate>
#include <functional>

class QDataWidgetMapper;

namespace vard99 {

class RecordFieldDelegate : public QItemDelegate {
 public:
  // `editing` tells whether the cursor's record is in the edit or insert state.
  RecordFieldDelegate(std::function<bool()> editing, QObject* parent = nullptr);

  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

  // An editor emptied, as for a record that does not exist.
  static void ClearEditor(QWidget* editor);

 private:
  // What the editor holds, as a model value (null for an empty date or no choice).
  static QVariant EditorValue(QWidget* editor);

  std::function<bool()> editing_;
};

// Every mapped editor's value into the record being edited, without posting it (the
// focused control's value is taken before a post, as data-aware controls did).
void CommitEditors(QDataWidgetMapper& mapper);
// The mapper on the row, or its editors emptied when there is none.
void ShowRow(QDataWidgetMapper& mapper, int row);

}  // namespace vard99
