// Binds the plugin handlers of page 5 to the options dialog's widgets.
#include "plugin_page_binding.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace ticket {

// Passes clicks on the page's buttons to a PluginPage, which calls back through the private view
// overrides to read and change the same widgets. The page holds a reference to this object, so
// `widgets_` must be initialised before `page_`, as the member order ensures. A null widget is
// skipped: its button gets no connection, its setter does nothing, its text reads as empty.
PluginPageBinding::PluginPageBinding(PluginPageWidgets widgets, PreviewTarget& preview,
                                     QObject* parent)
    : QObject(parent),
      widgets_(std::move(widgets)),
      page_(std::make_unique<PluginPage>(static_cast<PluginPageView&>(*this), preview)) {
  if (widgets_.Command1) {
    connect(widgets_.Command1, &QAbstractButton::clicked, this, [this] { page_->ChoosePlugin(); });
  }
  if (widgets_.Command7) {
    connect(widgets_.Command7, &QAbstractButton::clicked, this,
            [this] { page_->ChooseFixedDate(); });
  }
  if (widgets_.Command11) {
    connect(widgets_.Command11, &QAbstractButton::clicked, this, [this] { page_->ClearPlugin(); });
  }
}

PluginPageBinding::~PluginPageBinding() = default;

QWidget* PluginPageBinding::OptionsWindow() { return widgets_.optionsWindow; }

QString PluginPageBinding::PluginPathText() const {
  return widgets_.txtSeiriPlgDir ? widgets_.txtSeiriPlgDir->text() : QString();
}

void PluginPageBinding::SetPluginPathText(const QString& path) {
  if (widgets_.txtSeiriPlgDir) widgets_.txtSeiriPlgDir->setText(path);
}

void PluginPageBinding::SetPropertyLines(const QStringList& lines) {
  if (!widgets_.List1) return;
  // addItems appends, so the old lines go first; an empty list just leaves List1 empty.
  widgets_.List1->clear();
  widgets_.List1->addItems(lines);
}

QWidget* PluginPageBinding::PluginCommentBox() { return widgets_.txtPlginComment; }

void PluginPageBinding::ClearPluginComment() {
  if (widgets_.txtPlginComment) widgets_.txtPlginComment->clear();
}

// The date leaves as a signal, since the widgets held here include no label for it.
void PluginPageBinding::SetFixedDateText(const QString& text) { emit FixedDateChosen(text); }

QString PluginPageBinding::Rz3FileDlg(const QString& filter, const QString& title) {
  // Calling an empty std::function would throw; the empty path reads as no file chosen.
  if (!widgets_.fileDialog) return QString();
  return widgets_.fileDialog(widgets_.optionsWindow, 0, filter, QString(), title);
}

}  // namespace ticket
