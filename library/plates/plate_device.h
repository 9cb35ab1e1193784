// A pressure plate: the description of its model (sensor grid and pitch), loaded
// from the Plates table, and for the connected plate the open device it reads
// images from. Copies carry the description only: the device (pipes, ghost list,
// continuous measuring) stays with the object that opened it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "numeric/plate_grid.h"
#include "plates/plate_model.h"

namespace platform {
class IniFile;
}
namespace platform::db {
class Table;
}

namespace vardbox {

class PlateTransport;
class TPlateDriver;

// Longest model name kept.
constexpr std::size_t kPlateNameLength = 20;
// Images per second a plate delivers at most unless its model says otherwise.
constexpr int32_t kDefaultMaxRate = 100;

// A sensor that shows pressure through its neighbours' crosstalk, with the
// neighbours that judge it (image indices, -1 when absent).
struct TGhostRecord {
  int32_t Index = -1;
  int32_t Right = -1;
  int32_t Left = -1;
  int32_t Upper = -1;
  int32_t Lower = -1;
  bool operator==(const TGhostRecord&) const = default;
};

class TPlate {
 public:
  // The description; copied by Assign.
  TPlateModel Model = TPlateModel::None;  // as stored in ID_Pla
  std::string Name;                   // model name, at most 20 characters
  uint8_t ValMax = 0;                 // Plates.ValMax, low byte
  uint16_t NbCapX = 0;                // sensor columns
  uint16_t NbCapY = 0;                // sensor lines
  float DimCapX = 0;                  // sensor pitch along a line, millimetres
  float DimCapY = 0;                  // sensor pitch from line to line, millimetres
  uint16_t SensorCount = 0;           // NbCapX x NbCapY: bytes of one image
  bool IsOpen = false;                // the device is open
  int32_t MaxRate = kDefaultMaxRate;  // images per second at most
  bool Normalise = false;             // recordings are rescaled to a maximum of 255

  TPlate();
  ~TPlate();
  // A copy takes the description (Assign); the device stays behind.
  TPlate(const TPlate& source);
  TPlate& operator=(const TPlate& source);

  // Copies the description, IsOpen, MaxRate and Normalise; never the device.
  void Assign(const TPlate& source);

  // The grid that the coordinate helpers take.
  TPlateGrid Grid() const { return {NbCapX, NbCapY, DimCapX, DimCapY}; }

  // Fills the description from the current row of the Plates table (fields by
  // position), SensorCount, MaxRate 100 and IsOpen false.
  void LoadFromRow(platform::db::Table& plates);
  // Finds the row of `code` through the "ID_Pla" index and loads it; false when there
  // is none or the code is 0 or above 14. A walkway (12) whose SensorCount was set
  // above 10000 beforehand keeps it, its columns spanning all its modules.
  bool LoadById(int32_t code, platform::db::Table& plates);

  // --- The device ---

  // Opens the plate of model `name` (row found through the "Name" index): 1 open,
  // -1 not open; model 7 also -5 when the multiplexer does not answer.
  int32_t Open(const std::string& name, platform::db::Table& plates);
  // Marks the plate closed and closes its data pipe; true when a pipe was closed.
  bool Close();
  // One image (SensorCount bytes) into `destination`, corrected; zeros when the
  // device fails. `count`: images averaged by model 8; native models read nothing
  // above 4.
  void ReadImage(uint8_t* destination, int count = 1);

  // Native plates (9, 11, 14): the single-image trigger; 1, or -1 for other models.
  int32_t Stop();
  // Native plates: discards two pending images; 1, or -1 for other models.
  int32_t Flush();
  // Configuration byte 1 (which = 1) or 2 (any other value) as the plate tells it; -1.
  int32_t ReadConfigByte(int32_t which);
  // first := byte 3 x 100 + byte 2, second := byte 5 x 100 + byte 4 of the version; 1 / -1.
  int32_t ReadVersion(int32_t& first, int32_t& second);

  // Model 7: continuous measuring of the multiplexer.
  int32_t StartContinuous();  // 1 started or already; -1 not open; -3 muxOpen failed
  int32_t StopContinuous();   // 1; -1 not open; -3 not started
  int32_t ReadMuxImage(uint8_t* destination);  // 1; -1 not open; -3 not started
  bool Scanning() const;

  // Ghost table of models 7 and 9 ([VESKA] of Vardbox.ini).
  int32_t LoadGhostTable();   // 1
  int32_t BuildGhostTable();  // ghost sensors found and stored, -1 when it cannot measure
  const std::vector<TGhostRecord>& GhostList() const;
  // Threshold byte of the native plate's configuration.
  uint8_t ConfigThreshold() const;

  // Walkway (model 12).
  int32_t SetParams(int32_t imageCount, int32_t realTimeRate, int32_t mode, int32_t unused,
                    int32_t deferredRate);
  int32_t StartScanN(int32_t count);
  int32_t StopScan();
  int32_t ReadStatus(uint8_t* destination);  // 4 bytes: 16-bit state, 16-bit image count
  int32_t ReadInfo(int32_t& infoSize, int32_t& dataSize);
  // `data` must hold dataSize rounded up to 256 bytes; `info` takes infoSize bytes.
  int32_t ReadBlock(int32_t infoSize, int32_t dataSize, uint8_t* data, uint8_t* info);
  void WriteLevels(int32_t mode, int32_t rate);
  int32_t ReadThresholds();  // 0

  // The transport the native models and the walkway are reached through; by default
  // made from Vardbox.ini ([PLATE] Transport) at the first open. Tests give their own.
  void SetTransport(std::unique_ptr<PlateTransport> transport);
  // A new start of the library over the device it kept open: a simulated plate shows
  // the scene the settings name now; one of another model than `model` (the settings'
  // plate now) is let go, so that the next opening simulates the plate they name.
  void RestartScene(const platform::IniFile& settings, int32_t model);
  // Stops what the device runs and closes its pipes (library unload).
  void ReleaseDevice();

 private:
  friend class TPlateDriver;
  struct Device;
  Device& Dev();
  PlateTransport* Transport();
  const TPlateDriver& Driver() const;
  // The multiplexer's plate sensors as they come; false (and zeros) when no picture.
  bool ReadMuxSensors(std::span<uint8_t> image);

  std::unique_ptr<Device> device_;
};

}  // namespace vardbox
