// TfmPostComp ("Comparaison des données posturologiques"): the stabilometry results of
// two or four loaded posture measurements side by side, and for chosen pairs the
// surface and the length of one as a percentage of the other. The main window creates
// it for each comparison and frees it once it is closed.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "shell/named_controls.h"

class QPushButton;
class QTableWidget;

namespace Ui {
class TfmPostComp;
}

namespace vard99 {

struct Configuration;
class TMesures;

class TfmPostComp : public QDialog, public OwnControls<TfmPostComp> {
  Q_OBJECT

 public:
  // The main window's caption of a slot: patient, examination date and measurement time.
  using SlotCaption = std::function<QString(int slot)>;

  // FormCreate.
  TfmPostComp(Configuration& config, const TMesures& measures, SlotCaption caption,
              QWidget* parent = nullptr);
  ~TfmPostComp() override;

  // Fills the window, then shows it modally: the dialog's result.
  Q_INVOKABLE int ShowModal();
  // The filling steps of ShowModal, without the modal loop.
  void Fill();
  // The quotient grid gets surface and length of slot `a` in percent of slot `b`.
  void Quotient(int a, int b, QTableWidget* grid);
  // A quotient button: its pair turns round.
  void B_Q21Click(QPushButton* sender);
  // The comparison report of the slots the window shows, printed or previewed.
  void btPrintClick();
  // The window's content as tab-separated text with line feeds (Ctrl+C).
  QString ClipboardText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowTitles();
  void ShowSlot(int slot);
  QString LabelText(int slot) const;
  bool CopyKey(QKeyEvent* event);

  Configuration& config_;
  const TMesures& measures_;
  SlotCaption caption_;
  std::unique_ptr<Ui::TfmPostComp> ui_;
};

}  // namespace vard99
