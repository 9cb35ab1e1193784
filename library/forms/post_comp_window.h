// The posture comparison: two timed sequences side by side (typically eyes closed and
// eyes open), each with its maximum image and its path statistics, and the Romberg
// quotients of the first over the second.
#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "results/posture_input.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace vardbox {

class TAcqui;
class TDisplayPanel;
class TResultPosturo;

inline constexpr const char* kPostCompCaption = "Comparaison des données posturologiques";

class TfmPostComp : public QDialog {
 public:
  explicit TfmPostComp(QWidget* parent = nullptr);
  ~TfmPostComp() override;

  // Loads key1 into Acqui1 and key2 into Acqui2: false when either load fails.
  bool LoadAcquisitions(int32_t key1, int32_t key2);
  // Results1 and Results2 on the two acquisitions as they now stand.
  void BindResults();
  // The titles and every value of the two acquisitions loaded.
  void FillValues(const std::string& title1, const std::string& title2);

  void dp1Paint();
  void dp2Paint();
  // Asks the host to print, the button disabled until it has.
  void btnPrintClick();

  // The edit of that name.
  QLineEdit* Edit(const std::string& name) const;

  QLabel* Label1;
  QLabel* Label2;
  TDisplayPanel* dp1;
  TDisplayPanel* dp2;
  QToolButton* btnPrint;
  std::unique_ptr<TAcqui> Acqui1;
  std::unique_ptr<TAcqui> Acqui2;
  std::unique_ptr<TResultPosturo> Results1;
  std::unique_ptr<TResultPosturo> Results2;

 private:
  void BuildRows(QWidget* grid);
  void DrawMaximum(TAcqui& acqui, TDisplayPanel& panel);

  TPostureInput input1_;
  TPostureInput input2_;
  std::map<std::string, QLineEdit*> edits_;
};

}  // namespace vardbox
