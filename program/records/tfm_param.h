// TfmParam ("Paramètres Agenda"): the settings of the appointment book, section [Agenda]
// of the settings file. Its controls are the live settings that the agenda reads, through
// the typed readers below.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace vard99 {

struct Configuration;
class TF_Data;

// A practitioner of the tree: a row of Users and whether the agenda shows him or her.
struct TUserInfo {
  int32_t UserKey = 0;
  QString Name;
  bool UsesAgenda = true;
};

class TfmParam : public QDialog {
  Q_OBJECT

 public:
  TfmParam(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmParam() override;

  int ShowModal();

  // The first and last minute of the agenda's day: the widest of the custom ranges when
  // they are on, else the start and end times (480 and 1080 when unreadable). The ranges
  // are read back from the settings file at each call.
  void GetDayBounds(int& start, int& end);
  // Weekday 1 (Monday) to 6 as the last GetDayBounds read it; 480 to 1020 for any other.
  void GetDayRange(int weekday, int& start, int& end) const;
  bool RangesActive() const { return rangesActive_; }
  // The practitioner of the tree node with that index, or nullptr past the last node.
  const TUserInfo* GetUser(int index) const;

  // The live settings.
  int ShortLength() const;
  int LongLength() const;
  // Weekday 1 (Monday) to 6: its box "Jours Travaillés" is ticked.
  bool WorkingDay(int weekday) const;
  bool ShowObjet() const;    // "Afficher l'objet dans l'agenda"
  bool TodayOnHome() const;  // "Afficher les rendez-vous du jour dans la page d'accueil"
  QString StatutLabel(int statut) const;

  // Rebuilds the practitioner tree from table Users.
  Q_INVOKABLE void LoadUsers();
  void LoadSettings();
  void SaveSettings();
  void UpdateExamCounts();
  void nOkClick();
  void Button1Click();
  // The home page's list of today's appointments follows the box.
  void cbRdvClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void tvPraticienClick();
  void CheckBox7Click();
  void ChooseColour(int objet);
  void SetShapeColour(int objet, uint32_t colour);

  Configuration& config_;
  TF_Data& data_;
  std::array<int, 7> rangeStart_{};  // index 1 to 6 used
  std::array<int, 7> rangeEnd_{};
  bool rangesActive_ = false;
  bool usersChanged_ = false;
  std::vector<std::unique_ptr<TUserInfo>> users_;  // one per node, in node order
  int chosenUser_ = -1;
  std::array<uint32_t, 5> shapeColours_{};

  QTabWidget* pages_ = nullptr;
  std::array<QCheckBox*, 6> workingDays_{};
  QLineEdit* eStartT_ = nullptr;
  QLineEdit* eEndT_ = nullptr;
  QSpinBox* shortD_ = nullptr;
  QSpinBox* longD_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label7_ = nullptr;
  QTreeWidget* tvPraticien_ = nullptr;
  QLabel* lNom_ = nullptr;
  QCheckBox* checkBox7_ = nullptr;
  std::array<QLineEdit*, 5> eObjet_{};
  std::array<QFrame*, 5> shapes_{};
  std::array<QLineEdit*, 5> eStatut_{};
  QCheckBox* cbRdv_ = nullptr;
  QCheckBox* chkAffActe_ = nullptr;
};

}  // namespace vard99
