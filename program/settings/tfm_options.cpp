// The settings window's life: creation with its loading order, the write rules, the
// showing, the page changes with the key preview of "Communication", and the close.
#include "settings/tfm_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include "platform/files.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/form_style.h"
#include "settings/periodic_backup.h"
#include "shell/tf_data.h"
#include "settings/tfm_options_texts.h"
#include "ui_tfm_options.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// Fills the settings window from the library and the two settings files, links each control to its
// handler and guards showing, page changes and closing. The constructor connects the handlers
// before it fills the controls, so loading runs through them as well; what keeps it from writing
// back is the pair of write rules, which ask for a visible or active window and an existing
// program file. The cursor of the user table is shared with the rest of the program and is
// therefore positioned again before a modal showing. While names are being edited,
// RefuseWhileEditing holds both the page and the window.
constexpr const char* kLibrarySettingsFile = "Vardbox.ini";
constexpr const char* kOptions = "Options";

// Edits that take numbers only.
constexpr const char* kNumericEdits[] = {
    "Verrou",   "StatTemps",  "Phase1",     "Phase2",     "Phase3",     "Port",
    "DureeMsg", "Histo_XMin", "Histo_XMax", "Histo_YMin", "Histo_YMax", "Histo_Pas",
    "FFT_Xmin", "FFT_XMax",   "FFT_YMin",   "FFT_YMax",   "borne1",     "borne2",
    "borne3",   "borne4",     "CG_Taille",  "CF_Pied",    "Axe_Pied"};

// A typed character a numeric edit accepts: digits, the minus sign and the locale's
// decimal separator, but never a full stop.
bool AcceptedInNumber(const QString& text) {
  // Key text is empty for arrows and modifiers, and those must pass or the cursor could not be
  // moved in the edit.
  if (text.size() != 1) return true;  // keys that type nothing (moves, deletes)
  const QChar c = text.at(0);
  if (c.isDigit() || c == '-' || c == '\b') return true;
  if (c == '.') return false;
  // Other printable characters pass only as the decimal separator: under a French locale the comma
  // is accepted and the letter a is not. Control characters such as Enter and Tab go on to the
  // next line and pass.
  if (c.isPrint()) return QLocale().decimalPoint() == QString(c);
  return true;
}

}  // namespace

TfmOptions::TfmOptions(Configuration& config, TF_Data& data, QWidget* parent)
    : QDialog(parent),
      config_(config),
      data_(data),
      ui_(std::make_unique<Ui::TfmOptions>()),
      userModel_(data.tUser) {
  ui_->setupUi(this);
  setObjectName("TfmOptions");
  // A name without a matching edit in the form is passed over, so the list of numeric edits may
  // hold more than the form does.
  for (const char* name : kNumericEdits)
    if (auto* edit = findChild<QLineEdit*>(name)) edit->installEventFilter(this);
  for (QFrame* swatch : ui_->PC->widget(kOptionsCouleurs)->findChildren<QFrame*>())
    if (HasTag(swatch)) swatch->installEventFilter(this);
  // The page "Communication" previews the keys typed in any of its controls.
  for (QWidget* child : ui_->PC->widget(kOptionsCommunication)->findChildren<QWidget*>())
    child->installEventFilter(this);
  ui_->PC->widget(kOptionsCommunication)->installEventFilter(this);

  userModel_.setColumns({"NOM", "PK_USE"});
  ui_->dblUser->setModel(&userModel_);
  ui_->dblUser->setColumnHidden(1, true);
  ConnectModel();
  ConnectHandlers();

  // 1. The library's pressure unit, silently.
  unitMessageShown_ = true;
  // Setting the index emits currentIndexChanged, which is already connected to UnitPressureChange;
  // the flag stays raised across it. A unit outside 0 to 2, say 3 or a negative code, selects
  // entry 0.
  const int unit = VDGetUnitPressure();
  ui_->UnitPressure->setCurrentIndex(unit >= 0 && unit <= 2 ? unit : 0);
  unitMessageShown_ = false;
  // 2. and 3. What the plate family and the measurement system show.
  SetUpPlateFamily();
  const bool metric = VDGetMesureSystem() == 0;
  ui_->lbUnitPressure->setVisible(metric);
  ui_->UnitPressure->setVisible(metric);
  ApplyFormStyle(this, config_);
  // 4. The posture plate.
  if (config_.PlateFamily == PlateFamilyCode::Posture) {
    LoadPosturePlate();
    LoadPostureConstants();
  }
  // The defaults come first so that the colours loaded from the program file replace them; without
  // that file they are what remains.
  SetDefaultColours();
  // 5. The program settings.
  if (ProgramFileExists()) LoadProgramSettings();
  // The names shown are those of the newest row, which new posture measurements take.
  // A failed move leaves the cursor's row, whose names are then shown.
  if (data_.tStimu.isOpen()) (void)data_.tStimu.last();
  ShowStimulationNames();
  // Both steps come after the last control has been filled, so that Publish runs on the complete
  // settings.
  loading_ = false;
  Publish();
}

