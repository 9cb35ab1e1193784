/*
 * Builds the three picture popups, stores their items in the window's popup widgets and connects
 * them to the window's export commands. Menu creates the actions first, then OnItem connects them,
 * handing the triggered action to the command so that two items can share one. The settings are
 * read once, while building, to choose between two of the items. The print popup's attach item and
 * the two export buttons are only connected here, so they must have been created before this runs.
 */
#include "main_window/main_window_popups.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

// The unnamed namespace keeps this type apart from the Item structs that other sources of the
// window declare for their own lists.
struct Item {
  QAction** action;  // where the window keeps the item
  const char* name;
  const char* caption;
};

// The window is the menu's parent and deletes it; the actions belong to the menu.
QMenu* Menu(TfmVardMain& window, const char* name, std::initializer_list<Item> items) {
  auto* menu = new QMenu(&window);
  menu->setObjectName(QString::fromLatin1(name));
  for (const Item& item : items) {
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    *item.action = action;
  }
  return menu;
}

// Call takes the window and the triggered action. The action is captured by value, so the command
// receives it even if the pointer in the widgets changes later.
template <typename Call>
void OnItem(TfmVardMain& w, QAction* action, Call call) {
  QObject::connect(action, &QAction::triggered, &w, [&w, action, call] { call(w, action); });
}

}  // namespace

void BuildExportPopups(TfmVardMain& w, const Configuration& config) {
  using W = TfmVardMain;
  MainPopupWidgets& p = w.Widgets().popups;
  p.PopMesure = Menu(w, "PopMesure",
                     {{&p.PopCopieMes, "PopCopieMes", "Copier dans le presse papier"},
                      {&p.popSaveMes, "popSaveMes", "Enregistrer dans un fichier"},
                      {&p.popConverD, "popConverD", "Convertir en mesure 'D'"},
                      {&p.popAttached, "popAttached", "Attacher à l'examen"},
                      {&p.popExportVideo, "popExportVideo", "Exporter une vidéo"},
                      {&p.PopExportClip, "PopExportClip", "Exporter les séries dans Excel"},
                      {&p.PopExportMatrixClip, "PopExportMatrixClip", "Exporter les matrices"},
                      {&p.popFornel, "popFornel", "CadCam"},
                      {&p.popRealSize, "popRealSize", "Enregistrer en taille réelle"}});
  // popFornel shares PopExportMatrixClipClick with the matrices item; the command receives the
  // triggered action, and this tag sets the two apart.
  SetTag(p.popFornel, 1);
  // The CadCam item replaces the matrices item where the settings ask for it.
  const bool fornel = config.FornelExport == 1;
  // Exactly one of the two is visible: FornelExport 1 shows popFornel, while 0 or another value
  // shows PopExportMatrixClip.
  p.popFornel->setVisible(fornel);
  p.PopExportMatrixClip->setVisible(!fornel);
  p.PopPaintBox = Menu(w, "PopPaintBox",
                       {{&p.PopCopiePB, "PopCopiePB", "Copier dans le presse papier"},
                        {&p.PopSavePB, "PopSavePB", "Enregistrer dans un fichier"},
                        {&p.PopAttachPB, "PopAttachPB", "Attacher à l'examen"}});
  p.PopGraph = Menu(w, "PopGraph",
                    {{&p.PopCopieGraph, "PopCopieGraph", "Copier dans le presse papier"},
                     {&p.PopSaveGraph, "PopSaveGraph", "Enregistrer dans un fichier"}});

  OnItem(w, p.PopCopieMes, [](W& m, QObject*) { m.PopCopieMesClick(); });
  OnItem(w, p.popSaveMes, [](W& m, QObject*) { m.popSaveMesClick(); });
  OnItem(w, p.popAttached, [](W& m, QObject*) { m.popAttachedClick(); });
  OnItem(w, p.PopExportClip, [](W& m, QObject*) { m.PopExportClipClick(); });
  OnItem(w, p.PopExportMatrixClip, [](W& m, QObject* s) { m.PopExportMatrixClipClick(s); });
  OnItem(w, p.popFornel, [](W& m, QObject* s) { m.PopExportMatrixClipClick(s); });
  OnItem(w, p.popRealSize, [](W& m, QObject* s) { m.popRealSizeClick(s); });
  OnItem(w, p.popExportVideo, [](W& m, QObject*) { m.popExportVideoClick(); });
  OnItem(w, p.popConverD, [](W& m, QObject*) { m.popConverDClick(); });
  OnItem(w, p.PopSavePB, [](W& m, QObject*) { m.PopSavePBClick(); });
  OnItem(w, p.PopAttachPB, [](W& m, QObject*) { m.PopAttachPBClick(); });
  OnItem(w, p.PopCopieGraph, [](W& m, QObject*) { m.PopCopieGraphClick(); });
  OnItem(w, p.PopSaveGraph, [](W& m, QObject*) { m.PopSaveGraphClick(); });
  OnItem(w, p.popPrintAttach, [](W& m, QObject*) { m.popPrintAttachClick(); });
  const MainWindowWidgets& c = w.Widgets();
  QObject::connect(c.acquisition.btSave2File, &QAbstractButton::clicked, &w,
                   [&w] { w.btSave2FileClick(); });
  QObject::connect(c.analysis.b_export, &QAbstractButton::clicked, &w, [&w] { w.b_exportClick(); });
}

}  // namespace vard99
