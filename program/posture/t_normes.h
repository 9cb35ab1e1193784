// TNormes: which reference norm applies to a loaded posture measurement, whether a
// stabilometry parameter lies inside it, and the norm of a parameter as a short text.
// One instance, owned by the application; the views, the parameter table and the
// posture reports ask it at every redraw.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>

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

// A parameter's bounds in a norm; not found without a norm, with no bound set (both 0)
// or for an unknown parameter.
struct NormBounds {
  bool found = false;
  double min = 0, max = 0, mean = 0;
  // True when no bound applies, and when the value lies inside (both bounds inclusive).
  bool Inside(float value) const;
  // "(Min > Mean < Max)", empty when no bound applies.
  QString Text() const;
  bool operator==(const NormBounds&) const = default;
};
using AllNormBounds = std::array<NormBounds, kNormParameterCount>;

// Everything the choice of a slot's norm reads besides the norm table: equal inputs give
// the same norm, so a caller may keep what it read while they stay equal.
struct NormChoice {
  bool loaded = false;
  int normKey = 0, frequency = 0, typePatient = 0, situationCode = 0;
  std::string stimulation;
  int analysisBase = -1;
  bool normes85 = false;
  bool operator==(const NormChoice&) const = default;
};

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

  // What the choice of the slot's norm depends on, read without the database.
  NormChoice ChoiceInputs(int slot) const;
  // Every parameter's bounds in the norm `key`, in one read; none found for key 0.
  AllNormBounds BoundsOfNorm(int key);

 private:
  NormBounds BoundsFor(int slot, int parameter);
  int NormNamed(const QString& code);
  QString NormName(int key);

  platform::db::Database& db_;
  NormInputs inputs_;
};

}  // namespace vard99
