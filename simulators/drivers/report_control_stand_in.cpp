// Stand-in for the outside report-text control: it keeps what it is given, and its
// methods make a text of the values, in the order they came. The calls go to the log
// of the stand-in switches, with their arguments.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#pragma GCC visibility push(default)
#include "platform/report_control_entry_points.h"
#pragma GCC visibility pop
#include "simulators/drivers/stand_in_control.h"

namespace {

// Method 2 files its text under this dispid, so that is the one to read afterwards.
constexpr int32_t kReportText = 0x68030014;

struct Control {
  std::vector<std::string> given;  // "0x68030024=12.5", in order
  // Filled by method 2; reading a dispid that has no text adds an empty one.
  std::map<int32_t, std::string> texts;
};

// Only the digits are in upper case: 26 gives "0x1A".
std::string Hex(int32_t dispid) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << dispid;
  return out.str();
}

// Failures are looked up by the whole line, arguments included, so a test must name the call
// exactly as it is logged, such as "reportControlGetText 0x68030014".
std::optional<int32_t> Logged(const std::string& call) {
  return stand_in::Called(call.c_str());
}

}  // namespace

int32_t reportControlCreate(void** control) {
  // A forced failure allocates nothing and leaves *control untouched.
  if (auto failure = stand_in::Called("reportControlCreate")) return *failure;
  *control = new Control;
  return 0;
}

int32_t reportControlDestroy(void* control) {
  // A result forced here is ignored: the control is freed and 0 returned all the same.
  stand_in::Called("reportControlDestroy");
  delete static_cast<Control*>(control);
  return 0;
}

int32_t reportControlSetNumber(void* control, int32_t dispid, double value) {
  std::ostringstream given;
  // The stream's default format keeps six significant digits: 12.5 stays "12.5", 1234567 becomes
  // "1.23457e+06".
  given << Hex(dispid) << '=' << value;
  // A refused value is logged but not kept, so it stays out of the report.
  if (auto failure = Logged("reportControlSetNumber " + given.str())) return *failure;
  static_cast<Control*>(control)->given.push_back(given.str());
  return 0;
}

int32_t reportControlSetText(void* control, int32_t dispid, const char* text) {
  const std::string given = Hex(dispid) + '=' + text;
  if (auto failure = Logged("reportControlSetText " + given)) return *failure;
  static_cast<Control*>(control)->given.push_back(given);
  return 0;
}

int32_t reportControlCall(void* control, int32_t method) {
  if (auto failure = stand_in::Called(method == 1 ? "reportControlCall 1" : "reportControlCall 2"))
    return *failure;
  if (method != 1 && method != 2) return 2;
  auto* c = static_cast<Control*>(control);
  if (method == 2) {
    std::string text = "Compte rendu :";
    // The values are not cleared, so a second call builds the text again from all of them.
    for (const std::string& value : c->given) text += "\n" + value;
    c->texts[kReportText] = text;
  }
  return 0;
}

int32_t reportControlGetText(void* control, int32_t dispid, char* buffer, int32_t size,
                             int32_t* length) {
  if (auto failure = Logged("reportControlGetText " + Hex(dispid))) return *failure;
  const std::string& text = static_cast<Control*>(control)->texts[dispid];
  *length = static_cast<int32_t>(text.size());
  // The length is set before this test, so a caller refused for size can try again with enough
  // room. The terminating zero needs a byte too: a text of 10 characters takes a buffer of 11.
  if (size <= *length) return 1;
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return 0;
}
