#include "quillo/output/frm_preview.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QList>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "quillo/output/message_box.h"
#include "quillo/output/page_frame.h"
#include "quillo/output/page_surface.h"
#include "quillo/output/preview_icons.h"
#include "quillo/output/preview_zoom.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"
#include "quillo/output/window_update_lock.h"

namespace quillo {

namespace {

constexpr int32_t kTrue = -1;
constexpr std::string_view kTitleStart = "Nyomtat\xE1si k\xE9p - ";
constexpr std::string_view kTitleEnd = ". oldal";

// As designed: 11055 x 5700 twips; the window then opens maximised.
constexpr QSize kDesignSize(11055 / kTwipsPerPixel, 5700 / kTwipsPerPixel);
// Between the toolbar and the scroll container.
constexpr int kToolbarGap = 4;
// "ZoomIn" is enabled while the zoom is below this.
constexpr double kMaxZoom = 5.0;
// How long the pages after the first are laid out at a time, between the window's events:
// short enough that a click is answered at once.
constexpr int32_t kLayoutSliceMs = 8;
// The slider keeps at least this width; the buttons' pictures shrink, down to the least
// size, where the window is too narrow for them at their usual size beside it.
constexpr int kLeastSliderWidth = 100;
constexpr int kLeastIconSize = 12;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

// Maximise and close, no minimise: the preview is modal, and a minimised modal window
// would leave the program unreachable.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowCloseButtonHint;

// Layout lets the window's own events (resize, paint) run, but no clicks or keys: those
// wait until the layout is done, so no handler starts in the middle of another.
void LetPendingEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Split where the next letter would continue the escape.
constexpr const char* kNextPageDescription =
    "N\xE4"
    "chste Seite";
constexpr const char* kZoomInDescription =
    "Ansicht vergr\xF6\xDF"
    "ern";

struct ToolbarButton {
  const char* key;
  const char* tooltip;      // Windows-1250
  const char* description;  // Windows-1250; stored with the button, never shown; null: none
  QList<QKeySequence> keys;
};

// The toolbar's buttons, in order.
const std::vector<ToolbarButton>& ToolbarButtons() {
  static const std::vector<ToolbarButton> buttons{
      {"FirstPage", "Els\xF5 oldal", "Erste Seite", {QKeySequence(Qt::Key_Home)}},
      {"PrevPage", "El\xF6z\xF6 oldal", nullptr, {QKeySequence(Qt::Key_PageUp)}},
      {"NextPage", "K\xF6vetkez\xF5 oldal", kNextPageDescription, {QKeySequence(Qt::Key_PageDown)}},
      {"LastPage", "Utols\xF3 oldal", "Letzte Seite", {QKeySequence(Qt::Key_End)}},
      {"ZoomIn",
       "Nagy\xEDt\xE1s",
       kZoomInDescription,
       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
      {"ZoomOut", "Kicsiny\xEDt\xE9s", "Ansicht verkleinern", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
      {"Zoom100",
       "Eg\xE9sz oldal megjelen\xEDt\xE9se",
       "Ganze Seite anzeigen",
       {QKeySequence(Qt::CTRL | Qt::Key_0)}},
      {"Print", "Nyomtat\xE1s", nullptr, {QKeySequence(Qt::CTRL | Qt::Key_P)}},
      {"PDF", "PDF k\xE9sz\xEDt\xE9s", "PDF", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
      {"Exit", "Kil\xE9p\xE9s", "Vorschau beenden", {QKeySequence(Qt::Key_Escape)}},
  };
  return buttons;
}

std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// "Nyomtatási kép - 2/5. oldal"; "Nyomtatási kép - 1. oldal" while the count is not known.
QString TitleText(int page, int32_t pageCount) {
  std::string title(kTitleStart);
  title += std::to_string(page);
  if (pageCount > 0) title += "/" + std::to_string(pageCount);
  title += kTitleEnd;
  return Windows1250ToQString(title);
}

// True for as long as it lives.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
  ~FlagScope() { m_Flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& m_Flag;
};

}  // namespace

template <typename Handler>
void frmPreview::Handle(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    if (!m_PassedOn) m_PassedOn = std::current_exception();
    // Closing from inside a paint or a layout waits until that has ended.
    QMetaObject::invokeMethod(
        this, [this] { Unload(); }, Qt::QueuedConnection);
  }
}

frmPreview::frmPreview(int32_t engineWindow, QWidget* parent) : QDialog(parent), m_Window(engineWindow) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowFlags(kWindowFlags);
  resize(kDesignSize);
  setWindowState(Qt::WindowMaximized);
  CreateControls();
  Load();
}

frmPreview::~frmPreview() {
  if (m_Loaded) LeavePreviewMode();
}

// Not QDialog::exec: that would wait for ever when the window is closed while it is being
// shown (an error in its first layout closes it), before exec's loop has begun.
void frmPreview::ShowModal() {
  if (!m_Loaded) return;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  if (m_Loaded) loop.exec(QEventLoop::DialogExec);
}

QAction* frmPreview::Button(const char* key) const {
  return tlbPreview->findChild<QAction*>(QLatin1String(key), Qt::FindDirectChildrenOnly);
}

void frmPreview::CreateControls() {
  tlbPreview = new QToolBar(this);
  tlbPreview->setObjectName(QStringLiteral("tlbPreview"));
  tlbPreview->setMovable(false);
  tlbPreview->setFloatable(false);
  tlbPreview->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tlbPreview->setContextMenuPolicy(Qt::PreventContextMenu);
  CreateButtons();

  // Inside the toolbar, after the buttons; it takes all the width left, to the right edge.
  hscPageSlide = new QScrollBar(Qt::Horizontal, tlbPreview);
  hscPageSlide->setObjectName(QStringLiteral("hscPageSlide"));
  hscPageSlide->setMaximum(1);
  hscPageSlide->setPageStep(1);
  hscPageSlide->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  hscPageSlide->setMinimumWidth(kLeastSliderWidth);
  tlbPreview->addWidget(hscPageSlide);
  connect(hscPageSlide, &QScrollBar::valueChanged, this, [this] { Handle([this] { PageSlideChanged(); }); });

  SSScroll1 = new QScrollArea(this);
  SSScroll1->setObjectName(QStringLiteral("SSScroll1"));
  SSScroll1->setWidgetResizable(false);
  SSScroll1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Picture1 = new PageFrame;
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture2 = new PageSurface([this](QPainter& painter) { Handle([&] { PaintPage(painter); }); }, Picture1);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  SSScroll1->setWidget(Picture1);
  SSScroll1->viewport()->installEventFilter(this);
  SSScroll1->installEventFilter(this);
  hscPageSlide->installEventFilter(this);
}

void frmPreview::CreateButtons() {
  for (const ToolbarButton& button : ToolbarButtons()) {
    const QString key = QLatin1String(button.key);
    const QString tooltip = Windows1250ToQString(button.tooltip);
    QAction* action = tlbPreview->addAction(ToolbarIcon(key), tooltip);
    action->setObjectName(key);
    action->setToolTip(tooltip);
    if (button.description != nullptr)
      action->setProperty("description", Windows1250ToQString(button.description));
    action->setShortcuts(button.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this,
            [this, action] { Handle([this, action] { ButtonClick(*action); }); });
  }
}

void frmPreview::Load() {
  const WindowUpdateLock lock(*this);
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
  m_Zoom = 1.0;
  m_CurrentPage = 0;
  m_PageCount = 0;
  UpdateControls();
  ter::TerSetPrintPreview(m_Window, kTrue);
  m_Loaded = true;
  LetPendingEventsRun();
}

void frmPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Handle([this] { Resize(); });
}

// Also the first layout, when the window is shown maximised. The buttons are not updated
// here: they follow at the next click or slider change.
void frmPreview::Resize() {
  if (m_InResize) return;
  if (isMinimized()) return;
  const WindowUpdateLock lock(*this);
  const FlagScope inResize(m_InResize);
  SnapToMinimumSize();
  LetPendingEventsRun();
  m_Zoom = ResizeZoom(height());
  LayOutControls();
  ApplyZoom();
}

void frmPreview::SnapToMinimumSize() {
  const QSize outer = frameGeometry().size();
  const QSize snapped = outer.expandedTo(kMinimumOuterSize);
  if (snapped != outer) resize(snapped - (outer - size()));
}

// The toolbar along the top, the scroll container along the bottom up to 4 pixels below
// the toolbar. The toolbar's own layout stretches the slider to the right edge; at the least
// widths smaller button pictures leave it a usable width.
void frmPreview::LayOutControls() {
  int icon = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, tlbPreview);
  tlbPreview->setIconSize(QSize(icon, icon));
  while (tlbPreview->sizeHint().width() > width() && icon > kLeastIconSize) {
    icon = std::max(kLeastIconSize, icon - 2);
    tlbPreview->setIconSize(QSize(icon, icon));
  }
  const int toolbarHeight = tlbPreview->sizeHint().height();
  tlbPreview->setGeometry(0, 0, width(), toolbarHeight);
  const int scrollHeight = std::max(0, height() - toolbarHeight - kToolbarGap);
  SSScroll1->setGeometry(0, height() - scrollHeight, width(), scrollHeight);
}

