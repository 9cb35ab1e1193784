/*
 * Lays out the bands of a report and distributes them over pages. layoutBand turns a band into a
 * Block of items relative to its top; for a sub-report it calls stackBody, which calls layoutBand
 * again. PageBuilder then puts the blocks between header and footer and opens pages as needed.
 * Texts are fetched during layout, so the record source has to stand on the right row before
 * layoutBand runs. The placed items point to the report's components, so the report must outlive
 * the pages.
 */
#include "platform/report/pager.h"

#include <algorithm>

#include "platform/report/record_source.h"
#include "platform/report/report.h"
#include "platform/report/text_lines.h"

namespace platform::report {

namespace {

// An inch is 72 points, 25.4 mm or 96 units, so a margin of 10 mm is about 37.8 units.
constexpr double kUnitsPerPoint = 96.0 / 72.0;
constexpr double kUnitsPerMm = 96.0 / 25.4;
// Absorbs rounding in sums of heights, so that a band that just fills the page is not moved on.
constexpr double kTolerance = 0.01;

// A printed band: its height and its items relative to its top.
struct Block {
  double height = 0;
  std::vector<PlacedItem> items;
};

Block layoutBand(const Band& band, const PrintContext& context);

// Title, one detail band per row and summary of a sub-report, stacked.
Block stackBody(Report& report, PrintContext context) {
  Block body;
  auto append = [&body](const Block& block) {
    for (PlacedItem item : block.items) {
      item.rect.translate(0, body.height);
      body.items.push_back(item);
    }
    body.height += block.height;
  };
  // context is a copy, so the child's rows replace the parent's for these bands alone; the page
  // number and print date carry over.
  context.source = report.source;
  if (!report.band(BandKind::Title).isEmpty()) append(layoutBand(report.band(BandKind::Title), context));
  const Band& detail = report.band(BandKind::Detail);
  if (!detail.isEmpty()) {
    // Without a source the detail band prints once; a source without rows prints none. After the
    // loop the source stays on its last row, which is what the summary reads.
    const int rows = report.source ? report.source->rowCount() : 1;
    for (int row = 0; row < rows; ++row) {
      if (report.source) report.source->moveTo(row);
      append(layoutBand(detail, context));
    }
  }
  if (!report.band(BandKind::Summary).isEmpty())
    append(layoutBand(report.band(BandKind::Summary), context));
  return body;
}

Block layoutBand(const Band& band, const PrintContext& context) {
  struct Laid {
    const Component* component;
    double growth = 0;
    std::vector<PlacedItem> items;  // relative to the component's designed top left
  };
  std::vector<const Component*> order;
  for (const auto& component : band.components)
    if (component->visible) order.push_back(component.get());
  // Items are painted in this order. The stable sort keeps components of equal z as the layout
  // lists them.
  std::stable_sort(order.begin(), order.end(),
                   [](const Component* a, const Component* b) { return a->z < b->z; });

  std::vector<Laid> laid;
  for (const Component* component : order) {
    Laid entry{component, 0, {}};
    const QRectF& bounds = component->bounds;
    if (component->isText()) {
      auto* text = static_cast<const TextComponent*>(component);
      const QStringList lines =
          textLines(text->printedText(context), text->font, bounds.width(), text->wrap);
      if (component->stretches()) {
        // One item per line, so that a page break can fall between any two lines.
        const double lineHeight = lineHeightOf(text->font);
        for (int i = 0; i < lines.size(); ++i)
          entry.items.push_back({component, QRectF(0, i * lineHeight, bounds.width(), lineHeight), {lines[i]}});
        // Growth is what the lines need beyond the designed height: 5 lines of 15 units in a box
        // of 40 give 35. A shorter text gives 0, as the box does not shrink.
        entry.growth = std::max(0.0, lines.size() * lineHeight - bounds.height());
      } else {
        entry.items.push_back({component, QRectF(QPointF(), bounds.size()), lines});
      }
    } else if (auto* sub = dynamic_cast<const SubReport*>(component)) {
      Block body = stackBody(*sub->child, context);
      entry.items = std::move(body.items);
      entry.growth = std::max(0.0, body.height - bounds.height());
    } else {
      entry.items.push_back({component, QRectF(QPointF(), bounds.size()), {}});
    }
    laid.push_back(std::move(entry));
  }

  // Components below a stretching one move down by its growth.
  Block block;
  double bandGrowth = 0;
  for (const Laid& entry : laid) {
    // "Below" is judged by designed positions: if a text ending at 20 grows by 35, a component
    // designed at 20 is placed at 55, while one beside the text stays.
    double shift = 0;
    for (const Laid& other : laid)
      if (other.growth > 0 && other.component->bounds.bottom() <= entry.component->bounds.top() + kTolerance)
        shift = std::max(shift, other.growth);
    const QPointF origin = entry.component->bounds.topLeft() + QPointF(0, shift);
    for (PlacedItem item : entry.items) {
      item.rect.translate(origin);
      block.items.push_back(item);
    }
    bandGrowth = std::max(bandGrowth, shift + entry.growth);
  }
  block.height = band.height + bandGrowth;
  return block;
}

// Fills pages from top to bottom for a single build, which moves the pages out. newPage sets y_,
// bodyTop_ and bodyBottom_, so it has to run before place.
class PageBuilder {
 public:
  explicit PageBuilder(Report& report) : report_(report) {
    const QSizeF sheet = report.pageLayout().fullRectPoints().size();
    pageHeight_ = sheet.height() * kUnitsPerPoint;
    const QMarginsF margins = report.marginsMm * kUnitsPerMm;
    left_ = margins.left();
    top_ = margins.top();
    bottom_ = pageHeight_ - margins.bottom();
    context_.printDate = report.printDate;
    context_.source = report.source;
  }

