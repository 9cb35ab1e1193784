// TfmExport, the export wizard ("Assistant pour l'exportation"): the user chooses a patient,
// some of the patient's examinations and a destination, and the patient exchange file is
// written there. The main window also runs ExportExam on a window it never shows, for the
// link folder and after each acquisition in one edition.
#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace vard99 {

struct Configuration;
class TF_Data;

enum class ExportPage { Patient = 0, Examen = 1, Destination = 2 };

class TfmExport : public QDialog {
  Q_OBJECT

 public:
  TfmExport(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmExport() override;

  // One examination into `folder` as "<patient key>_<examination key>.VDI": -1 when no
  // examination has that key, -2 when no file could be written (the reason is logged),
  // else 1. A patient key of 0 links the examination to the file's patient row.
  int ExportExam(const std::filesystem::path& folder, int64_t patientKey, int64_t examKey);

  ExportPage CurrentPage() const;
  void edSearchChange(const QString& text);
  void B_Next1Click();
  void dbgExamenClick();
  // Marks the chosen examinations (FLAG2) and goes to the destination when one is marked.
  void MarkSelectedExams();
  void B_ExportClick();

 private:
  QWidget* BuildPatientPage();
  QWidget* BuildExamPage();
  QWidget* BuildDestinationPage();
  void FillPatients();
  void FillExams();
  void ShowPage(ExportPage page);
  int64_t ChosenPatient() const;
  std::vector<int64_t> MarkedExams(int64_t patient) const;
  void ChooseDestination();
  // The folder the destination is offered in: the documents folder, made when missing,
  // else the home folder.
  std::filesystem::path OfferedFolder() const;
  std::string DateFormat() const;

  Configuration& config_;
  TF_Data& data_;
  QStackedWidget* pages_ = nullptr;
  QTableView* patients_ = nullptr;
  QTableView* exams_ = nullptr;
  QStandardItemModel* patientRows_ = nullptr;
  QStandardItemModel* examRows_ = nullptr;
  QLineEdit* destination_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* previous_ = nullptr;
  bool examClicked_ = false;
};

}  // namespace vard99
