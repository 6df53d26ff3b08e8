#include "quillo/job/error.h"

#include <new>

#include "quillo/job/messages.h"

namespace quillo {

Error::Error(int number, const std::string& description)
    : std::runtime_error(description), m_Number(number) {}

std::string UnhandledErrorText(int number, std::string_view description) {
  std::string text = "Error " + std::to_string(number) + ": ";
  text.append(description);
  return text;
}

int RunGuarded(const std::function<void()>& job) {
  try {
    job();
    return 0;
  } catch (const Error& error) {
    ShowMessage(UnhandledErrorText(error.Number(), error.what()));
  } catch (const std::bad_alloc&) {
    ShowMessage(UnhandledErrorText(kOutOfMemoryError, "Out of memory"));
  } catch (const std::exception& error) {
    ShowMessage(UnhandledErrorText(kInternalError, error.what()));
  }
  return 1;
}

}  // namespace quillo
