/*
 * Fills the window's menu widgets with named actions, connects them to window commands, and turns
 * keys into option switches and button clicks. BuildMainMenu must run before ApplyMenuFamily,
 * which shows or hides the stored actions. Items start disabled and Wire both enables and connects
 * them, so an item without a command cannot be triggered. MainWindowKeys filters the whole
 * application's events: eventFilter sends key releases to FormKeyUp, Ctrl+C to FormKeyDownCopy and
 * other presses to FormKeyPress. Those three read the open page from the CurrentView of Mesures().
 */
#include "main_window/main_window_views.h"
#include "main_window/main_window_menus.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <array>
#include <functional>
#include <map>

#include "shell/long_lived.h"
#include "shell/library_switches.h"
#include "measurements/measure_views.h"
#include "exchange/outside_programs.h"
#include "measurements/t_mesures.h"
#include "shell/named_controls.h"
#include "shell/tfm_cab.h"
#include "settings/tfm_options.h"
#include "shell/tf_about.h"
#include "shell/configuration.h"
#include "main_window/tfm_vard_main.h"
#include "shell/vard_application.h"
#include "vardbox.h"

namespace vard99 {

namespace {

// The address of the window's pointer is taken because the action does not exist yet when the list
// is written; AddItems creates it and stores it through this address.
struct Item {
  QAction** action;  // where the window keeps the item
  const char* name;
  const char* caption;
};

constexpr int kClipboardSide = 500;

QMenu* Heading(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  menu->menuAction()->setObjectName(QString::fromLatin1(name));
  return menu;
}

void AddItems(QMenu* menu, std::initializer_list<Item> items) {
  for (const Item& item : items) {
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setEnabled(false);  // enabled below once its window exists
    *item.action = action;
  }
}

// The Configuration and Help headings while one of their windows is open.
void WithMenusLocked(TfmVardMain& window, const std::function<void()>& run) {
  // Suits only commands that return when their window closes, since the headings come back as soon
  // as run returns. Nested calls are not counted: an inner call would enable both headings while
  // the outer one is still running.
  const MainMenuWidgets& m = window.Widgets().menus;
  for (QMenu* menu : {m.mnuParametres, m.mnuAide}) menu->menuAction()->setEnabled(false);
  run();
  for (QMenu* menu : {m.mnuParametres, m.mnuAide}) menu->menuAction()->setEnabled(true);
}

// The action must already exist, so this comes after AddItems. The window is the connection's
// context object, so Qt drops the connection when the window is destroyed. Calling this twice for
// one action would run both commands at each trigger.
void Wire(TfmVardMain& window, QAction* action, std::function<void()> command) {
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, &window, std::move(command));
}

}  // namespace