void frmPreview::ApplyZoom() {
  const QSize page = PageSurfaceSize(m_Zoom).expandedTo(QSize(0, 0));
  SSScroll1->horizontalScrollBar()->setValue(0);
  SSScroll1->verticalScrollBar()->setValue(0);
  // The scroll container scrolls over the frame's extent by itself.
  Picture1->resize(page + QSize(kPageFrameExtra, kPageFrameExtra));
  Picture1->update();
  LetPendingEventsRun();
  Picture2->setGeometry(QRect(QPoint(kPageFrameInset, kPageFrameInset), page));
  LetPendingEventsRun();
  Picture2->update();
}

void frmPreview::PaintPage(QPainter& painter) {
  const ter::PainterContext context(painter);
  ter::TerPrintPreview(m_Window, context.Number(), 0, 0, Picture2->width(), Picture2->height(), m_CurrentPage,
                       1);
  // A long document shows its first page before the rest is laid out: the rest follows
  // now, between the window's events, and the count with it.
  if (m_PageCount == 0 && !m_LayingOut) {
    m_LayingOut = true;
    QTimer::singleShot(0, this, [this] { Handle([this] { LayOutRest(); }); });
  }
}

void frmPreview::LayOutRest() {
  if (!m_Loaded) return;
  if (ter::TerLayOutMore(m_Window, kLayoutSliceMs) != 0) {
    QTimer::singleShot(0, this, [this] { Handle([this] { LayOutRest(); }); });
    return;
  }
  UpdatePageControls();
}

