// The video page's report, printed or previewed as the settings say: the report module
// stands above the page, so the running program hands the print over here.
#pragma once

#include <functional>

class QWidget;

namespace vard99 {

using VideoPrint = std::function<void(QWidget* owner)>;

void SetVideoPrint(VideoPrint print);
// Empty until the program sets it.
const VideoPrint& CurrentVideoPrint();

}  // namespace vard99
