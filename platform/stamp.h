// A shape's pixels worked out once and drawn many times: the thousands of equal
// cells of a pressure picture. Made and drawn by a Canvas (canvas.h).
#pragma once

#include <memory>
#include <vector>

namespace platform {

class Stamp {
 public:
  // A horizontal run of pixels, relative to the shape's point, of the outline (pen)
  // or of the inside (brush).
  struct Run {
    int dy;
    int dx;
    int length;
    bool outline;
  };

  bool empty() const { return !runs_ || runs_->empty(); }

 private:
  friend class Canvas;
  std::shared_ptr<const std::vector<Run>> runs_;
  // The box of the runs around the point: right and bottom exclusive.
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace platform
