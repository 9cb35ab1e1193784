/*
 * Builds plain Qt widgets for wizard pages: a title label, and a file row whose working parts are
 * handed back as bare pointers to children of the given parent.
 */
#include "records/wizard_rows.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vard99 {

QLabel* WizardTitle(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  // Relative to the widget's own font: 9 points become 11, so the title follows the page's size.
  f.setPointSize(f.pointSize() + 2);
  label->setFont(f);
  return label;
}

// Nothing is connected here: the caller wires the button and moves the bar through the returned
// pointers.
WizardFileRow AddWizardFileRow(QVBoxLayout* layout, QWidget* parent, const QString& caption,
                               const char* pathName, const char* browseName) {
  WizardFileRow row;
  layout->addWidget(new QLabel(caption, parent));
  auto* line = new QHBoxLayout;
  row.path = new QLineEdit(parent);
  row.path->setObjectName(QString::fromLatin1(pathName));
  row.browse = new QToolButton(parent);
  row.browse->setObjectName(QString::fromLatin1(browseName));
  row.browse->setText(QStringLiteral("..."));
  line->addWidget(row.path);
  line->addWidget(row.browse);
  layout->addLayout(line);
  row.progress = new QProgressBar(parent);
  row.progress->setObjectName(QStringLiteral("ProgressBar"));
  row.progress->setValue(0);
  layout->addWidget(row.progress);
  return row;
}

}  // namespace vard99
