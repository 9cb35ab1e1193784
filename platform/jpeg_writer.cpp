#include "platform/jpeg_writer.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <QImage>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the encoding routine, which has nothing left to unwind.
struct TJpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<TJpegError*>(info->err)->back, 1);
}

void Silent(j_common_ptr, int) {}

// Only plain C objects live here, so the jump out of libjpeg skips no destructor.
bool Encode(const uint8_t* rgb, int width, int height, int quality, unsigned char** out,
            unsigned long* size) {
  jpeg_compress_struct info;
  TJpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = Silent;
  if (setjmp(error.back)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool EncodeJpeg(const QImage& picture, int quality, std::vector<uint8_t>& stream) {
  if (picture.isNull()) return false;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  const int width = rgb.width(), height = rgb.height();
  // Rows of the encoder's input without the image's row padding.
  std::vector<uint8_t> rows(static_cast<std::size_t>(width) * 3 * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&rows[static_cast<std::size_t>(y) * width * 3], rgb.constScanLine(y),
                static_cast<std::size_t>(width) * 3);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool done = Encode(rows.data(), width, height, quality, &out, &size);
  if (done) stream.assign(out, out + size);
  std::free(out);
  return done;
}

}  // namespace platform
