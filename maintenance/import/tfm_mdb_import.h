// The import of the Access database of the earlier posture product Brennix: its patients
// and, in the full mode, their posture sequences with the sample files, their exercise
// results, and the acquisition types with their norms as protocols.
#pragma once

#include <memory>

#include "maintenance/import/access_source.h"
#include "maintenance/import/access_wizard.h"

namespace Ui {
class TfmMdbImport;
class TfmMdbImportCounts;
}  // namespace Ui

namespace harvel {

class TfmMdbImport : public AccessWizard {
  Q_OBJECT

 public:
  enum class Mode { PatientsOnly, Full };
  static constexpr const char* kFileName = "Brennix2000.mdb";

  TfmMdbImport(TF_Data& data, Mode mode, QWidget* parent = nullptr,
               AccessReader reader = readAccessFile);
  ~TfmMdbImport() override;

 protected:
  bool nextAllowed(int shownFiles) const override { return shownFiles == 1; }
  bool openSourceTables(ImportSource& source, std::string* error) override;
  int topLevelCount() const override { return tImpPat ? tImpPat->rowCount() : 0; }
  void importTopLevel(int index) override;

 private:
  struct LivePatient {
    int64_t key = 0;
    std::string nom;
    platform::db::Value poids, taille, pointure, classe;
  };
  bool ImportPatient(int row, const std::string& prenom, QDate birth, LivePatient* live);
  void ImportSequence(int row, const LivePatient& patient);
  void ImportExercice(int row, const LivePatient& patient);
  // The protocol of an acquisition type (and its norm when it has numbers); FK_NORM_1 of
  // the protocol row appended, or 0.
  int64_t ImportProtocole(int typeRow, const std::string& code);
  // A number of the Access tables held as text; stops the run when it is none.
  bool number(RowsTable& table, int row, const char* field, double* out);

  Mode mode_;
  std::unique_ptr<Ui::TfmMdbImport> options_;
  std::unique_ptr<Ui::TfmMdbImportCounts> counts_;
  RowsTable *tImpPat = nullptr, *tImpSeq = nullptr, *tImpExe = nullptr, *tImpType = nullptr;
  std::unique_ptr<platform::db::Table> tPat, tExa, tMes, tPosturo, tJeu, tNorme, tType;
};

}  // namespace harvel
