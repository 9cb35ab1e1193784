// The Posturo record of a posture or coupled recording, the posture sample frames
// and what the acquisition takes from the reading threads.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "settings/library_settings.h"
#include "settings/current_measure.h"
#include "settings/library_state.h"
#include "settings/data_module.h"
#include "acquisition/acquisition.h"
#include "results/posture_input.h"
#include "numeric/single_bytes.h"
#include "results/result_posturo.h"
#include "platform/db/database.h"
#include "platform/db/table.h"
#include "platform/files.h"

namespace vardbox {

namespace {

using platform::db::Database;
using platform::db::Table;
using platform::db::Value;

// The columns of a Posturo row that its header read takes.
constexpr std::array kPosturoHeaderFields{"Pointure",    "Taille",   "Frequence", "Duree",
                                          "TypePatient", "CodeType", "Situation"};

// The sensor trace of the last recording, beside the host.
constexpr const char* kSensorLogName = "sensor.log";
// Posture coordinates beyond this many millimetres from the centre are not real.
constexpr float kSampleLimit = 200.0f;
// Coupled recordings keep this many pressure images per second.
constexpr int32_t kCoupledImagesPerSecond = 5;

// A whole decimal integer, as the text-to-number routine takes it: leading blanks,
// an optional sign, digits and nothing else.
bool ParseInteger(const std::string& text, int32_t& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  if (p != end && *p == '+' && p + 1 != end && p[1] != '-') ++p;
  int32_t parsed = 0;
  const auto [stop, ec] = std::from_chars(p, end, parsed);
  if (ec != std::errc() || stop != end) return false;
  value = parsed;
  return true;
}

// Frames expected from a thread's duration and frequency.
std::size_t ExpectedFrames(int32_t durationMs, int32_t frequency) {
  return static_cast<std::size_t>(
      std::max(0.0, std::nearbyint(durationMs * 0.001 * static_cast<double>(frequency))));
}

}  // namespace

bool ParseIntPart(const std::string& text, int32_t& value) {
  std::size_t end = text.find(',');
  if (end == std::string::npos) end = text.find('.');
  return ParseInteger(text.substr(0, end), value);
}

int32_t TAcqui::AppendPosturoRecord(Table& posturo, const TThreadTiming& thread) {
  if (!posturo.append().ok()) return -1;
  const platform::db::Status written =
      posturo.setValues({{"TypeAcq", Value(int{CodeOf(TypeAcq)})},
                         {"ID_Pla", Value(0)},
                         {"Frequence", Value(thread.Frequency)},
                         {"Duree", Value(thread.DurationMs)},
                         {"TypePatient", Value(int{TypePatient})},
                         {"CodeType", Value(CodeType)},
                         {"Situation", Value(Situation)},
                         {"Pointure", Value(std::to_string(Pointure))},
                         {"Taille", Value(std::to_string(Taille))}});
  if (!posturo.postOrCancel(written ? posturo.setValue("Data", Value(Samples)) : written)) {
    return -1;
  }
  const auto key = static_cast<int32_t>(posturo.lastInsertId());
  if (PostureMode) IdAcq = key;
  CopySensorLog(key);
  return key;
}

void TAcqui::CopySensorLog(int32_t key) const {
  if (!SaveSensor) return;
  const auto trace = platform::findFileNoCase(HostFolder, kSensorLogName);
  if (!trace) return;
  std::error_code ec;
  std::filesystem::create_directories(SensorFolder(), ec);
  // A trace already kept under that key stays; the copy then fails silently.
  std::filesystem::copy_file(*trace, SensorFolder() / (std::to_string(key) + ".log"),
                             std::filesystem::copy_options::skip_existing, ec);
  std::filesystem::remove(*trace, ec);
}

int32_t TAcqui::ReadPosturoFields(const PosturoFieldOf& field, bool header,
                                  TThreadTiming& thread) {
  // Both texts are checked before anything changes.
  int32_t pointure = 0;
  int32_t taille = 0;
  if (!ParseIntPart(field("Pointure").asString(), pointure) ||
      !ParseInteger(field("Taille").asString(), taille)) {
    return kLoadFailed;
  }
  const int64_t storedFrequency = field("Frequence").asInt64();
  // A rate the plates cannot stream is damage, and would size the smoother's blocks.
  if (storedFrequency < 1 || storedFrequency > kHighestPostureRate) return kLoadDamaged;
  const auto frequency = static_cast<int32_t>(storedFrequency);
  const int32_t duration = field("Duree").asInt();
  thread.Frequency = frequency;
  thread.DurationMs = duration;
  if (PostureMode && header) {
    Frequence = frequency;
  } else if (PostureMode) {
    IdAcq = field("ID_Acq").asInt();
    TypeAcq = AcqTypeOf(field("TypeAcq").asInt());
    NbImages = static_cast<uint16_t>(static_cast<int64_t>(frequency) * duration / 1000);
  }
  TypePatient = static_cast<uint8_t>(field("TypePatient").asInt());
  CodeType = field("CodeType").asString();
  Situation = field("Situation").asString();
  // A situation that does not start with a digit counts as eyes open.
  const bool digit = !Situation.empty() && Situation[0] >= '0' && Situation[0] <= '9';
  SituationNo = digit ? static_cast<uint8_t>(Situation[0] - '0') : 0;
  Pointure = static_cast<uint16_t>(pointure);
  Taille = static_cast<uint16_t>(taille);
  return 1;
}

int32_t TAcqui::ReadPosturoHeader(int32_t id, Database& db, TThreadTiming& thread) {
  // Drawings read the header at every image: the shared cursor would read all the keys
  // again and the whole recording with the row.
  static const std::string sql = [] {
    std::string columns;
    for (const char* name : kPosturoHeaderFields)
      columns += (columns.empty() ? "" : ", ") + Database::quote(name);
    return "SELECT " + columns + " FROM " + Database::quote(kPosturoTable) + " WHERE " +
           Database::quote("ID_Acq") + " = ?";
  }();
  platform::db::ResultSet rows;
  if (!db.query(sql, {Value(id)}, &rows).ok() || rows.rows.empty()) return kLoadNoRecord;
  const std::vector<Value>& row = rows.rows.front();
  static const Value kNone;
  // The row holds the columns in the order of the statement.
  const auto queryField = [&row](const char* name) -> const Value& {
    for (std::size_t i = 0; i < kPosturoHeaderFields.size() && i < row.size(); ++i) {
      if (std::strcmp(kPosturoHeaderFields[i], name) == 0) return row[i];
    }
    return kNone;
  };
  return ReadPosturoFields(queryField, true, thread);
}

int32_t TAcqui::LoadPosturo(int32_t id, Table& posturo, uint8_t channel, TThreadTiming& thread) {
  if (!posturo.findKey({Value(id)})) return -2;
  const bool toSamples = (channel & kChannelToSamples) != 0;
  const auto cursorField = [&posturo](const char* name) -> const Value& {
    return posturo.field(name).value();
  };
  if (ReadPosturoFields(cursorField, false, thread) < 0) {
    if (toSamples) Loaded = false;
    return kLoadFailed;
  }
  if (toSamples) {
    Samples = posturo.field("Data").asBytes();
    if (Samples.empty()) {
      Loaded = false;
      return kLoadEmpty;
    }
    ClampPosturoSamples();
    Loaded = true;
    return static_cast<int32_t>(Samples.size());
  }
  if (channel < 1 || channel > kMaxChannelSlots || !ChannelRaw[channel]) return kLoadFailed;
  TStream& raw = *ChannelRaw[channel];
  TStream& filtered = *ChannelFiltered[channel];
  raw = posturo.field("Data").asBytes();
  if (raw.empty()) return kLoadEmpty;
  Loaded = true;
  ChannelId[channel] = posturo.field("ID_Acq").asInt();
  ChannelFreq[channel] = posturo.field("Frequence").asInt();
  filtered.assign(raw.size(), 0);

  // The centre-of-gravity stream, computed on singles and stored as the raw frames are.
  std::vector<float> rawSingles(raw.size() / sizeof(float));
  // A blob shorter than one single gives no values (and no pointer to copy from).
  if (!rawSingles.empty())
    std::memcpy(rawSingles.data(), raw.data(), rawSingles.size() * sizeof(float));
  std::vector<float> cogSingles(rawSingles.size());
  TPostureInput input;
  input.PairsPerFrame = PairsPerFrame;
  input.PostureSampleOffset = PostureSampleOffset;
  TResultPosturo results(input);
  results.BuildCogStream(rawSingles, cogSingles, static_cast<float>(Taille) / 100.0f,
                         ChannelFreq[channel]);
  if (!cogSingles.empty())
    std::memcpy(filtered.data(), cogSingles.data(), cogSingles.size() * sizeof(float));
  return static_cast<int32_t>(raw.size());
}

bool TAcqui::ClampPosturoSamples() {
  const std::size_t frameBytes = kPairBytes * std::max<uint8_t>(PairsPerFrame, 1);
  const std::size_t lastPair = frameBytes - kPairBytes;
  for (std::size_t f = 0; f + frameBytes <= Samples.size(); f += frameBytes) {
    for (std::size_t at : {f + lastPair, f + lastPair + 4}) {
      const float v = ReadSingle(&Samples[at]);
      if (v < -kSampleLimit || v > kSampleLimit) WriteSingle(&Samples[at], 0.0f);
    }
  }
  return true;
}

int32_t TAcqui::TakePosturoSamples(const TPostureTake& thread) {
  const std::size_t pairs = std::min(static_cast<std::size_t>(std::max(thread.PairCount, 0)),
                                     thread.Pairs.size() / kPairBytes);
  Samples.assign(std::max(ExpectedFrames(thread.DurationMs, thread.Frequency), pairs) * kPairBytes,
                 0);
  std::copy_n(thread.Pairs.begin(), pairs * kPairBytes, Samples.begin());
  return 1;
}

int32_t TAcqui::TakeCoupledData(const TCoupledTake& thread) {
  const std::size_t dim = DimImage;
  Images.insert(Images.end(), thread.Images.begin(), thread.Images.end());
  Images.resize(std::max(Images.size() + dim, (std::size_t{NbImages} + 1) * dim));
  Normalize(255);
  RebuildMaxImages();
  CalcResults(CurrentMeasureSettings());

  // Frame i: the three centres of pressure image i, then posture sample i.
  constexpr std::size_t kFrameBytes = 4 * kPairBytes;
  const std::size_t count = static_cast<std::size_t>(std::max(thread.Count, 0));
  Samples.assign(std::max(ExpectedFrames(thread.DurationMs, thread.Frequency), count) * kFrameBytes,
                 0);
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t* frame = &Samples[i * kFrameBytes];
    std::array<float, 6> centres{};
    if (i < Results.size()) {
      const TResults& r = Results[i];
      centres = {r.Centre.X,     r.Centre.Y,      r.LeftCentre.X,
                 r.LeftCentre.Y, r.RightCentre.X, r.RightCentre.Y};
    }
    std::memcpy(frame, centres.data(), sizeof centres);
    const std::size_t pair = i * kPairBytes;
    if (pair + kPairBytes <= thread.Pairs.size())
      std::memcpy(frame + sizeof centres, &thread.Pairs[pair], kPairBytes);
  }

  // Five images a second are kept; a frequency below 5 keeps them all.
  const int32_t step = std::max(thread.Frequency / kCoupledImagesPerSecond, 1);
  NbImages = static_cast<uint16_t>(count / step);
  if (step == 1) return 1;
  Images.assign((std::size_t{NbImages} + 1) * dim, 0);
  for (std::size_t j = 0; j < NbImages; ++j) {
    const std::size_t from = j * step * dim;
    if (from + dim <= thread.Images.size())
      std::copy_n(thread.Images.begin() + from, dim, Images.begin() + j * dim);
  }
  Normalize(255);
  RebuildMaxImages();
  return 1;
}

}  // namespace vardbox
