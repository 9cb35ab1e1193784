/*
 * Builds the AVI by laying down provisional headers, appending a padded chunk per frame, then
 * adding the index and writing the headers again over the first ones. A file needs Start, AddFrame
 * for its pictures, Finish and Commit in that order. size_ counts the bytes up to the end of the
 * last frame, and index offsets and header lengths are derived from it. Failures go through Fail,
 * which drops the open file, so a new Start is needed.
 */
#include "platform/avi_writer.h"

#include <QString>
#include <algorithm>

#include "platform/jpeg_writer.h"

namespace platform {

namespace {

constexpr uint32_t kHasIndex = 0x10;     // main header: an idx1 follows the frames
constexpr uint32_t kKeyFrame = 0x10;     // index entry: the frame stands alone
constexpr uint32_t kHeaderBytes = 56;    // avih and strh
constexpr uint32_t kBitmapInfoBytes = 40;
constexpr uint32_t kIndexEntryBytes = 16;
// RIFF, hdrl list (avih, strl list (strh, strf)) and the movi list's own header.
constexpr uint32_t kStreamListBytes = 4 + 8 + kHeaderBytes + 8 + kBitmapInfoBytes;
// Sizes leave out a chunk's own 8-byte header: the strl list comes to 116 bytes and this list to 4
// + 8 + 56 + 8 + 116 = 192. They must change together with the fields Headers emits.
constexpr uint32_t kHeaderListBytes = 4 + 8 + kHeaderBytes + 8 + kStreamListBytes;
// Position of the "movi" identifier: 12 + 8 + 192 + 8 = 220, which puts the first frame chunk at
// 224.
constexpr uint64_t kMoviFourCc = 12 + 8 + kHeaderListBytes + 8;
constexpr uint64_t kFramesStart = kMoviFourCc + 4;

constexpr const char* kTooLarge =
    "Vidéo trop grande : un fichier AVI ne peut dépasser 1 Go. Exportation interrompue.";

class Bytes {
 public:
  void fourCc(const char* id) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(id[i]));
  }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void chunk(const char* id, uint32_t size) {
    fourCc(id);
    u32(size);
  }
  std::vector<uint8_t>& out() { return out_; }

 private:
  std::vector<uint8_t> out_;
};

uint32_t Padded(size_t size) { return static_cast<uint32_t>(size + (size & 1)); }

// Rounds a 24-bit row up to a multiple of 4: 5 pixels make 15 bytes and take 16, 500 make 1500 and
// stay.
uint32_t RowBytes(int width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

const char* FrameId(AviCodec codec) { return codec == AviCodec::MotionJpeg ? "00dc" : "00db"; }

}  // namespace

AviWriter::AviWriter(uint64_t maxFileBytes) : maxFileBytes_(maxFileBytes) {}

AviWriter::~AviWriter() { Abandon(); }

// Abandon leaves error_ alone, and the message is stored after it, so Error() still answers once
// the file is gone.
bool AviWriter::Fail(const std::string& message) {
  Abandon();
  error_ = message;
  return false;
}

void AviWriter::Abandon() {
  if (file_ != nullptr) file_->cancelWriting();
  file_.reset();  // an uncommitted save file removes its temporary file
  index_.clear();
  finished_ = false;
}

bool AviWriter::Write(const std::vector<uint8_t>& bytes) {
  const auto written = file_->write(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qint64>(bytes.size()));
  if (written != static_cast<qint64>(bytes.size()))
    return Fail("Erreur d'écriture du fichier vidéo " + fileName_.string() + " : " +
                file_->errorString().toStdString());
  return true;
}

