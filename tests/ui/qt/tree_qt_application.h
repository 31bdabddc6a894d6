// The one QApplication of the Qt tests, made by whichever test needs it first, what a user's
// keyboard and mouse deliver to a tree, the turns that add an expansion's nodes, and a watcher
// that reads and dismisses message boxes.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "ui/qt/folder_tree_widget.h"

namespace lumaveil::testing {

// It lives until the process ends: destroying it among the exit-time destructors runs Qt's
// post routines after some of Qt's own globals are gone, which crashes.
inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "ui_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// The node under `key`, as the tree shows it; null when it shows none.
inline QTreeWidgetItem* ItemOf(QTreeWidget& tree, const std::string& key) {
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    if (qt::QtTreeView::KeyOf(*it) == key) return *it;
  }
  return nullptr;
}

inline void PressKey(QTreeWidget& tree, QTreeWidgetItem* item, Qt::Key key) {
  tree.setCurrentItem(item);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&tree, &press);
}

// A click on `item`, or a double click when `twice`.
inline void Click(QTreeWidget& tree, QTreeWidgetItem* item, bool twice = false) {
  const QPointF at = tree.visualItemRect(item).center();
  auto send = [&](QEvent::Type type) {
    QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &event);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  if (twice) {
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
  }
}

// Whether the tree shows, by its busy cursor, that its expansions still add nodes.
inline bool TreeBusy(const QWidget& tree) { return tree.cursor().shape() == Qt::BusyCursor; }

// Runs the window's events until the tree's expansions have added all their nodes.
inline void FinishExpanding(const QWidget& tree) {
  while (TreeBusy(tree)) QApplication::processEvents();
}

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  bool visible = false;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Reads and closes every message box that opens while it lives, answering with its default
// button (OK where it has none). Boxes are modal: each is found from a zero-delay timer that
// runs inside the box's own event loop.
class MessageBoxWatcher : public QObject {
 public:
  MessageBoxWatcher() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Dismiss(); });
    timer_.start();
  }
  const std::vector<SeenBox>& Seen() const { return seen_; }

 private:
  void Dismiss() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const QMessageBox::StandardButton answer =
        box->defaultButton() != nullptr ? box->standardButton(box->defaultButton())
                                        : QMessageBox::Ok;
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                     box->windowModality(), box->isVisible(),
                     box->defaultButton() != nullptr ? answer : QMessageBox::NoButton});
    box->done(answer);
  }
  QTimer timer_;
  std::vector<SeenBox> seen_;
};

}  // namespace lumaveil::testing