// The dialog hides itself on its way out, after its controls are gone: the focus leaving
// an edit then must reach none of the exit handlers.
TfmOptions::~TfmOptions() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) disconnect(edit, nullptr, this, nullptr);
}

// --- the write rules ---

platform::IniFile TfmOptions::ProgramIni() const {
  return platform::IniFile(config_.ProgramSettings());
}

platform::IniFile TfmOptions::LibraryIni() const {
  return platform::IniFile(config_.ProgramFolder / kLibrarySettingsFile);
}

// The name is looked up without regard to case, so a file written in other capitals counts as
// present. The window's write rules rest on this answer, and a missing file blocks them.
bool TfmOptions::ProgramFileExists() const {
  return platform::findFileNoCase(config_.ProgramFolder, config_.SettingsFileName).has_value();
}

bool TfmOptions::LibraryFileExists() const {
  return platform::findFileNoCase(config_.ProgramFolder, kLibrarySettingsFile).has_value();
}

// For edits it is enough that the window is visible. The constructor fills them while it is still
// hidden, so their textChanged signals write nothing; once it is shown, a setText from code writes
// just like typing.
bool TfmOptions::WritesEdits() const {
  return isVisible() && ProgramFileExists();
}

// Stricter than the rule for edits: the window must be the active one, so a box toggled by code
// while another window has the focus is not stored.
bool TfmOptions::WritesOptionBoxes() const {
  return isActiveWindow() && ProgramFileExists();
}

// The value is dropped without a message when the rule for edits refuses it; callers get no sign
// of that.
void TfmOptions::WriteOption(const QString& key, const std::string& value) {
  if (WritesEdits()) ProgramIni().writeString(kOptions, key.toStdString(), value);
}

// --- creation ---

