// Keeps a window from redrawing while it is laid out, so that nobody sees intermediate
// states (what LockWindowUpdate does on Windows). A lock taken while another one holds
// the window leaves it to the outer one; the window redraws as a whole when that ends.
#pragma once

#include <QWidget>

namespace quillo {

class WindowUpdateLock {
 public:
  explicit WindowUpdateLock(QWidget& window) : m_Window(window), m_Locked(window.updatesEnabled()) {
    if (m_Locked) m_Window.setUpdatesEnabled(false);
  }
  ~WindowUpdateLock() {
    if (m_Locked) m_Window.setUpdatesEnabled(true);
  }
  WindowUpdateLock(const WindowUpdateLock&) = delete;
  WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

 private:
  QWidget& m_Window;
  bool m_Locked;
};

}  // namespace quillo
