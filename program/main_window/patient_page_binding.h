// The fields of the patient page bound to the data module's patient cursor: they show
// its current record (the one being added while a new patient is typed) and write into
// that record only when asked, so that the checks of the validation read what was typed.
// It also carries the page's field events to their handlers.
#pragma once

#include <QDataWidgetMapper>
#include <QObject>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/table_model.h"

class QWidget;

namespace vard99 {

class PatientPageBinding : public QObject {
 public:
  // A control of the page and the patient field it shows.
  using BoundField = std::pair<QWidget*, const char*>;
  // Binds each control to its field of `patients`.
  PatientPageBinding(std::initializer_list<BoundField> fields, platform::db::Table& patients);
  ~PatientPageBinding() override;

  // The fields typed so far into the record being edited or added; nothing while browsing.
  void Commit();
  // Fields show the current record again.
  void Follow();
  // While off the fields keep what they show, whatever the cursor does.
  void SetFollowing(bool on);
  bool Following() const { return following_; }

  // The page's events: `exit` runs when the control loses the keyboard focus; typed
  // characters that `accepted` refuses are dropped; `rightClick` runs on a right press.
  void OnExit(QWidget* control, std::function<void()> exit);
  void FilterKeys(QWidget* control, bool (*accepted)(QChar));
  void OnRightClick(QWidget* control, std::function<void()> rightClick);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  platform::db::Table& patients_;
  platform::db::TableModel model_;
  QDataWidgetMapper mapper_;
  int listener_ = 0;
  bool following_ = true;
  std::vector<std::pair<QObject*, std::function<void()>>> exits_;
  std::vector<std::pair<QObject*, bool (*)(QChar)>> keyFilters_;
  std::vector<std::pair<QObject*, std::function<void()>>> rightClicks_;
};

}  // namespace vard99
