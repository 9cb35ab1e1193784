// The acquisition in memory: the header of one recording, its plate, its pressure
// images, the posture samples that go with it and the drawing state of its views;
// and the only reads and writes of the stored records (Data, Posturo, the step store).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/db/status.h"
#include "plates/plate_device.h"
#include "acquisition/acquisition_type.h"
#include "acquisition/foot_results.h"
#include "acquisition/measure_items.h"
#include "numeric/rect.h"
#include "numeric/measure_settings.h"

class QImage;
class QPainter;

namespace platform::db {
class Database;
class Table;
class Value;
}

namespace vardbox {

// The four entries a host's array holds, copied; empty for a null pointer.
template <typename T>
std::optional<std::array<T, 4>> FourOf(const T* values) {
  if (values == nullptr) return std::nullopt;
  return std::array<T, 4>{values[0], values[1], values[2], values[3]};
}

// A memory stream: the bytes of an image stream or of posture sample frames.
using TStream = std::vector<uint8_t>;

// Posture channel slots a library may have (8 in posture mode, 4 otherwise).
constexpr int kMaxChannelSlots = 8;
// Recorded image bytes above which the Data blob is compressed.
constexpr std::size_t kCompressAbove = 200000;
// LoadPosturo's channel bit that loads into Samples rather than into a slot.
constexpr uint8_t kChannelToSamples = 0x80;

// LoadFromDB codes.
constexpr int32_t kLoadNoRecord = -1;
constexpr int32_t kLoadNoPlate = -2;
constexpr int32_t kLoadFailed = -3;
constexpr int32_t kLoadEmpty = -4;
constexpr int32_t kLoadNoPosturo = -5;
// A stored header that cannot describe images of its plate is a damaged record.
constexpr int32_t kLoadDamaged = kLoadFailed;

// The most posture frames a second any of the plates streams: a stored posture rate
// outside 1 .. this one was not recorded by them.
constexpr int32_t kHighestPostureRate = 40;

// The image count and image size a Data row states, before anything is sized from them:
// false when either is non-positive or beyond what a record can hold.
bool StoredCountsPlausible(int64_t nbImages, int64_t dimImage);

// Maximum images that follow the recorded ones for an acquisition of this type.
int MaxImageCountOf(TAcqType type);

struct TStoredHeader;

// Frequency and duration of a reading thread: what a posture record is stored with
// and what loading one gives back to the thread of the mode.
struct TThreadTiming {
  int32_t Frequency = 10;      // samples (and coupled images) per second
  int32_t DurationMs = 30000;  // recording duration
};

// The posture thread's buffers after its stop.
struct TPostureTake {
  int32_t Frequency = 0;
  int32_t DurationMs = 0;
  std::span<const uint8_t> Pairs;  // (x, y) singles
  int32_t PairCount = 0;           // pairs the thread counted
};

// The coupled thread's buffers after its stop.
struct TCoupledTake {
  int32_t Frequency = 0;
  int32_t DurationMs = 0;
  std::span<const uint8_t> Images;  // pressure images of the acquisition's sensor count
  int32_t Count = 0;                // images recorded, one posture sample each
  std::span<const uint8_t> Pairs;   // posture (x, y) singles
};

class TAcqui {
 public:
  TAcqui();
  ~TAcqui();
  TAcqui(const TAcqui&) = delete;
  TAcqui& operator=(const TAcqui&) = delete;

  // --- Life (VDInit, VDExit) ---

  // Fresh raw and filtered streams for slots 1..slotCount; the others go.
  void CreateChannelStreams(uint8_t slotCount);
  // The two foot pictures of the stabilogram (posture mode); loaded by the drawing exports.
  void CreateFootPictures();
  void FreeFootPictures();

  // --- The Data record ---

