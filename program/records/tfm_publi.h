// TfmPubli ("Publipostage"): the postal addresses of the patients chosen by a
// pathology, a correspondent and a range of examination dates, written as a mailing
// file that a word processor merges: NOM;PRENOM;ADRESSE;CP;VILLE, one line each.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/named_controls.h"

namespace Ui {
class TfmPubli;
}

namespace vard99 {

struct Configuration;
class MaskedEdit;
class TF_Data;

class TfmPubli : public QDialog, public OwnControls<TfmPubli> {
  Q_OBJECT

 public:
  enum Criterion { kAllPatients = 0, kByPathology = 1, kByCorrespondent = 2 };

  // FormCreate.
  TfmPubli(Configuration& config, TF_Data& data, QWidget* parent = nullptr);
  ~TfmPubli() override;

  int Criterion() const;
  void rgCritereClick();
  // Checks the dates, asks for the file, writes it; the window closes unless the dates
  // were refused.
  void B_OKClick();
  // The mailing lines of the chosen patients into `file`; false with `error` set.
  bool WriteMailing(const std::filesystem::path& file, QString& error);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Configuration& config_;
  TF_Data& data_;
  std::unique_ptr<Ui::TfmPubli> ui_;
  MaskedEdit* meDateDeb_ = nullptr;
  MaskedEdit* meDateFin_ = nullptr;
};

// One patient's line: the five fields joined by semicolons, CR LF at its end, in
// Windows-1252 ("?" for a character it lacks). A field holding a semicolon, a quote or a
// line break is quoted as CSV does (RFC 4180); the others are written as they stand.
std::string MailingLine(const std::string& name, const std::string& firstName,
                        const std::string& address, const std::string& postCode,
                        const std::string& town);

}  // namespace vard99
