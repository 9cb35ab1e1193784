#include "main_window/main_window_popups.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/named_controls.h"
#include "shell/vard_application.h"

namespace vard99 {

namespace {

struct Item {
  const char* name;
  const char* caption;
};

QMenu* Menu(TfmVardMain& window, const char* name, std::initializer_list<Item> items) {
  auto* menu = new QMenu(&window);
  menu->setObjectName(QString::fromLatin1(name));
  for (const Item& item : items) {
    QAction* action = menu->addAction(QString::fromUtf8(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
  }
  return menu;
}

template <typename Call>
void OnItem(TfmVardMain& w, const char* name, Call call) {
  QAction* action = w.control<QAction>(name);
  QObject::connect(action, &QAction::triggered, &w, [&w, action, call] { call(w, action); });
}

}  // namespace

void BuildExportPopups(TfmVardMain& w, const Configuration& config) {
  using W = TfmVardMain;
  Menu(w, "PopMesure",
       {{"PopCopieMes", "Copier dans le presse papier"},
        {"popSaveMes", "Enregistrer dans un fichier"},
        {"popConverD", "Convertir en mesure 'D'"},
        {"popAttached", "Attacher à l'examen"},
        {"popExportVideo", "Exporter une vidéo"},
        {"PopExportClip", "Exporter les séries dans Excel"},
        {"PopExportMatrixClip", "Exporter les matrices"},
        {"popFornel", "CadCam"},
        {"popRealSize", "Enregistrer en taille réelle"}});
  SetTag(w.control<QAction>("popFornel"), 1);
  // The CadCam item replaces the matrices item where the settings ask for it.
  const bool fornel = config.FornelExport == 1;
  w.control<QAction>("popFornel")->setVisible(fornel);
  w.control<QAction>("PopExportMatrixClip")->setVisible(!fornel);
  Menu(w, "PopPaintBox",
       {{"PopCopiePB", "Copier dans le presse papier"},
        {"PopSavePB", "Enregistrer dans un fichier"},
        {"PopAttachPB", "Attacher à l'examen"}});
  Menu(w, "PopGraph",
       {{"PopCopieGraph", "Copier dans le presse papier"}, {"PopSaveGraph", "Enregistrer dans un fichier"}});

  OnItem(w, "PopCopieMes", [](W& m, QObject*) { m.PopCopieMesClick(); });
  OnItem(w, "popSaveMes", [](W& m, QObject*) { m.popSaveMesClick(); });
  OnItem(w, "popAttached", [](W& m, QObject*) { m.popAttachedClick(); });
  OnItem(w, "PopExportClip", [](W& m, QObject*) { m.PopExportClipClick(); });
  OnItem(w, "PopExportMatrixClip", [](W& m, QObject* s) { m.PopExportMatrixClipClick(s); });
  OnItem(w, "popFornel", [](W& m, QObject* s) { m.PopExportMatrixClipClick(s); });
  OnItem(w, "popRealSize", [](W& m, QObject* s) { m.popRealSizeClick(s); });
  OnItem(w, "popExportVideo", [](W& m, QObject*) { m.popExportVideoClick(); });
  OnItem(w, "popConverD", [](W& m, QObject*) { m.popConverDClick(); });
  OnItem(w, "PopSavePB", [](W& m, QObject*) { m.PopSavePBClick(); });
  OnItem(w, "PopAttachPB", [](W& m, QObject*) { m.PopAttachPBClick(); });
  OnItem(w, "PopCopieGraph", [](W& m, QObject*) { m.PopCopieGraphClick(); });
  OnItem(w, "PopSaveGraph", [](W& m, QObject*) { m.PopSaveGraphClick(); });
  OnItem(w, "popPrintAttach", [](W& m, QObject*) { m.popPrintAttachClick(); });
  QObject::connect(w.control<QAbstractButton>("btSave2File"), &QAbstractButton::clicked, &w,
                   [&w] { w.btSave2FileClick(); });
  QObject::connect(w.control<QAbstractButton>("b_export"), &QAbstractButton::clicked, &w,
                   [&w] { w.b_exportClick(); });
}

}  // namespace vard99
