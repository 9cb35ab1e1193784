/*
 * Turns a news feed into a small HTML page and decides which addresses qualify. The reader walks
 * the XML once, collecting a title and summary per item and adding them to the page when the item
 * closes. Both RSS and Atom element names are understood.
 */
#include "records/news_feed.h"

#include <QTextDocumentFragment>
#include <QUrl>
#include <QXmlStreamReader>

namespace vard99 {

namespace {

// A summary may carry markup: only its text is kept.
QString PlainText(const QString& text) {
  return QTextDocumentFragment::fromHtml(text).toPlainText().trimmed();
}

}  // namespace

QString NewsFeedHtml(const QByteArray& rss) {
  QXmlStreamReader xml(rss);
  QString html;
  QString title, summary;
  bool inItem = false;
  // A parse error also ends the loop, so items closed before it are still shown.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto name = xml.name();
      if (name == QLatin1String("item") || name == QLatin1String("entry")) {
        inItem = true;
        title.clear();
        // Cleared so that an item lacking a title or summary does not repeat the previous one's.
        summary.clear();
      } else if (inItem && name == QLatin1String("title")) {
        // The channel's own title lies outside an item and is skipped.
        title = PlainText(xml.readElementText(QXmlStreamReader::IncludeChildElements));
      } else if (inItem &&
                 (name == QLatin1String("description") || name == QLatin1String("summary"))) {
        summary = PlainText(xml.readElementText(QXmlStreamReader::IncludeChildElements));
      }
    } else if (xml.isEndElement() &&
               (xml.name() == QLatin1String("item") || xml.name() == QLatin1String("entry"))) {
      inItem = false;
      // Plain text may still hold "<" or "&", so it is escaped before joining the page.
      html += QStringLiteral("<h3>") + title.toHtmlEscaped() + QStringLiteral("</h3><p>") +
              summary.toHtmlEscaped() + QStringLiteral("</p>");
    }
  }
  return html.isEmpty() ? QString()
                        : QStringLiteral("<html><body>") + html + QStringLiteral("</body></html>");
}

bool NewsFeedAddressAllowed(const QString& address) {
  const QUrl url(address);
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

}  // namespace vard99
