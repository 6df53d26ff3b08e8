// frmPreview on the offscreen platform against the real engine: what the user sees and
// what each button, key and the slider do.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <QWidgetAction>
#include <string>

#include "output_test_support.h"
#include "quillo/job/error.h"
#include "quillo/output/frm_preview.h"
#include "quillo/output/ter_engine.h"

namespace quillo {
namespace {

using test::kOnePage;
using test::kThreePages;
using test::ShowAtInnerSize;

constexpr const char* kKeys[] = {"FirstPage", "PrevPage", "NextPage", "LastPage", "ZoomIn",
                                 "ZoomOut",   "Zoom100",  "Print",    "PDF",      "Exit"};

// The engine window and the preview window on it, loaded as Preview loads them.
struct OpenPreview {
  explicit OpenPreview(const char* rtf) : document(rtf), window(document.Window()) {}
  test::PreviewDocument document;
  frmPreview window;
};

template <typename Control>
Control& Child(const frmPreview& window, const char* name) {
  auto* control = window.findChild<Control*>(QLatin1String(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *control;
}

QScrollBar& Slider(const frmPreview& window) { return Child<QScrollBar>(window, "hscPageSlide"); }
QWidget& PageSurface(const frmPreview& window) { return Child<QWidget>(window, "Picture2"); }

// "+" for each enabled button, "-" for each disabled one, grouped as
// pages | zoom | print, PDF, exit.
std::string ButtonStates(const frmPreview& window) {
  std::string states;
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    if (i == 4 || i == 7) states += '|';
    states += window.Button(kKeys[i])->isEnabled() ? '+' : '-';
  }
  return states;
}

QString Title(const char* pages) { return QString::fromUtf8("Nyomtatási kép - ") + pages + ". oldal"; }

void Click(frmPreview& window, const char* key) { window.Button(key)->trigger(); }

TEST(PreviewWindow, OnePageDocumentHasNowhereToTurn) {
  OpenPreview preview(kOnePage);
  EXPECT_EQ(preview.window.windowTitle(), Title("1/1"));
  EXPECT_EQ(ButtonStates(preview.window), "----|+--|+++");
  EXPECT_FALSE(Slider(preview.window).isEnabled());
  EXPECT_EQ(Slider(preview.window).maximum(), 0);
  EXPECT_EQ(Slider(preview.window).value(), 0);
}

TEST(PreviewWindow, LoadsMaximisableOnTheFirstPage) {
  OpenPreview preview(kThreePages);
  const frmPreview& window = preview.window;
  EXPECT_EQ(window.PageCount(), 3);
  EXPECT_EQ(window.CurrentPage(), 0);
  EXPECT_EQ(window.Zoom(), 1.0);
  EXPECT_EQ(window.windowTitle(), Title("1/3"));
  EXPECT_EQ(ButtonStates(window), "--++|+--|+++");
  EXPECT_TRUE(Slider(window).isEnabled());
  EXPECT_EQ(Slider(window).maximum(), 2);
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(PreviewWindow, ToolbarHoldsTheTenButtonsThenTheSlider) {
  const struct {
    const char* key;
    const char* tooltip;
    const char* description;  // none: nullptr
    QKeySequence firstKey;
  } buttons[] = {
      {"FirstPage", "Első oldal", "Erste Seite", QKeySequence(Qt::Key_Home)},
      {"PrevPage", "Elözö oldal", nullptr, QKeySequence(Qt::Key_PageUp)},
      {"NextPage", "Következő oldal", "Nächste Seite", QKeySequence(Qt::Key_PageDown)},
      {"LastPage", "Utolsó oldal", "Letzte Seite", QKeySequence(Qt::Key_End)},
      {"ZoomIn", "Nagyítás", "Ansicht vergrößern", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
      {"ZoomOut", "Kicsinyítés", "Ansicht verkleinern", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
      {"Zoom100", "Egész oldal megjelenítése", "Ganze Seite anzeigen", QKeySequence(Qt::CTRL | Qt::Key_0)},
      {"Print", "Nyomtatás", nullptr, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"PDF", "PDF készítés", "PDF", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Exit", "Kilépés", "Vorschau beenden", QKeySequence(Qt::Key_Escape)},
  };
  OpenPreview preview(kThreePages);
  const QList<QAction*> actions = Child<QToolBar>(preview.window, "tlbPreview").actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(buttons)) + 1);
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    const auto& b = buttons[i];
    const QAction& action = *actions[static_cast<qsizetype>(i)];
    EXPECT_EQ(action.objectName(), QLatin1String(b.key));
    EXPECT_EQ(action.toolTip(), QString::fromUtf8(b.tooltip)) << b.key;
    EXPECT_EQ(action.property("description").toString(),
              b.description ? QString::fromUtf8(b.description) : QString())
        << b.key;
    EXPECT_EQ(action.shortcut(), b.firstKey) << b.key;
    EXPECT_FALSE(action.icon().isNull()) << b.key;
  }
  const auto* sliderAction = qobject_cast<QWidgetAction*>(actions.back());
  ASSERT_NE(sliderAction, nullptr);
  EXPECT_EQ(sliderAction->defaultWidget(), &Slider(preview.window));
}

TEST(PreviewWindow, PageButtonsAndSliderAgree) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  const struct {
    const char* action;  // a button key, or nullptr: the slider moved to `page`
    int page;
    const char* title;
    const char* states;
  } steps[] = {
      {"LastPage", 2, "3/3", "++--|+--|+++"}, {"FirstPage", 0, "1/3", "--++|+--|+++"},
      {nullptr, 1, "2/3", "++++|+--|+++"},    {"NextPage", 2, "3/3", "++--|+--|+++"},
      {"PrevPage", 1, "2/3", "++++|+--|+++"},
  };
  for (const auto& step : steps) {
    if (step.action != nullptr)
      Click(window, step.action);
    else
      Slider(window).setValue(step.page);
    EXPECT_EQ(window.CurrentPage(), step.page) << step.title;
    EXPECT_EQ(Slider(window).value(), step.page) << step.title;
    EXPECT_EQ(window.windowTitle(), Title(step.title));
    EXPECT_EQ(ButtonStates(window), step.states) << step.title;
  }
}

// The zoom steps of one window: after the first layout, after a page click (which
// updates the buttons), then after each further button.
struct ZoomStep {
  const char* action;
  double zoom;
  QSize page;
  bool zoomOut;
};

void WalkZoom(int innerHeight, const std::vector<ZoomStep>& steps) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, innerHeight));
  for (const ZoomStep& step : steps) {
    if (step.action != nullptr) Click(window, step.action);
    const std::string where =
        std::to_string(innerHeight) + " " + (step.action ? step.action : "first layout");
    EXPECT_NEAR(window.Zoom(), step.zoom, 1e-4) << where;
    EXPECT_EQ(PageSurface(window).geometry(), QRect(QPoint(15, 15), step.page)) << where;
    EXPECT_EQ(Child<QWidget>(window, "Picture1").size(), step.page + QSize(30, 30)) << where;
    EXPECT_EQ(window.Button("ZoomOut")->isEnabled(), step.zoomOut) << where;
    EXPECT_EQ(window.Button("Zoom100")->isEnabled(), step.zoomOut) << where;
  }
}

