// Message boxes, yes/no and OK/cancel questions, input boxes and file choices: one service
// for the library and the programs, so that tests can answer every question.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class PromptKind { Message, YesNo, OkCancel, Input, OpenFile, SaveFile };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class Answer { Ok, Cancel, Yes, No };

struct PromptRequest {
  PromptKind kind = PromptKind::Message;
  PromptIcon icon = PromptIcon::None;
  std::string caption;
  std::string text;
  std::string defaultValue;  // input boxes: the text offered; file choices: the file name
  // File choices only.
  std::string folder;         // where the dialog starts
  std::string filter;         // "Pictures (*.jpg *.bmp);;Bitmaps (*.bmp)"
  std::string defaultSuffix;  // saving: added to a name typed without one
  bool confirmOverwrite = true;
};

// A file to open or to save, asked of the user.
struct FileQuestion {
  bool save = false;
  std::string title;
  std::string folder;
  std::string fileName;
  std::string filter;
  std::string defaultSuffix;
  bool confirmOverwrite = true;
};

struct PromptReply {
  Answer answer = Answer::Ok;
  std::string value;  // input boxes: the text typed; file choices: the path chosen
  // Two-field input boxes: the text of the second field. Initialized, so that a reply
  // names only the fields it has.
  std::string secondValue{};
};

// Whoever answers the questions: the user through modal dialogs, or a test.
class PromptResponder {
 public:
  virtual ~PromptResponder() = default;
  virtual PromptReply respond(const PromptRequest& request) = 0;
};

// The answer nobody can regret: No for yes/no, Cancel otherwise (Ok for a message).
PromptReply safeDefaultReply(const PromptRequest& request);

// Tests: answers questions (file choices too) in the order queued and records every request. Plain
// messages are recorded but take no answer from the queue; a question asked with
// an empty queue gets the safe default and is counted in `unanswered()`.
class ScriptedResponder : public PromptResponder {
 public:
  ScriptedResponder& answer(Answer a, std::string value = {}, std::string secondValue = {});
  PromptReply respond(const PromptRequest& request) override;

  const std::vector<PromptRequest>& asked() const { return asked_; }
  int unanswered() const { return unanswered_; }
  bool allAnswersUsed() const { return queue_.empty(); }

 private:
  std::deque<PromptReply> queue_;
  std::vector<PromptRequest> asked_;
  int unanswered_ = 0;
};

// Replaces the modal dialogs by `responder` (not owned); nullptr restores them.
void setResponderForTests(PromptResponder* responder);
// Forms that show their own modal dialogs ask through this service instead while true.
bool responderForTestsInstalled();
// Passes a request to whoever answers (the user or the test responder).
PromptReply ask(const PromptRequest& request);

void showMessage(const std::string& text, const std::string& caption = {},
                 PromptIcon icon = PromptIcon::Information);
// True on Yes.
bool askYesNo(const std::string& text, const std::string& caption = {},
              PromptIcon icon = PromptIcon::Question);
// True on OK.
bool askOkCancel(const std::string& text, const std::string& caption = {},
                 PromptIcon icon = PromptIcon::Warning);
// True on OK, with the typed text in `value`; on cancel `value` gets the default,
// as the system input box returns it.
bool inputBox(const std::string& caption, const std::string& prompt,
              const std::string& defaultValue, std::string& value);
// True when a file was chosen, with its path in `path`; false (path untouched) when cancelled.
bool askFileName(const FileQuestion& question, std::string& path);

}  // namespace platform
