// The maker's news feed as the home page shows it: the titles and summaries of an RSS
// document as plain text in a page of its own; nothing of the feed is run or loaded.
#pragma once

#include <QByteArray>
#include <QString>

namespace vard99 {

// Empty when the document holds no item.
QString NewsFeedHtml(const QByteArray& rss);
// Only a secure address is fetched.
bool NewsFeedAddressAllowed(const QString& address);

}  // namespace vard99
