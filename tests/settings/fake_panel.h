// A panel that records what the settings push to it.
#pragma once

#include <QStringList>
#include <optional>

#include "settings/set_prop.h"

namespace settings_test {

struct FakePanel : settings::PanelAppearancePort {
  void SetProp(const settings::Options& options) override {
    applied = options;
    calls << QStringLiteral("SetProp");
  }
  qint16 SelectedBacklight() const override { return backlight; }
  void Option4_Click(qint16 state) override { calls << QStringLiteral("backlight %1").arg(state); }

  qint16 backlight = 0;
  QStringList calls;
  std::optional<settings::Options> applied;  // the options of the last SetProp
};

}  // namespace settings_test
