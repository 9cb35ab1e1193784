/*
 * Builds a report tree from XML in one forward pass over a stream reader. readLayout makes a
 * LayoutReader, whose methods descend with the elements: report attributes, bands, components, and
 * bands again for a sub-report. Attributes are read first, because moving on loses them, and each
 * element is consumed up to its end tag, where the caller's loop goes on. Included fragments run
 * through the same methods on a reader of their own and fill the same report or band. Faults are
 * thrown as LayoutError and become the error text in readLayout.
 */
#include "platform/report/layout_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace platform::report {

namespace {

// The report file counts as the first level, so seven fragments can be nested below it; the eighth
// makes withFile throw.
constexpr int kMaxIncludeDepth = 8;  // a fragment including itself stops here

struct LayoutError {
  QString text;
};

class LayoutReader {
 public:
  std::unique_ptr<Report> readFile(const QString& path) {
    auto report = std::make_unique<Report>();
    withFile(path, QStringLiteral("report"), [&](QXmlStreamReader& xml) {
      readReportAttributes(xml, *report);
      readBands(xml, *report);
    });
    return report;
  }

 private:
  // Opens `path`, checks its root element and hands the reader over, positioned in it.
  template <typename Body>
  void withFile(const QString& path, const QString& root, Body body) {
    if (depth_ >= kMaxIncludeDepth) throw LayoutError{path + QStringLiteral(": includes nest too deep")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw LayoutError{path + QStringLiteral(": cannot be opened")};
    QXmlStreamReader xml(&file);
    // Kept for the way back: after a fragment, the including file needs its own folder for later
    // includes and its own path for error messages. A throw skips the restoring, but the reader is
    // then given up as well.
    const QString savedFolder = folder_, savedPath = path_;
    folder_ = QFileInfo(path).path();
    path_ = path;
    ++depth_;
    if (!xml.readNextStartElement() || xml.name() != root)
      fail(xml, QStringLiteral("<%1> expected").arg(root));
    body(xml);
    // Malformed XML ends the loops in body just as an end tag does, since readNextStartElement
    // returns false for both. Without this check a damaged file would pass as a shorter report.
    if (xml.hasError()) fail(xml, xml.errorString());
    --depth_;
    folder_ = savedFolder;
    path_ = savedPath;
  }

  // Names the file in path_, so a fault inside a fragment is reported with the fragment's name and
  // line.
  [[noreturn]] void fail(const QXmlStreamReader& xml, const QString& what) {
    throw LayoutError{QStringLiteral("%1, line %2: %3").arg(path_).arg(xml.lineNumber()).arg(what)};
  }

  // Relative names start from the folder of the file being read: in /layouts/list.xml,
  // parts/head.xml becomes /layouts/parts/head.xml. The name is read before skipCurrentElement
  // moves to the end of the element, where the caller's loop goes on.
  QString includedPath(QXmlStreamReader& xml) {
    const QString file = xml.attributes().value(QLatin1String("file")).toString();
    if (file.isEmpty()) fail(xml, QStringLiteral("<include> without file"));
    xml.skipCurrentElement();
    return QFileInfo(file).isAbsolute() ? file : folder_ + QLatin1Char('/') + file;
  }

  // A missing or empty attribute gives the fallback. Other text must be a number with a decimal
  // point: 12.5 is read, 12,5 fails.
  double number(QXmlStreamReader& xml, const char* attribute, double fallback) {
    const auto text = xml.attributes().value(QLatin1String(attribute));
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) fail(xml, QStringLiteral("%1=\"%2\" is not a number").arg(attribute, text.toString()));
    return value;
  }

  // Only 1 and true count as set. Other text, such as yes or TRUE, gives false without an error,
  // unlike in number and choice.
  bool flag(QXmlStreamReader& xml, const char* attribute, bool fallback) {
    const auto text = xml.attributes().value(QLatin1String(attribute));
    if (text.isEmpty()) return fallback;
    return text == QLatin1String("1") || text == QLatin1String("true");
  }

  // A colour, or an invalid one for "none".
  QColor colour(QXmlStreamReader& xml, const char* attribute, QColor fallback) {
    const QString text = xml.attributes().value(QLatin1String(attribute)).toString();
    if (text.isEmpty()) return fallback;
    if (text == QLatin1String("none")) return {};
    // An unreadable colour has to fail here: QColor makes an invalid value of it, which is also
    // what "none" gives.
    QColor value(text);
    if (!value.isValid()) fail(xml, QStringLiteral("%1=\"%2\" is not a colour").arg(attribute, text));
    return value;
  }

