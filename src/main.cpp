// The simulator's entry point: the panel window's load is the program's start.
#include <QApplication>

#include "controls/digit/m_degit.h"
#include "panel/app_icon.h"
#include "panel/panel_window.h"
#include "panel/simulator.h"
#include "platform/event_clock.h"
#include "sound/mci.h"
#include "sound/snd_api.h"
#include "zod4ori/zod4ori.h"

namespace {

// The sound player's four channels as the windows use them.
class SoundPlayer final : public panel::SoundPlayerPort {
 public:
  explicit SoundPlayer(sound::SndAPI& player) : player_(player) {}
  void SndPlay(const QString& file, const QString& alias, qint16 sync, qint16 waitMs) override {
    player_.SndPlay(file, alias, sync, waitMs);
  }
  void SndCloseAll() override { player_.SndCloseAll(); }

 private:
  sound::SndAPI& player_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(panel::ApplicationIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("srm-84"));
  // Closing the control panel asks first; the quit sequence ends the program itself.
  QApplication::setQuitOnLastWindowClosed(false);
  // Every digit cell opens the resource library's format dialog.
  digit::SetFormatDialog(&ZoD4Ori::Call_dlg100);

  sound::GstMci mci;
  // While a synchronous sound plays, windows repaint; input waits until it has ended.
  mci.SetWaitHook([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  sound::SndAPI player(mci, panel::ModelName(), platform::DefaultEventClock());
  SoundPlayer soundPlayer(player);

  panel::Simulator simulator;
  simulator.SetSoundPlayer(&soundPlayer);
  simulator.Start();
  return QApplication::exec();
}
