/*
 * Holds menus as trees of TMenuItem and turns them into Qt menus on demand. Every item in a tree
 * shares the change callback its root was given. For a main menu that callback is Rebuild, which
 * clears the bar and refills it from the tree with Fill. A popup's root has no callback; Popup
 * refills the menu each time it is shown. Click runs an item's handler with inMenuCommand set, and
 * any rebuild asked for meanwhile is deferred to the next turn of the event loop.
 */
#include "platform/ui/Menus.h"

#include <QCursor>
#include <QMenu>
#include <QMenuBar>

#include "platform/core/Error.h"
#include "platform/ui/Forms.h"

namespace {

// True while a menu command runs: rebuilding then would delete the action being triggered.
bool inMenuCommand = false;

// Walks the sub-items in order and skips hidden ones together with everything under them. An item
// with children becomes a submenu, and its own OnClick is not wired. A leaf becomes an action
// whose trigger goes through Click, so the enabled check and the error boundary apply.
template <class Target>
void Fill(Target* target, const TMenuItem& item) {
    for (int i = 0; i < item.Count(); ++i) {
        TMenuItem* sub = item.Items(i);
        if (!sub->Visible()) continue;
        if (sub->IsSeparator()) {
            target->addSeparator();
        } else if (sub->Count() > 0) {
            QMenu* m = target->addMenu(QString::fromStdString(sub->Caption()));
            m->setEnabled(sub->Enabled());
            Fill(m, *sub);
        } else {
            QAction* a = target->addAction(QString::fromStdString(sub->Caption()));
            a->setEnabled(sub->Enabled());
            QObject::connect(a, &QAction::triggered, [sub] { sub->Click(); });
        }
    }
}

}  // namespace

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (changed_) changed_();
}

void TMenuItem::SetEnabled(bool on) {
    enabled_ = on;
    if (changed_) changed_();
}

void TMenuItem::SetVisible(bool on) {
    visible_ = on;
    if (changed_) changed_();
}

TMenuItem* TMenuItem::Add(const std::string& caption, TNotifyEvent onClick) {
    // The new item copies this item's change callback, so changes at any depth reach the root's
    // owner.
    auto item = std::unique_ptr<TMenuItem>(new TMenuItem(changed_));
    item->caption_ = caption;
    item->OnClick = std::move(onClick);
    items_.push_back(std::move(item));
    if (changed_) changed_();
    return items_.back().get();
}

TMenuItem* TMenuItem::Items(int i) const {
    // Throws EProgramError for any index outside 0..Count()-1.
    if (i < 0 || i >= Count()) throw EProgramError("menu item index out of bounds (" + std::to_string(i) + ")");
    return items_[static_cast<size_t>(i)].get();
}

// Depth-first in insertion order: an item's own sub-items are searched before its later siblings,
// and the first caption match wins.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    for (const auto& it : items_) {
        if (it->caption_ == caption) return it.get();
        if (TMenuItem* f = it->Find(caption)) return f;
    }
    return nullptr;
}

void TMenuItem::Click() {
    if (!enabled_ || !OnClick) return;
    // Restoring the previous value rather than clearing it keeps the flag set when one handler
    // clicks another item.
    const bool was = inMenuCommand;
    inMenuCommand = true;
    CallGuarded([&] { OnClick(this); });
    inMenuCommand = was;
}

TMainMenu::TMainMenu(TForm* form) : QObject(form), TComponent(this) {
    bar_ = new QMenuBar(form);
    // Keeps the bar inside the form's window instead of handing it to a system-wide menu bar.
    bar_->setNativeMenuBar(false);
    root_ = std::unique_ptr<TMenuItem>(new TMenuItem([this] { Rebuild(); }));
    form->AttachMenu(this, bar_);
}

TMainMenu::~TMainMenu() = default;

void TMainMenu::Rebuild() {
    if (inMenuCommand) {
        // A zero timer runs the rebuild after the command returns; with bar_ as context the call
        // is dropped if the bar is destroyed first.
        QTimer::singleShot(0, bar_, [this] { Rebuild(); });
        return;
    }
    bar_->clear();
    Fill(bar_, *root_);
    if (auto* form = dynamic_cast<TForm*>(bar_->parentWidget())) form->AttachMenu(this, bar_);
}

// The QMenu has no Qt parent; the destructor deletes it.
TPopupMenu::TPopupMenu(QObject* owner) : QObject(owner), TComponent(this), menu_(new QMenu()) {
    // The empty callback means edits to a popup's items cause no rebuild; Popup refills instead.
    root_ = std::unique_ptr<TMenuItem>(new TMenuItem({}));
}

TPopupMenu::~TPopupMenu() { delete menu_; }

void TPopupMenu::Popup(int screenX, int screenY) {
    menu_->clear();
    Fill(menu_, *root_);
    ++popups_;
    menu_->popup(QPoint(screenX, screenY));
}

void TPopupMenu::PopupAtCursor() {
    const QPoint p = QCursor::pos();
    Popup(p.x(), p.y());
}

bool TPopupMenu::Shown() const { return menu_->isVisible(); }

void TPopupMenu::Close() { menu_->close(); }
