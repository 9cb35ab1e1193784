#include "shell/library_picture.h"

#include "platform/paint_box.h"
#include "vardbox.h"

namespace vard99 {
namespace {

// Every switch is given again at each picture: the library's own drawings leave some of
// them changed behind them (the preset view leaves the tool items on, the stabilograms
// their axes and caption, a recorded step the global image off), so a remembered value
// cannot tell what the library holds.
void SetSwitches(const SwitchValues& switches) {
  for (const auto& [key, value] : switches) LibrarySwitches::Set(key, value);
}

void DrawTrace(const CentreTrace& t) {
  const auto x = static_cast<uint16_t>(t.zoom.offsetX);
  const auto y = static_cast<uint16_t>(t.zoom.offsetY);
  if (t.channels)
    VDDrawMultiCG(t.channels->images, t.channels->colours, t.channels->cgColours,
                  t.channels->norms, t.key, x, y, t.zoom.factor, t.centreBase, t.output);
  else
    VDDrawCG(t.key, t.image, x, y, t.zoom.factor, t.centreBase, t.output);
}

int32_t DrawKind(const PictureRequest& r) {
  const auto image = static_cast<uint16_t>(r.image);
  switch (r.kind) {
    case PictureKind::None:
      return 0;
    case PictureKind::Image:
      return VDDraw(r.key, image, r.foot, r.mode);
    case PictureKind::Mosaic:
      return VDDrawMulti(r.key, image, static_cast<uint16_t>(r.last));
    case PictureKind::MosaicFile:
      return VDDrawMultiSave(r.key, image, static_cast<uint16_t>(r.last), r.height, r.width,
                             r.file);
    case PictureKind::Step:
      return VDDrawStepDyn(r.output, r.key);
    case PictureKind::WalkPass:
      // The pass's second argument is not read by the library.
      return VDDrawWalkDR(r.key, 100, r.mode, r.output);
    case PictureKind::WalkFoot:
      return VDDrawDRFoot(r.key, image, r.step, r.mode, r.output);
  }
  return 0;
}

}  // namespace

int32_t DrawPicture(platform::PaintBox& box, const PictureRequest& request) {
  const auto height = request.area ? request.area->first : static_cast<uint16_t>(box.height());
  const auto width = request.area ? request.area->second : static_cast<uint16_t>(box.width());
  VDInitDraw(&box, 0, 0, height, width);
  return DrawPicture(request);
}

int32_t DrawPicture(const PictureRequest& request) {
  SetSwitches(request.switches);
  if (request.tools)
    LibrarySwitches::SetTools(request.tools->flags, request.tools->lineHeight,
                              request.tools->keepFootPictures);
  for (const auto& [entry, colour] : request.colours) VDSetColor(EntryIndex(entry), colour);
  if (request.trace) DrawTrace(*request.trace);
  if (request.centreKey > 0) VDCenter(request.centreKey, 0);
  if (request.iso) VDIsoSetPc(request.iso->pc1, request.iso->pc2, request.iso->pc3);
  SetSwitches(request.imageSwitches);
  return DrawKind(request);
}

}  // namespace vard99
