// "Calculs FFT": the energy of each loaded coupled recording's spectra in the frequency
// bands the practitioner set, per slot, lateral and antero-posterior side by side.
#pragma once

#include <memory>

#include "posture/spectral_window.h"

namespace Ui {
class TfmInfosFFT;
}

namespace vard99 {

class TfmInfosFFT : public SpectralWindow {
  Q_OBJECT

 public:
  explicit TfmInfosFFT(Configuration& config, QWidget* parent = nullptr);
  ~TfmInfosFFT() override;

  Q_INVOKABLE void AfficheInfos(int slot, int panel) override;

 private:
  std::unique_ptr<Ui::TfmInfosFFT> ui_;
};

}  // namespace vard99