void BuildMainMenu(TfmVardMain& window) {
  MainMenuWidgets& m = window.Widgets().menus;
  QMenuBar* bar = window.menuBar();
  bar->setObjectName(QStringLiteral("mnuMain"));
  m.mnuFile = Heading(bar, "mnuFile", QStringLiteral("&Fichiers"));
  AddItems(m.mnuFile, {{&m.mnuPres, "mnuPres", "Correspondants"},
                       {&m.mnuBilan, "mnuBilan", "Examen clinique"},
                       {&m.mnuNormes, "mnuNormes", "Normes"},
                       {&m.mnuPath, "mnuPath", "Pathologies"},
                       {&m.mnuProf, "mnuProf", "Professions"},
                       {&m.mnuTypes, "mnuTypes", "Protocoles"},
                       {&m.mnuCondition, "mnuCondition", "Conditions d'acq."},
                       {&m.mnuTest, "mnuTest", "Tests PS"},
                       {&m.mnuQuit, "mnuQuit", "&Quitter"}});
  m.mnuUtil = Heading(bar, "mnuUtil", QStringLiteral("Utilitaires"));
  AddItems(m.mnuUtil, {{&m.mnuExport, "mnuExport", "Exportation examens"},
                       {&m.mnuImport, "mnuImport", "Importation examens"},
                       {&m.mnuPubli, "mnuPubli", "Publipostage"}});
  m.mnuStat = Heading(bar, "mnuStat", QStringLiteral("Statistiques"));
  QMenu* graphs = m.mnuStat->addMenu(QStringLiteral("Graphiques"));
  AddItems(graphs, {{&m.mnuStatCharts[0], "mnuStatPath", "Pathologies"},
                    {&m.mnuStatCharts[1], "mnuStatSize", "Pointures"},
                    {&m.mnuStatCharts[2], "mnuStatPres", "Correspondants"},
                    {&m.mnuStatCharts[3], "mnuStatProf", "Professions"}});
  QMenu* lists = m.mnuStat->addMenu(QStringLiteral("Listes"));
  AddItems(lists, {{&m.mnuPatLists[0], "mnuPatPres", "Patients par correspondant"},
                   {&m.mnuPatLists[1], "mnuPatPath", "Patients par pathologie"},
                   {&m.mnuPatLists[2], "mnuPatProf", "Patients par profession"}});
  m.mnuParametres = Heading(bar, "mnuParametres", QStringLiteral("&Configuration"));
  AddItems(m.mnuParametres, {{&m.mnuParam, "mnuParam", "Paramètres"},
                             {&m.mnuAgenda, "mnuAgenda", "Agenda"},
                             {&m.mnuCabinet, "mnuCabinet", "Cabinet médical"},
                             {&m.mnuDroits, "mnuDroits", "Droits d'accès"},
                             {&m.mnuLangue, "mnuLangue", "Langue"}});
  m.mnuAide = Heading(bar, "mnuAide", QStringLiteral("Aide"));
  AddItems(m.mnuAide, {{&m.mnuSommaire, "mnuSommaire", "Sommaire"},
                       {&m.mnuSearch, "mnuSearch", "Rechercher"},
                       {&m.mnuAnrep, "mnuAnrep", "Légende Didari"},
                       {&m.mnuNews, "mnuNews", "Nouveautés"},
                       {&m.mnuPropos, "mnuPropos", "A propos"}});
  // These four get no command below, so they stay disabled as well as hidden; their pointers are
  // still filled.
  for (QAction* hidden : {m.mnuCondition, m.mnuTest, m.mnuSommaire, m.mnuSearch})
    hidden->setVisible(false);

  Wire(window, m.mnuQuit, [&window] { window.close(); });
  // The options window is looked up at the click, not here, so the menu can be built before it
  // exists; with none there, the click does nothing.
  Wire(window, m.mnuParam, [&window] {
    if (auto* options = LongLived<TfmOptions>())
      WithMenusLocked(window, [options] { options->ShowModal(0); });
  });
  Wire(window, m.mnuCabinet, [&window] {
    if (auto* cab = LongLived<TfmCab>()) WithMenusLocked(window, [cab] { cab->exec(); });
  });
  Wire(window, m.mnuDroits, [&window] { window.mnuDroitsClick(); });
  Wire(window, m.mnuAgenda,
       [&window] { WithMenusLocked(window, [&window] { window.mnuAgendaClick(); }); });
  Wire(window, m.mnuNormes, [&window] { window.mnuNormesClick(); });
  Wire(window, m.mnuPres, [&window] { window.mnuPresClick(); });
  Wire(window, m.mnuPath, [&window] { window.mnuPathClick(); });
  Wire(window, m.mnuProf, [&window] { window.mnuProfClick(); });
  Wire(window, m.mnuBilan, [&window] { window.mnuBilanClick(); });
  // The position in the array is the tag handed to the command: "Pointures" is item 1 and calls
  // mnuStatPresClick(1). The tag is captured by value because the loop variable is gone by the
  // time of a click.
  for (int tag = 0; tag < 4; ++tag)
    Wire(window, m.mnuStatCharts[static_cast<size_t>(tag)],
         [&window, tag] { window.mnuStatPresClick(tag); });
  for (int tag = 0; tag < 3; ++tag)
    Wire(window, m.mnuPatLists[static_cast<size_t>(tag)],
         [&window, tag] { window.mnuPatPresClick(tag); });
  Wire(window, m.mnuPubli, [&window] { window.mnuPubliClick(); });
  Wire(window, m.mnuTypes, [&window] { window.mnuTypesClick(); });
  // Export and import sit under Utilitaires, yet they lock the Configuration and Aide headings;
  // their own heading stays enabled.
  Wire(window, m.mnuExport,
       [&window] { WithMenusLocked(window, [&window] { window.mnuExportClick(); }); });
  Wire(window, m.mnuImport,
       [&window] { WithMenusLocked(window, [&window] { window.mnuImportClick(); }); });
  Wire(window, m.mnuLangue,
       [&window] { WithMenusLocked(window, [&window] { window.mnuLangueClick(); }); });
  Wire(window, m.mnuAnrep, [] { ShowFootprintLegend(Config()); });
  Wire(window, m.mnuNews,
       [&window] { WithMenusLocked(window, [&window] { window.mnuNewsClick(); }); });
  Wire(window, m.mnuPropos, [&window] {
    WithMenusLocked(window, [&window] {
      TF_About about(Config(), &window);
      about.exec();
    });
  });
}

