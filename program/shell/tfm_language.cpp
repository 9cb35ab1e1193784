/*
 * Offers the languages in a list under their own names and turns the chosen row back into its
 * numeric identifier. The constructor stores each identifier in its row under Qt::UserRole, and
 * ShowModal reads it from the current row, so the result depends on neither row order nor
 * displayed text.
 */
#include "shell/tfm_language.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/translation.h"

namespace vard99 {

TfmLanguage::TfmLanguage(const std::vector<int>& languages, int current, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TfmLanguage"));
  setWindowTitle(QStringLiteral("Langue"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Langue de l'interface :"), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lbLangues"));
  for (int language : languages) {
    auto* item = new QListWidgetItem(LanguageName(language), list_);
    item->setData(Qt::UserRole, language);
    // A current that is not among the languages matches no row, and nothing is preselected here.
    if (language == current) list_->setCurrentItem(item);
  }
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btOK"));
  QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(280, 300);
}

int TfmLanguage::ShowModal() {
  // Accepting with no current row gives 0 as well, like a cancel. AvailableLanguages starts its
  // identifiers at 1, so 0 cannot be mistaken for one of them.
  if (exec() != QDialog::Accepted || list_->currentItem() == nullptr) return 0;
  return list_->currentItem()->data(Qt::UserRole).toInt();
}

}  // namespace vard99
