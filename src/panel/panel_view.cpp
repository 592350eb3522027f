// The panel window's zoom, full screen and the control panel's visibility, from the menu and keys.
#include "panel_view.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "panel_window.h"
#include "platform/key_value_file.h"

namespace panel {
namespace {

// Keeps the panel window's zoom and full-screen choice in choice_ and brings it to the window and
// to the key-value file. Menu items and shortcuts end in the same methods, which change choice_,
// then call Apply to lay out the window and Save to store the choice. Restore goes the other way,
// from file to window, and saves nothing. The event filter on the window opens the menu and passes
// keys the window has not taken to the control panel's shortcuts.
const QString kZoomKey = QStringLiteral("PanelZoom");
const QString kFullScreenKey = QStringLiteral("FullScreen");
const QString kScreenKey = QStringLiteral("FullScreenScreen");
const QString kFitValue = QStringLiteral("fit");

// Three significant digits without trailing zeros: 1.0 becomes "1" and 1.5 stays "1.5". The file's
// texts are both written and recognised through this function.
QString ZoomText(qreal zoom) { return QString::number(zoom, 'g', 3); }

void Report(const QString& text) {
  std::fprintf(stderr, "SRM-84: %s\n", text.toUtf8().constData());
}

}  // namespace

// Each key is judged by itself: a bad value adds a message and leaves its field as initialised,
// while the other keys still count.
PanelViewChoice ReadPanelViewChoice(const platform::KeyValueFile& file, QString* problem) {
  PanelViewChoice choice;
  QStringList problems;
  const QString zoom = file.Value(kZoomKey, QStringLiteral("1"));
  if (zoom == kFitValue) {
    choice.fitToScreen = true;
  } else {
    // Compares texts, not numbers, so "2" is found but "2.0" is reported as a problem.
    const auto step = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                   [&zoom](qreal z) { return ZoomText(z) == zoom; });
    if (step != kZoomSteps.end()) {
      choice.zoom = *step;
    } else {
      problems << QStringLiteral("PanelZoom は 1, 1.5, 2, 3, fit のどれかです（'%1'）").arg(zoom);
    }
  }
  const QString fullScreen = file.Value(kFullScreenKey, QStringLiteral("0"));
  if (fullScreen == QLatin1String("1")) {
    choice.fullScreen = true;
  } else if (fullScreen != QLatin1String("0")) {
    problems << QStringLiteral("FullScreen は 0 か 1 です（'%1'）").arg(fullScreen);
  }
  choice.screenName = file.Value(kScreenKey);
  // Written even when nothing is wrong, so the caller can test for an empty string.
  if (problem != nullptr) *problem = problems.join(QStringLiteral("、"));
  return choice;
}

void WritePanelViewChoice(const PanelViewChoice& choice, platform::KeyValueFile& file) {
  // "fit" takes the place of the number, so the last fixed zoom is not stored along with it.
  file.SetValue(kZoomKey, choice.fitToScreen ? kFitValue : ZoomText(choice.zoom));
  file.SetValue(kFullScreenKey, choice.fullScreen ? QStringLiteral("1") : QStringLiteral("0"));
  if (choice.screenName.isEmpty()) {
    file.Remove(kScreenKey);
  } else {
    file.SetValue(kScreenKey, choice.screenName);
  }
}

qreal FitZoom(QSize area) {
  if (area.isEmpty()) return 1.0;
  // The smaller ratio lets the whole panel fit: an area twice as wide and three times as high as
  // the panel gives 2. The result need not be one of kZoomSteps and can be below 1.
  return std::min(qreal(area.width()) / kPanelSize.width(),
                  qreal(area.height()) / kPanelSize.height());
}

PanelView::PanelView(PanelWindow& window, QWidget& controlPanel, QString keyValueFilePath)
    : window_(window), controlPanel_(&controlPanel), path_(std::move(keyValueFilePath)) {
  window_.installEventFilter(this);
  // The keys of the panel window, each the same as its menu item.
  const auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &window_);
    // Works wherever the focus is inside the panel window, not just on one widget.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
  };
  bind(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { SetZoom(1.0); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { SetZoom(2.0); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_3), [this] { SetZoom(3.0); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomStep(1); });
  // On many keyboards plus is the shifted equals key, so this one works without Shift.
  bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomStep(1); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomStep(-1); });
  bind(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { FitToScreen(); });
  bind(QKeySequence(Qt::Key_F11), [this] { ToggleFullScreen(); });
  // Outside full screen the shortcut still takes the key but changes nothing.
  bind(QKeySequence(Qt::Key_Escape), [this] {
    if (choice_.fullScreen) LeaveFullScreen();
  });
  bind(QKeySequence(Qt::CTRL | Qt::Key_H), [this] { ToggleControlPanel(); });
}

PanelView::~PanelView() = default;