  // Loads the record `id`: NbImages, or kLoadNoRecord .. kLoadNoPosturo. After a failure
  // other than kLoadNoRecord, Loaded is false and IdAcq -1. A coupled record also loads
  // its Posturo part, giving `thread` that record's timing.
  int32_t LoadFromDB(int32_t id, platform::db::Table& data, platform::db::Table& plates,
                     platform::db::Table& posturo, TThreadTiming& thread);
  // The same load, after a look at the row's header and blob length through `db` (the
  // database of `data`): a row refused on them alone is refused with the same code
  // without the cursor reading it, so a damaged row's blob is never read.
  int32_t LoadFromDB(int32_t id, platform::db::Database& db, platform::db::Table& data,
                     platform::db::Table& plates, platform::db::Table& posturo,
                     TThreadTiming& thread);
  // Appends the acquisition as a new record: its key (also in IdAcq), or -1 when the
  // database refused it.
  int32_t AppendToDB(platform::db::Table& data);
  // Rewrites the record IdAcq (images kept raw or compressed as the record had them): 1, or -1.
  int32_t SaveModified(platform::db::Table& data);
  // Writes I1..I8 into the record IdAcq; false when there is none or it was refused.
  bool SavePhaseMarks(platform::db::Table& data);
  // The zlib stream of the whole image stream into `destination`; its size.
  int64_t Compress(TStream& destination) const;
  // Replaces Images by the inflated blob (its memory reused): the size, or -1 with Images
  // empty when the blob is no zlib stream or inflates past what the record can hold.
  int64_t Decompress(std::span<const uint8_t> blob);
  // Inflates a stored blob, stopping at what NbImages images of DimImage bytes and their
  // maximum images can hold.
  bool InflateRecord(std::span<const uint8_t> blob, TStream& out);

  // --- The Posturo record ---

  // Appends Samples as a new posture record stored with `thread`'s timing: its key.
  int32_t AppendPosturoRecord(platform::db::Table& posturo, const TThreadTiming& thread);
  // Loads the record `id` into Samples (channel with kChannelToSamples) or into slot 1..8:
  // the sample bytes, or -2 no record, -3 failure, -4 empty blob.
  int32_t LoadPosturo(int32_t id, platform::db::Table& posturo, uint8_t channel,
                      TThreadTiming& thread);
  // The header part of LoadPosturo, read fresh from the database by one query of its
  // columns (no cursor moves, no blob is read): 1, -1 no record, -3 a height or size
  // that is no number or a rate the plates cannot stream.
  int32_t ReadPosturoHeader(int32_t id, platform::db::Database& db, TThreadTiming& thread);
  // Zeroes a coordinate of each frame's last pair that lies beyond ±200 mm. True.
  bool ClampPosturoSamples();
  // Samples := the posture thread's pairs. 1.
  int32_t TakePosturoSamples(const TPostureTake& thread);
  // Images and Samples of a coupled recording from the coupled thread's buffers. 1.
  int32_t TakeCoupledData(const TCoupledTake& thread);

  // --- The step store ---

  // Appends the image stream as a step: its key.
  int32_t SaveTmpStep(platform::db::Table& tmpStep);
  // Step operation 0..5 on the step `key` (4 also takes `key2`): 1, a new Data key, or -1.
  // Operation 5 refuses a step that is not NbImages images and one maximum image of
  // this object's DimImage.
  int32_t TmpStepOp(int32_t operation, int32_t key, int32_t key2, platform::db::Table& tmpStep,
                    platform::db::Table& data);
  // The side of a step recorded as foot 1 (1 left, 2 right), told by the way its centre
  // of pressure moves after the contact; its images are turned a quarter towards the
  // plate's lines and centred. 1, nothing turned, without a result for every image.
  uint8_t OrderFeet();

  // --- Image queries ---

  // Whether image number n (from 1) is valid for this acquisition; tells the user why
  // not, and sets n to 1 when it is not valid.
  bool CheckImageNumber(int32_t& n, const std::string& callerName);
  // Rescales the recorded images to a largest value of `target`: the factor applied.
  float Normalize(uint8_t target);
  // A sensor of `line` is loaded: part 0 whole line, 1 left half, 2 right half.
  bool RowHasPressure(int image, int part, int line, uint8_t threshold) const;
  bool ColumnHasPressure(int image, int column, uint8_t threshold) const;
  // Bounding rectangle of the loaded sensors of the foot's reference image.
  void FootBounds(uint8_t foot, uint8_t threshold, int32_t& top, int32_t& left, int32_t& height,
                  int32_t& width) const;
  // MaxImageLeft and MaxImageRight of a two-feet acquisition, interpolated for display.
  void MakeDisplayMaxImages(uint8_t threshold);
  // Minimum, maximum and integer mean of one load cell's readings over the frames of
  // Samples; min and max 0, mean unchanged, without readings.
  void ChannelStats(std::span<const uint16_t> cellReadings, int32_t& min, int32_t& max,
                    int32_t& mean) const;
  // Sensor-ageing compensation of the images in memory: the rounded square root of every
  // loaded value of the recorded images, rescaled to 255, results again.
  void CompensateAgeing(const TMeasureSettings& measure);
  // Sensor-ageing check of a coupled acquisition (its images and samples in memory):
  // sets DeltaY and AgeingComp; `store` also writes the ring and the coupled log.
  void CheckSensorAgeing(bool store);
  // Counters of the coupled-acquisition log and, for a coupled acquisition, its line.
  void WriteKelmoLog(float xPodo, float yPodo, float xPost, float yPost);