void TfmOptions::ConnectHandlers() {
  // toggled also fires when code changes a box, unlike clicked, so these handlers run during
  // loading too and depend on the write rules.
  for (QCheckBox* box :
       {ui_->PrintDate, ui_->DelaiActif, ui_->Preview, ui_->Accueil, ui_->AutoRotate, ui_->StatMoy,
        ui_->Sample, ui_->DynGlo, ui_->BordIso, ui_->TextIso, ui_->Normes85, ui_->AcqPossible})
    connect(box, &QCheckBox::toggled, this, [this, box] { cbOptionClick(box); });
  connect(ui_->Link, &QCheckBox::toggled, this, [this] { LinkClick(); });
  connect(ui_->UnitPressure, &QComboBox::currentIndexChanged, this,
          [this](int index) { UnitPressureChange(index); });
  for (QLineEdit* edit : {ui_->Verrou, ui_->StatTemps, ui_->Phase1, ui_->Phase2, ui_->Phase3,
                          ui_->Port, ui_->DureeMsg, ui_->SaveDir})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { OptionChange(edit); });
  connect(ui_->SaveFreq, &QSpinBox::valueChanged, this,
          [this](int value) { WriteOption("SaveFreq", std::to_string(value)); });
  // The phases have two links: each change of text goes to OptionChange, while leaving the edit or
  // pressing Enter runs Phase1Exit. Phase 2 shares that handler; phase 3 has no exit step.
  connect(ui_->Phase1, &QLineEdit::editingFinished, this, [this] { Phase1Exit(); });
  connect(ui_->Phase2, &QLineEdit::editingFinished, this, [this] { Phase1Exit(); });
  // The two lists change by the user's hand only; loading them writes nothing.
  connect(ui_->DrvList, &QComboBox::activated, this, [this](int index) { DrvListChange(index); });
  connect(ui_->cbCompress, &QComboBox::activated, this,
          [this](int index) { cbCompressChange(index); });
  // Choosing another resolution toggles one button off and another on. Only the one switched on is
  // passed on, so a change from Normal to QuadSq calls NormalClick once, with the tag of QuadSq.
  for (QRadioButton* button : {ui_->Normal, ui_->QuadSq, ui_->OctCircle})
    connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
      if (on) NormalClick(TagOf(button));
    });
  connect(ui_->cbUserFilter, &QCheckBox::toggled, this, [this] { cbUserFilterClick(); });
  connect(ui_->edUser, &QLineEdit::textChanged, this, [this] { edUserChange(); });
  connect(ui_->B_User, &QPushButton::clicked, this, [this] { B_UserClick(); });
  connect(ui_->dblUser, &QTableView::clicked, this,
          [this](const QModelIndex& index) { dblUserCellClick(index); });
  connect(ui_->SaveDir, &QLineEdit::editingFinished, this, [this] { SaveDirExit(); });
  connect(ui_->btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
  connect(ui_->btnReset, &QPushButton::clicked, this, [this] { btnResetClick(); });

  for (QLineEdit* edit : {ui_->Histo_XMin, ui_->Histo_XMax, ui_->Histo_YMin, ui_->Histo_YMax,
                          ui_->Histo_Pas, ui_->FFT_Xmin, ui_->FFT_XMax, ui_->FFT_YMin,
                          ui_->FFT_YMax, ui_->borne1, ui_->borne2, ui_->borne3, ui_->borne4})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { OrdonneesChange(edit); });
  for (QCheckBox* box : {ui_->Histo_XAuto, ui_->Histo_YAuto, ui_->FFT_XAuto, ui_->FFT_YAuto})
    connect(box, &QCheckBox::toggled, this, [this, box] { cbAutoClick(box); });
  for (QCheckBox* box : {ui_->NoLigne, ui_->LigneMoy, ui_->LigneMinMax, ui_->LigneEType})
    connect(box, &QCheckBox::toggled, this, [this, box] { NoLigneClick(box); });
  connect(ui_->sens, &QComboBox::activated, this, [this] { ligneClick(); });
  for (QLineEdit* edit : {ui_->CG_Taille, ui_->CF_Pied, ui_->Axe_Pied})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { cbOptionPosturoChange(edit); });
  connect(ui_->B_Modif, &QPushButton::clicked, this, [this] { B_ModifClick(); });
  connect(ui_->B_OK, &QPushButton::clicked, this, [this] { B_OKClick(); });
  connect(ui_->B_Cancel, &QPushButton::clicked, this, [this] { B_CancelClick(); });

  connect(ui_->btScan, &QPushButton::clicked, this, [this] { btScanClick(); });
  connect(ui_->B_LectCoeff, &QPushButton::clicked, this, [this] { B_LectCoeffClick(); });
  connect(ui_->B_Test, &QPushButton::clicked, this, [this] { B_TestClick(); });
  connect(ui_->USBFilter, &QSpinBox::valueChanged, this,
          [this](int value) { USBFilterChange(value); });
  // clicked, not toggled: a setChecked from code must not count as the user's choice and reach the
  // handler.
  connect(ui_->cbFiltreGhost, &QCheckBox::clicked, this, [this] { cbFiltreGhostClick(); });
  connect(ui_->btGhostList, &QPushButton::clicked, this, [this] { btGhostListClick(); });

  connect(ui_->PC, &QTabWidget::currentChanged, this, [this](int page) { PC_PageChange(page); });
  // accept ends in done(), so this button meets the same refusal and the same final steps as any
  // other way of closing.
  connect(ui_->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// The posture controls follow the family in both directions, whereas the hiding and moving of
// panels below the return is for the Single family alone.
void TfmOptions::SetUpPlateFamily() {
  const bool posture = config_.PlateFamily == PlateFamilyCode::Posture;
  ui_->PC->setTabVisible(kOptionsPosturo, posture);
  ui_->gbPosturo->setVisible(posture);
  ui_->lbDureeMsg->setVisible(posture);
  ui_->DureeMsg->setVisible(posture);
  ui_->lbDureeSec->setVisible(posture);
  if (config_.PlateFamily != PlateFamilyCode::Single) return;
  ui_->PC->setTabVisible(kOptionsGraphes, false);
  ui_->pnlOutils->hide();
  ui_->pnlCGPieds->hide();
  ui_->pnlZones->hide();
  // The iso-pressure, dynamic and drawing panels move up into the freed places.
  ui_->layCouleurs->addWidget(ui_->pnlIso, 1, 1);
  ui_->layCouleurs->addWidget(ui_->pnlDynamique, 1, 2);
  ui_->layCouleurs->addWidget(ui_->pnlDessin, 2, 0);
}

// Without the library file the three edits keep the text of the form. A file that lacks a key
// gives the default named beside it.
void TfmOptions::LoadPostureConstants() {
  if (!LibraryFileExists()) return;
  const platform::IniFile ini = LibraryIni();
  ui_->CG_Taille->setText(QString::fromStdString(ini.readString("Posturo", "CG_Taille", "55")));
  ui_->CF_Pied->setText(QString::fromStdString(ini.readString("Posturo", "CF_Pied", "40")));
  ui_->Axe_Pied->setText(QString::fromStdString(ini.readString("Posturo", "Axe_Pied", "23")));
}

void TfmOptions::LoadProgramSettings() {
  const platform::IniFile ini = ProgramIni();
  LoadColours();
  LoadOptionBoxes();
  const auto text = [&ini](const char* section, const char* key, const char* def) {
    return QString::fromStdString(ini.readString(section, key, def));
  };
  // The key is the control's object name, so renaming a box in the form also changes the key it is
  // read from.
  const auto checkFrom = [&ini](QAbstractButton* box, const char* section, bool def) {
    box->setChecked(ini.readBool(section, box->objectName().toStdString(), def));
  };
  ui_->Verrou->setText(text(kOptions, "Verrou", "10"));
  ui_->StatTemps->setText(text(kOptions, "StatTemps", "5"));
  ui_->Phase1->setText(text(kOptions, "Phase1", "20"));
  ui_->Phase2->setText(text(kOptions, "Phase2", "60"));
  ui_->Phase3->setText(text(kOptions, "Phase3", "20"));
  // The buttons exclude one another, so the last key that reads as true wins. With none of the
  // keys present only QuadSq is true and is chosen; a stored choice of Normal needs QuadSq=0
  // beside it.
  ui_->Normal->setChecked(ini.readBool(kOptions, "Normal", false));
  ui_->QuadSq->setChecked(ini.readBool(kOptions, "QuadSq", true));
  ui_->OctCircle->setChecked(ini.readBool(kOptions, "OctCircle", false));

  // Graphs.
  for (QCheckBox* box : {ui_->NoLigne, ui_->LigneMoy, ui_->LigneMinMax, ui_->LigneEType})
    checkFrom(box, "Graphes", box == ui_->NoLigne);
  // A stored index outside the two entries is pulled to the nearest one: 5 becomes 1 and -3
  // becomes 0.
  ui_->sens->setCurrentIndex(std::clamp(ini.readInteger("Graphes", "sens", 0), 0, 1));
  const std::pair<QLineEdit*, const char*> scales[] = {
      {ui_->Histo_XMin, "-35"}, {ui_->Histo_XMax, "35"}, {ui_->Histo_YMin, "-75"},
      {ui_->Histo_YMax, "15"},  {ui_->Histo_Pas, "5"},   {ui_->FFT_Xmin, "0"},
      {ui_->FFT_XMax, "3"},     {ui_->FFT_YMin, "0"},    {ui_->FFT_YMax, "3"},
      {ui_->borne1, "0"},       {ui_->borne2, "0"},      {ui_->borne3, "0"},
      {ui_->borne4, "0"}};
  // As with the boxes, the object name serves as key, here with a default for each edit taken from
  // the table above.
  for (const auto& [edit, def] : scales)
    edit->setText(text("Graphes", edit->objectName().toUtf8().constData(), def));
  for (QCheckBox* box : {ui_->Histo_XAuto, ui_->Histo_YAuto, ui_->FFT_XAuto, ui_->FFT_YAuto})
    checkFrom(box, "Graphes", false);

  // The edit holds minutes and the configuration seconds: the default 10 becomes 600. Text that is
  // no number reads as 0.
  config_.InactivityLockSeconds = ui_->Verrou->text().toInt() * 60;
  // The main window's inactivity timer follows DelaiActif from its first show.
  ui_->AcqPossible->setVisible(ui_->AcqPossible->isChecked());
  SetLibrarySwitches();

  FillVideoDevices(ini.readInteger("Video", "DriverIndex", 0));
  compressCode_ = ini.readInteger("Video", "Compress", 4);
  // Code 0 selects entry 0 and code 3 entry 2; any other, such as the default 4, selects entry 1.
  // compressCode_ keeps the code as read, so a code without an entry of its own is not lost by the
  // display.
  ui_->cbCompress->setCurrentIndex(compressCode_ == 0 ? 0 : compressCode_ == 3 ? 2 : 1);

  // A changed box emits toggled and so runs LinkClick; the flag is raised around the loading and
  // lowered again for the user's own clicks.
  linkMessageShown_ = true;
  checkFrom(ui_->Link, kOptions, true);
  linkMessageShown_ = false;
  ui_->cbUserFilter->setChecked(ini.readBool(kOptions, "UserFilter", false));
  LoadUsers();

  platform::IniFile settings = ProgramIni();
  const std::filesystem::path backup = ReadBackupFolder(settings, config_.ProgramFolder);
  ui_->SaveDir->setText(QString::fromStdString(backup.string()));
  ui_->SaveFreq->setValue(ini.readInteger(kOptions, "SaveFreq", 1));
  // The message depends on SaveActive, which is off by default, so a missing folder goes
  // unmentioned as long as periodic saving is not in use.
  if (ini.readBool(kOptions, "SaveActive", false) && !BackupFolderReady(backup, config_.ProgramFolder))
    platform::showMessage(MissingBackupFolderText().toStdString());
  ui_->Port->setText(text(kOptions, "Port", "0"));
  ui_->DureeMsg->setText(text(kOptions, "DureeMsg", "4"));
  const QString key = text(kOptions, "ServiceKey", kDefaultServiceKey);
  // Only the first character counts, because the event filter compares it with the text of a
  // single key press: a stored ABC reacts to A. An empty entry leaves the key held so far.
  if (!key.isEmpty()) serviceKey_ = key.left(1);
}

void TfmOptions::LoadOptionBoxes() {
  const platform::IniFile ini = ProgramIni();
  // Edition codes 2 and 17 affect only the default of StatMoy; a stored key overrides it in every
  // edition.
  const bool averagedEdition = config_.EditionCode == 2 || config_.EditionCode == 17;
  const std::pair<QCheckBox*, bool> boxes[] = {
      {ui_->PrintDate, false}, {ui_->DelaiActif, false}, {ui_->Preview, true},
      {ui_->Accueil, false},   {ui_->AutoRotate, true},  {ui_->StatMoy, averagedEdition},
      {ui_->Sample, true},     {ui_->DynGlo, true},      {ui_->BordIso, false},
      {ui_->TextIso, false},   {ui_->Normes85, true},    {ui_->AcqPossible, false}};
  for (const auto& [box, def] : boxes)
    box->setChecked(ini.readBool(kOptions, box->objectName().toStdString(), def));
  // Read a second time with the other default: this read decides.
  ui_->BordIso->setChecked(ini.readBool(kOptions, "BordIso", true));
}

void TfmOptions::LoadUsers() {
  // If this changes the text, edUserChange already runs here, before the table is positioned. That
  // is why it is called again at the end, which also covers a number that was the same as before.
  ui_->edUser->setText(QString::number(VDGetLastUser()));
  if (!data_.tUser.isOpen()) return;
  // Only positions the user list; the key shown comes from the library either way.
  (void)data_.tUser.first();
  data_.tUser.locate("PK_USE", platform::db::Value(int64_t{ui_->edUser->text().toInt()}));
  edUserChange();
}

// --- showing and closing ---

int TfmOptions::ShowModal(int page) {
  // A new index passes through PC_PageChange and so updates currentPage_ before the window
  // appears.
  ui_->PC->setCurrentIndex(page);
  // Other code may have moved the shared cursor since creation, so it is put back on the user
  // shown; done() later takes the number from that row.
  if (data_.tUser.isOpen())
    data_.tUser.locate("PK_USE", platform::db::Value(int64_t{ui_->edUser->text().toInt()}));
  return exec();
}

// Runs at each showing, not just the first, so values that changed while the window was hidden are
// read anew.
void TfmOptions::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FillStatistics();
  ShowPlateValues();
  ShowStimulationNames();
}