void PanelView::Restore() {
  if (path_.isEmpty()) return;
  platform::FileError error;
  const std::optional<platform::KeyValueFile> file = platform::KeyValueFile::Read(path_, &error);
  // An unreadable file leaves choice_ and the window as they are. A readable one with bad values
  // is still applied below, after the report.
  if (!file) {
    Report(error.ToText());
    return;
  }
  QString problem;
  choice_ = ReadPanelViewChoice(*file, &problem);
  if (!problem.isEmpty()) Report(path_ + QStringLiteral(": ") + problem);
  Apply();
}

void PanelView::SetZoom(qreal zoom) {
  choice_.zoom = zoom;
  // A fixed zoom ends both other modes; screenName is left as it was.
  choice_.fitToScreen = false;
  choice_.fullScreen = false;
  Apply();
  Save();
}

void PanelView::FitToScreen() {
  choice_.fitToScreen = true;
  choice_.fullScreen = false;
  Apply();
  Save();
}

void PanelView::ZoomStep(int direction) {
  // When fitted, the steps start from the zoom really shown: from 1.7 a step up gives 2 and a step
  // down 1.5.
  const qreal now = choice_.fitToScreen ? window_.Zoom() : choice_.zoom;
  qreal next = now;
  if (direction > 0) {
    // Finds the first larger step, and the reverse search below the nearest smaller one; both need
    // kZoomSteps in ascending order. The 1e-9 margin keeps a zoom that differs from a step only by
    // rounding from finding that same step.
    const auto larger = std::find_if(kZoomSteps.begin(), kZoomSteps.end(),
                                     [now](qreal z) { return z > now + 1e-9; });
    if (larger != kZoomSteps.end()) next = *larger;
  } else {
    const auto smaller = std::find_if(kZoomSteps.rbegin(), kZoomSteps.rend(),
                                      [now](qreal z) { return z < now - 1e-9; });
    if (smaller != kZoomSteps.rend()) next = *smaller;
  }
  // Also called when there is no further step and next equals now, so the key still leaves full
  // screen.
  SetZoom(next);
}

void PanelView::ShowFullScreen(QScreen* screen) {
  if (screen == nullptr) screen = WindowScreen();
  choice_.fullScreen = true;
  // The name is kept rather than the pointer, so the choice can go into the file; ChosenScreen
  // looks the screen up again.
  choice_.screenName = screen != nullptr ? screen->name() : QString();
  Apply();
  Save();
}

void PanelView::LeaveFullScreen() {
  // fitToScreen and zoom are untouched by full screen, so Apply returns to the size chosen before.
  choice_.fullScreen = false;
  Apply();
  Save();
}

void PanelView::ToggleFullScreen() {
  if (choice_.fullScreen) {
    LeaveFullScreen();
  } else {
    ShowFullScreen(nullptr);
  }
}

void PanelView::ToggleControlPanel() {
  if (controlPanel_ == nullptr) return;
  if (controlPanel_->isVisible()) {
    controlPanel_->hide();
    // The panel window takes the keys while the control panel is away.
    window_.activateWindow();
  } else {
    controlPanel_->show();
    controlPanel_->raise();
  }
}

QScreen* PanelView::WindowScreen() const {
  QScreen* screen = window_.screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QScreen* PanelView::ChosenScreen() const {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == choice_.screenName) return screen;
  }
  return WindowScreen();  // a screen that is gone: the window's own
}

void PanelView::Apply() {
  if (choice_.fullScreen) {
    QScreen* screen = ChosenScreen();
    if (screen == nullptr) return;
    // Full screen uses the whole screen; the fitted window further down uses availableGeometry,
    // which leaves out taskbars and the like.
    const QRect area = screen->geometry();
    window_.SetFullScreenArea(area.size());
    window_.SetZoom(FitZoom(area.size()));
    // The handle is null until the native window has been created. Screen and position are set
    // before the full-screen state, because the window fills the screen it is on.
    if (window_.windowHandle() != nullptr) window_.windowHandle()->setScreen(screen);
    window_.move(area.topLeft());
    window_.setWindowState(window_.windowState() | Qt::WindowFullScreen);
    return;
  }
  if (window_.windowState() & Qt::WindowFullScreen) {
    // Clears the full-screen bit alone, so other window states are kept.
    window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
  }
  window_.SetFullScreenArea(QSize());
  QScreen* screen = WindowScreen();
  window_.SetZoom(choice_.fitToScreen && screen != nullptr
                      ? FitZoom(screen->availableGeometry().size())
                      : choice_.zoom);
  KeepOnScreen();
}

void PanelView::KeepOnScreen() {
  // A larger window keeps its top-left where it can, and moves back onto its screen where it
  // would leave it.
  const QScreen* screen = WindowScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window_.frameGeometry();
  QPoint place = frame.topLeft();
  // QRect::right() is left + width - 1, hence the + 1. On an area from 0 to 1919 a 600 wide frame
  // at 1500 moves to 1320. max comes last, so a frame wider than the area keeps its left edge
  // visible; y follows the same rule with the top edge.
  place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
  place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
  if (place != frame.topLeft()) window_.move(window_.pos() + (place - frame.topLeft()));
}

