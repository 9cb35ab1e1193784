// TfmList: the patients by correspondent, pathology or profession, narrowed by the
// beginning of the reference's name, and printed as the lists' reports. Created by the
// Statistics menu for one showing.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/db.h"
#include "shell/named_controls.h"

namespace Ui {
class TfmList;
}

namespace platform::db {
class QueryModel;
}

namespace vard99 {

struct Configuration;
class TF_Data;

class TfmList : public QDialog, public OwnControls<TfmList> {
  Q_OBJECT

 public:
  enum Kind { kByCorrespondent = 0, kByPathology = 1, kByProfession = 2 };

  // FormCreate.
  TfmList(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmList() override;

  // Opens the kind's list; false (said, logged) when the database could not be read.
  bool Prepare(int kind);
  // Prepare, then shown modally; 0 without showing when the list could not be read.
  int ShowModal(int kind);

  // edFilterChange: the rows whose reference name begins with `text`, case and accents
  // ignored, every character taken as itself; all rows for an empty text.
  bool edFilterChange(const QString& text);
  void btPrintClick();

  int Kind() const { return kind_; }
  const platform::db::QueryModel& Rows() const { return *rows_; }
  // The kind's statement with its name condition (empty: none) and its bound values.
  static std::string Statement(int kind, bool named, const char* lengthFunction);

 private:
  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmList> ui_;
  std::unique_ptr<platform::db::QueryModel> rows_;
  int kind_ = kByCorrespondent;
};

}  // namespace vard99
