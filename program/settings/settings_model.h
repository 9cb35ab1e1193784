// The settings the settings window edits and the views read, in one typed model. The
// settings window loads it at start, keeps it current as each of its controls changes
// (before that change's own handlers run) and says so with one signal; a view reads it
// when it draws, so it sees what the window shows at that moment.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <array>

namespace vard99 {

// The swatches of the "Couleurs" page are numbered "Shape0" to "Shape42" (screen) and
// "si0" to "si42" (paper); a number the page lacks holds an invalid colour.
inline constexpr int kSwatchNumbers = 43;
inline constexpr int kSeriesSwatches = 4;
inline constexpr int kZoneSwatches = 7;

// Each field bears the name of its key in the settings file (and of its control).
struct Settings {
  // "Générales": the option boxes.
  bool PrintDate = false;
  bool DelaiActif = false;
  bool Preview = false;
  bool Accueil = false;  // the home page masked
  bool AutoRotate = false;
  bool StatMoy = false;
  bool Sample = false;  // the colour scales shown
  bool DynGlo = false;
  bool BordIso = false;
  bool TextIso = false;
  bool Normes85 = false;
  bool AcqPossible = false;
  bool Link = false;
  // The image resolution: one of the three is chosen.
  bool Normal = false;
  bool QuadSq = false;
  bool OctCircle = false;
  // The edits as typed.
  QString Verrou;     // minutes before the lock
  QString StatTemps;  // the averaging time of a static acquisition, seconds
  QString Phase1, Phase2, Phase3;
  QString Port;      // the remote control's port, "0" for none
  QString DureeMsg;  // seconds a coupled acquisition's message stays
  // [Video] Compress: 0 no compression, 3 the compressor dialog, 4 the program's own codec.
  int Compress = 4;

  // "Base de données".
  QString User;  // the key of the user logged in
  bool UserFilter = false;
  QString SaveDir;
  int SaveFreq = 0;

  // "Graphes": the statistic lines, the direction of the lateral graph, the scales.
  bool NoLigne = false;
  bool LigneMoy = false;
  bool LigneMinMax = false;
  bool LigneEType = false;
  int sens = 0;
  QString Histo_XMin, Histo_XMax, Histo_YMin, Histo_YMax, Histo_Pas;
  bool Histo_XAuto = false;
  bool Histo_YAuto = false;
  QString FFT_Xmin, FFT_XMax, FFT_YMin, FFT_YMax;
  bool FFT_XAuto = false;
  bool FFT_YAuto = false;
  std::array<QString, 4> borne;  // "borne1" to "borne4", the frequency band limits

  // "Couleurs": Shape[n] is "Shape<n>", si[n] is "si<n>"; the series and tools of
  // measures 1 to 4 at [n - 1]; zone n at Zone[n - 1], its installation colour while the
  // settings file holds none.
  std::array<QColor, kSwatchNumbers> Shape;
  std::array<QColor, kSwatchNumbers> si;
  std::array<QColor, kSeriesSwatches> shLigne, siLigne, shOutil, siOutil;
  std::array<QColor, kZoneSwatches> Zone;

  bool operator==(const Settings&) const = default;
};

class SettingsModel : public QObject {
  Q_OBJECT

 public:
  const Settings& Values() const { return values_; }
  // Takes the values the settings window shows; Changed follows when any differs.
  void Set(const Settings& values);

 signals:
  void Changed();

 private:
  Settings values_;
};

// The running program's settings, which its settings window keeps; nullptr before that
// window exists (and in set-ups that do not create it).
const Settings* CurrentSettings();

}  // namespace vard99