void PanelView::Save() const {
  if (path_.isEmpty()) return;
  platform::FileError error;
  // Read afresh at each save, and only the view's own keys are changed, so the other entries in
  // the file are kept.
  std::optional<platform::KeyValueFile> file = platform::KeyValueFile::Read(path_, &error);
  // A file that cannot be read is left as it is, not overwritten.
  if (!file) {
    Report(error.ToText());
    return;
  }
  WritePanelViewChoice(choice_, *file);
  if (!file->Write(path_, &error)) Report(error.ToText());
}

// Built anew for each opening, so check marks and items match the state of that moment; the caller
// owns the menu.
std::unique_ptr<QMenu> PanelView::BuildMenu() {
  auto menu = std::make_unique<QMenu>(&window_);
  const bool windowed = !choice_.fullScreen;
  for (const qreal zoom : kZoomSteps) {
    QAction* action =
        menu->addAction(QStringLiteral("×%1").arg(ZoomText(zoom)), [this, zoom] { SetZoom(zoom); });
    action->setCheckable(true);
    // Exact comparison is enough, as the menu and ReadPanelViewChoice both store the step's own
    // value unchanged.
    action->setChecked(windowed && !choice_.fitToScreen && choice_.zoom == zoom);
    // 1.5 must stay out, since int(1.5) is 1 and would show the key of ×1; for 2.0 the sum gives
    // Key_2.
    if (zoom == 1.0 || zoom == 2.0 || zoom == 3.0) {
      action->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + int(zoom))));
    }
  }
  QAction* fit = menu->addAction(QStringLiteral("画面に合わせる"), [this] { FitToScreen(); });
  fit->setCheckable(true);
  fit->setChecked(windowed && choice_.fitToScreen);
  fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  menu->addSeparator();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() > 1) {
    QMenu* screenMenu = menu->addMenu(QStringLiteral("全画面表示"));
    for (QScreen* screen : screens) {
      const QString text = QStringLiteral("%1（%2 × %3）")
                               .arg(screen->name())
                               .arg(screen->geometry().width())
                               .arg(screen->geometry().height());
      QAction* action = screenMenu->addAction(text, [this, screen] { ShowFullScreen(screen); });
      action->setCheckable(true);
      action->setChecked(choice_.fullScreen && ChosenScreen() == screen);
    }
  } else {
    QAction* action = menu->addAction(QStringLiteral("全画面表示"), [this] { ToggleFullScreen(); });
    action->setCheckable(true);
    action->setChecked(choice_.fullScreen);
    action->setShortcut(QKeySequence(Qt::Key_F11));
  }
  if (choice_.fullScreen) {
    menu->addAction(QStringLiteral("全画面表示を終了"), [this] { LeaveFullScreen(); })
        ->setShortcut(QKeySequence(Qt::Key_Escape));
  }
  menu->addSeparator();
  const bool controlPanelShown = controlPanel_ != nullptr && controlPanel_->isVisible();
  menu->addAction(
          controlPanelShown ? QStringLiteral("操作盤を隠す") : QStringLiteral("操作盤を表示"),
          [this] { ToggleControlPanel(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  // The keys are shown beside the items; they work from the window itself, not from the menu.
  for (QAction* action : menu->actions()) action->setShortcutContext(Qt::WidgetShortcut);
  return menu;
}

bool PanelView::ForwardToControlPanel(const QKeyEvent& event) {
  // A key the panel window does not take itself is the control panel's, as if pressed there:
  // so every key works while the control panel is hidden or behind.
  if (controlPanel_ == nullptr) return false;
  // Includes the modifiers, so Ctrl+1 does not match a shortcut on plain 1.
  const QKeySequence pressed(event.keyCombination());
  for (QShortcut* shortcut : controlPanel_->findChildren<QShortcut*>()) {
    if (shortcut->isEnabled() && shortcut->keys().contains(pressed)) {
      // Emitting the signal directly runs the connected action without the control panel having
      // focus or being visible. The first enabled match wins; a disabled shortcut is passed over.
      emit shortcut->activated();
      return true;
    }
  }
  return false;
}

bool PanelView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ContextMenu) {
    const std::unique_ptr<QMenu> menu = BuildMenu();
    // exec returns only when the menu has closed, so the menu outlives the action chosen from it.
    menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  // Qt tries the window's own shortcuts before it delivers a KeyPress, so the keys bound in the
  // constructor take precedence over the control panel's. Returning true keeps a forwarded key
  // from being handled a second time.
  if (event->type() == QEvent::KeyPress && ForwardToControlPanel(*static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace panel
