/*
 * Reads the export document in one forward pass into an ExportConfig. Each child of the root
 * either fills the settings, when named "configuration", or becomes an item. The helpers start on
 * an element's start tag and must consume it up to its end tag, or the calling loop would lose its
 * level.
 */
#include "exchange/kostra_export_config.h"

#include <QFile>
#include <QXmlStreamReader>

namespace vard99 {

Q_LOGGING_CATEGORY(lcVardExport, "vard.export")

namespace {

void ReadConfiguration(QXmlStreamReader& xml, ExportConfig& config) {
  while (xml.readNextStartElement()) {
    const QStringView name = xml.name();
    if (name == u"notify") {
      config.HasNotify = true;
      const QXmlStreamAttributes attributes = xml.attributes();
      config.NotifyApplication =
          attributes.value(QStringLiteral("application")).toString().toStdString();
      config.NotifyMessage = attributes.value(QStringLiteral("msgid")).toString().toStdString();
      // The attributes hold all that is used; skipping moves to the end tag, as the loop needs.
      xml.skipCurrentElement();
      continue;
    }
    // Read for unknown elements too, since this is what consumes them.
    const std::string text =
        xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString();
    if (name == u"destination_path") config.DestinationPath = text;
    if (name == u"file_struct") config.FileStruct = text;
    if (name == u"delete") config.DeleteRequest = text;
  }
}

ExportItem ReadItem(QXmlStreamReader& xml, int position) {
  ExportItem item;
  item.Position = position;
  // Taken before the loop, because reading on to the children replaces the reader's attributes.
  const QXmlStreamAttributes attributes = xml.attributes();
  item.HasAttributes = !attributes.isEmpty();
  item.Name = attributes.value(QStringLiteral("name")).toString().toStdString();
  // Only "1" enables; "true" or a missing attribute does not.
  item.Enabled = attributes.value(QStringLiteral("enable")) == u"1";
  while (xml.readNextStartElement()) {
    const QStringView name = xml.name();
    const std::string text =
        xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString();
    if (name == u"file_ext") item.FileExt = text;
    if (name == u"x_res") item.XRes = text;
    if (name == u"y_res") item.YRes = text;
    if (name == u"img_number") item.ImgNumber = text;
  }
  return item;
}

}  // namespace

std::optional<ExportConfig> ReadExportConfig(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  QXmlStreamReader xml(&in);
  ExportConfig config;
  if (!xml.readNextStartElement()) return std::nullopt;
  config.RootName = xml.name().toString().toStdString();
  while (xml.readNextStartElement()) {
    // Counts configuration elements too: with one placed first, the first item has position 1.
    const int position = config.ChildCount++;
    if (xml.name() == u"configuration") {
      ReadConfiguration(xml, config);
    } else {
      config.Items.push_back(ReadItem(xml, position));
    }
  }
  // The rest of the document must parse too.
  while (!xml.atEnd()) xml.readNext();
  // The loops above stop alike at an end tag and at an error, so this test tells them apart.
  if (xml.hasError()) return std::nullopt;
  return config;
}

}  // namespace vard99