// The block is 224 bytes long whatever the values, which lets Finish overwrite in place the one
// that Start wrote.
std::vector<uint8_t> AviWriter::Headers(uint32_t largestFrame) const {
  const auto frames = static_cast<uint32_t>(index_.size());
  const uint32_t moviBytes = static_cast<uint32_t>(size_ - kMoviFourCc);
  // size_ leaves out the index, so once finished its 8-byte header and 16 bytes per frame are
  // added. The 8 taken off are the RIFF chunk's own header, which its length excludes.
  const uint32_t riffBytes = static_cast<uint32_t>(
      size_ + (finished_ ? 8 + frames * kIndexEntryBytes : 0) - 8);
  const bool jpeg = format_.codec == AviCodec::MotionJpeg;
  const auto width = static_cast<uint32_t>(format_.width);
  const auto height = static_cast<uint32_t>(format_.height);
  const uint32_t pictureBytes = RowBytes(format_.width) * height;
  // At 30000 / 1000 frames per second this is 1000000 * 1000 / 30000 = 33333; the max keeps a zero
  // rate from dividing.
  const uint32_t microsecondsPerFrame =
      static_cast<uint32_t>(uint64_t{1000000} * format_.scale / std::max<uint32_t>(format_.rate, 1));

  Bytes b;
  b.chunk("RIFF", riffBytes);
  b.fourCc("AVI ");
  b.chunk("LIST", kHeaderListBytes);
  b.fourCc("hdrl");
  b.chunk("avih", kHeaderBytes);
  b.u32(microsecondsPerFrame);
  b.u32(static_cast<uint32_t>(uint64_t{largestFrame} * format_.rate / std::max<uint32_t>(format_.scale, 1)));
  b.u32(0);  // padding granularity
  b.u32(kHasIndex);
  b.u32(frames);
  b.u32(0);  // initial frames
  b.u32(1);  // streams
  b.u32(largestFrame);
  b.u32(width);
  b.u32(height);
  // Four reserved words bring avih to 14 words, the 56 bytes announced.
  for (int i = 0; i < 4; ++i) b.u32(0);

  b.chunk("LIST", kStreamListBytes);
  b.fourCc("strl");
  b.chunk("strh", kHeaderBytes);
  b.fourCc("vids");
  b.fourCc(jpeg ? "MJPG" : "DIB ");
  b.u32(0);  // flags
  b.u16(0);  // priority
  b.u16(0);  // language
  b.u32(0);  // initial frames
  b.u32(format_.scale);
  b.u32(format_.rate);
  b.u32(0);  // start
  b.u32(frames);
  b.u32(largestFrame);
  b.u32(static_cast<uint32_t>(format_.quality));
  b.u32(jpeg ? 0 : pictureBytes);  // sample size: fixed for uncompressed frames
  // The frame rectangle has 16-bit corners, so the sides must fit in 65535, as Start checks.
  b.u16(0);
  b.u16(0);
  b.u16(static_cast<uint16_t>(width));
  b.u16(static_cast<uint16_t>(height));

  b.chunk("strf", kBitmapInfoBytes);
  b.u32(kBitmapInfoBytes);
  b.u32(width);
  b.u32(height);  // positive: rows stored bottom-up
  b.u16(1);       // planes
  b.u16(24);      // bits per pixel
  if (jpeg)
    b.fourCc("MJPG");
  else
    b.u32(0);  // BI_RGB
  b.u32(pictureBytes);
  for (int i = 0; i < 4; ++i) b.u32(0);  // resolution and palette

  b.chunk("LIST", moviBytes);
  b.fourCc("movi");
  return std::move(b.out());
}

bool AviWriter::Start(const std::filesystem::path& fileName, const AviFormat& format) {
  Abandon();
  error_.clear();
  fileName_ = fileName;
  format_ = format;
  if (format.width <= 0 || format.height <= 0 || format.width > 0xFFFF || format.height > 0xFFFF)
    return Fail("Taille d'image vidéo impossible");
  size_ = kFramesStart;
  largestFrame_ = 0;
  file_ = std::make_unique<QSaveFile>(QString::fromStdString(fileName.string()));
  if (!file_->open(QIODevice::WriteOnly))
    return Fail("Impossible de créer le fichier vidéo " + fileName.string() + " : " +
                file_->errorString().toStdString());
  return Write(Headers(0));
}

