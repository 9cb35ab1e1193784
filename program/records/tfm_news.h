// TfmNews ("Nouveautés"): what is new in this version, with the list of the plate
// family's own novelties above the list of version 6.0.
#pragma once

#include <QDialog>
#include <QStringList>

namespace vard99 {

struct Configuration;
enum class PlateFamilyCode : int16_t;

// The lines of the plate family's list (empty for families without one), and of 6.0.
QStringList FamilyNews(PlateFamilyCode family);
QStringList VersionNews();

class TfmNews : public QDialog {
  Q_OBJECT

 public:
  explicit TfmNews(Configuration& config, QWidget* parent = nullptr);
};

}  // namespace vard99