  std::vector<Page> build() {
    if (!newPage()) return std::move(pages_);
    bool going = true;
    if (!report_.band(BandKind::Title).isEmpty())
      going = place(layoutBand(report_.band(BandKind::Title), context_));
    const Band& detail = report_.band(BandKind::Detail);
    if (going && !detail.isEmpty()) {
      RecordSource* source = report_.source;
      const int rows = source ? source->rowCount() : 1;
      for (int row = 0; going && row < rows; ++row) {
        if (source) source->moveTo(row);
        going = place(layoutBand(detail, context_));
      }
    }
    if (going && !report_.band(BandKind::Summary).isEmpty())
      place(layoutBand(report_.band(BandKind::Summary), context_));
    return std::move(pages_);
  }

 private:
  // False when the page limit is reached: nothing more is printed.
  bool newPage() {
    if (report_.pageLimit > 0 && int(pages_.size()) >= report_.pageLimit) return false;
    pages_.emplace_back();
    // Set before the header and footer are laid out, since their texts may print it: in the
    // context and, for text handlers, in the report.
    context_.pageNumber = int(pages_.size());
    Pager::setPageNumber(report_, context_.pageNumber);
    y_ = top_;
    if (!report_.band(BandKind::PageHeader).isEmpty()) {
      const Block header = layoutBand(report_.band(BandKind::PageHeader), context_);
      put(header.items, 0, header.items.size());
      y_ += header.height;
    }
    bodyTop_ = y_;
    bodyBottom_ = bottom_;
    if (!report_.band(BandKind::PageFooter).isEmpty()) {
      // The footer is laid out before the body because its height decides where the body ends; y_
      // is moved to it for put and then restored.
      const Block footer = layoutBand(report_.band(BandKind::PageFooter), context_);
      bodyBottom_ = bottom_ - footer.height;
      const double saved = y_;
      y_ = bodyBottom_;
      put(footer.items, 0, footer.items.size());
      y_ = saved;
    }
    return true;
  }

  // offset is the height within the block that lands at y_: 0 for a whole block, the part already
  // dealt with for a split one. The caller moves y_ on.
  void put(const std::vector<PlacedItem>& items, size_t from, size_t to, double offset = 0) {
    for (size_t i = from; i < to; ++i) {
      PlacedItem item = items[i];
      item.rect.translate(left_, y_ - offset);
      pages_.back().items.push_back(item);
    }
  }

  bool place(const Block& block) {
    if (block.height <= bodyBottom_ - y_ + kTolerance) {
      put(block.items, 0, block.items.size());
      y_ += block.height;
      return true;
    }
    // A band that fits on a page of its own goes there whole.
    if (block.height <= bodyBottom_ - bodyTop_ + kTolerance && y_ > bodyTop_ + kTolerance) {
      if (!newPage()) return false;
      // Recurses once at most: newPage leaves y_ at bodyTop_, so the test above cannot hold again.
      return place(block);
    }
    return split(block);
  }

  // A band taller than a page: each page takes the items that end above its bottom.
  bool split(const Block& block) {
    // Items are in drawing order, not sorted from top to bottom, so each needs its own mark.
    std::vector<bool> placed(block.items.size(), false);
    size_t left = block.items.size();
    double offset = 0;
    for (;;) {
      // The page bottom in block coordinates. With 700 units free and offset 0, items ending by
      // 700 go here. If the topmost one left starts at 690, it heads the next page, and with 1000
      // units there cut becomes 1690.
      const double cut = offset + (bodyBottom_ - y_);
      size_t first = block.items.size();
      for (size_t i = 0; i < block.items.size(); ++i) {
        if (placed[i]) continue;
        if (block.items[i].rect.bottom() <= cut + kTolerance) {
          put(block.items, i, i + 1, offset);
          placed[i] = true;
          --left;
        } else if (first == block.items.size() ||
                   block.items[i].rect.top() < block.items[first].rect.top()) {
          first = i;
        }
      }
      if (left == 0) {
        y_ += block.height - offset;
        return true;
      }
      // Without this case such an item would never fit, and pages would be opened without end. It
      // first gets a fresh page, so that as much as possible shows.
      if (y_ <= bodyTop_ + kTolerance && block.items[first].rect.height() > bodyBottom_ - bodyTop_) {
        // Taller than any page: printed cut off rather than never.
        put(block.items, first, first + 1, offset);
        placed[first] = true;
        --left;
        continue;
      }
      if (!newPage()) return false;
      offset = block.items[first].rect.top();
      for (size_t i = 0; i < block.items.size(); ++i)
        if (!placed[i]) offset = std::min(offset, block.items[i].rect.top());
    }
  }

  Report& report_;
  PrintContext context_;
  std::vector<Page> pages_;
  double pageHeight_ = 0, left_ = 0, top_ = 0, bottom_ = 0;
  double y_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
};

}  // namespace

std::vector<Page> Pager::build(Report& report) { return PageBuilder(report).build(); }

// Goes through Pager because Report makes it a friend, and not PageBuilder, for access to
// pageNumber_.
void Pager::setPageNumber(Report& report, int pageNumber) { report.pageNumber_ = pageNumber; }

}  // namespace platform::report
