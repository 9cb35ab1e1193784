// What the posture reports use of the posture view and of the norm look-up. Those are
// built with the posture views; they give their routines here when they are created.
// Until then no posture picture is drawn and every value counts as inside its norm,
// with no norm text.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vard99 {

struct PostureServices {
  // The posture view's drawing of one slot alone, in print colours, into the hand-over
  // file (TfmAnaKelmo.Dessine with the file output).
  std::function<void(int slot)> drawToFile;
  // The norm that applies to the slot holds the value of a parameter (0 surface,
  // 1 length, 2 LFS, 3 VFY, 5 mean X, 6 mean Y, 7 speed variation).
  std::function<bool(int slot, int parameter, double value)> inNorm;
  // That norm's text (mean and Min..Max), empty when none applies.
  std::function<QString(int slot, int parameter)> normText;
  // The balance report filled from the live balance window and printed or previewed.
  std::function<void(QWidget* owner)> printBalance;
  // The posture comparison report of `count` (2 or 4) slots, filled from the comparison
  // window, printed or previewed.
  std::function<void(QWidget* comparison, int count)> printPostComp;
  // The report of a spectral window (its own print button), printed or previewed.
  std::function<void(QWidget* window)> printAnalysis;
};

void SetPostureServices(PostureServices services);
const PostureServices& CurrentPostureServices();

}  // namespace vard99
