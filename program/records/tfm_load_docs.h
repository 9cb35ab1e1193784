// TfmLoadDocs, "Documents liés" / "Courriers antérieurs": the documents attached to the
// current examination (attach, detach, rename, delete, open), or the current patient's
// letters, one of which the letter editor loads. Created at start and shown modally; its
// registering of a file of the attached-documents folder serves the main window's own
// attachments too. Examen.FLAG1 counts an examination's attached documents.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::db {
class TableModel;
}

namespace Ui {
class TfmLoadDocs;
}

namespace vard99 {

struct Configuration;
class TF_Data;

enum DocsMode : int { kDocsOfExam = 0, kLettersOfPatient = 1 };

class TfmLoadDocs : public QDialog {
  Q_OBJECT

 public:
  TfmLoadDocs(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmLoadDocs() override;

  // Shows the list of the mode modally; the modal result (1 chosen, 2 closed).
  Q_INVOKABLE int ShowModal(int mode);
  // Registers a file of the attached-documents folder with the current patient and
  // examination: 1, or -1 (nothing changed) when the folder holds no such file.
  Q_INVOKABLE int AddDocument(const QString& name);

  // The showing's first steps without the modal loop: buttons, link and filter of the
  // documents table, caption.
  void Prepare(int mode);
  int Mode() const { return mode_; }

  void B_AttachClick();
  void B_DetachClick();
  void B_ModifClick();
  void B_DeleteClick();
  void dbgDocsDblClick();

 public slots:
  void done(int result) override;
  // The close box: closed without a choice.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormClose(int result);
  void ShowPatient();
  void FollowDocs();
  bool HasCurrentDoc() const;
  // Examen.FLAG1 moved by `step`, written through the examination cursor.
  void CountAttached(int step);
  // Deletes the current row; true when it went.
  bool DeleteRow();
  // The missing file's question; true when the user lets the reference go.
  // The missing `file`'s question, naming where it was looked for.
  bool AskDropReference(const std::filesystem::path& file);

  std::unique_ptr<Ui::TfmLoadDocs> ui_;
  Configuration& config_;
  TF_Data& data_;
  platform::db::TableModel* exams_ = nullptr;
  platform::db::TableModel* docs_ = nullptr;
  int docsListener_ = -1;
  int mode_ = kDocsOfExam;
  bool following_ = false;
};

}  // namespace vard99
