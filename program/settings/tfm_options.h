// TfmOptions, "Options de configuration": the program's settings window. It keeps the
// settings model that the other windows read (each change of a control reaches the model
// first) and writes each change to its file at once: the program settings file, or
// Vardbox.ini for the posture constants and the posture plate. Pages: 0 "Générales", 1 "Base de
// données", 2 "Communication", 3 "Couleurs", 4 "Graphes", 5 "Posturo".
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/table_model.h"
#include "platform/ini.h"
#include "settings/settings_model.h"

class QCheckBox;
class QFrame;
class QLineEdit;

namespace Ui {
class TfmOptions;
}

namespace vard99 {

struct Configuration;
class TF_Data;
class TMesures;

enum OptionsPage {
  kOptionsGenerales = 0,
  kOptionsBase = 1,
  kOptionsCommunication = 2,
  kOptionsCouleurs = 3,
  kOptionsGraphes = 4,
  kOptionsPosturo = 5,
};

// The key that shows or hides the load-cell option on the "Communication" page, unless
// [Options] ServiceKey names another.
inline constexpr const char* kDefaultServiceKey = "§";

class TfmOptions : public QDialog {
  Q_OBJECT

 public:
  // FormCreate: loads every control from the settings files (writing nothing back).
  TfmOptions(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmOptions() override;

  // Opens the window modally on a page, the user grid on the current user.
  int ShowModal(int page);

  // The loaded measurements, which the resolution reloads and the threshold follows
  // (their owner gives them once it is built).
  void setMeasures(TMesures* measures) { measures_ = measures; }

  // The folder whose serial devices the port scan tries ("/dev"; tests give their own).
  void setSerialDeviceFolder(std::filesystem::path folder) { deviceFolder_ = std::move(folder); }

  // The settings as the window shows them.
  const SettingsModel& Model() const { return model_; }
  // How Apply sets a control: as code setting it does, the handlers of a changed value
  // running (a write, a redraw; those of a user's gesture on a list do not, but the
  // compression's, taken as the user's choice); or quietly, as the settings file loads.
  enum class Reaction { Handlers, Quiet };
  // Sets the controls to the values that differ. A colour is only shown: the library's
  // palette and the file follow the colour dialog alone.
  void Apply(const Settings& values, Reaction reaction = Reaction::Handlers);
  template <typename Change>
  void Edit(Change&& change, Reaction reaction = Reaction::Handlers) {
    Settings values = model_.Values();
    change(values);
    Apply(values, reaction);
  }
  // Turns to a page without showing the window; the page shown.
  void SetPage(int page);
  int Page() const;

  // Handlers of the "Communication" page.
  void btScanClick();
  void B_LectCoeffClick();
  void B_TestClick();
  void btGhostListClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // FormClose: refused while the stimulation names are edited.
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // --- creation, in its steps ---
  void ConnectHandlers();
  void SetUpPlateFamily();
  void LoadPosturePlate();
  void LoadPostureConstants();
  void LoadProgramSettings();
  void LoadColours();
  void LoadOptionBoxes();
  void LoadUsers();

  // --- the write rules ---
  platform::IniFile ProgramIni() const;
  platform::IniFile LibraryIni() const;
  bool ProgramFileExists() const;
  bool LibraryFileExists() const;
  // Edits and lists write while the window is shown; option boxes while it is active.
  bool WritesEdits() const;
  bool WritesOptionBoxes() const;
  void WriteOption(const QString& key, const std::string& value);

  // --- "Générales" and "Base de données" ---
  void cbOptionClick(QCheckBox* box);
  void LinkClick();
  void UnitPressureChange(int index);
  void OptionChange(QLineEdit* edit);
  void Phase1Exit();
  void DrvListChange(int index);
  void cbCompressChange(int index);
  // The list's row of a compression code; -1 for a code it does not offer.
  static int CompressRow(int code);
  void NormalClick(int tag);
  void ReloadDynamicSlots();
  void cbUserFilterClick();
  void edUserChange();
  void B_UserClick();
  void dblUserCellClick(const QModelIndex& index);
  void SaveDirExit();
  void btnFindClick();
  void SetLibrarySwitches();
  void FillStatistics();
  void FillVideoDevices(int driverIndex);
  void ShowRestartMessageOnce(bool& shown);

  // --- the model ---
  // Every option and its control, for both directions.
  template <typename Visit>
  void EachOption(Settings& values, Visit&& visit);
  void FindSwatches();
  void ConnectModel();
  // The model takes what the controls show (nothing while the window loads).
  void Publish();

  // --- "Couleurs" ---
  void shLigneMouseDown(QFrame* swatch);
  void shCouleurMouseDown(QFrame* swatch);
  void btnResetClick();
  void ResetDrawingSwatches();
  void RefreshCurrentView();
  // While the main window shows the graph page, its graph of the current slot's kind is
  // drawn again (postureOnly: only a posture or coupled one).
  void RedrawGraphPage(bool postureOnly = false);
  QColor SwatchColour(const QString& name) const;
  void SetSwatch(const QString& name, const QColor& colour);
  void WriteSwatch(const QString& name);
  void PaintSeriesPanels(int series, const QColor& colour);
  // The swatches' colours before the settings file is read: the library's default
  // palette, as the reset gives it, and the foot centres' own colours.
  void SetDefaultColours();
  void SetDrawingSwatchesFromPalette();

  // --- "Graphes" and "Posturo" ---
  void OrdonneesChange(QLineEdit* edit);
  void cbAutoClick(QCheckBox* box);
  void NoLigneClick(QCheckBox* box);
  void ligneClick();
  void cbOptionPosturoChange(QLineEdit* edit);
  void B_ModifClick();
  void B_OKClick();
  void B_CancelClick();
  void ShowStimulationNames();
  void SetEditingNames(bool on);
  bool RefuseWhileEditing();
  void PC_PageChange(int page);

  // --- "Communication" ---
  void ShowPlateValues();
  void USBFilterChange(int value);
  void cbFiltreGhostClick();
  void ServiceKeyPressed();
  void EnableRemoteButton();

  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmOptions> ui_;
  SettingsModel model_;
  // The swatches of the model: the control, and its family's place in the model.
  enum class SwatchFamily { Shape, si, shLigne, siLigne, shOutil, siOutil, Zone };
  struct ModelSwatch {
    QFrame* frame;
    SwatchFamily family;
    int index;
  };
  static QColor& ColourOf(Settings& values, const ModelSwatch& swatch);
  std::vector<ModelSwatch> swatches_;
  bool loading_ = true;
  platform::db::TableModel userModel_;
  TMesures* measures_ = nullptr;
  std::filesystem::path deviceFolder_ = "/dev";
  QString serviceKey_ = QString::fromUtf8(kDefaultServiceKey);

  bool unitMessageShown_ = false;
  bool linkMessageShown_ = false;
  bool lineGuard_ = false;
  bool editingNames_ = false;
  bool userFilterSet_ = false;
  int compressCode_ = 4;
  int currentPage_ = 0;
};

}  // namespace vard99
