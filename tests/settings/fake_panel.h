// A panel that records what the settings push to it.
#pragma once

#include <QStringList>

#include "settings/set_prop.h"

namespace settings_test {

struct FakePanel : settings::PanelAppearancePort {
  void SetSeiriNumVisible(bool v) override {
    visible = v;
    calls << QStringLiteral("visible");
  }
  void SeirikenNumSet(qint16 s, qint16 z) override {
    style = s;
    zero = z;
    calls << QStringLiteral("numbers");
  }
  void SetSeiriNumForeColor(settings::ColorRef c) override {
    labelColor = c;
    calls << QStringLiteral("labelColor");
  }
  void SetDegitColors(settings::ColorRef b, settings::ColorRef u, settings::ColorRef l) override {
    back = b;
    unlit = u;
    lit = l;
    calls << QStringLiteral("digits");
  }
  void SetChimeiColors(settings::ColorRef b, settings::ColorRef f) override {
    chimeiBack = b;
    chimeiFore = f;
    calls << QStringLiteral("chimeiColors");
  }
  void SetChimeiFont(qint16 m, bool b) override {
    fontMode = m;
    bold = b;
    calls << QStringLiteral("chimeiFont");
  }
  qint16 SelectedBacklight() const override { return backlight; }
  void Option4_Click(qint16 state) override { calls << QStringLiteral("backlight %1").arg(state); }

  qint16 backlight = 0;
  QStringList calls;
  bool visible = false;
  qint16 style = -9, zero = -9, fontMode = -9;
  bool bold = false;
  settings::ColorRef labelColor = 1, back = 1, unlit = 1, lit = 1, chimeiBack = 1, chimeiFore = 1;
};

}  // namespace settings_test