  // Maximum images that follow the recorded ones for the acquisition's type.
  int MaxImageCount() const;

  // --- Foot results ---

  // Rebuilds Results (one per image and maximum image), MaxLoadSum, MaxLoadImage and
  // DynLoadCoef; pressures in the unit of `measure`. Tells the user when it fails.
  void CalcResults(const TMeasureSettings& measure);
  // Writes the maximum image(s) into the room that follows the recorded images.
  void BuildMaxImages();
  // Extended-zone records of the upper (lines above splitLine, from 0) and lower parts
  // of the side's maximum image: 1, or -1 unless two-feet dynamic on at most 48 columns.
  int32_t CalcResults2Zones(uint8_t side, int32_t splitLine,
                            std::vector<TZoneExtResultRec>& upperList,
                            std::vector<TZoneExtResultRec>& lowerList,
                            const TMeasureSettings& measure);
  // Image k of the stream (DimImage bytes), empty when the stream does not hold it.
  std::span<const uint8_t> Image(int k) const;

  // --- Recording from the plates ---

  // A new recording of type 0..6 into this object, read from `plate` (the connected
  // plate, whose device it reads); Loaded tells whether it completed.
  void ReadPlatForm(TPlate& plate, TAcqType type, uint16_t imageCount, uint16_t frequency,
                    int32_t durationMs);
  // One step of NbImages div 2 images appended to `destination` at `position`
  // (advanced past it): true when the step is accepted. Throws std::domain_error when
  // NbImages holds no image a step (the recording ends on it).
  bool CaptureStep(TPlate& plate, int32_t durationMs, bool showProgress, bool confirm,
                   TStream& destination, std::size_t& position);
  // Shortens a two-feet dynamic recording to its loaded images.
  void TrimDynamic(uint8_t threshold);
  // Images of the foot (1 left, 2 right) up to its last loaded one; -1 unless dynamic.
  int32_t LastValidImage(uint8_t foot, uint8_t threshold) const;

  // --- Image edits (each rebuilds the maximum images and the results) ---

  // The foot argument selects the images: 0 every recorded image, 1 the first half
  // (left foot), 2 the second half (right foot), any other image 0 alone.

  // Centres the foot's footprint on the plate, one sensor a step (ShiftY, ShiftX).
  void CenterVertically(uint8_t foot);
  void CenterHorizontally(uint8_t foot);
  // Moves the foot's images one sensor towards column 0 (direction 0), line 0 (1), the
  // last column (2) or the last line (3): 1, or -1 (nothing moved) when pressure would
  // leave the grid. Another direction moves nothing: 1.
  int32_t ShiftImages(uint8_t foot, uint8_t direction);
  // A quarter turn of each of the foot's images: 1, or -1 (nothing turned) unless the
  // grid is square.
  int32_t RotateImages(uint8_t foot, bool clockwise);
  // A half turn, or a left-right mirror, of every recorded image of a timed sequence on
  // plate model 13: 1, or -1 (nothing changed) for any other acquisition.
  int32_t TurnSequence();
  int32_t MirrorSequence();
  // Zeroes the right half of the columns (foot 2) or the left half (another foot) of a
  // set of images: of a two-feet acquisition its first half of images (foot 2) or its
  // second half (another foot); of the other types every recorded image.
  void ClearHalf(uint8_t foot);
  // The raw images of the record IdAcq in place of the compensated ones in memory: 1;
  // -2 the record is gone or its blob empty, -3 its blob inflates to nothing (the
  // images in memory are then left as they were).
  int32_t RestoreRawImages(platform::db::Table& data);

  // --- Drawing (the picture's origin is the top left corner of dc) ---