  // Names match with regard to case, and an unknown one is an error, not the fallback. No return
  // is needed after fail, which does not come back.
  template <typename Enum>
  Enum choice(QXmlStreamReader& xml, const char* attribute,
              std::initializer_list<std::pair<const char*, Enum>> names, Enum fallback) {
    const auto text = xml.attributes().value(QLatin1String(attribute));
    if (text.isEmpty()) return fallback;
    for (const auto& [name, value] : names)
      if (text == QLatin1String(name)) return value;
    fail(xml, QStringLiteral("%1=\"%2\" is not known").arg(attribute, text.toString()));
  }

  void readReportAttributes(QXmlStreamReader& xml, Report& report) {
    report.name = xml.attributes().value(QLatin1String("name")).toString();
    report.title = xml.attributes().value(QLatin1String("title")).toString();
    report.paper = choice(xml, "paper",
                          {{"A4", Paper::A4}, {"A3", Paper::A3}, {"Letter", Paper::Letter},
                           {"custom", Paper::Custom}},
                          Paper::A4);
    // Width and height count for custom paper alone. Left out, they are 0, and a QSizeF is empty
    // as soon as one side is 0 or less, so the check catches a missing side too.
    if (report.paper == Paper::Custom) {
      report.customPaperMm = QSizeF(number(xml, "width", 0), number(xml, "height", 0));
      if (report.customPaperMm.isEmpty()) fail(xml, QStringLiteral("custom paper needs width and height"));
    }
    report.orientation = choice(xml, "orientation",
                                {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}},
                                QPageLayout::Portrait);
    const QString margins = xml.attributes().value(QLatin1String("margins")).toString();
    if (!margins.isEmpty()) {
      const QStringList parts = margins.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // With a wrong count the loop does not start, so parts[i] stays in range; the first bad
      // number ends it. For example, 10 10 15 20 gives left 10, top 10, right 15 and bottom 20.
      bool ok = parts.size() == 4;
      double values[4] = {};
      for (int i = 0; ok && i < 4; ++i) values[i] = parts[i].toDouble(&ok);
      if (!ok) fail(xml, QStringLiteral("margins=\"%1\" needs four numbers (mm)").arg(margins));
      report.marginsMm = QMarginsF(values[0], values[1], values[2], values[3]);
    }
    report.pageLimit = int(number(xml, "pageLimit", 0));
  }

