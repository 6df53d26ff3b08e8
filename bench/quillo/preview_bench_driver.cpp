// Runs a quillo preview job the way the program does (files, conversion, print.rtf, the
// preview window) on a full-HD screen, and reports two times on standard output:
//   first-paint-ns  the wall clock (CLOCK_REALTIME) when the first page has been painted,
//                   for the caller to subtract the moment it started this process;
//   first-paint-cpu-ms  the processor time the process had used by then: on a loaded
//                   machine the wall clock says more about the others than about us;
//   count-ns        the wall clock when the page count is known (every page laid out);
//   page-change-ms  the median time to show the next page at whole-page zoom, painting
//                   included, over 40 page changes.
// Then it closes the window. Started by preview-bench.sh in a job folder.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/qt/message_filter.h"
#include "quillo/job/print_job.h"
#include "quillo/job/switches.h"
#include "quillo/output/frm_preview.h"
#include "quillo/output/page_surface.h"
#include "quillo/output/preview_host.h"
#include "quillo/output/ter_engine.h"

namespace {

long long Nanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long RealtimeNanoseconds() { return Nanoseconds(CLOCK_REALTIME); }

// Notes when a page surface has finished its first paint.
class FirstPaint final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && dynamic_cast<quillo::PageSurface*>(watched) != nullptr && !seen) {
      seen = true;
      // Runs once the paint that is about to happen is done.
      QTimer::singleShot(0, [this] {
        paintedAt = RealtimeNanoseconds();
        cpuAt = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
      });
    }
    return false;
  }
  bool seen = false;
  long long paintedAt = 0;
  long long cpuAt = 0;
};

double PageChangeMedianMs(quillo::frmPreview& window) {
  window.Button("Zoom100")->trigger();
  QCoreApplication::processEvents();
  std::vector<double> times;
  for (int i = 0; i < 40; ++i) {
    QAction* step = window.Button(window.CurrentPage() + 1 < window.PageCount() ? "NextPage" : "FirstPage");
    QElapsedTimer timer;
    timer.start();
    step->trigger();
    QCoreApplication::processEvents();  // the repaint the page change asked for
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::nth_element(times.begin(), times.begin() + 20, times.end());
  return times[20];
}

class BenchHost final : public quillo::PreviewHost {
 public:
  bool CanShow() const override { return true; }
  void ShowModal(quillo::frmPreview& window) override {
    qApp->installEventFilter(&m_FirstPaint);
    WhenPainted(window);
    window.ShowModal();
  }
  long long firstPaint = 0;
  long long firstPaintCpu = 0;
  long long counted = 0;
  double pageChange = 0;

 private:
  void WhenPainted(quillo::frmPreview& window) {
    QTimer::singleShot(1, &window, [this, &window] {
      if (m_FirstPaint.paintedAt == 0) return WhenPainted(window);
      firstPaint = m_FirstPaint.paintedAt;
      firstPaintCpu = m_FirstPaint.cpuAt;
      WhenCounted(window);
    });
  }
  // The pages after the first are laid out between the window's events.
  void WhenCounted(quillo::frmPreview& window) {
    QTimer::singleShot(1, &window, [this, &window] {
      if (window.PageCount() == 0) return WhenCounted(window);
      counted = RealtimeNanoseconds();
      pageChange = PageChangeMedianMs(window);
      window.close();
    });
  }
  FirstPaint m_FirstPaint;
};

}  // namespace

int main(int argc, char** argv) {
  quillo::platform::installMessageFilter();
  QApplication application(argc, argv);
  BenchHost host;
  const quillo::ScopedPreviewHost installed(host);
  std::string rtf = quillo::RunPrintJob(quillo::ParseSwitches("preview"), {});
  quillo::Preview(rtf);
  std::printf("first-paint-ns %lld\nfirst-paint-cpu-ms %.1f\ncount-ns %lld\npage-change-ms %.3f\n",
              host.firstPaint, static_cast<double>(host.firstPaintCpu) / 1e6, host.counted, host.pageChange);
  return host.firstPaint != 0 ? 0 : 1;
}
