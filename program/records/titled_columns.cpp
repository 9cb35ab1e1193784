/*
 * Answers a horizontal display header from the title list when the section has one; other headers,
 * other roles and the cell data come from the source model unchanged.
 */
#include "records/titled_columns.h"

namespace vard99 {

TitledColumns::TitledColumns(QAbstractItemModel* source, QStringList titles, QObject* parent)
    : QIdentityProxyModel(parent), titles_(std::move(titles)) {
  if (source != nullptr) setSourceModel(source);
}

QVariant TitledColumns::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < titles_.size())
    return titles_[section];
  return QIdentityProxyModel::headerData(section, orientation, role);
}

}  // namespace vard99
