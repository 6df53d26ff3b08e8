#include "quillo/job/messages.h"

#include <cstdio>

#include "platform/files/windows1250.h"

namespace quillo {

namespace {

MessageSink*& InstalledSink() {
  static MessageSink* sink = nullptr;
  return sink;
}

// A message box keeps its line breaks; one line on standard error cannot.
std::string JoinLines(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    joined.push_back(c == '\r' || c == '\n' ? ' ' : c);
  }
  return joined;
}

}  // namespace

std::string MessageLine(std::string_view text) {
  std::string line(kMessageCaption);
  line += ": ";
  line += platform::Windows1250ToUtf8(JoinLines(text));
  line += '\n';
  return line;
}

void StderrMessages::Show(std::string_view text) {
  const std::string line = MessageLine(text);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void ShowMessage(std::string_view text) {
  static StderrMessages fallback;
  MessageSink* sink = InstalledSink();
  (sink != nullptr ? *sink : fallback).Show(text);
}

ScopedMessageSink::ScopedMessageSink(MessageSink& sink) : m_Previous(InstalledSink()) {
  InstalledSink() = &sink;
}

ScopedMessageSink::~ScopedMessageSink() { InstalledSink() = m_Previous; }

}  // namespace quillo
