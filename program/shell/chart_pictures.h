// The picture of a chart, as the charts' popups copy it to the clipboard or save it as a
// bitmap or JPEG file where the user says.
#pragma once

#include <filesystem>

class QWidget;

namespace vard99 {

class TF_Data;

void CopyChartPicture(QWidget* chart);
// Asks for the file (pictures of the documents folder); false when the user cancels or
// nothing could be written.
bool SaveChartPicture(QWidget* chart, TF_Data& data, const std::filesystem::path& documentsFolder);

}  // namespace vard99
