#pragma once
// A server's answer as a message box shows it. A box lays its whole text out at once, so an
// answer of megabytes would hold the window for minutes and take gigabytes; only its beginning
// is shown, with a note that it was cut. The limits keep the box on a small screen: 2,000
// characters of running text wrap into about 25 lines in the narrowest box Qt makes.
#include <cstddef>
#include <string>
#include <string_view>

namespace uploader {

inline constexpr std::size_t kAnswerMessageMaxCharacters = 2000;
inline constexpr std::size_t kAnswerMessageMaxLines = 25;

// answer itself when it has at most kAnswerMessageMaxCharacters characters and
// kAnswerMessageMaxLines lines; otherwise its beginning within both limits, an empty line and
// a note that gives the answer's length and how much of it is shown.
std::string AnswerMessage(std::string_view answer);

}  // namespace uploader
