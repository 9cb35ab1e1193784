// TfmRdv ("Rendez-vous"): creates or edits one appointment of table rdv: its patient,
// practitioner, length, purpose, place and status; the length must fit into the free
// slots of the agenda grid below the cell it was opened on.
#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>
#include <array>
#include <functional>

#include "platform/db/table.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vard99 {

struct Configuration;
class TF_Data;
class TfmAgenda;
class TfmParam;
class TfmRech;

class TfmRdv : public QDialog {
  Q_OBJECT

 public:
  // Modal results.
  static constexpr int kStored = 1;
  static constexpr int kCancelled = 2;
  static constexpr int kExam = 6;

  // `param`, `agenda`: the settings and the grid it reads; the running program's when nullptr.
  TfmRdv(Configuration& config, TF_Data& data, TfmParam* param = nullptr,
         TfmAgenda* agenda = nullptr, QWidget* parent = nullptr);
  ~TfmRdv() override;

  // Before each showing: the appointment (key -1 for a new one), its practitioner, time
  // and day, and the grid cell it was opened on (-1, -1 from the free-slot search).
  void Setup(int key, int userKey, const QTime& time, const QDate& date, int row, int col);
  int ShowModal();
  // The datasets opened and the controls filled, as at each showing; false when the
  // appointment to edit is missing (nothing can be stored then).
  bool FormShow();
  // "&Ok" (0), "&Annuler" (1), "&Examen" (3): the modal result, or 0 while the dialog stays.
  int btOkClick(int tag);
  bool SlotIsFree() const;
  void SetIdentityReadOnly(bool readOnly);
  void btNewClick();
  void btFindClick();
  void cbDureeChange(int item);

  platform::db::Table& PatientTable() { return tLocPat_; }
  // The patient search window, made at the first search; nullptr before.
  TfmRech* SearchWindow() const { return search_; }
  int GridRow() const { return gridRow_; }
  int GridCol() const { return gridCol_; }
  int WholeLength() const { return wholeLength_; }
  QSpinBox* udDuree() const { return udDuree_; }

  // Tests: the present day (DATE_PAT of a new patient).
  void SetClockForTests(std::function<QDate()> today) { today_ = std::move(today); }

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void BuildControls();
  TfmParam* Param() const;
  TfmAgenda* Agenda() const;
  void LoadUsers();
  void ShowPatient();
  void ShowRdv();
  void udDureeChanged(int value);
  bool StorePatientAndRdv();
  // The appointment would hold time it does not hold as stored: new, longer, or moved to
  // another practitioner.
  bool TakesNewTime() const;
  bool PatientTaken() const;
  void CloseDatasets();
  void dsRdvDataChange();

  Configuration& config_;
  TF_Data& data_;
  TfmParam* param_;
  TfmAgenda* agenda_;
  std::function<QDate()> today_;
  platform::db::Table tRdv_;
  platform::db::Table tLocPat_;
  int rdvKey_ = -1;
  int userKey_ = 0;
  QTime rdvTime_;
  QDate rdvDate_;
  int gridRow_ = -1;
  int gridCol_ = -1;
  int wholeLength_ = 0;
  int storedUser_ = 0;
  int storedDuree_ = 0;
  bool usable_ = false;
  bool newPatient_ = false;
  bool patientChosen_ = false;
  bool prepared_ = false;

  QLineEdit* eDate_ = nullptr;
  QLineEdit* eTime_ = nullptr;
  QComboBox* dbLuser_ = nullptr;
  std::array<QGroupBox*, 3> groups_{};  // rgObjet, rgLieu, rgStatut
  std::array<QButtonGroup*, 3> choices_{};
  QComboBox* cbDuree_ = nullptr;
  QSpinBox* udDuree_ = nullptr;
  QLineEdit* eDuree_ = nullptr;
  std::array<QLineEdit*, 7> identity_{};
  QPushButton* btFind_ = nullptr;
  QPushButton* btNew_ = nullptr;
  QLabel* lDate_ = nullptr;
  QLabel* lInfo_ = nullptr;
  TfmRech* search_ = nullptr;
};

}  // namespace vard99