// accept, reject and the window's close button all end here. Returning before QDialog::done keeps
// the window open, which is how an unfinished edit of names stops the close.
void TfmOptions::done(int result) {
  if (RefuseWhileEditing()) return;
  // The row under the cursor decides the final user number, whatever was typed in the edit. A
  // closed or empty table leaves the typed number alone.
  if (data_.tUser.isOpen() && !data_.tUser.isEmpty())
    ui_->edUser->setText(QString::number(data_.tUser.field("PK_USE").asInt()));
  unitMessageShown_ = false;
  linkMessageShown_ = false;
  bool ok1 = false, ok2 = false, ok3 = false;
  int phase1 = ui_->Phase1->text().toInt(&ok1);
  int phase2 = ui_->Phase2->text().toInt(&ok2);
  int phase3 = ui_->Phase3->text().toInt(&ok3);
  // One unreadable phase discards all three in favour of 33, 33 and 34, which add up to 100.
  if (!ok1 || !ok2 || !ok3) {
    phase1 = 33;
    phase2 = 33;
    phase3 = 34;
  }
  // Only the third phase gives way when the sum is too high: 20, 60 and 30 make 110, so it becomes
  // 20. A sum below 100 goes to the library as it is.
  if (phase1 + phase2 + phase3 > 100) phase3 = 100 - phase1 - phase2;
  VDSetPhasePas(phase1, phase2, phase3);
  QDialog::done(result);
}