TEST(PreviewWindow, ZoomWalkWhereTheWholePageFitsExactly) {
  // Fit is 2; the buttons keep their state from the load (zoom 1.0) until a click.
  WalkZoom(694, {{nullptr, 3.0, {630, 891}, false},
                 {"NextPage", 3.0, {630, 891}, true},
                 {"Zoom100", 2.0, {420, 594}, false},
                 {"ZoomIn", 3.0, {630, 891}, true},
                 {"ZoomOut", 2.0, {420, 594}, false}});
}

TEST(PreviewWindow, ZoomOutStaysReachableJustBelowTheWholePage) {
  // The whole page is 2.0202 but fit rounds to 2, so one more step out is allowed.
  WalkZoom(700, {{nullptr, 3.0202, {634, 897}, false},
                 {"NextPage", 3.0202, {634, 897}, true},
                 {"ZoomOut", 2.0202, {424, 600}, true},
                 {"ZoomOut", 1.0202, {214, 303}, false},
                 {"ZoomIn", 2.0202, {424, 600}, true}});
}

TEST(PreviewWindow, ZoomInGrowsOnceMoreFromBelowFive) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, 1169));
  EXPECT_NEAR(window.Zoom(), 4.5993, 1e-4);
  Click(window, "ZoomIn");
  EXPECT_NEAR(window.Zoom(), 5.5993, 1e-4);
  EXPECT_EQ(PageSurface(window).width(), 1176);
  EXPECT_FALSE(window.Button("ZoomIn")->isEnabled());
  Click(window, "ZoomIn");
  EXPECT_NEAR(window.Zoom(), 5.5993, 1e-4);
}