void ApplyMenuFamily(TfmVardMain& window, PlateFamilyCode plateFamily) {
  const MainMenuWidgets& m = window.Widgets().menus;
  for (QAction* item : {m.mnuNormes, m.mnuTypes})
    item->setVisible(plateFamily == PlateFamilyCode::Posture);
  // This branch only hides: a later call with another family would not bring these four back,
  // while the two items above follow the family both ways.
  if (plateFamily == PlateFamilyCode::Single) {
    for (QAction* item : {m.mnuPubli, m.mnuAgenda, m.mnuAnrep, m.mnuNews}) item->setVisible(false);
  }
}

// Installed on the application rather than the window, because a filter on the window would not
// see keys delivered to its child controls. The window is the parent and deletes this object with
// itself.
MainWindowKeys::MainWindowKeys(TfmVardMain& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
}

MainWindowKeys::~MainWindowKeys() {
  qApp->removeEventFilter(this);
}

// Returning true stops the event here; false lets it go on to its receiver. In this filter only a
// function key that clicked a button is stopped.
bool MainWindowKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // Only keys meant for the main window or one of its controls, once each.
  auto* widget = qobject_cast<QWidget*>(watched);
  // window() gives the top-level widget, so keys typed in another window or dialog are left alone.
  // The null test on Mesures() is what lets the three handlers dereference it without a test of
  // their own.
  if (widget == nullptr || widget->window() != &window_ || window_.Mesures() == nullptr)
    return false;
  if (!widget->isWindow() && widget != QApplication::focusWidget()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  window_.SetCtrlHeld(key->modifiers().testFlag(Qt::ControlModifier));
  // A held key also produces repeated releases; dropping those makes one press of F7, however
  // long, give one click on the delete button.
  if (type == QEvent::KeyRelease) return !key->isAutoRepeat() && FormKeyUp(key->key());
  if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) != 0) {
    FormKeyDownCopy();
    return false;  // a focused field copies its text as well
  }
  return FormKeyPress(key->text());
}

bool MainWindowKeys::FormKeyUp(int key) {
  if (key < Qt::Key_F2 || key > Qt::Key_F7) return false;
  const MainWindowWidgets& w = window_.Widgets();
  const PatientPageWidgets& p = w.patient;
  const ExamPageWidgets& e = w.exam;
  const AcquisitionPageWidgets& a = w.acquisition;
  // The columns follow the page order patient, examination, acquisition, and nullptr marks a key
  // without a command on that page.
  const std::map<int, std::array<QPushButton*, 3>> buttons = {
      {Qt::Key_F2, {p.B_Pat_New, e.B_Exa_New, a.B_Mes_New}},
      {Qt::Key_F3, {p.B_Pat_Load, e.B_Exa_Load, a.B_Mes_Load}},
      {Qt::Key_F4, {p.B_Pat_Modif, e.B_Exa_Modif, nullptr}},
      {Qt::Key_F5, {p.B_Pat_OK, e.B_Exa_OK, nullptr}},
      {Qt::Key_F6, {p.B_Pat_Cancel, e.B_Exa_Cancel, nullptr}},
      {Qt::Key_F7, {p.B_Pat_Del, e.B_Exa_Del, a.B_Mes_Del}},
  };
  const int page = window_.Mesures()->CurrentView;
  if (page < kPagePatient || page > kPageAcquisition) return false;
  // The page constants must stay consecutive for this index: F7 on the acquisition page gives
  // index 2 and so B_Mes_Del, while F4 there gives nullptr and the key passes through.
  QPushButton* button = buttons.at(key)[static_cast<size_t>(page - kPagePatient)];
  if (button == nullptr || !button->isEnabled()) return false;
  button->click();
  return true;
}

