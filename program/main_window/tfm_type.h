// TfmType, "Type de mesure": the kind of the new measurement (static, dynamic, multiple
// dynamic, posture or coupled) and the positioner option. One instance for the main
// window; a remote command presets the kind and the chooser is not shown.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class TfmType;
}

namespace vard99 {

struct Configuration;

// The kinds of measurement the chooser and the remote commands give.
enum ChooserKind : int16_t {
  kKindStatic = 0,
  kKindDynamic = 1,
  kKindPosture = 2,
  kKindCoupled = 4,
  kKindWalkway = 5,
  kKindMulti = 10,
};

class TfmType : public QDialog {
  Q_OBJECT

 public:
  explicit TfmType(Configuration& config, QWidget* parent = nullptr);
  ~TfmType() override;

  // The modal result: Accepted after a kind button, Rejected after Annuler.
  int ShowModal();

  void cbPosClick();
  void B_StatClick(QObject* sender);

  int PositionerMode = 0;
  bool PlateLoadedAtStart = false;
  int16_t ChosenKind = kKindStatic;
  // The kind was set by a remote command: no chooser, no library dialogs.
  bool RemotePreset = false;
  // A static measurement chosen on the walkway: the acquisition page's zoom buttons serve.
  std::function<void()> OnWalkwayStatic;

 protected:
  void done(int result) override;

 private:
  void FormCreate();
  // False keeps the window open.
  bool FormCloseQuery();
  void FormClose();

  Configuration& config_;
  std::unique_ptr<Ui::TfmType> ui_;
};

}  // namespace vard99