TEST(PreviewWindow, ShrinkingBelowTheLeastSizeSnapsBack) {
  const struct {
    QSize inner;
    QSize outer;  // the least outer size is 5200 x 7900 twips, 347 x 527 pixels
  } cases[] = {{{200, 200}, {347, 527}}, {{200, 700}, {347, 0}}, {{600, 300}, {0, 527}}};
  for (const auto& c : cases) {
    OpenPreview preview(kThreePages);
    frmPreview& window = preview.window;
    ShowAtInnerSize(window, c.inner);
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize expected(c.outer.width() != 0 ? c.outer.width() : c.inner.width() + frame.width(),
                         c.outer.height() != 0 ? c.outer.height() : c.inner.height() + frame.height());
    EXPECT_EQ(window.frameGeometry().size(), expected) << c.inner.width() << "x" << c.inner.height();
    EXPECT_NEAR(window.Zoom(), (window.height() - 100) / 297.0 + 1, 1e-9);
  }
}

TEST(PreviewWindow, ToolbarOnTopSliderToTheRightEdgeScrollAreaBelow) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(900, 694));
  const QToolBar& toolbar = Child<QToolBar>(window, "tlbPreview");
  EXPECT_EQ(toolbar.geometry(), QRect(0, 0, 900, toolbar.height()));
  const QWidget& scroll = Child<QScrollArea>(window, "SSScroll1");
  EXPECT_EQ(scroll.geometry(), QRect(0, toolbar.height() + 4, 900, 694 - toolbar.height() - 4));
  // The slider takes the width the buttons leave, up to the toolbar's own margin.
  const QRect slider(Slider(window).mapTo(&window, QPoint(0, 0)), Slider(window).size());
  const QRect exit = toolbar.actionGeometry(window.Button("Exit"));
  EXPECT_GT(slider.left(), exit.right());
  EXPECT_GE(slider.right(),
            900 - 1 - toolbar.layout()->contentsMargins().right() - toolbar.contentsMargins().right());
}

TEST(PreviewWindow, KeysWorkThroughTheButtonsAndNotPastThem) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, 694));
  QApplication::setActiveWindow(&window);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;
    double zoom;
  } steps[] = {
      {Qt::Key_PageDown, Qt::NoModifier, 1, 3},  {Qt::Key_End, Qt::NoModifier, 2, 3},
      {Qt::Key_PageDown, Qt::NoModifier, 2, 3},  // disabled on the last page
      {Qt::Key_Home, Qt::NoModifier, 0, 3},      {Qt::Key_PageUp, Qt::NoModifier, 0, 3},
      {Qt::Key_Plus, Qt::ControlModifier, 0, 4}, {Qt::Key_Minus, Qt::ControlModifier, 0, 3},
      {Qt::Key_0, Qt::ControlModifier, 0, 2},    {Qt::Key_Minus, Qt::ControlModifier, 0, 2},  // at fit
  };
  for (const auto& step : steps) {
    QTest::keyClick(&window, step.key, step.modifiers);
    const QString pressed = QKeySequence(step.key | step.modifiers).toString();
    EXPECT_EQ(window.CurrentPage(), step.page) << pressed.toStdString();
    EXPECT_DOUBLE_EQ(window.Zoom(), step.zoom) << pressed.toStdString();
  }
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

