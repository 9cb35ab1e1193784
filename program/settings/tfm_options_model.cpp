// The settings window's model: which control shows which option, the model following
// the controls, and the controls set from given values.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "settings/tfm_options.h"
#include "settings/zone_colours.h"
#include "ui_tfm_options.h"

namespace vard99 {

namespace {

// The controls' current values into the model's.
struct ReadControl {
  // The control's type picks the overload; the one for QAbstractButton serves check boxes and
  // radio buttons alike.
  void operator()(const QAbstractButton* box, bool& value) const { value = box->isChecked(); }
  void operator()(const QLineEdit* edit, QString& value) const { value = edit->text(); }
  void operator()(const QComboBox* list, int& value) const { value = list->currentIndex(); }
  void operator()(const QSpinBox* spin, int& value) const { value = spin->value(); }
};

// A value into its control, only where they differ: an unchanged control runs no handler.
// A quiet write runs none.
struct WriteControl {
  bool quiet;
  void operator()(QAbstractButton* box, const bool& value) const {
    // A blocker given a null pointer blocks nothing, so the same line serves both kinds of write.
    const QSignalBlocker block(quiet ? box : nullptr);
    if (box->isChecked() != value) box->setChecked(value);
  }
  void operator()(QLineEdit* edit, const QString& value) const {
    const QSignalBlocker block(quiet ? edit : nullptr);
    if (edit->text() != value) edit->setText(value);
  }
  void operator()(QComboBox* list, const int& value) const {
    const QSignalBlocker block(quiet ? list : nullptr);
    if (list->currentIndex() != value) list->setCurrentIndex(value);
  }
  void operator()(QSpinBox* spin, const int& value) const {
    const QSignalBlocker block(quiet ? spin : nullptr);
    if (spin->value() != value) spin->setValue(value);
  }
};

}  // namespace

// The one list pairing controls with model fields: ConnectModel follows it, Publish reads through
// it and Apply writes through it, so an option added here takes part in all three. A visitor needs
// an overload for buttons, edits, combo boxes and spin boxes. The compression code and the colours
// are not in it and are handled separately by Publish and Apply.
template <typename Visit>
void TfmOptions::EachOption(Settings& v, Visit&& visit) {
  Ui::TfmOptions& u = *ui_;
  const std::pair<QAbstractButton*, bool*> boxes[] = {{u.PrintDate, &v.PrintDate},
                                                      {u.DelaiActif, &v.DelaiActif},
                                                      {u.Preview, &v.Preview},
                                                      {u.Accueil, &v.Accueil},
                                                      {u.AutoRotate, &v.AutoRotate},
                                                      {u.StatMoy, &v.StatMoy},
                                                      {u.Sample, &v.Sample},
                                                      {u.DynGlo, &v.DynGlo},
                                                      {u.BordIso, &v.BordIso},
                                                      {u.TextIso, &v.TextIso},
                                                      {u.Normes85, &v.Normes85},
                                                      {u.AcqPossible, &v.AcqPossible},
                                                      {u.Link, &v.Link},
                                                      {u.Normal, &v.Normal},
                                                      {u.QuadSq, &v.QuadSq},
                                                      {u.OctCircle, &v.OctCircle},
                                                      {u.cbUserFilter, &v.UserFilter},
                                                      {u.NoLigne, &v.NoLigne},
                                                      {u.LigneMoy, &v.LigneMoy},
                                                      {u.LigneMinMax, &v.LigneMinMax},
                                                      {u.LigneEType, &v.LigneEType},
                                                      {u.Histo_XAuto, &v.Histo_XAuto},
                                                      {u.Histo_YAuto, &v.Histo_YAuto},
                                                      {u.FFT_XAuto, &v.FFT_XAuto},
                                                      {u.FFT_YAuto, &v.FFT_YAuto}};
  // The boxes come before the edits, so in a write that is not quiet their handlers run while the
  // edits may still hold the old values.
  for (const auto& [box, value] : boxes) visit(box, *value);
  const std::pair<QLineEdit*, QString*> edits[] = {
      {u.Verrou, &v.Verrou},         {u.StatTemps, &v.StatTemps},   {u.Phase1, &v.Phase1},
      {u.Phase2, &v.Phase2},         {u.Phase3, &v.Phase3},         {u.Port, &v.Port},
      {u.DureeMsg, &v.DureeMsg},     {u.edUser, &v.User},           {u.SaveDir, &v.SaveDir},
      {u.Histo_XMin, &v.Histo_XMin}, {u.Histo_XMax, &v.Histo_XMax}, {u.Histo_YMin, &v.Histo_YMin},
      {u.Histo_YMax, &v.Histo_YMax}, {u.Histo_Pas, &v.Histo_Pas},   {u.FFT_Xmin, &v.FFT_Xmin},
      {u.FFT_XMax, &v.FFT_XMax},     {u.FFT_YMin, &v.FFT_YMin},     {u.FFT_YMax, &v.FFT_YMax},
      {u.borne1, &v.borne[0]},       {u.borne2, &v.borne[1]},       {u.borne3, &v.borne[2]},
      {u.borne4, &v.borne[3]}};
  for (const auto& [edit, value] : edits) visit(edit, *value);
  visit(u.sens, v.sens);
  visit(u.SaveFreq, v.SaveFreq);
}

// Gives a reference into the values passed in, for reading or for assignment; it must not outlive
// them. The index counts from 0 within its family, so Zone1 is Zone[0].
QColor& TfmOptions::ColourOf(Settings& values, const ModelSwatch& swatch) {
  const auto i = static_cast<size_t>(swatch.index);
  switch (swatch.family) {
    case SwatchFamily::Shape:
      return values.Shape[i];
    case SwatchFamily::si:
      return values.si[i];
    case SwatchFamily::shLigne:
      return values.shLigne[i];
    case SwatchFamily::siLigne:
      return values.siLigne[i];
    case SwatchFamily::shOutil:
      return values.shOutil[i];
    case SwatchFamily::siOutil:
      return values.siOutil[i];
    case SwatchFamily::Zone:
      break;
  }
  return values.Zone[i];
}

// Fills swatches_ with the frames that exist in the form; a name without a frame is skipped, so
// gaps in the numbering do no harm.
void TfmOptions::FindSwatches() {
  // Names match in any case ("Si24"); the first of a name holds, as a search would find.
  QHash<QString, QFrame*> frames;
  for (QFrame* frame : findChildren<QFrame*>())
    if (const QString key = frame->objectName().toLower(); !frames.contains(key))
      frames.insert(key, frame);
  const auto add = [&](const QString& name, SwatchFamily family, int index) {
    if (QFrame* frame = frames.value(name.toLower())) swatches_.push_back({frame, family, index});
  };
  // These two families are numbered from 0 and use their number as index. The series and zones
  // below are numbered from 1, so shLigne1 gets index 0.
  for (int n = 0; n < kSwatchNumbers; ++n) {
    add(QStringLiteral("Shape%1").arg(n), SwatchFamily::Shape, n);
    add(QStringLiteral("si%1").arg(n), SwatchFamily::si, n);
  }
  const std::pair<const char*, SwatchFamily> series[] = {{"shLigne", SwatchFamily::shLigne},
                                                         {"siLigne", SwatchFamily::siLigne},
                                                         {"shOutil", SwatchFamily::shOutil},
                                                         {"siOutil", SwatchFamily::siOutil}};
  for (const auto& [prefix, family] : series)
    for (int n = 1; n <= kSeriesSwatches; ++n)
      add(QString::fromLatin1(prefix) + QString::number(n), family, n - 1);
  for (int n = 1; n <= kZoneSwatches; ++n)
    add(QStringLiteral("Zone%1").arg(n), SwatchFamily::Zone, n - 1);
}

// Meant to run once: a second call would add every swatch again and connect each control twice,
// publishing each change twice.
void TfmOptions::ConnectModel() {
  FindSwatches();
  // Made before the handlers' connections: a handler that redraws a view finds the
  // model already holding the new value.
  struct Follow {
    // Also the context object of each connection, so the connections end with the window.
    TfmOptions* self;
    void operator()(QAbstractButton* box, bool&) const {
      QObject::connect(box, &QAbstractButton::toggled, self, [s = self] { s->Publish(); });
    }
    void operator()(QLineEdit* edit, QString&) const {
      QObject::connect(edit, &QLineEdit::textChanged, self, [s = self] { s->Publish(); });
    }
    void operator()(QComboBox* list, int&) const {
      QObject::connect(list, &QComboBox::currentIndexChanged, self, [s = self] { s->Publish(); });
    }
    void operator()(QSpinBox* spin, int&) const {
      QObject::connect(spin, &QSpinBox::valueChanged, self, [s = self] { s->Publish(); });
    }
  };
  // EachOption needs values to pair with the controls, but Follow ignores them and its connections
  // keep only the window, so these may go when the function ends.
  Settings unused;
  EachOption(unused, Follow{this});
}

// Builds the whole model anew from the controls, whichever one changed, so no field can lag behind
// the window. Nothing is published while loading_ is set, as the controls are then only partly
// filled.
void TfmOptions::Publish() {
  if (loading_) return;
  Settings values;
  EachOption(values, ReadControl{});
  values.Compress = compressCode_;
  for (const ModelSwatch& swatch : swatches_) {
    // A zone the settings file never coloured is drawn in its installation colour.
    const bool unset =
        swatch.family == SwatchFamily::Zone && !swatch.frame->testAttribute(Qt::WA_SetPalette);
    // The index counts from 0 and the zones from 1: index 0 asks for the colour of zone 1.
    ColourOf(values, swatch) = unset ? DefaultZoneColour(swatch.index + 1)
                                     : swatch.frame->palette().color(QPalette::Window);
  }
  model_.Set(values);
}

// Brings the window to the given values, touching only what differs. A quiet call changes the
// controls without running their handlers; the other kind lets each changed control act as if the
// user had changed it. The copy is needed because EachOption and ColourOf take values they could
// modify.
void TfmOptions::Apply(const Settings& values, Reaction reaction) {
  const bool quiet = reaction == Reaction::Quiet;
  Settings wanted = values;
  EachOption(wanted, WriteControl{quiet});
  // A code the list does not know gives row -1 and is ignored, keeping the current one. For code 4
  // the list goes to row 1; a quiet call then only stores the code, while the other also goes
  // through the handler, which may write it to the settings file.
  if (const int row = CompressRow(wanted.Compress); wanted.Compress != compressCode_ && row >= 0) {
    ui_->cbCompress->setCurrentIndex(row);
    if (quiet) {
      compressCode_ = wanted.Compress;
    } else {
      cbCompressChange(row);
    }
  }
  // A copy taken before the swatches change, so each wanted colour is compared with the one
  // published so far.
  Settings shown = model_.Values();
  for (const ModelSwatch& swatch : swatches_) {
    const QColor& colour = ColourOf(wanted, swatch);
    // An invalid colour means none was given, and the swatch keeps its own.
    if (colour.isValid() && colour != ColourOf(shown, swatch))
      SetSwatch(swatch.frame->objectName(), colour);
  }
  // Quiet writes send no signal, so without this call the model would keep the old values.
  Publish();
}

void TfmOptions::SetPage(int page) {
  ui_->PC->setCurrentIndex(page);
}

int TfmOptions::Page() const {
  return ui_->PC->currentIndex();
}

}  // namespace vard99
