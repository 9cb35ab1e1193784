// Tests: an AVI file read back on its own terms (RIFF chunks, the headers, the frames
// of the movi list, the idx1 index) and its Motion JPEG frames decoded by libjpeg.
#pragma once

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <QImage>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::testing {

// ReadChunk fills this as it meets the chunks, so a file found invalid midway keeps what was read
// before. The strh and strf fields are overwritten by each stream and end up holding the last
// one's.
struct AviFile {
  bool valid = false;
  std::string problem;  // why it is not valid
  uint32_t riffSize = 0, fileSize = 0;
  // avih
  uint32_t microsecondsPerFrame = 0, flags = 0, totalFrames = 0, streams = 0;
  uint32_t width = 0, height = 0;
  // strh
  std::string streamType, handler;
  uint32_t scale = 0, rate = 0, length = 0, quality = 0;
  // strf
  std::string compression;  // "MJPG", or "\0\0\0\0" for plain pictures
  uint32_t bitCount = 0, bitmapWidth = 0, bitmapHeight = 0;
  struct Frame {
    std::string id;
    std::vector<uint8_t> data;
    uint32_t moviOffset = 0;  // from the "movi" identifier
  };
  std::vector<Frame> frames;
  // Entries are kept as the file states them; nothing here compares them with the frames.
  struct IndexEntry {
    std::string id;
    uint32_t flags = 0, offset = 0, size = 0;
  };
  std::vector<IndexEntry> index;
};

namespace avi_detail {

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. The caller ensures that they lie inside
// `b`.
inline uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Declared ahead because lists hold chunks and a chunk may itself be a list, so the two functions
// call each other.
inline bool ReadList(const std::string& bytes, size_t from, size_t to, AviFile& avi, size_t moviAt);

// Reads the chunk at `at`, stores what its identifier calls for and sets *next to the chunk after
// it. Data of odd length is followed by a padding byte: a size of 5 moves on by 8 + 5 + 1 = 14.
// Unknown identifiers are skipped. moviAt is the position of the enclosing "movi" identifier, 0
// outside such a list.
inline bool ReadChunk(const std::string& bytes, size_t at, size_t end, AviFile& avi, size_t moviAt,
                      size_t* next) {
  if (at + 8 > end) return false;
  const std::string id = bytes.substr(at, 4);
  const uint32_t size = U32(bytes, at + 4);
  if (at + 8 + size > end) {
    avi.problem = "chunk " + id + " runs past its list";
    return false;
  }
  const size_t data = at + 8;
  if (id == "LIST") {
    const std::string kind = bytes.substr(data, 4);
    // The four bytes of the list's kind come before its chunks. A list nested inside movi keeps
    // the outer moviAt, so its frames are still measured from there.
    if (!ReadList(bytes, data + 4, data + size, avi, kind == "movi" ? data : moviAt)) return false;
  } else if (id == "avih") {
    avi.microsecondsPerFrame = U32(bytes, data);
    avi.flags = U32(bytes, data + 12);
    avi.totalFrames = U32(bytes, data + 16);
    avi.streams = U32(bytes, data + 24);
    avi.width = U32(bytes, data + 32);
    avi.height = U32(bytes, data + 36);
  } else if (id == "strh") {
    avi.streamType = bytes.substr(data, 4);
    avi.handler = bytes.substr(data + 4, 4);
    avi.scale = U32(bytes, data + 20);
    avi.rate = U32(bytes, data + 24);
    avi.length = U32(bytes, data + 32);
    avi.quality = U32(bytes, data + 40);
  } else if (id == "strf") {
    avi.bitmapWidth = U32(bytes, data + 4);
    avi.bitmapHeight = U32(bytes, data + 8);
    avi.bitCount = static_cast<uint8_t>(bytes[data + 14]) | static_cast<uint8_t>(bytes[data + 15]) << 8;
    avi.compression = bytes.substr(data + 16, 4);
  } else if (id == "idx1") {
    // Each entry takes 16 bytes and an incomplete last one is ignored: 40 bytes give two entries.
    for (size_t e = data; e + 16 <= data + size; e += 16)
      avi.index.push_back({bytes.substr(e, 4), U32(bytes, e + 4), U32(bytes, e + 8), U32(bytes, e + 12)});
  } else if (id.size() == 4 && id[0] == '0' && id[1] == '0') {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + data);
    // The offset points at the chunk's header, not its data, so a frame directly after the "movi"
    // identifier has offset 4.
    avi.frames.push_back({id, std::vector<uint8_t>(p, p + size), static_cast<uint32_t>(at - moviAt)});
  }
  *next = data + size + (size & 1);
  return true;
}

inline bool ReadList(const std::string& bytes, size_t from, size_t to, AviFile& avi, size_t moviAt) {
  size_t at = from;
  // Fewer than 8 bytes cannot hold a chunk header, so such a remainder ends the list without an
  // error.
  while (at + 8 <= to) {
    if (!ReadChunk(bytes, at, to, avi, moviAt, &at)) return false;
  }
  return true;
}

}  // namespace avi_detail

inline AviFile ReadAvi(const std::filesystem::path& file) {
  AviFile avi;
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives no bytes and is reported below as not being an AVI file.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  avi.fileSize = static_cast<uint32_t>(bytes.size());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "AVI ") != 0) {
    avi.problem = "not a RIFF AVI file";
    return avi;
  }
  avi.riffSize = avi_detail::U32(bytes, 4);
  // The RIFF size leaves out its own identifier and size field: a file of 1008 bytes must state
  // 1000.
  if (avi.riffSize + 8 != bytes.size()) {
    avi.problem = "RIFF size does not match the file";
    return avi;
  }
  avi.valid = avi_detail::ReadList(bytes, 12, bytes.size(), avi, 0);
  return avi;
}

// A Motion JPEG frame decoded by libjpeg; a null picture when it is not a JPEG stream.
inline QImage DecodeJpegFrame(const std::vector<uint8_t>& data) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  // A broken stream ends the test program: good enough for a test's reader.
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  // The output colour space has to be set between reading the header and starting the decoder. RGB
  // matches the three bytes per pixel of the picture.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  QImage picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                 QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    // Each row is fetched by scanLine() because QImage may pad its rows. jpeg_read_scanlines
    // advances output_scanline, which ends the loop.
    JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return picture;
}

}  // namespace platform::testing