TEST(PreviewWindow, AKeyOfADisabledPageButtonLeavesTheViewWhereItWas) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, 694));  // zoom 3: the page is higher than the view
  QApplication::setActiveWindow(&window);
  QScrollBar& vertical = *Child<QScrollArea>(window, "SSScroll1").verticalScrollBar();
  ASSERT_GT(vertical.maximum(), 100);
  const struct {
    const char* to;  // the page button that gets there
    Qt::Key key;
    int page;
  } cases[] = {{"LastPage", Qt::Key_PageDown, 2},
               {"LastPage", Qt::Key_End, 2},
               {"FirstPage", Qt::Key_PageUp, 0},
               {"FirstPage", Qt::Key_Home, 0}};
  for (const auto& c : cases) {
    Click(window, c.to);
    vertical.setValue(100);
    // Wherever the focus is: the page view and the slider scroll by these keys themselves.
    for (QWidget* focus : {static_cast<QWidget*>(&Child<QScrollArea>(window, "SSScroll1")),
                           static_cast<QWidget*>(&Slider(window))}) {
      focus->setFocus();
      QTest::keyClick(focus, c.key);
      const std::string pressed =
          QKeySequence(c.key).toString().toStdString() + " on " + focus->objectName().toStdString();
      EXPECT_EQ(window.CurrentPage(), c.page) << pressed;
      EXPECT_EQ(vertical.value(), 100) << pressed;
      EXPECT_EQ(Slider(window).value(), c.page) << pressed;
    }
  }
}

TEST(PreviewWindow, AtTheLeastSizeTheSliderKeepsAUsableWidth) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(200, 200));  // snaps back to the least size
  const QToolBar& toolbar = Child<QToolBar>(window, "tlbPreview");
  EXPECT_GE(Slider(window).width(), 100);
  EXPECT_TRUE(Slider(window).isVisible());
  // Every button is still on the toolbar, none folded away behind an extension menu.
  for (const char* key : kKeys) {
    const QRect place = toolbar.actionGeometry(window.Button(key));
    EXPECT_TRUE(toolbar.rect().contains(place)) << key;
  }
  const QRect slider(Slider(window).mapTo(&window, QPoint(0, 0)), Slider(window).size());
  EXPECT_LE(slider.right(), window.width() - 1);
}

TEST(PreviewWindow, ALongDocumentShowsItsFirstPageThenItsCount) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838 \\f0\\fs24 ";
  for (int i = 1; i <= 60; ++i) rtf += "Page " + std::to_string(i) + "\\page ";
  rtf += "Last\\par}";
  OpenPreview preview(rtf.c_str());
  frmPreview& window = preview.window;
  EXPECT_EQ(window.PageCount(), 0);  // laid out as far as the first pages
  EXPECT_EQ(window.windowTitle(), Title("1"));
  EXPECT_EQ(ButtonStates(window), "----|+--|+++");
  EXPECT_FALSE(Slider(window).isEnabled());
  ShowAtInnerSize(window, QSize(800, 694));
  for (int i = 0; i < 1000 && window.PageCount() == 0; ++i) test::SettleEvents();
  EXPECT_EQ(window.PageCount(), 61);
  EXPECT_EQ(window.windowTitle(), Title("1/61"));
  EXPECT_EQ(ButtonStates(window).substr(0, 4), "--++");
  EXPECT_TRUE(Slider(window).isEnabled());
  EXPECT_EQ(Slider(window).maximum(), 60);
  Click(window, "LastPage");
  EXPECT_EQ(window.windowTitle(), Title("61/61"));
}

