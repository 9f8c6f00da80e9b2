#pragma once
// Main menus (a bar above the client area) and popup menus shown at a screen point.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TObject.h"
#include "platform/ui/Controls.h"

class QMenu;
class QMenuBar;
class QWidget;

class TMenuItem : public TObject {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool IsSeparator() const { return caption_ == "-"; }
    int Tag = 0;
    std::string Name;
    TNotifyEvent OnClick;

    // A sub-item; the caption "-" makes a separator.
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {});
    TMenuItem* AddSeparator() { return Add("-"); }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int i) const;
    // The item with this caption among the sub-items at any depth, or nullptr.
    TMenuItem* Find(const std::string& caption) const;
    // Runs OnClick in the error boundary, as choosing the item does.
    void Click();

private:
    explicit TMenuItem(std::function<void()> changed) : changed_(std::move(changed)) {}
    friend class TMainMenu;
    friend class TPopupMenu;
    std::string caption_;
    bool enabled_ = true, visible_ = true;
    std::vector<std::unique_ptr<TMenuItem>> items_;
    std::function<void()> changed_;
};

class TMainMenu : public QObject, public TObject, public TComponent {
public:
    explicit TMainMenu(class TForm* form);
    ~TMainMenu() override;
    TMenuItem& Items() { return *root_; }
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {}) {
        return root_->Add(caption, std::move(onClick));
    }
    QMenuBar* Bar() const { return bar_; }

private:
    void Rebuild();
    std::unique_ptr<TMenuItem> root_;
    QMenuBar* bar_;
};

class TPopupMenu : public QObject, public TObject, public TComponent {
public:
    explicit TPopupMenu(QObject* owner);
    ~TPopupMenu() override;
    TMenuItem& Items() { return *root_; }
    TMenuItem* Add(const std::string& caption, TNotifyEvent onClick = {}) {
        return root_->Add(caption, std::move(onClick));
    }
    // Whether a right click on a control that carries the menu shows it.
    bool AutoPopup = true;
    // Shows the menu at a screen point (without waiting for the choice).
    void Popup(int screenX, int screenY);
    void PopupAtCursor();
    bool Shown() const;
    void Close();
    // Number of times the menu was shown (tests read it).
    int PopupCount() const { return popups_; }

private:
    std::unique_ptr<TMenuItem> root_;
    QMenu* menu_;
    int popups_ = 0;
};