void frmPreview::UpdateControls() {
  UpdatePageControls();
  const int fit = FitZoom(height());
  Button("ZoomIn")->setEnabled(m_Zoom < kMaxZoom);
  Button("ZoomOut")->setEnabled(m_Zoom > fit);
  Button("Zoom100")->setEnabled(m_Zoom > fit);
}

// The page count, asked until the engine knows it (it may still be laying out the pages
// after the first), and what follows from it: page buttons, slider and title.
void frmPreview::UpdatePageControls() {
  if (m_PageCount == 0) {
    int32_t scratch = 0;
    ter::TerGetPageCount(m_Window, m_PageCount, scratch);
  }
  Button("FirstPage")->setEnabled(m_CurrentPage > 0);
  Button("PrevPage")->setEnabled(m_CurrentPage > 0);
  Button("NextPage")->setEnabled(m_CurrentPage < m_PageCount - 1);
  Button("LastPage")->setEnabled(m_CurrentPage < m_PageCount - 1);
  hscPageSlide->setEnabled(m_PageCount > 1);
  // Changing the value calls PageSlideChanged, which comes back here once with the value
  // already right. A maximum below the minimum would move the minimum down with it.
  hscPageSlide->setMaximum(std::max(0, m_PageCount - 1));
  hscPageSlide->setValue(m_CurrentPage);
  setWindowTitle(TitleText(m_CurrentPage + 1, m_PageCount));
}