void Wheel(QWidget& target, int angle, Qt::KeyboardModifiers modifiers) {
  const QPointF at(50, 50);
  QWheelEvent event(at, target.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&target, &event);
}

TEST(PreviewWindow, WheelScrollsThePageAndCtrlWheelZooms) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, 694));
  QWidget& viewport = *Child<QScrollArea>(window, "SSScroll1").viewport();
  const QScrollBar& vertical = *Child<QScrollArea>(window, "SSScroll1").verticalScrollBar();
  Wheel(viewport, -120, Qt::NoModifier);
  EXPECT_GT(vertical.value(), 0);
  EXPECT_EQ(window.Zoom(), 3.0);
  Wheel(viewport, 60, Qt::ControlModifier);  // half a notch: not yet
  EXPECT_EQ(window.Zoom(), 3.0);
  Wheel(viewport, 60, Qt::ControlModifier);
  EXPECT_EQ(window.Zoom(), 4.0);
  EXPECT_EQ(vertical.value(), 0);  // a new zoom starts at the top
  Wheel(viewport, -360, Qt::ControlModifier);
  EXPECT_EQ(window.Zoom(), 2.0);  // the third notch found ZoomOut disabled at the whole page
}

bool Black(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }

TEST(PreviewWindow, WhitePageWithBlackTextInALineAndAHatchedFrame) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  ShowAtInnerSize(window, QSize(800, 694));
  const QImage frame = Child<QWidget>(window, "Picture1").grab().toImage();
  ASSERT_EQ(frame.size(), QSize(660, 921));
  const int right = frame.width() - 15, bottom = frame.height() - 15;
  for (int y = 14; y <= bottom; ++y) EXPECT_TRUE(Black(frame, 14, y) && Black(frame, right, y)) << y;
  for (int x = 14; x <= right; ++x) EXPECT_TRUE(Black(frame, x, 14) && Black(frame, x, bottom)) << x;
  // The hatch runs from top left to bottom right.
  int hatch = 0;
  for (int y = 20; y < 200; ++y)
    for (int x = 1; x < 12; ++x)
      if (Black(frame, x, y)) {
        ++hatch;
        EXPECT_TRUE(Black(frame, x + 1, y + 1)) << x << "," << y;
      }
  EXPECT_GT(hatch, 100);
  // The page: white, with the engine's black text on it.
  int white = 0, dark = 0;
  for (int y = 15; y < bottom; ++y)
    for (int x = 15; x < right; ++x) {
      const QColor pixel = frame.pixelColor(x, y);
      white += pixel == QColor(Qt::white);
      dark += pixel.lightness() < 64;
    }
  EXPECT_GT(white, 630 * 891 * 95 / 100);
  EXPECT_GT(dark, 20);
}

TEST(PreviewWindow, ExitTitleBarAndEscapeAllUnloadTheWindow) {
  for (const char* how : {"Exit", "close", "reject"}) {
    OpenPreview preview(kThreePages);
    frmPreview& window = preview.window;
    window.show();
    test::SettleEvents();
    if (std::string(how) == "Exit")
      Click(window, "Exit");
    else if (std::string(how) == "close")
      window.close();
    else
      window.reject();
    EXPECT_FALSE(window.isVisible()) << how;
    window.ShowModal();  // an unloaded window returns at once
    EXPECT_FALSE(window.PassedOnError()) << how;
  }
}

TEST(PreviewWindow, AnErrorFromPrintingClosesTheWindowAndIsKept) {
  OpenPreview preview(kThreePages);
  frmPreview& window = preview.window;
  window.buffer = kThreePages;
  window.show();
  test::SettleEvents();
  Click(window, "Print");  // no default printer where the tests run
  test::SettleEvents();
  EXPECT_FALSE(window.isVisible());
  ASSERT_TRUE(window.PassedOnError());
  try {
    std::rethrow_exception(window.PassedOnError());
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kNoDefaultPrinterError);
  }
}

}  // namespace
}  // namespace quillo
