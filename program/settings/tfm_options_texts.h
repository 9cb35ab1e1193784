// The messages of the settings window, in the current language.
#pragma once

#include <QString>

namespace vard99 {

QString RestartMessageText();
QString MissingFolderText();
QString MissingBackupFolderText();
QString EditingRefusalText();
QString ColourResetQuestion();
QString PlateFoundText();   // followed by the port
QString OpeningPortText();  // followed by the port
QString StepOffPlateText();
QString PlateCheckText();
QString SaveConfigurationQuestion();
QString PlateAbsentText();
QString PortErrorText();
QString ReplyErrorText();
QString UnexpectedErrorText();
QString PlateRecalibratedText();

}  // namespace vard99
