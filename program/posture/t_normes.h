// TNormes: which reference norm applies to a loaded posture measurement, whether a
// stabilometry parameter lies inside it, and the norm of a parameter as a short text.
// One instance, owned by the application; the views, the parameter table and the
// posture reports ask it at every redraw.
#pragma once

#include <QString>
#include <functional>

namespace platform::db {
class Database;
}

namespace vard99 {

struct TMesureSlot;

// The parameters by the index callers name them with.
enum NormParameter : int {
  kNormSurface = 0,
  kNormLength = 1,
  kNormLfs = 2,
  kNormVfy = 3,
  kNormRomberg = 4,
  kNormMeanX = 5,
  kNormMeanY = 6,
  kNormSpeedVariation = 7,
  kNormAn02X = 8,
  kNormAn02Y = 9,
};
inline constexpr int kNormParameterCount = 10;

// The base of analysis whose norms the 85 norms are ("Centre du Polygone").
inline constexpr int kPolygonCentreBase = 3;

// What the look-up reads besides the norm table: the loaded slots (nullptr for a slot
// that does not exist), the settings window's "Normes85" option and the posture view's
// base of analysis (-1 when there is no such view).
struct NormInputs {
  std::function<const TMesureSlot*(int slot)> slot;
  std::function<bool()> normes85;
  std::function<int()> analysisBase;
};
// The running program's: the main window's measurements, the settings window's box and
// the posture view's "cbBaseAna".
NormInputs ApplicationNormInputs();

class TNormes {
 public:
  explicit TNormes(platform::db::Database& db, NormInputs inputs = ApplicationNormInputs());

  // The application's instance, nullptr before the data module exists.
  static TNormes* Instance();

  // The key of the norm that applies to slot 1 to 4, 0 when none.
  int NormFor(int slot);
  // True when the value lies inside the slot's norm for that parameter, and also when no
  // norm or no bound applies. Both bounds are inclusive.
  bool InNorm(int slot, int parameter, float value);
  // "(Min > Mean < Max)", empty when no norm or no bound applies.
  QString NormText(int slot, int parameter);

 private:
  struct Bounds {
    bool found = false;
    double min = 0, max = 0, mean = 0;
  };
  // The bounds of a parameter in the slot's norm; not found without a norm, or with no
  // bound set (both 0) or an unknown parameter.
  Bounds BoundsFor(int slot, int parameter);
  int NormNamed(const QString& code);
  QString NormName(int key);

  platform::db::Database& db_;
  NormInputs inputs_;
};

}  // namespace vard99
