// frmOption, the options dialog: the six pages whose controls hold every setting while the program
// runs, their enabling rules, the choosers, and putting the settings file's option records into the
// controls and back.
#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>
#include <array>
#include <functional>
#include <optional>

#include "settings/options.h"
#include "settings/set_prop.h"
#include "settings/settings_file.h"
#include "zod4ori/rz3_dialogs.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace digit {
class M_Degit;
}

namespace settings {

class ColorButton;

// The dialogs and the desktop the options dialog calls on; tests put fakes here.
struct OptionChoosers {
  std::function<QString(QWidget* owner, const QString& prompt)> folder = ZoD4Ori::Rz3FolderDlg;
  std::function<QString(QWidget* owner, qint32 flags, const QString& filter,
                        const QString& initialName, const QString& title)>
      file = ZoD4Ori::Rz3FileDlg;
  std::function<qint32(QWidget* owner, platform::ColorRef& color,
                       ZoD4Ori::CustomColorBlock& custom)>
      color = ZoD4Ori::Rz3ChooseColor;
  // Shows an existing folder in the desktop's file manager.
  std::function<void(const QString& folder)> showFolder = ShowFolderInFileManager;
  // The message "OK" shows for a text the settings file cannot hold.
  std::function<void(QWidget* owner, const QString& text)> showMessage = ShowOptionMessage;

  static void ShowOptionMessage(QWidget* owner, const QString& text);

  static void ShowFolderInFileManager(const QString& folder);
};

// What the ticket engineer's page-5 handlers work on.
struct TicketPageWidgets {
  QLineEdit* txtSeiriPlgDir;
  QListWidget* List1;
  QPlainTextEdit* txtPlginComment;
  QLabel* Label10;
  QPushButton* Command1;
  QPushButton* Command7;
  QPushButton* Command11;
};

// Only an existing folder is shown; any other text, a program's name included, does nothing.
bool OpenFolderIfExists(const QString& text, const std::function<void(const QString&)>& show);

class FrmOption : public QDialog {
  Q_OBJECT

 public:
  // Creates the dialog hidden and runs its creation steps; `today` gives the fixed ticket date.
  explicit FrmOption(OptionChoosers choosers = {}, const QDate& today = QDate::currentDate(),
                     QWidget* parent = nullptr);
  ~FrmOption() override;

  // The settings as the controls hold them now.
  const Options& options() const { return controls_.options; }
  // The live settings record: the controls show it each time the dialog opens, and "OK" puts the
  // controls back into it before applying it to the panel. `custColors` is the colour chooser's
  // kept block.
  void BindRecord(Options& live, CustColorBlock& custColors) {
    live_ = &live;
    custColors_ = &custColors;
  }

  // The panel that "OK" and the restored settings apply to; null until the windows exist.
  void SetPanel(PanelAppearancePort* panel) { panel_ = panel; }
  TicketPageWidgets TicketPage() const;
  // The fixed ticket date as page 5 shows it ("yyyy/mm/dd").
  void SetSeiriFixedDate(const QString& date);

  // The model's panel defaults on this dialog: ticket numbers on and their three colours.
  void ApplyPanelDefaults();

  // The colour chooser's custom colours, kept across runs by the settings file.
  CustColorBlock& CustColors() { return *custColors_; }

  // The record into the controls, field by field in the file's order, each running its reactions.
  void SetOptionInfo(const Options& options);
  // The controls into the record.
  void GetOptionInfo(Options& options) const;

  // The first text the settings file cannot hold as it is, as "OK" reports it with its field's
  // caption; nothing when every text fits.
  std::optional<QString> UnfitText() const;

  // Shows the dialog modally until "OK", with the bound record in its controls.
  void ShowModal();

  // The page in front, 0 to 5.
  int CurrentPage() const;
  QImage PreviewImage() const;

 public slots:
  void reject() override;  // Escape does not close: "OK" is the only way out

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // `page`, its layouts and those on it held until the dialog is first polished.
  QWidget* LaidOutLater(QWidget* page);
  QWidget* BuildPage0();
  QWidget* BuildPage1();
  QWidget* BuildPage2();
  QWidget* BuildPage3();
  QWidget* BuildPage4();
  QWidget* BuildPage5();
  QWidget* BuildStepPanel();
  QWidget* BuildTapePanel();
  QWidget* SoundRow(int index);
  void ReadControls();
  // The controls of the settings, by their names in the field table.
  QWidget* Control(const QString& name) const;
  void ConnectSettings();
  void RunEnablingRules();
  void UpdatePreview();
  void ChooseColor(ColorButton* button);
  void ChooseFile(QLineEdit* target, const QString& filter, const QString& title);
  void OnOk();

  OptionChoosers choosers_;
  PanelAppearancePort* panel_ = nullptr;
  // The controls' values as a record of the file's fields (its options part is what they show).
  SettingsFile controls_;
  Options* live_ = nullptr;
  CustColorBlock ownCustColors_{};
  CustColorBlock* custColors_ = &ownCustColors_;
  QHash<QString, QWidget*> controlsByName_;

  QButtonGroup* pageButtons_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QList<QLayout*> layoutsLaterPending_;

  std::array<QLineEdit*, 2> Text2_{};
  QCheckBox* Check1_ = nullptr;
  QGroupBox* seiriNumGroup_ = nullptr;
  std::array<ColorButton*, 3> Command5_{};
  QComboBox* Combo2_ = nullptr;
  QCheckBox* Check2_ = nullptr;
  std::array<QRadioButton*, 8> Option3_{};
  QButtonGroup* panelAssignGroup_ = nullptr;
  std::array<QButtonGroup*, 3> panelSourceGroups_{};
  std::array<QGroupBox*, 3> pictureGroups_{};
  std::array<QLineEdit*, 3> txtSelectPanel_{};

  std::array<ColorButton*, 3> Command8_{};
  digit::M_Degit* M_Degit1_ = nullptr;
  std::array<QCheckBox*, 5> Check3_{};
  std::array<QComboBox*, 5> Combo4_{};

  std::array<ColorButton*, 2> Command9_{};
  QComboBox* Combo3_ = nullptr;
  QCheckBox* Check4_ = nullptr;

  std::array<QLineEdit*, 11> txtSelectSound_{};  // no index 2
  QButtonGroup* soundPanelButtons_ = nullptr;
  QStackedWidget* soundPanels_ = nullptr;
  std::array<QRadioButton*, 2> Option6_{};
  std::array<QRadioButton*, 4> Option2_{};
  std::array<QRadioButton*, 2> Option7_{};
  QButtonGroup* stepSyncGroup_ = nullptr;
  QButtonGroup* stepSourceGroup_ = nullptr;
  QButtonGroup* tapeSyncGroup_ = nullptr;
  QButtonGroup* tapeSourceGroup_ = nullptr;
  QComboBox* Combo1_ = nullptr;

  QCheckBox* chkUseSeiriPrev_ = nullptr;
  QGroupBox* pluginGroup_ = nullptr;
  QGroupBox* dateGroup_ = nullptr;
  QLineEdit* txtSeiriPlgDir_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command11_ = nullptr;
  QListWidget* List1_ = nullptr;
  QPlainTextEdit* txtPlginComment_ = nullptr;
  std::array<QRadioButton*, 3> Option4_{};
  QButtonGroup* dateModeGroup_ = nullptr;
  QLabel* Label10_ = nullptr;
  QPushButton* Command7_ = nullptr;
};

// The numbering-style list's entry texts, index 0 to 11.
QStringList SeiriNumStyleItems();

}  // namespace settings
