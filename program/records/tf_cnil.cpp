/*
 * Builds a modal dialog that shows a fixed legal notice with a "do not show again" box, and stores
 * the answer when it closes. The constructor lays out the controls and ties the button to done().
 * That override saves through FormClose() before handing over to QDialog, so the choice is written
 * while the check box still exists. The Configuration is held by reference and must outlive the
 * dialog.
 */
#include "records/tf_cnil.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/ini.h"
#include "shell/configuration.h"
#include "shell/form_style.h"

namespace vard99 {

namespace {

// One entry per displayed line; an empty entry gives a blank line. The bytes are read back with
// fromUtf8, so this source has to stay UTF-8 for the accents to show.
const char* const kNotice[] = {
    "Vous allez créer une base de données informatisée de",
    "vos patients contenant des informations médicales",
    "confidentielles. Par respect des articles 26, 34, et 40 de la",
    "loi n° 78-17 du 6 janvier 1978 relative à l'informatique, aux",
    "fichiers et aux libertés, vous devez prendre connaissance",
    "de toutes les exigences liées à la possession",
    "d'informations concernant vos patients.",
    "",
    "Il est nécessaire de vous informer et de déclarer votre",
    "système informatique à la CNIL :",
    "",
    "Commission Nationale de l'Informatique et des Libertés",
    "3 place de Fontenoy - TSA 80715",
    "75334 PARIS CEDEX 07",
    "Tél. : 01 53 73 22 22",
    "Minitel : 3615 CNIL",
    "www.cnil.fr",
};

}  // namespace

TtfCnil::TtfCnil(Configuration& config, QWidget* parent) : QDialog(parent), config_(config) {
  setObjectName(QStringLiteral("tfCnil"));
  setWindowTitle(QStringLiteral("Cnil information"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  auto* page = new QVBoxLayout(this);
  auto* label1 = new QLabel(QStringLiteral("INFORMATION"), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setAlignment(Qt::AlignCenter);
  QFont bold = label1->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  label1->setFont(bold);
  page->addWidget(label1);
  auto* memo1 = new QPlainTextEdit(this);
  memo1->setObjectName(QStringLiteral("Memo1"));
  memo1->setReadOnly(true);
  QStringList lines;
  for (const char* line : kNotice) lines << QString::fromUtf8(line);
  memo1->setPlainText(lines.join(QLatin1Char('\n')));
  page->addWidget(memo1, 1);
  auto* bottom = new QHBoxLayout;
  cbAffichage_ = new QCheckBox(QStringLiteral("Ne plus afficher ce message"), this);
  cbAffichage_->setObjectName(QStringLiteral("cbAffichage"));
  auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  bottom->addWidget(cbAffichage_);
  bottom->addStretch();
  bottom->addWidget(btnOk);
  page->addLayout(bottom);
  connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
  resize(520, 440);
  ApplyFormStyle(this, config_);
}

// The stored flag is the inverse of the box: ticked writes InfoCnil = false. Without a settings
// file it returns early, leaving both the file and config_.InfoCnil untouched; the error_code
// overload keeps a failed lookup from throwing.
void TtfCnil::FormClose() {
  std::error_code error;
  if (!std::filesystem::exists(config_.ProgramSettings(), error)) return;
  platform::IniFile settings(config_.ProgramSettings());
  settings.writeBool("Main", "InfoCnil", !cbAffichage_->isChecked());
  config_.InfoCnil = !cbAffichage_->isChecked();
}

// Escape and the window's close button reach this through QDialog::reject(), so they save the
// choice just as Ok does.
void TtfCnil::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace vard99
