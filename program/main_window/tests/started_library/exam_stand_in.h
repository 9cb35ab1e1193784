// A stand-in of the examination window: it records the commands the main window's
// Modify, Validate and Cancel buttons send it, and shows the age label they fill.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

namespace vard99::testing {

class StandInExam : public QWidget {
  Q_OBJECT

 public:
  StandInExam() {
    auto* age = new QLabel(this);
    age->setObjectName(QStringLiteral("lExaAge"));
  }
  Q_INVOKABLE void ModifieExamen() { calls.push_back("ModifieExamen"); }
  Q_INVOKABLE void ValideExamen(bool isNew) {
    calls.push_back(std::string("ValideExamen ") + (isNew ? "new" : "old"));
  }
  Q_INVOKABLE void AnnuleExamen(bool isNew) {
    calls.push_back(std::string("AnnuleExamen ") + (isNew ? "new" : "old"));
  }
  std::vector<std::string> calls;
};

}  // namespace vard99::testing