void MainWindowKeys::FormKeyDownCopy() {
  TMesures& mesures = *window_.Mesures();
  if (mesures.CurrentView != kPageAnalyse) return;
  const TMesureSlot& slot = mesures.Slot(mesures.CurrentSlot);
  if (slot.Kind == MeasureKind::Coupled) {
    main_views::CopyPostureDrawing(mesures.CurrentSlot);
  } else {
    VDCopyToClipBoard(slot.AcqKey, slot.CurrentImage, slot.Foot, ModeByte(slot.DisplayMode), 0, 0,
                      kClipboardSide, kClipboardSide);
  }
}

bool MainWindowKeys::FormKeyPress(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text.at(0);
  TMesures& mesures = *window_.Mesures();
  const int page = mesures.CurrentView;
  const bool acquisition = page == kPageAcquisition;
  const bool analysis = page == kPageAnalyse || page == kPageComparaison || page == kPageVideo;
  const auto toggle = [](uint8_t& option, LibrarySwitch key) {
    option = option != 0 ? 0 : 1;
    LibrarySwitches::Set(key, option);
  };
  if (c == '*' && (acquisition || page == kPageComparaison || page == kPageVideo)) {
    window_.PageOption24 = !window_.PageOption24;
    LibrarySwitches::Set(LibrarySwitch::LoadDistribution, window_.PageOption24 ? 1 : 0);
  } else if (c == '-' && acquisition) {
    // The acquisition page and the analysis pages keep separate options but write the same library
    // switch, so each toggle replaces the value the other one set; '/' works the same way.
    toggle(window_.AcqPageOptionA, LibrarySwitch::LastLineMarks);
  } else if (c == '-' && analysis) {
    toggle(window_.AnaPageOptionA, LibrarySwitch::LastLineMarks);
  } else if (c == '/' && acquisition) {
    toggle(window_.AcqPageOptionB, LibrarySwitch::AngleGuides);
  } else if (c == '/' && analysis) {
    toggle(window_.AnaPageOptionB, LibrarySwitch::AngleGuides);
  } else if (c == '.' && page == kPageAnalyse) {
    const DisplayMode mode = mesures.Slot(mesures.CurrentSlot).DisplayMode;
    auto* options = LongLived<TfmOptions>();
    if (options != nullptr &&
        (mode == DisplayMode::Normal || mode == DisplayMode::Percent || IsContactMap(mode))) {
      // '.' is not in the refresh list at the end, so this branch shows the scales itself, with
      // the value read back after the edit. In other display modes the key changes nothing.
      options->Edit([](Settings& s) { s.Sample = !s.Sample; });
      main_views::ShowColourScales(options->Model().Values().Sample);
    }
  } else if (c == '+' && (acquisition || analysis)) {
    main_views::ToggleSingleFootprintOption17();
  } else if ((c == 'p' || c == 'P') && analysis &&
             mesures.Slot(mesures.CurrentSlot).Kind == MeasureKind::Coupled) {
    bool ticked = false;
    if (main_views::ToggleStatoDora(&ticked))
      LibrarySwitches::Set(LibrarySwitch::CopTrace, ticked ? 1 : 0);
  }
  // This runs for the listed characters on whatever page is open, even if no branch above took
  // them; the backslash has no branch and only refreshes.
  if (QStringLiteral("+-/\\*pP").contains(c)) mesures.RefreshView(static_cast<uint8_t>(page));
  return false;
}

}  // namespace vard99
