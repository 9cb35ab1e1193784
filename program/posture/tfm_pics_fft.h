// "Pics FFT": the five strongest spectral peaks of each axis of each loaded coupled
// recording, per slot.
#pragma once

#include <memory>

#include "posture/spectral_window.h"

namespace Ui {
class TfmPicsFFT;
}

namespace vard99 {

class TfmPicsFFT : public SpectralWindow {
  Q_OBJECT

 public:
  explicit TfmPicsFFT(Configuration& config, QWidget* parent = nullptr);
  ~TfmPicsFFT() override;

  Q_INVOKABLE void AfficheInfos(int slot, int panel) override;

 private:
  std::unique_ptr<Ui::TfmPicsFFT> ui_;
};

}  // namespace vard99