  // The bands of a report or sub-report, and the included fragments of bands.
  void readBands(QXmlStreamReader& xml, Report& report) {
    // Ends at the end tag of the parent element. A branch that goes on has to consume its own
    // element whole, or the next call would step into its children.
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("include")) {
        withFile(includedPath(xml), QStringLiteral("fragment"),
                 [&](QXmlStreamReader& fragment) { readBands(fragment, report); });
      } else if (xml.name() == QLatin1String("band")) {
        const BandKind kind = choice(xml, "kind",
                                     {{"pageHeader", BandKind::PageHeader}, {"title", BandKind::Title},
                                      {"detail", BandKind::Detail}, {"summary", BandKind::Summary},
                                      {"pageFooter", BandKind::PageFooter}},
                                     BandKind::Detail);
        // Elements of the same kind share one Band, so their components add up. A later element
        // without a height keeps the one set before, say 40 from a fragment, whereas visible goes
        // back to true unless it is given again.
        Band& band = report.band(kind);
        band.height = number(xml, "height", band.height);
        band.visible = flag(xml, "visible", true);
        readComponents(xml, band);
      } else {
        fail(xml, QStringLiteral("<%1> is not a band").arg(xml.name().toString()));
      }
    }
  }

  // The components of a band, and the included fragments of components.
  void readComponents(QXmlStreamReader& xml, Band& band) {
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("include")) {
        // The fragment's components join the same band at the place of the include. The order
        // matters: layoutBand keeps it for components of equal z.
        withFile(includedPath(xml), QStringLiteral("fragment"),
                 [&](QXmlStreamReader& fragment) { readComponents(fragment, band); });
        continue;
      }
      band.components.push_back(readComponent(xml));
    }
  }

  std::unique_ptr<Component> readComponent(QXmlStreamReader& xml) {
    const auto element = xml.name().toString();
    std::unique_ptr<Component> component;
    if (element == QLatin1String("label")) component = std::make_unique<Label>();
    else if (element == QLatin1String("dataLabel")) component = std::make_unique<DataLabel>();
    else if (element == QLatin1String("memo")) component = std::make_unique<Memo>();
    else if (element == QLatin1String("dataMemo")) component = std::make_unique<DataMemo>();
    else if (element == QLatin1String("systemVariable")) component = std::make_unique<SystemVariable>();
    else if (element == QLatin1String("picture")) component = std::make_unique<Picture>();
    else if (element == QLatin1String("shape")) component = std::make_unique<Shape>();
    else if (element == QLatin1String("line")) component = std::make_unique<Line>();
    else if (element == QLatin1String("subReport")) component = std::make_unique<SubReport>();
    else fail(xml, QStringLiteral("<%1> is not a component").arg(element));

    component->name = xml.attributes().value(QLatin1String("name")).toString();
    component->bounds = QRectF(number(xml, "left", 0), number(xml, "top", 0),
                               number(xml, "width", 0), number(xml, "height", 0));
    component->visible = flag(xml, "visible", true);
    component->z = int(number(xml, "z", 0));

    // The casts go by class and not by element name, so a step also applies to classes derived
    // from the one it names.
    if (auto* text = dynamic_cast<TextComponent*>(component.get())) readText(xml, *text);
    if (auto* memo = dynamic_cast<Memo*>(component.get())) memo->stretch = flag(xml, "stretch", false);
    if (auto* memo = dynamic_cast<DataMemo*>(component.get())) memo->stretch = flag(xml, "stretch", false);
    if (auto* data = dynamic_cast<DataLabel*>(component.get()))
      data->field = xml.attributes().value(QLatin1String("field")).toString();
    if (auto* variable = dynamic_cast<SystemVariable*>(component.get()))
      variable->variable = choice(xml, "kind",
                                  {{"printDate", SystemVariable::Kind::PrintDate},
                                   {"pageNumber", SystemVariable::Kind::PageNumber}},
                                  SystemVariable::Kind::PageNumber);
    if (auto* picture = dynamic_cast<Picture*>(component.get()))
      picture->stretch = flag(xml, "stretch", true);
    if (auto* shape = dynamic_cast<Shape*>(component.get())) {
      shape->shape = choice(xml, "kind",
                            {{"rectangle", Shape::Kind::Rectangle},
                             {"rounded", Shape::Kind::RoundedRectangle},
                             {"ellipse", Shape::Kind::Ellipse}},
                            Shape::Kind::Rectangle);
      shape->pen = colour(xml, "pen", Qt::black);
      shape->penWidth = number(xml, "penWidth", 1);
      shape->brush = colour(xml, "brush", QColor());
    }
    if (auto* line = dynamic_cast<Line*>(component.get())) {
      line->position = choice(xml, "position",
                              {{"top", Line::Position::Top}, {"bottom", Line::Position::Bottom},
                               {"left", Line::Position::Left}, {"right", Line::Position::Right}},
                              Line::Position::Top);
      line->pen = colour(xml, "pen", Qt::black);
      line->penWidth = number(xml, "penWidth", 1);
    }

    // From here the reader leaves the start tag, so the attributes must have been read above. Each
    // branch ends at the component's end tag; a sub-report reads its bands into the child it was
    // constructed with.
    if (auto* text = dynamic_cast<Label*>(component.get()))
      text->text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    else if (auto* sub = dynamic_cast<SubReport*>(component.get()))
      readBands(xml, *sub->child);
    else
      xml.skipCurrentElement();
    return component;
  }

  // Family, size and wrap keep what the component was constructed with when the attribute is
  // missing. The size is in points, unlike the bounds: 10 points are about 13.3 units.
  void readText(QXmlStreamReader& xml, TextComponent& text) {
    const auto attributes = xml.attributes();
    if (attributes.hasAttribute(QLatin1String("font")))
      text.font.setFamily(attributes.value(QLatin1String("font")).toString());
    text.font.setPointSizeF(number(xml, "size", text.font.pointSizeF()));
    text.font.setBold(flag(xml, "bold", false));
    text.font.setItalic(flag(xml, "italic", false));
    text.color = colour(xml, "color", Qt::black);
    text.alignment = choice(xml, "align",
                            {{"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter},
                             {"right", Qt::AlignRight}},
                            Qt::AlignLeft);
    text.wrap = flag(xml, "wrap", text.wrap);
  }

  QString folder_, path_;
  int depth_ = 0;
};

}  // namespace

// On a LayoutError the half-built report is destroyed as the exception leaves readFile, so
// result.report is still null. Other exceptions pass on to the caller.
LayoutResult readLayout(const QString& path) {
  LayoutResult result;
  try {
    result.report = LayoutReader().readFile(path);
  } catch (const LayoutError& error) {
    result.error = error.text;
  }
  return result;
}

}  // namespace platform::report
