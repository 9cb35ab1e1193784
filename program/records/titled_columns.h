// A grid's column titles over a model whose own titles are the database's field names.
#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

namespace vard99 {

class TitledColumns : public QIdentityProxyModel {
 public:
  // `source` may be null (set later with setSourceModel).
  TitledColumns(QAbstractItemModel* source, QStringList titles, QObject* parent = nullptr);

  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QStringList titles_;
};

}  // namespace vard99