// True means the caller must stop at once; the message has then already been shown.
bool TfmOptions::RefuseWhileEditing() {
  if (!editingNames_) return false;
  platform::showMessage(EditingRefusalText().toStdString());
  return true;
}

void TfmOptions::PC_PageChange(int page) {
  // The tab has already changed when this signal arrives, so a refusal has to switch back to the
  // page remembered. Asking for a different page first keeps the message away when the index is
  // the current one.
  if (page != currentPage_ && RefuseWhileEditing()) {
    // Switching back would emit currentChanged again and enter this method a second time; the
    // blocker lasts until the return.
    const QSignalBlocker block(ui_->PC);
    ui_->PC->setCurrentIndex(currentPage_);
    return;
  }
  currentPage_ = page;
}

// Returning true swallows the event, so the control never sees the key or click; whatever is not
// handled goes on to QDialog.
bool TfmOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // This test comes before the numeric one: the service key may be a letter, which an edit such
    // as Port would otherwise swallow before it was recognised.
    if (ui_->PC->currentIndex() == kOptionsCommunication && !key->text().isEmpty() &&
        key->text() == serviceKey_ &&
        ui_->PC->widget(kOptionsCommunication)->isAncestorOf(qobject_cast<QWidget*>(watched))) {
      ServiceKeyPressed();
      return true;
    }
    if (qobject_cast<QLineEdit*>(watched) && !AcceptedInNumber(key->text())) {
      // The filter also sits on edits watched only for the service key, so the name decides: an
      // edit outside the list accepts any character.
      for (const char* name : kNumericEdits)
        if (watched->objectName() == name) return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress) {
    if (auto* swatch = qobject_cast<QFrame*>(watched)) {
      const QString name = swatch->objectName();
      // Frames named shLigne and something more, and the four Shape names, go to the series
      // handler; other frames go to shCouleurMouseDown.
      const bool series = name.startsWith("shLigne") ||
                          QStringList{"Shape27", "Shape28", "Shape29", "Shape30"}.contains(name);
      if (series) {
        shLigneMouseDown(swatch);
      } else {
        shCouleurMouseDown(swatch);
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vard99
