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

struct Item {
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
  }
}

// The Configuration and Help headings while one of their windows is open.
void WithMenusLocked(TfmVardMain& window, const std::function<void()>& run) {
  for (const char* name : {"mnuParametres", "mnuAide"})
    window.control<QMenu>(name)->menuAction()->setEnabled(false);
  run();
  for (const char* name : {"mnuParametres", "mnuAide"})
    window.control<QMenu>(name)->menuAction()->setEnabled(true);
}

void Wire(TfmVardMain& window, const char* name, std::function<void()> command) {
  QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
  action->setEnabled(true);
  QObject::connect(action, &QAction::triggered, &window, std::move(command));
}

}  // namespace

void BuildMainMenu(TfmVardMain& window) {
  QMenuBar* bar = window.menuBar();
  bar->setObjectName(QStringLiteral("mnuMain"));
  QMenu* file = Heading(bar, "mnuFile", QStringLiteral("&Fichiers"));
  AddItems(file, {{"mnuPres", "Correspondants"},
                  {"mnuBilan", "Examen clinique"},
                  {"mnuNormes", "Normes"},
                  {"mnuPath", "Pathologies"},
                  {"mnuProf", "Professions"},
                  {"mnuTypes", "Protocoles"},
                  {"mnuCondition", "Conditions d'acq."},
                  {"mnuTest", "Tests PS"},
                  {"mnuQuit", "&Quitter"}});
  QMenu* util = Heading(bar, "mnuUtil", QStringLiteral("Utilitaires"));
  AddItems(util, {{"mnuExport", "Exportation examens"},
                  {"mnuImport", "Importation examens"},
                  {"mnuPubli", "Publipostage"}});
  QMenu* stat = Heading(bar, "mnuStat", QStringLiteral("Statistiques"));
  QMenu* graphs = stat->addMenu(QStringLiteral("Graphiques"));
  AddItems(graphs, {{"mnuStatPath", "Pathologies"},
                    {"mnuStatSize", "Pointures"},
                    {"mnuStatPres", "Correspondants"},
                    {"mnuStatProf", "Professions"}});
  QMenu* lists = stat->addMenu(QStringLiteral("Listes"));
  AddItems(lists, {{"mnuPatPres", "Patients par correspondant"},
                   {"mnuPatPath", "Patients par pathologie"},
                   {"mnuPatProf", "Patients par profession"}});
  QMenu* settings = Heading(bar, "mnuParametres", QStringLiteral("&Configuration"));
  AddItems(settings, {{"mnuParam", "Paramètres"},
                      {"mnuAgenda", "Agenda"},
                      {"mnuCabinet", "Cabinet médical"},
                      {"mnuDroits", "Droits d'accès"},
                      {"mnuLangue", "Langue"}});
  QMenu* help = Heading(bar, "mnuAide", QStringLiteral("Aide"));
  AddItems(help, {{"mnuSommaire", "Sommaire"},
                  {"mnuSearch", "Rechercher"},
                  {"mnuAnrep", "Légende Didari"},
                  {"mnuNews", "Nouveautés"},
                  {"mnuPropos", "A propos"}});
  for (const char* hidden : {"mnuCondition", "mnuTest", "mnuSommaire", "mnuSearch"})
    window.findChild<QAction*>(QString::fromLatin1(hidden))->setVisible(false);

  Wire(window, "mnuQuit", [&window] { window.close(); });
  Wire(window, "mnuParam", [&window] {
    if (auto* options = LongLived<TfmOptions>())
      WithMenusLocked(window, [options] { options->ShowModal(0); });
  });
  Wire(window, "mnuCabinet", [&window] {
    if (auto* cab = LongLived<TfmCab>()) WithMenusLocked(window, [cab] { cab->exec(); });
  });
  Wire(window, "mnuDroits", [&window] { window.mnuDroitsClick(); });
  Wire(window, "mnuAgenda",
       [&window] { WithMenusLocked(window, [&window] { window.mnuAgendaClick(); }); });
  Wire(window, "mnuNormes", [&window] { window.mnuNormesClick(); });
  Wire(window, "mnuPres", [&window] { window.mnuPresClick(); });
  Wire(window, "mnuPath", [&window] { window.mnuPathClick(); });
  Wire(window, "mnuProf", [&window] { window.mnuProfClick(); });
  Wire(window, "mnuBilan", [&window] { window.mnuBilanClick(); });
  const char* charts[] = {"mnuStatPath", "mnuStatSize", "mnuStatPres", "mnuStatProf"};
  for (int tag = 0; tag < 4; ++tag)
    Wire(window, charts[tag], [&window, tag] { window.mnuStatPresClick(tag); });
  const char* patientLists[] = {"mnuPatPres", "mnuPatPath", "mnuPatProf"};
  for (int tag = 0; tag < 3; ++tag)
    Wire(window, patientLists[tag], [&window, tag] { window.mnuPatPresClick(tag); });
  Wire(window, "mnuPubli", [&window] { window.mnuPubliClick(); });
  Wire(window, "mnuTypes", [&window] { window.mnuTypesClick(); });
  Wire(window, "mnuExport",
       [&window] { WithMenusLocked(window, [&window] { window.mnuExportClick(); }); });
  Wire(window, "mnuImport",
       [&window] { WithMenusLocked(window, [&window] { window.mnuImportClick(); }); });
  Wire(window, "mnuLangue",
       [&window] { WithMenusLocked(window, [&window] { window.mnuLangueClick(); }); });
  Wire(window, "mnuAnrep", [] { ShowFootprintLegend(Config()); });
  Wire(window, "mnuNews", [&window] { WithMenusLocked(window, [&window] { window.mnuNewsClick(); }); });
  Wire(window, "mnuPropos", [&window] {
    WithMenusLocked(window, [&window] {
      TF_About about(Config(), &window);
      about.exec();
    });
  });
}

