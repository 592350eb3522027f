// Page 5's plugin handlers bound to the options dialog's own widgets: the "..." button, the date
// button and loading the saved plugin, over the view that SetPlgin works on.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "plugin_page.h"
#include "zod4ori/rz3_dialogs.h"

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace ticket {

// The controls of page 5 as the options dialog builds them, and how it opens its file dialog.
struct PluginPageWidgets {
  QWidget* optionsWindow = nullptr;
  QLineEdit* txtSeiriPlgDir = nullptr;
  QListWidget* List1 = nullptr;
  QPlainTextEdit* txtPlginComment = nullptr;
  QAbstractButton* Command1 = nullptr;   // the plugin "..." button
  QAbstractButton* Command7 = nullptr;   // "日付選択..."
  QAbstractButton* Command11 = nullptr;  // the plugin clear button
  // The resource library's file dialog: owner, mode, filter, initial name, title.
  std::function<QString(QWidget* owner, qint32 mode, const QString& filter,
                        const QString& initialName, const QString& title)>
      fileDialog = ZoD4Ori::Rz3FileDlg;
};

class PluginPageBinding : public QObject, private PluginPageView {
  Q_OBJECT
 public:
  // Connects Command1 and Command7; `preview` is the control panel's preview.
  PluginPageBinding(PluginPageWidgets widgets, PreviewTarget& preview, QObject* parent = nullptr);
  ~PluginPageBinding() override;

  // SetPlgin with the saved path, as loading the settings does; the result is not used there.
  qint32 SetPlgin(const QString& path) { return page_->SetPlgin(path); }
  PluginPage& page() { return *page_; }

 signals:
  // "日付選択..." gave a date, "yyyy/mm/dd", for SeiriFixedDate (Label10).
  void FixedDateChosen(const QString& date);

 private:
  QWidget* OptionsWindow() override;
  QString PluginPathText() const override;
  void SetPluginPathText(const QString& path) override;
  void SetPropertyLines(const QStringList& lines) override;
  QWidget* PluginCommentBox() override;
  void ClearPluginComment() override;
  void SetFixedDateText(const QString& text) override;
  QString Rz3FileDlg(const QString& filter, const QString& title) override;

  PluginPageWidgets widgets_;
  std::unique_ptr<PluginPage> page_;
};

}  // namespace ticket
