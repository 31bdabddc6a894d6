#include "ui/qt/folder_tree_widget.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "ui/common/expansion_turns.h"

namespace lumaveil::qt {

class FolderTreeWidget::CallbackPathBox : public tree::PathBox {
 public:
  explicit CallbackPathBox(PathBoxSetter setter) : setter_(std::move(setter)) {}
  void SetText(const std::string& text) override { setter_(QString::fromStdString(text)); }

 private:
  PathBoxSetter setter_;
};

FolderTreeWidget::FolderTreeWidget(fs::FolderBrowser& file_system, PathBoxSetter set_path_box,
                                   Clicks clicks, QWidget* parent)
    : QTreeWidget(parent),
      images_(CreateMainImageList()),
      view_(std::make_unique<QtTreeView>(*this, images_)),
      path_box_(std::make_unique<CallbackPathBox>(std::move(set_path_box))),
      error_box_(this),
      handlers_(std::make_unique<tree::FolderTree>(file_system, *view_, *path_box_, error_box_)) {
  setHeaderHidden(true);
  setColumnCount(1);
  setIconSize(QSize(16, 16));
  setUniformRowHeights(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);

  // The timer fires once the events that wait have been handled: input and repaints go
  // between the turns.
  connect(&turns_, &QTimer::timeout, this, &FolderTreeWidget::TakeTurn);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    handlers_->tvFolders_Expand(QtTreeView::KeyOf(item));
    // The adds wait for the next turn: the view has just laid out every child of the node,
    // and the window repaints before anything more holds it up.
    if (handlers_->Expanding() && !turns_.isActive()) {
      setCursor(Qt::BusyCursor);
      turns_.start(0);
    }
  });
  connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    handlers_->tvFolders_Collapse(QtTreeView::KeyOf(item));
  });
  if (clicks == Clicks::CheckFolder) {
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
      handlers_->tvFolders_NodeClick(QtTreeView::KeyOf(item));
    });
  }
}

FolderTreeWidget::~FolderTreeWidget() = default;

void FolderTreeWidget::Form_Load() { handlers_->Form_Load(); }

void FolderTreeWidget::TakeTurn() {
  switch (ui::TakeExpansionTurn(*handlers_)) {
    case ui::NextTurn::kSoon:
      turns_.setInterval(0);
      return;
    case ui::NextTurn::kLater:
      turns_.setInterval(ui::kListingPause);
      return;
    case ui::NextTurn::kNone:
      turns_.stop();
      unsetCursor();
      return;
  }
}

void FolderTreeWidget::keyPressEvent(QKeyEvent* event) {
  // The view's own "expand everything below" would expand each node it has just been given,
  // and so walk the whole drive with the window frozen; here it opens the one node.
  if (event->key() == Qt::Key_Asterisk) {
    if (QTreeWidgetItem* item = currentItem()) item->setExpanded(true);
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace lumaveil::qt
