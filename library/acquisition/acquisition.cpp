// The acquisition object's life and the layout of its image stream.
#include "acquisition/acquisition.h"

#include <QImage>
#include <algorithm>


namespace vardbox {

TAcqui::TAcqui() = default;
TAcqui::~TAcqui() = default;

void TAcqui::CreateChannelStreams(uint8_t slotCount) {
  const int count = std::min<int>(slotCount, kMaxChannelSlots);
  // Every slot is reassigned, not just the wanted ones: a call with 4 after one with 8 frees slots
  // 5 to 8 and gives 1 to 4 new, empty streams.
  for (int n = 1; n <= kMaxChannelSlots; ++n) {
    ChannelRaw[n] = n <= count ? std::make_unique<TStream>() : nullptr;
    ChannelFiltered[n] = n <= count ? std::make_unique<TStream>() : nullptr;
  }
}

void TAcqui::CreateFootPictures() {
  LeftFootPicture = std::make_unique<QImage>();
  RightFootPicture = std::make_unique<QImage>();
}

void TAcqui::FreeFootPictures() {
  if (!LeftFootPicture) return;
  LeftFootPicture.reset();
  RightFootPicture.reset();
}

int TAcqui::MaxImageCount() const {
  return MaxImageCountOf(TypeAcq);
}

int MaxImageCountOf(TAcqType type) {
  switch (type) {
    case TAcqType::TwoFeet:  // two feet: the left foot's, then the right foot's
      return 2;
    case TAcqType::Sequence:
    case TAcqType::Coupled:
    case TAcqType::Walkway:
      return 1;
    default:
      return 0;
  }
}

std::span<const uint8_t> TAcqui::Image(int k) const {
  const std::size_t start = static_cast<std::size_t>(k) * DimImage;
  // A negative k wraps in the unsigned start, but is refused here before start is used. The image
  // must also end within the stream: with DimImage 100 and 250 bytes, image 1 is returned and
  // image 2 comes back empty.
  if (k < 0 || DimImage == 0 || start + DimImage > Images.size()) return {};
  return std::span<const uint8_t>(Images).subspan(start, DimImage);
}

std::span<uint8_t> TAcqui::RecordedImages() {
  const std::size_t size = std::min(Images.size(), std::size_t{NbImages} * DimImage);
  return std::span<uint8_t>(Images).first(size);
}

void TAcqui::RebuildMaxImages() {
  const std::size_t full = (std::size_t{NbImages} + MaxImageCount()) * DimImage;
  // The stream only grows here: 200 two-feet images of 100 bytes need 202 * 100 = 20200 bytes.
  // Growing can move the buffer, so spans taken earlier from Image or RecordedImages must not be
  // used afterwards.
  if (Images.size() < full) Images.resize(full);
  BuildMaxImages();
}

}  // namespace vardbox
