#include "platform/paint_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <atomic>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr int kBlock = 8;  // pixels compared at once while looking for a row's changed span

// The first and one past the last pixel where two rows of `count` 32-bit pixels differ;
// {0, 0} when they are equal. The ends are found a block at a time first: pixel by
// pixel, the search cost more than copying the whole row.
std::pair<int, int> DifferingSpan(const uint32_t* a, const uint32_t* b, int count) {
  constexpr std::size_t kBlockBytes = kBlock * sizeof(uint32_t);
  if (std::memcmp(a, b, std::size_t(count) * sizeof(uint32_t)) == 0) return {0, 0};
  int first = 0;
  while (first + kBlock <= count && std::memcmp(a + first, b + first, kBlockBytes) == 0)
    first += kBlock;
  while (a[first] == b[first]) ++first;
  int last = count;
  while (last - kBlock >= first && std::memcmp(a + last - kBlock, b + last - kBlock, kBlockBytes) == 0)
    last -= kBlock;
  while (a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

// The last stamp handed out, shared by all boxes so that no two writes get the same.
std::atomic<quint64> lastStamp{0};

}  // namespace

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The image covers the whole widget: no background to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ensureSize();
}

QImage& PaintBox::image() {
  pending_ = rect();
  written();
  return image_;
}

QRect PaintBox::putPicture(const QImage& picture, QPoint at) {
  const QRect target = QRect(at, picture.size()) & image_.rect();
  if (target.isEmpty()) return {};
  if (picture.format() != image_.format() || image_.depth() != 32) {
    {
      QPainter painter(&image_);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(at, picture);
    }
    markChanged(target);
    return target;
  }
  const QPoint from = target.topLeft() - at;
  int left = target.right() + 1, right = target.left(), top = -1, bottom = -1;
  for (int y = 0; y < target.height(); ++y) {
    const auto* source =
        reinterpret_cast<const uint32_t*>(picture.constScanLine(from.y() + y)) + from.x();
    auto* dest = reinterpret_cast<uint32_t*>(image_.scanLine(target.top() + y)) + target.left();
    const auto [first, last] = DifferingSpan(source, dest, target.width());
    if (first == last) continue;
    std::memcpy(dest + first, source + first, std::size_t(last - first) * sizeof(uint32_t));
    left = std::min(left, target.left() + first);
    right = std::max(right, target.left() + last);
    if (top < 0) top = target.top() + y;
    bottom = target.top() + y + 1;
  }
  if (top < 0) return {};
  const QRect changed(QPoint(left, top), QPoint(right - 1, bottom - 1));
  markChanged(changed);
  return changed;
}

void PaintBox::markChanged(const QRect& rect) {
  const QRect inside = rect & this->rect();
  if (inside.isEmpty()) return;
  pending_ += inside;
  written();
  update(inside);
}

void PaintBox::written() {
  stamp_ = ++lastStamp;
}

bool PaintBox::ensureSize() {
  if (image_.size() == size()) return false;
  QImage resized(size(), QImage::Format_RGB32);
  resized.fill(palette().color(backgroundRole()));
  if (!image_.isNull()) {
    QPainter painter(&resized);
    painter.drawImage(0, 0, image_);
  }
  image_ = std::move(resized);
  pending_ = rect();
  written();
  return true;
}

void PaintBox::drawNow() {
  if (draw_) draw_(*this);
  showPending();
}

void PaintBox::drawNow(std::initializer_list<PaintBox*> boxes) {
  for (PaintBox* box : boxes) {
    if (box != nullptr && box->draw_) box->draw_(*box);
  }
  // After the first repaint of a window the other boxes of it have nothing pending.
  for (PaintBox* box : boxes) {
    if (box != nullptr) box->showPending();
  }
}

void PaintBox::showPending() {
  // A hidden box is painted in whole when it is shown: nothing to keep for it.
  const QRegion changed = std::exchange(pending_, QRegion());
  if (!changed.isEmpty()) repaint(changed);
}

void PaintBox::paintEvent(QPaintEvent* event) {
  pending_ -= event->region();
  QPainter painter(this);
  painter.drawImage(event->rect(), image_, event->rect());
  if (transient_) transient_(painter);
}

void PaintBox::setTransient(std::function<void(QPainter&)> routine) {
  if (!routine && !transient_) return;
  transient_ = std::move(routine);
  update();
}

void PaintBox::resizeEvent(QResizeEvent* event) {
  ensureSize();
  QWidget::resizeEvent(event);
}

}  // namespace platform
