/*
 * Builds a dialog of read-only novelty lists, whose text is fixed in the code. FamilyNews derives
 * a plate family's list from one common list, and VersionNews gives the list shown to every
 * family. The constructor puts the family's list in an upper panel, hidden when that list is
 * empty, and the version's list below it.
 */
#include "records/tfm_news.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/configuration.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

// These two lines are constants because FamilyNews removes them by their whole text; the list and
// the removal have to use the same string.
const char* const kVideoLine = "- Acquisition posturo avec vidéo synchronisée";
const char* const kMultipleLine =
    "- Enregistrement d'une ou plusieurs mesures en dynamique multiple";

// Each entry becomes one line, and an empty entry a blank one. The parent owns the returned
// widget.
QPlainTextEdit* Memo(const char* name, const QStringList& lines, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  memo->setPlainText(lines.join(QLatin1Char('\n')));
  return memo;
}

}  // namespace

// Starts from all twelve entries, blank ones included. Standard keeps them all, while Posture
// loses the video line and Walkway the multiple-measurement line, leaving eleven each.
QStringList FamilyNews(PlateFamilyCode family) {
  QStringList lines = {QStringLiteral("Nouveautés de la version 5.1"),
                       QString(),
                       QStringLiteral("- Export PDF des impressions"),
                       QStringLiteral("- Possibilité d'enregistrer les images au format .JPG"),
                       QString(),
                       QString::fromUtf8(kMultipleLine),
                       QString::fromUtf8(kVideoLine),
                       QStringLiteral("- Note de la mesure modifiable dans Analyse détaillée"),
                       QString(),
                       QStringLiteral("- Sélection de la caméra si plusieurs sont détectées"),
                       QStringLiteral("- Importer une image dans l'onglet vidéo"),
                       QStringLiteral("- Outil de mesures dans l'onglet vidéo sur la vidéo ou "
                                      "l'image associée")};
  switch (family) {
    case PlateFamilyCode::Standard:
      return lines;
    case PlateFamilyCode::Posture:
      lines.removeOne(QString::fromUtf8(kVideoLine));
      return lines;
    case PlateFamilyCode::Walkway:
      lines.removeOne(QString::fromUtf8(kMultipleLine));
      return lines;
    // A family without a list gets an empty one, which is the constructor's sign to hide the upper
    // panel.
    default:
      return {};
  }
}

QStringList VersionNews() {
  return {QStringLiteral("Nouveautés de la version 6.0"),
          QString(),
          QStringLiteral("- Nouveau design ergonomique"),
          QStringLiteral("- Page d'accueil synthétique"),
          QStringLiteral("- Agenda"),
          QStringLiteral("- Ajout du portable et du mail dans la fiche patient"),
          QStringLiteral("- Ajout de documents liés à l'examen en cours")};
}

TfmNews::TfmNews(Configuration& config, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("fmNews"));
  setWindowTitle(QStringLiteral("Nouveautés"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* page = new QVBoxLayout(this);
  auto* panel1 = new QFrame(this);
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* family = new QVBoxLayout(panel1);
  const struct {
    const char* name;
    PlateFamilyCode family;
  } memos[] = {{"MemoKs", PlateFamilyCode::Standard},
               {"MemoKelmo", PlateFamilyCode::Posture},
               {"MemoDR", PlateFamilyCode::Walkway}};
  // All three memos are created whatever the family, and at most one is made visible. A new family
  // list needs an entry here as well as a case in FamilyNews.
  for (const auto& m : memos) {
    QPlainTextEdit* memo = Memo(m.name, FamilyNews(m.family), panel1);
    memo->setVisible(m.family == config.PlateFamily);
    family->addWidget(memo);
  }
  // Without this, a family that has no list would see an empty frame above the version's list.
  panel1->setVisible(!FamilyNews(config.PlateFamily).isEmpty());
  page->addWidget(panel1);
  auto* panel2 = new QFrame(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  auto* version = new QVBoxLayout(panel2);
  version->addWidget(Memo("Memo1", VersionNews(), panel2));
  page->addWidget(panel2);
  resize(520, 520);
  ApplyFormStyle(this, config);
}

}  // namespace vard99