void frmPreview::PageSlideChanged() {
  ShowPage(hscPageSlide->value());
  UpdateControls();
}

// The pages are not checked against the document here: UpdateControls disables the
// buttons that would leave it, and a disabled action triggers nothing (Qt sees to that,
// for clicks, keys and trigger() alike).
void frmPreview::ButtonClick(QAction& button) {
  const std::string key = UpperCase(button.objectName().toStdString());
  {
    const WindowUpdateLock lock(*this);
    RunButton(key);
  }
  if (key == "EXIT")
    Unload();
  else
    UpdateControls();
}

void frmPreview::RunButton(const std::string& key) {
  if (key == "FIRSTPAGE") {
    ShowPage(0);
  } else if (key == "PREVPAGE") {
    ShowPage(m_CurrentPage - 1);
  } else if (key == "NEXTPAGE") {
    ShowPage(m_CurrentPage + 1);
  } else if (key == "LASTPAGE") {
    ShowPage(m_PageCount - 1);
  } else if (key == "ZOOMIN") {
    m_Zoom += 1;
    ApplyZoom();
  } else if (key == "ZOOMOUT") {
    m_Zoom -= 1;
    ApplyZoom();
  } else if (key == "ZOOM100") {
    m_Zoom = WholePageZoom(height());
    ApplyZoom();
  } else if (key == "PRINT") {
    PrintRtf(buffer);
  } else if (key == "PDF") {
    SaveAsPdf();
  }
}

void frmPreview::ShowPage(int32_t page) {
  m_CurrentPage = static_cast<int16_t>(page);
  Picture2->update();
}

// Ctrl + wheel zooms by the buttons, one step a notch; the plain wheel scrolls the page.
// The key of a disabled button does nothing: the page, the slider and the scroll
// container would otherwise take Page Down at the last page as their own.
bool frmPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SSScroll1->viewport() && event->type() == QEvent::Wheel) {
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    if (wheel.modifiers() & Qt::ControlModifier) return WheelZoom(wheel);
  }
  if ((watched == SSScroll1 || watched == hscPageSlide) && event->type() == QEvent::KeyPress)
    return KeyOfDisabledButton(static_cast<const QKeyEvent&>(*event));
  return QDialog::eventFilter(watched, event);
}

bool frmPreview::KeyOfDisabledButton(const QKeyEvent& event) const {
  const QKeySequence pressed(event.keyCombination());
  for (const QAction* action : tlbPreview->actions())
    if (!action->isEnabled() && action->shortcuts().contains(pressed)) return true;
  return false;
}

bool frmPreview::WheelZoom(const QWheelEvent& event) {
  // Fine-grained wheels and touchpads add up to whole notches.
  m_WheelAngle += event.angleDelta().y();
  for (; m_WheelAngle >= kWheelNotch; m_WheelAngle -= kWheelNotch) Button("ZoomIn")->trigger();
  for (; m_WheelAngle <= -kWheelNotch; m_WheelAngle += kWheelNotch) Button("ZoomOut")->trigger();
  return true;
}

// The title bar's close button does what Exit does.
void frmPreview::closeEvent(QCloseEvent* event) {
  if (m_Loaded) Handle([this] { ButtonClick(*Button("Exit")); });
  event->accept();
}

void frmPreview::reject() { close(); }

void frmPreview::Unload() {
  if (!m_Loaded) return;
  LeavePreviewMode();
  done(QDialog::Accepted);
}

void frmPreview::LeavePreviewMode() {
  m_Loaded = false;
  try {
    ter::TerSetPrintPreview(m_Window, 0);
  } catch (const std::exception&) {
    // Ignored: the window goes either way.
  }
}

}  // namespace quillo
