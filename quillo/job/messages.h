// The message boxes of quillo. Every procedure that handles an error tells the user
// through ShowMessage; what shows it is installed once by main (a dialog when there is a
// display) or by a test. Without an installed sink the text goes to standard error.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// Caption of every message box: the program's title.
inline constexpr std::string_view kMessageCaption = "quillo";

// Shows one message with an OK button and returns when the user has seen it.
// The text is Windows-1250 and may hold CR LF.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Show(std::string_view text) = 0;
};

// The default: one line per message on standard error, never blocking.
class StderrMessages final : public MessageSink {
 public:
  void Show(std::string_view text) override;
};

// The line StderrMessages writes for a text: caption, ": ", the text in UTF-8 with every
// CR LF (and any lone CR or LF) shown as one space, and a final "\n".
std::string MessageLine(std::string_view text);

// Shows the text on the sink in use.
void ShowMessage(std::string_view text);

// Installs a sink for its own lifetime and puts the previous one back afterwards.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink& sink);
  ~ScopedMessageSink();
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink* m_Previous;
};

}  // namespace quillo
