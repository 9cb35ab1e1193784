// The wait window: a small black borderless window in the middle of the screen with
// an animated picture, shown while the walkway hands over a recording.
#pragma once

#include <QDialog>

class QLabel;
class QMovie;

namespace vardbox {

// The animation, looked for in the process's current folder.
inline constexpr const char* kWaitAnimationFile = "anim1.gif";

class TfmWait : public QDialog {
 public:
  explicit TfmWait(QWidget* parent = nullptr);

  // Loads the animation into the picture and starts it playing when the file is
  // there: whether it did. The caller shows the window only then.
  bool LoadPicture();

  QLabel* Image1;

 private:
  QMovie* movie_ = nullptr;
};

}  // namespace vardbox
