// TfmContact ("Contact"): the maker's contact details, read from the settings file's
// [Contact] section (empty unless the installation fills it).
#pragma once

#include <QDialog>

namespace vard99 {

struct Configuration;

class TfmContact : public QDialog {
  Q_OBJECT

 public:
  explicit TfmContact(Configuration& config, QWidget* parent = nullptr);
};

}  // namespace vard99
