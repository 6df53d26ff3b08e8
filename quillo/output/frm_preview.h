// frmPreview, the print preview window: one page of an engine window's document at a time
// on a white page surface in a hatched frame, with page buttons and a page slider, zoom,
// print, PDF export and exit on its toolbar.
//
// The engine window must exist for the window's whole life. The constructor loads the
// window (switching the engine window to preview mode); ShowModal shows it, maximised, and
// returns when it has been closed; closing unloads it. An error that a handler does not
// handle itself (printing and PDF export pass theirs on) closes the window and is kept:
// Qt's event handlers cannot pass exceptions on, so the caller raises it after ShowModal.
#pragma once

#include <QDialog>
#include <cstdint>
#include <exception>
#include <string>

class QAction;
class QPainter;
class QScrollArea;
class QScrollBar;
class QToolBar;
class QKeyEvent;
class QWheelEvent;

namespace quillo {

class PageFrame;
class PageSurface;

class frmPreview final : public QDialog {
 public:
  explicit frmPreview(int32_t engineWindow, QWidget* parent = nullptr);
  ~frmPreview() override;
  frmPreview(const frmPreview&) = delete;
  frmPreview& operator=(const frmPreview&) = delete;

  // The RTF text shown (Windows-1250); the Print button prints it.
  std::string buffer;

  // Shows the window modally until it is closed; returns at once when it has been unloaded.
  void ShowModal();
  // The first error a handler passed on, or none.
  std::exception_ptr PassedOnError() const { return m_PassedOn; }

  int16_t CurrentPage() const { return m_CurrentPage; }
  int32_t PageCount() const { return m_PageCount; }
  double Zoom() const { return m_Zoom; }
  // The toolbar button of a key ("FirstPage" ... "Exit").
  QAction* Button(const char* key) const;

  // Escape and the like: what Exit does.
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateButtons();
  void Load();
  void Resize();
  void SnapToMinimumSize();
  void LayOutControls();
  void ApplyZoom();
  void PaintPage(QPainter& painter);
  void UpdateControls();
  void UpdatePageControls();
  void LayOutRest();
  void PageSlideChanged();
  void ButtonClick(QAction& button);
  void RunButton(const std::string& key);
  void ShowPage(int32_t page);
  bool WheelZoom(const QWheelEvent& event);
  bool KeyOfDisabledButton(const QKeyEvent& event) const;
  void Unload();
  void LeavePreviewMode();

  // Runs a handler; an error escaping it closes the window and is kept for the caller.
  template <typename Handler>
  void Handle(Handler&& handler);

  int32_t m_Window;
  int16_t m_CurrentPage = 0;
  int32_t m_PageCount = 0;
  double m_Zoom = 1.0;
  bool m_InResize = false;
  bool m_Loaded = false;
  bool m_LayingOut = false;  // the engine lays out the pages after the first
  int m_WheelAngle = 0;
  std::exception_ptr m_PassedOn;

  QToolBar* tlbPreview = nullptr;
  QScrollBar* hscPageSlide = nullptr;
  QScrollArea* SSScroll1 = nullptr;
  PageFrame* Picture1 = nullptr;
  PageSurface* Picture2 = nullptr;
};

}  // namespace quillo