void ApplyMenuFamily(TfmVardMain& window, PlateFamilyCode plateFamily) {
  for (const char* name : {"mnuNormes", "mnuTypes"})
    window.findChild<QAction*>(QString::fromLatin1(name))
        ->setVisible(plateFamily == PlateFamilyCode::Posture);
  if (plateFamily == PlateFamilyCode::Single) {
    for (const char* name : {"mnuPubli", "mnuAgenda", "mnuAnrep", "mnuNews"})
      window.findChild<QAction*>(QString::fromLatin1(name))->setVisible(false);
  }
}

MainWindowKeys::MainWindowKeys(TfmVardMain& window) : QObject(&window), window_(window) {
  qApp->installEventFilter(this);
}

MainWindowKeys::~MainWindowKeys() {
  qApp->removeEventFilter(this);
}

bool MainWindowKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // Only keys meant for the main window or one of its controls, once each.
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_ || window_.Mesures() == nullptr)
    return false;
  if (!widget->isWindow() && widget != QApplication::focusWidget()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  window_.SetCtrlHeld(key->modifiers().testFlag(Qt::ControlModifier));
  if (type == QEvent::KeyRelease) return !key->isAutoRepeat() && FormKeyUp(key->key());
  if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) != 0) {
    FormKeyDownCopy();
    return false;  // a focused field copies its text as well
  }
  return FormKeyPress(key->text());
}

bool MainWindowKeys::FormKeyUp(int key) {
  if (key < Qt::Key_F2 || key > Qt::Key_F7) return false;
  static const std::map<int, std::array<const char*, 3>> kButtons = {
      {Qt::Key_F2, {"B_Pat_New", "B_Exa_New", "B_Mes_New"}},
      {Qt::Key_F3, {"B_Pat_Load", "B_Exa_Load", "B_Mes_Load"}},
      {Qt::Key_F4, {"B_Pat_Modif", "B_Exa_Modif", nullptr}},
      {Qt::Key_F5, {"B_Pat_OK", "B_Exa_OK", nullptr}},
      {Qt::Key_F6, {"B_Pat_Cancel", "B_Exa_Cancel", nullptr}},
      {Qt::Key_F7, {"B_Pat_Del", "B_Exa_Del", "B_Mes_Del"}},
  };
  const int page = window_.Mesures()->CurrentView;
  if (page < kPagePatient || page > kPageAcquisition) return false;
  const char* name = kButtons.at(key)[page - kPagePatient];
  if (name == nullptr) return false;
  auto* button = window_.control<QPushButton>(name);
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
  if (QStringLiteral("+-/\\*pP").contains(c)) mesures.RefreshView(static_cast<uint8_t>(page));
  return false;
}

}  // namespace vard99
