// The backlight states OFF, ON1 and ON2: the built-in pictures imgRes(0..2) and the action that
// puts a state's picture behind the panel and its colour on the ticket-number labels.
#pragma once

#include <QImage>
#include <array>
#include <functional>

#include "platform/color_ref.h"

namespace lighting {

inline constexpr int kBacklightStates = 3;

// The panel-picture settings as Option4_Click reads them at the moment of a switch.
struct PanelPictureSettings {
  int assign = 0;                              // 0 automatic, 1 individual, −1 neither chosen
  std::array<int, kBacklightStates> source{};  // 0 built-in, 1 user picture, −1 neither
  std::array<QString, kBacklightStates> file;
  std::array<platform::ColorRef, kBacklightStates> labelColor{};  // SeiriNumColor
};

// The panel window as the backlight changes it.
class BacklightTarget {
 public:
  virtual ~BacklightTarget() = default;
  virtual void SetPanelPicture(const QImage& picture) = 0;
  virtual void SetLabelColor(platform::ColorRef colorRef) = 0;
  // The picture error message: stop icon, title "エラー".
  virtual void ShowPictureError(const QString& text) = 0;
};

class Backlight {
 public:
  Backlight(BacklightTarget& target, std::function<PanelPictureSettings()> settings)
      : target_(target), settings_(std::move(settings)) {}

  // The built-in picture holders; SetPanelDefaults fills them.
  std::array<QImage, kBacklightStates> imgRes;

  // Picture and label colour of `state` (0 OFF, 1 ON1, 2 ON2). A user picture whose file is gone
  // keeps the picture shown, without a message; one that fails to load shows the message, and
  // the labels take the state's colour either way.
  void Option4_Click(qint16 state);

 private:
  BacklightTarget& target_;
  std::function<PanelPictureSettings()> settings_;
};

}  // namespace lighting