  // Image imageIndex (0-based; past the recorded images, the maximum images) in display
  // mode 0..7 into the rectangle of `target`: a platform::PaintBox, a QPainter when
  // Drawing.DrawIntoDC or TargetIsDC is set, or null for file and clipboard output.
  void Draw(void* target, uint16_t imageIndex, uint8_t mode, uint8_t axisStyle,
            const TRect& rect, const TMesures* tools);
  // The stabilogram up to sample sampleIndex (taken unsigned: -1 shows it whole).
  void DrawStabilogram(QPainter* dc, int16_t sampleIndex, const TRect& rect,
                       const TMeasureSettings& measure);
  // The stabilograms of the loaded posture channels, one over the other.
  void DrawMultiCG(void* target, bool ownBuffer, const TRect& rect);
  // Images first..last (0-based) laid out in a grid over `rect`, each in mode 1; the
  // display options and Drawing.DrawRect it changes come back afterwards.
  void DrawMosaic(void* target, uint16_t first, uint16_t last, const TRect& rect,
                  const TMesures* tools);
  // Fills the rectangle of `window` (a platform::PaintBox, or a QPainter when
  // Drawing.DrawIntoDC or TargetIsDC is set) with the background colour.
  void ClearDrawArea(void* window, const TRect& rect);
  // Stabilogram layers in a picture of width x height for a field of fieldWidth mm:
  // the confidence ellipse and its slope, the two foot pictures, the foot schema.
  void DrawEllipse(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth,
                   const TMeasureSettings& measure);
  void DrawFeetPictures(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth);
  void DrawFootSchema(QPainter* dc, uint16_t height, uint16_t width, float fieldWidth);
  // The three sensor-cell views; each ends with the overlay layer when it is on.
  void DrawNormalView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                      const TRect& rect, uint8_t axisStyle, const TMeasureSettings& measure);
  void DrawIsoView(QPainter* dc, uint16_t imageIndex, const TMesures* tools, const TRect& rect,
                   uint8_t axisStyle, const TMeasureSettings& measure);
  void DrawPercentView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                       const TRect& rect, uint8_t axisStyle, const TMeasureSettings& measure);
  // ContactMap in style 1 (counts) or 2 (counts weighted by the maximum image): its
  // largest value; 0 for a static acquisition, whose map is not touched.
  int32_t BuildContactMap(uint8_t style, uint8_t threshold);
  void DrawContactMap(QPainter* dc, const TRect& rect, int32_t largest, uint8_t style,
                      const TMeasureSettings& measure);
  void DrawMedialView(QPainter* dc, uint16_t imageIndex, const TMesures* tools,
                      uint8_t axisStyle, const TRect& rect, const TMeasureSettings& measure);
  // Everything drawn over the cells: axes, traces, captions, tool items, icons.
  void DrawOverlay(QPainter* dc, uint16_t imageIndex, const TMesures* tools, uint8_t axisStyle,
                   const TRect& rect, const TMeasureSettings& measure);
  // The step timing bracket of a two-feet dynamic image over the step that starts at
  // firstImage, its points placed with cells of cw x ch pixels.
  void DrawStepTiming(QPainter* dc, uint16_t firstImage, uint16_t lastImage, float cw, float ch);

  // --- Fields ---
  int32_t IdAcq = -1;  // Data (or, in posture mode, Posturo) key held; -1 none
  TAcqType TypeAcq = TAcqType::Static;
  uint16_t CurImage = 0;
  uint8_t Foot = 0;  // 0 none or both, 1 left, 2 right
  uint8_t DrawMode = 0;
  uint16_t NbImages = 0;  // recorded images, maximum images not counted
  uint16_t DimImage = 0;  // bytes per image
  int16_t MaxLoadImage = 0;
  int32_t MaxLoadSum = 0;
  float DynLoadCoef = 0;
  double Poids = 0;                            // patient weight, kg
  TPlate Plate;                                // the acquisition's own plate description
  std::vector<TResults> Results;               // one per image and maximum image
  int32_t I1 = -1, I2 = -1, I3 = -1, I4 = -1;  // phase marks of the left foot; -1 none
  int32_t I5 = -1, I6 = -1, I7 = -1, I8 = -1;  // of the right foot
  float ImagePeriodMs = 0;
  bool Loaded = false;
  int32_t VP = 0;  // Posturo key of a coupled record, or the video mark
  TStream Images;  // NbImages images, then the maximum images
  TStream Samples;
  TStream FilteredSamples;
  int16_t NbMarksLeft = 0;
  int16_t NbMarksRight = 0;
  int32_t Frequence = 0;
  std::string CodeType;
  std::string Situation;
  uint8_t SituationNo = 0;
  uint8_t TypePatient = 0;
  uint16_t Pointure = 0;
  uint16_t Taille = 0;  // cm
  uint8_t SpectrumKind = 0;
  uint8_t SpectrumWindow = 0;
  uint16_t ViewOffsetX = 0;
  uint16_t ViewOffsetY = 0;
  float ViewZoom = 1.0f;
  float LineHeight = 0;
  double RefOffsetY = 0;
  double ShiftX = 0;
  double ShiftY = 0;
  bool ShowEllipse = false;
  bool ShowGrid = false;
  bool ShowRefAxes = true;
  bool ShowRefPoints = false;
  bool ShowSlope = false;
  bool ShowFeet = false;
  bool ShowFootSchema = false;
  bool ShowNorm = false;
  uint8_t CentreBase = 0;
  std::unique_ptr<QImage> LeftFootPicture;  // posture mode only
  std::unique_ptr<QImage> RightFootPicture;
  int16_t PostureImage = 0;
  TStream ContactMap;
  double AcqDate = 0;  // days since 1899-12-30, the fraction the time of day
  // Posture channel slots, indexed 1..8 as the exports number them (0 unused); a slot's
  // streams exist once VDInit made them.
  std::array<std::unique_ptr<TStream>, kMaxChannelSlots + 1> ChannelRaw;
  std::array<std::unique_ptr<TStream>, kMaxChannelSlots + 1> ChannelFiltered;
  std::array<int32_t, kMaxChannelSlots + 1> ChannelId{};
  std::array<int32_t, kMaxChannelSlots + 1> ChannelFreq{};
  bool MultiCGPending = false;
  // Copies of the caller's four-entry arrays of the last VDDrawMultiCG (empty when not
  // given; the host's own may be gone by the next coupled drawing): image numbers from 1,
  // trace colours (below 1: channel not drawn), centre-of-gravity colours and Norme keys
  // (below 1: no norm box).
  std::optional<std::array<uint16_t, 4>> MultiImages;
  std::optional<std::array<int32_t, 4>> MultiColours;
  std::optional<std::array<int32_t, 4>> MultiCgColours;
  std::optional<std::array<int32_t, 4>> MultiNorms;
  bool VideoSync = false;
  int32_t StepPeriodLeft = 0;
  int32_t StepPeriodRight = 0;
  // The three gait phases of a step, in percent of its duration (VDSetPhasePas).
  int32_t PhasePct1 = 33;
  int32_t PhasePct2 = 33;
  int32_t PhasePct3 = 34;
  bool AgeingComp = false;
  float DeltaY = 0;
  float DrawPercent = 100.0f;
  int32_t DrawShiftX = 0;
  int32_t DrawShiftY = 0;
  bool Prompts = false;
  // Scans averaged into one image of a timed sequence on the plates that are not read
  // back to back; the caller sets it from the posture parameter dialog.
  uint16_t ScanFactor = 1;
  // The two maximum images of a two-feet acquisition as drawn (copies, interpolated).
  std::vector<uint8_t> MaxImageLeft;
  std::vector<uint8_t> MaxImageRight;
  // The plate's grid has lines and columns and lies within one image: what every loop over
  // a picture is bounded by.
  bool GridFitsImage() const;
  // Stored blobs this object has inflated (or tried to).
  int InflateCount = 0;
  // Data rows its loads had the cursor read, blob included.
  int RowReadCount = 0;

 private:
  // A compressed record that failed to inflate, as it was stored.
  struct TDamagedBlob {
    int32_t Key = -1;
    uint16_t NbImages = 0;
    uint16_t DimImage = 0;
    TStream Blob;
  };
  // The same bytes under the same header fail again: a later load of the key is refused
  // at once instead of inflated anew (a repaired record differs and is inflated).
  bool KnownDamaged(int32_t key, std::span<const uint8_t> blob) const;
  std::optional<TDamagedBlob> LastDamaged;

  // The checked counts describe images of the loaded plate's grid.
  bool HeaderFitsPlate() const;
  // The header part of a load, from the stored header: 0, kLoadNoPlate or kLoadDamaged.
  int32_t TakeHeader(const TStoredHeader& header, platform::db::Table& plates);
  // The load would refuse the row on its header or its blob's length alone.
  bool RefusedUnread(const TStoredHeader& header, platform::db::Table& plates) const;
  int32_t LoadGuarded(platform::db::Table& data, platform::db::Table& posturo,
                      TThreadTiming& thread);
  // Stores the header fields and the image stream into the record being edited or appended.
  platform::db::Status WriteRecord(platform::db::Table& data, bool compressed);
  // A field of a Posturo row by name, from the cursor's record or from a query's row.
  using PosturoFieldOf = std::function<const platform::db::Value&(const char* name)>;
  int32_t ReadPosturoFields(const PosturoFieldOf& field, bool header, TThreadTiming& thread);
  void CopySensorLog(int32_t key) const;
  // Room for the maximum images after the recorded ones, then their rebuild.
  void RebuildMaxImages();
  std::span<uint8_t> RecordedImages();
};

// The integer value of the text before its first "," or, when it has none, before its
// first "."; false when that is no integer.
bool ParseIntPart(const std::string& text, int32_t& value);

}  // namespace vardbox