bool AviWriter::EncodeFrame(const QImage& picture, std::vector<uint8_t>& data) {
  QImage frame = picture.size() == QSize(format_.width, format_.height)
                     ? picture
                     : picture.scaled(format_.width, format_.height, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
  if (format_.codec == AviCodec::MotionJpeg) {
    // 7000 gives 70; a value below 100 divides to 0 and is raised to 1.
    const int quality = std::clamp(format_.quality / 100, 1, 100);
    if (!EncodeJpeg(frame, quality, data)) return Fail("Compression JPEG de l'image impossible");
    return true;
  }
  // A device-independent bitmap: BGR rows from the bottom up, each padded to 4 bytes.
  frame = frame.convertToFormat(QImage::Format_RGB888);
  const uint32_t rowBytes = RowBytes(format_.width);
  data.assign(size_t{rowBytes} * format_.height, 0);
  for (int y = 0; y < format_.height; ++y) {
    // Row 0 of the picture lands in the last row of data; the padding bytes keep the zeros from
    // assign.
    const uchar* in = frame.constScanLine(y);
    uint8_t* out = data.data() + size_t{rowBytes} * (format_.height - 1 - y);
    for (int x = 0; x < format_.width; ++x) {
      out[3 * x] = in[3 * x + 2];
      out[3 * x + 1] = in[3 * x + 1];
      out[3 * x + 2] = in[3 * x];
    }
  }
  return true;
}

bool AviWriter::AddFrame(const QImage& picture) {
  if (file_ == nullptr || finished_) return Fail("Le fichier vidéo n'est pas ouvert");
  if (picture.isNull()) return Fail("Image vidéo illisible");
  std::vector<uint8_t> data;
  if (!EncodeFrame(picture, data)) return false;
  const uint32_t stored = Padded(data.size());
  // Counts this chunk, the index header and an entry for each frame including this one, so that
  // the index written by Finish still fits under the limit.
  const uint64_t withIndex =
      size_ + 8 + stored + 8 + uint64_t{kIndexEntryBytes} * (index_.size() + 1);
  if (withIndex > maxFileBytes_) return Fail(kTooLarge);

  Bytes b;
  b.chunk(FrameId(format_.codec), static_cast<uint32_t>(data.size()));
  auto& out = b.out();
  out.insert(out.end(), data.begin(), data.end());
  if (stored != data.size()) out.push_back(0);
  if (!Write(out)) return false;
  // Must come before size_ moves on: the offset is where this chunk's header starts, 224 - 220 = 4
  // for the first frame. The size leaves out the pad byte.
  index_.push_back({static_cast<uint32_t>(size_ - kMoviFourCc), static_cast<uint32_t>(data.size())});
  size_ += out.size();
  largestFrame_ = std::max(largestFrame_, static_cast<uint32_t>(data.size()));
  return true;
}

bool AviWriter::Finish() {
  if (file_ == nullptr || finished_) return Fail("Le fichier vidéo n'est pas ouvert");
  Bytes b;
  b.chunk("idx1", static_cast<uint32_t>(index_.size() * kIndexEntryBytes));
  for (const IndexEntry& entry : index_) {
    b.fourCc(FrameId(format_.codec));
    b.u32(kKeyFrame);
    b.u32(entry.offset);
    b.u32(entry.size);
  }
  if (!Write(b.out())) return false;
  // Set before Headers runs, which adds the index to the RIFF length only when this is true.
  finished_ = true;
  if (!file_->seek(0)) return Fail("Erreur d'écriture du fichier vidéo " + fileName_.string());
  return Write(Headers(largestFrame_));
}

// On success the index is kept, so FrameCount() still answers, while the null file_ makes AddFrame
// and Finish refuse until the next Start.
bool AviWriter::Commit() {
  if (file_ == nullptr || !finished_) return Fail("Le fichier vidéo n'est pas terminé");
  if (!file_->commit())
    return Fail("Impossible d'enregistrer le fichier vidéo " + fileName_.string() + " : " +
                file_->errorString().toStdString());
  file_.reset();
  finished_ = false;
  return true;
}

}  // namespace platform
