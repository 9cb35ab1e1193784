// A small RIFF AVI 1.0 writer: one video stream, every frame a key frame, an `idx1`
// index; frames stored as uncompressed 24-bit pictures or as Motion JPEG.
//
// The file is written under a temporary name beside its own and takes its name only
// at Commit(): an export that fails or is abandoned leaves nothing behind.
#pragma once

#include <QImage>
#include <QSaveFile>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AviCodec { Uncompressed, MotionJpeg };

struct AviFormat {
  int width = 500;
  int height = 500;
  // Frames per second = rate / scale.
  uint32_t rate = 30000;
  uint32_t scale = 1000;
  AviCodec codec = AviCodec::Uncompressed;
  // 0..10000 as video players count it; the JPEG quality is a hundredth of it.
  int quality = 7000;
};

class AviWriter {
 public:
  // AVI 1.0 offsets are 32-bit and players refuse larger 1.0 files: a file that would
  // pass this size is refused instead.
  static constexpr uint64_t kMaxFileBytes = uint64_t{1} << 30;

  explicit AviWriter(uint64_t maxFileBytes = kMaxFileBytes);
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  // Each returns false with Error() set; the writer then keeps nothing.
  bool Start(const std::filesystem::path& fileName, const AviFormat& format);
  // The picture is stretched to the frame size when its size differs.
  bool AddFrame(const QImage& picture);
  // Headers and index complete; the file still under its temporary name.
  bool Finish();
  // The finished file takes its name (an older file of that name is replaced).
  bool Commit();
  // Drops whatever was written.
  void Abandon();

  int FrameCount() const { return static_cast<int>(index_.size()); }
  const std::filesystem::path& FileName() const { return fileName_; }
  const std::string& Error() const { return error_; }

 private:
  struct IndexEntry {
    uint32_t offset;
    uint32_t size;
  };
  bool Fail(const std::string& message);
  bool Write(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> Headers(uint32_t largestFrame) const;
  bool EncodeFrame(const QImage& picture, std::vector<uint8_t>& data);

  uint64_t maxFileBytes_;
  std::unique_ptr<QSaveFile> file_;
  std::filesystem::path fileName_;
  AviFormat format_;
  std::vector<IndexEntry> index_;
  uint64_t moviStart_ = 0;  // where the "movi" identifier stands, which offsets count from
  uint64_t size_ = 0;
  uint32_t largestFrame_ = 0;
  bool finished_ = false;
  std::string error_;
};

}  // namespace platform
