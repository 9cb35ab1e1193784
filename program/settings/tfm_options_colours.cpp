// The page "Couleurs" of the settings window: screen and print swatches stored in
// [Couleurs] as 0x00BBGGRR, the library palette entries they set, and the reset.
#include <QColorDialog>
#include <QFrame>

#include "platform/canvas.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/control_tag.h"
#include "shell/named_controls.h"
#include "measurements/t_mesures.h"
#include "settings/tfm_options.h"
#include "settings/tfm_options_texts.h"
#include "settings/zone_colours.h"
#include "shell/window_links.h"
#include "shell/palette_entry.h"
#include "ui_tfm_options.h"
#include "vardbox.h"

namespace vard99 {

namespace {

constexpr const char* kColours = "Couleurs";
constexpr int kSeriesCount = 4;
// Swatches of Tag 1 to 20 show the pressure levels and are not chosen here.
constexpr int kFirstLevelTag = 1;
constexpr int kLastLevelTag = 20;
// Swatches of this Tag and above set no palette entry.
constexpr int kNoPaletteEntry = 200;
// The pressure levels per pressure swatch (100 levels, 20 swatches).
constexpr int kLevelsPerSwatch = 5;

// Library palette entries set from their screen swatches at creation.
constexpr std::pair<PaletteEntry, const char*> kPaletteFromSwatch[] = {
    {PaletteEntry::Positioning, "Shape36"}, {PaletteEntry::MaxLine, "Shape32"},
    {PaletteEntry::Axes, "Shape22"},        {PaletteEntry::Contour, "Shape23"},
    {PaletteEntry::GlobalImage, "Shape33"}, {PaletteEntry::Zone1, "Shape24"},
    {PaletteEntry::Zone2, "Shape25"},       {PaletteEntry::Zone3, "Shape26"}};

// The drawing swatches that the reset restores: screen swatch, print swatch, entry.
struct DrawingSwatch {
  const char* screen;
  const char* print;
  PaletteEntry entry;
};
constexpr DrawingSwatch kDrawingSwatches[] = {
    {"Shape0", "si0", PaletteEntry::Background}, {"Shape21", "si21", PaletteEntry::Text},
    {"Shape22", "si22", PaletteEntry::Axes},     {"Shape23", "si23", PaletteEntry::Contour},
    {"Shape24", "Si24", PaletteEntry::Zone1},    {"Shape25", "si25", PaletteEntry::Zone2},
    {"Shape26", "si26", PaletteEntry::Zone3},    {"Shape31", "si31", PaletteEntry::GaitLine},
    {"Shape32", "si32", PaletteEntry::MaxLine},  {"Shape33", "si33", PaletteEntry::GlobalImage}};

// The foot-centre swatches start with these colours and are never read back.
const std::pair<const char*, QColor> kFootCentreColours[] = {
    {"Shape27", Qt::white}, {"Shape28", Qt::red}, {"Shape29", Qt::green}, {"Shape30", Qt::yellow},
    {"Shape39", Qt::black}, {"Shape40", Qt::red}, {"Shape41", Qt::green}, {"Shape42", Qt::yellow}};

// A print colour: white and black swap (paper is white), any other stays.
QColor PrintColour(const QColor& screen) {
  if (screen == QColor(Qt::white)) return Qt::black;
  if (screen == QColor(Qt::black)) return Qt::white;
  return screen;
}

QColor PaletteColour(uint8_t index) {
  return platform::colorFromRef(VDGetColor(index));
}

QColor PaletteColour(PaletteEntry entry) {
  return PaletteColour(EntryIndex(entry));
}

// The colour dialog; an invalid colour when cancelled. Tests answer it as an input
// box holding the colour's name ("#rrggbb").
QColor ChooseColour(const QColor& current, QWidget* parent) {
  if (platform::responderForTestsInstalled()) {
    std::string value;
    if (!platform::inputBox("Couleur", "", current.name().toStdString(), value)) return {};
    return QColor(QString::fromStdString(value));
  }
  return QColorDialog::getColor(current, parent);
}

}  // namespace

QColor TfmOptions::SwatchColour(const QString& name) const {
  const auto* swatch = findChild<QFrame*>(name);
  return swatch != nullptr ? swatch->palette().color(QPalette::Window) : QColor();
}

void TfmOptions::SetSwatch(const QString& name, const QColor& colour) {
  auto* swatch = findChild<QFrame*>(name);
  if (swatch == nullptr) return;
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  swatch->setPalette(palette);
  Publish();
}

void TfmOptions::WriteSwatch(const QString& name) {
  if (!ProgramFileExists()) return;
  const QColor colour = SwatchColour(name);
  ProgramIni().writeInteger(kColours, name.toStdString(),
                            static_cast<int>(platform::colorToRef(colour)));
}

void TfmOptions::PaintSeriesPanels(int series, const QColor& colour) {
  PaintNamedWidgets(QString("P_Ana_%1").arg(series), colour);
  PaintNamedWidgets(QString("P_Graph_%1").arg(series), colour);
  if (series <= 3) PaintNamedWidgets(QString("P_Leg_%1").arg(series), colour);
}

void TfmOptions::LoadColours() {
  const platform::IniFile ini = ProgramIni();
  // A key the file lacks keeps the colour the swatch has: its default.
  const auto stored = [&](const QString& name) {
    const auto shown = static_cast<int>(platform::colorToRef(SwatchColour(name)));
    return platform::colorFromRef(
        static_cast<uint32_t>(ini.readInteger(kColours, name.toStdString(), shown)));
  };
  const auto load = [&](const QString& name) { SetSwatch(name, stored(name)); };
  for (int n = 1; n <= kSeriesCount; ++n) {
    const QString name = QString("shLigne%1").arg(n);
    PaintSeriesPanels(n, stored(name));
    load(name);
  }
  for (const char* prefix : {"siLigne", "shOutil", "siOutil"})
    for (int n = 1; n <= kSeriesCount; ++n) load(QString("%1%2").arg(prefix).arg(n));
  for (int n = 0; n <= 33; ++n)
    if (n < 27 || n > 30) load(QString("Shape%1").arg(n));
  load("Shape36");
  for (const auto& [entry, swatch] : kPaletteFromSwatch)
    VDSetColor(EntryIndex(entry), platform::colorToRef(SwatchColour(swatch)));
  for (const DrawingSwatch& s : kDrawingSwatches) load(s.print);
  load("si36");
  // The zones' panel is hidden, so a new installation never stores their colours: a zone
  // the file lacks takes its own colour rather than black on the black drawing.
  for (int n = 1; n <= 7; ++n) {
    const QString name = QString("Zone%1").arg(n);
    const std::string key = name.toStdString();
    SetSwatch(name, ini.valueExists(kColours, key)
                        ? platform::colorFromRef(static_cast<uint32_t>(ini.readInteger(kColours, key, 0)))
                        : DefaultZoneColour(n));
  }
}

void TfmOptions::shLigneMouseDown(QFrame* swatch) {
  const QColor colour = ChooseColour(SwatchColour(swatch->objectName()), this);
  if (!colour.isValid()) return;
  SetSwatch(swatch->objectName(), colour);
  PaintSeriesPanels(TagOf(swatch), colour);
  WriteSwatch(swatch->objectName());
  RefreshCurrentView();
  RedrawGraphPage();
}

void TfmOptions::shCouleurMouseDown(QFrame* swatch) {
  const int tag = TagOf(swatch);
  if (tag >= kFirstLevelTag && tag <= kLastLevelTag) return;
  const QColor colour = ChooseColour(SwatchColour(swatch->objectName()), this);
  if (!colour.isValid()) return;
  SetSwatch(swatch->objectName(), colour);
  // A print swatch shares its screen swatch's Tag, and so its palette entry.
  if (tag < kNoPaletteEntry) VDSetColor(static_cast<uint8_t>(tag), platform::colorToRef(colour));
  WriteSwatch(swatch->objectName());
  RefreshCurrentView();
  RedrawGraphPage();
  CallNamed("TfmAnaDrov", "Repaint");
}

void TfmOptions::btnResetClick() {
  if (!Confirm(ColourResetQuestion())) return;
  VDInitColors();
  if (ProgramFileExists()) ResetDrawingSwatches();
  RefreshCurrentView();
}

void TfmOptions::SetDrawingSwatchesFromPalette() {
  for (const DrawingSwatch& s : kDrawingSwatches) {
    const QColor colour = PaletteColour(s.entry);
    SetSwatch(s.screen, colour);
    SetSwatch(s.print, PrintColour(colour));
  }
  for (const char* name : {"Shape36", "si36"})
    SetSwatch(name, PaletteColour(PaletteEntry::Positioning));
}

void TfmOptions::ResetDrawingSwatches() {
  SetDrawingSwatchesFromPalette();
  for (const DrawingSwatch& s : kDrawingSwatches) {
    WriteSwatch(s.screen);
    WriteSwatch(s.print);
  }
  for (const char* name : {"Shape36", "si36"}) WriteSwatch(name);
}

void TfmOptions::SetDefaultColours() {
  VDInitColors();
  SetDrawingSwatchesFromPalette();
  // The pressure swatches show the last level of each of the scale's twenty steps.
  for (int n = 1; n <= kLastLevelTag; ++n)
    SetSwatch(QString("Shape%1").arg(n), PaletteColour(static_cast<uint8_t>(n * kLevelsPerSwatch)));
  // Series and ellipses: the library's four spare colours, the same on paper.
  for (int n = 1; n <= kSeriesCount; ++n) {
    const QColor colour =
        PaletteColour(static_cast<uint8_t>(EntryIndex(PaletteEntry::FirstSpare) + n - 1));
    for (const char* prefix : {"shLigne", "siLigne", "shOutil", "siOutil"})
      SetSwatch(QString("%1%2").arg(prefix).arg(n), colour);
    PaintSeriesPanels(n, colour);
  }
  for (const auto& [name, colour] : kFootCentreColours) SetSwatch(name, colour);
}

void TfmOptions::RefreshCurrentView() {
  if (measures_ != nullptr) measures_->RefreshView(measures_->CurrentView);
}

}  // namespace vard99
