// TfmExamen, the examination record: the page docked in the main window's Examen page
// that shows and edits the current examination and its clinical assessment row. It has
// no buttons of its own: the Examen page's New, Modify, Validate and Cancel call its
// four entry points, and the main window's edit mode switches its fields. Created at
// start, it lives until the program ends.
#pragma once

#include <QDataWidgetMapper>
#include <QWidget>
#include <memory>

#include "platform/db/status.h"
#include "shell/named_controls.h"

namespace platform::db {
class TableModel;
class Table;
}  // namespace platform::db

namespace Ui {
class TfmExamen;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class MainWindowLink;
class RecordFieldDelegate;

class TfmExamen : public QWidget, public OwnControls<TfmExamen> {
  Q_OBJECT

 public:
  // The assessment items 1 to 11 and their list sides.
  static constexpr int kItemCount = 11;

  TfmExamen(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmExamen() override;

  // The item's label and lists again from the assessment vocabulary.
  Q_INVOKABLE void ChargeParamBilan(int item);
  // New on the Examen page (and the remote new examination): an examination row posted
  // at once, its assessment row appended, the patient row held in edit meanwhile.
  Q_INVOKABLE void NouvelExamen();
  Q_INVOKABLE void ModifieExamen();
  // Validate: false when a value was refused (everything stays in edit).
  Q_INVOKABLE bool ValideExamen(bool isNew);
  Q_INVOKABLE void AnnuleExamen(bool isNew);
  // After a save refused because another workstation saved the examination first: the
  // stored record shown, edited again when `editAgain`, else the edit ended.
  void ReloadChangedExam(bool editAgain);
  // The main window's edit mode for this page: the fields usable, the memos writable.
  void SetFieldsEditable(bool on);

  // The exit handlers of the correspondent and pathology lists: a name that is not in
  // the table may be added.
  void T_PresExit();
  void T_PathExit();
  // The correspondent / pathology list filled again from its table, showing the name
  // that the examination points to (empty when its key names no row).
  void RefillPresList();
  void RefillPathList();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormResize();
  void BindFields();
  // The mappers on the current examination and assessment rows; the creator's name.
  void FollowExam();
  void FollowBilan();
  void ShowCreator();
  // The list's text again from the examination's stored key (empty when none).
  void ShowStoredName(const char* list, platform::db::Table& table, const char* keyField,
                      const char* examField);
  // Validation steps 1 to 3; the weight read, or nothing after the refusal's message.
  bool CheckedValues(double& weight);
  platform::db::Status TakeReference(const char* list, platform::db::Table& table,
                                     const char* keyField, const char* examField);
  void NewExamOnAcquisitionPage();
  void PropagateToAcquisitions(double weight);
  bool Editing(const platform::db::Table& table) const;
  MainWindowLink* MainWindow() const;
  int CurrentView() const;
  void FocusExamToolBar();
  void Fail(const QString& message);

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmExamen> ui_;
  std::unique_ptr<platform::db::TableModel> examModel_;
  std::unique_ptr<platform::db::TableModel> bilanModel_;
  std::unique_ptr<RecordFieldDelegate> examDelegate_;
  std::unique_ptr<RecordFieldDelegate> bilanDelegate_;
  QDataWidgetMapper examMapper_;
  QDataWidgetMapper bilanMapper_;
  int examListener_ = 0;
  int bilanListener_ = 0;
  bool exiting_ = false;  // an exit handler is asking: its own focus moves are not exits
};

}  // namespace vard99
