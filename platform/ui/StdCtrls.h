#pragma once
// The controls the screens place: panels used as buttons, labels, images, bevels, memos,
// list box, pick-only combo box, spin edit, radio buttons and scroll bar. Each is created
// on a form and placed with SetBounds (labels with SetPos keep sizing to their text).
#include <QComboBox>
#include <QListWidget>
#include <QTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TStringList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class TForm;

// Applies the game's font (and a background colour) to a Qt control when they differ from
// what was applied last; true when the font changed.
bool ApplyNativeStyle(QWidget* w, const TFont& font, TFont& applied, TColor background, TColor* appliedBackground);

// The lines of a memo, list box or combo box.
class TItems {
public:
    explicit TItems(std::function<void()> changed) : changed_(std::move(changed)) {}
    int Count() const { return static_cast<int>(lines_.size()); }
    // Index-checked; throws EGameError outside 0..Count()-1.
    const std::string& Strings(int i) const;
    const std::string& operator[](int i) const { return Strings(i); }
    void Set(int i, const std::string& s);
    int Add(const std::string& s);
    void Insert(int i, const std::string& s);  // 0..Count()
    void Delete(int i);
    void Clear();
    // Lines joined with CR LF after each; setting splits at CR LF, CR or LF.
    std::string Text() const;
    void SetText(std::string_view text);
    void Assign(const TStringList& list);
    void Assign(std::vector<std::string> lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    int IndexOf(std::string_view s) const;

private:
    void check(int i) const;
    std::vector<std::string> lines_;
    std::function<void()> changed_;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A panel used as a button: caption centred on its colour, with a raised edge.
class TPanel : public TQtControl<QWidget> {
public:
    explicit TPanel(TForm* form);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TAlignment Alignment = taCenter;
    TBevelCut BevelOuter = bvRaised;
    void RefreshChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool TakesMouse() const override { return true; }

private:
    std::string caption_;
};

// A label: text in its font on its colour (the form's unless set) or transparent. It sizes
// itself to its text until it is given a size.
class TLabel : public TQtControl<QWidget> {
public:
    explicit TLabel(TForm* form);
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    // Fixes the size: the label stops sizing itself to its text.
    void SetBounds(int left, int top, int width, int height) override;
    void Refresh() override;
    void RefreshChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AdjustSize();
    std::string caption_;
    bool autoSize_ = true, transparent_ = false;
    TAlignment alignment_ = taLeftJustify;
};

// An image: shows its picture, stretched to its size or at its top-left; a transparent
// image leaves out the colour of a bitmap's bottom-left pixel (a JPEG shows whole).
class TImage : public TQtControl<QWidget> {
public:
    explicit TImage(TForm* form);
    TBitmap* Picture() { return &picture_; }
    // The picture's canvas; an empty picture first becomes a white bitmap of the image's size.
    TCanvas* Canvas();
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TBitmap picture_;
    bool stretch_ = false, transparent_ = false;
    QImage keyed_;
    bool keyedValid_ = false;
};

enum TBevelShape { bsBox, bsFrame };

// A frame around a part of a form; it takes no mouse input.
class TBevel : public TQtControl<QWidget> {
public:
    explicit TBevel(TForm* form);
    TBevelShape Shape = bsBox;
    TBevelCut Style = bvLowered;
    void RefreshChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool TakesMouse() const override { return false; }
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A Qt control whose font (and, for those with a text area, background colour) follow the
// game's settings at every refresh; Qt draws it again when they change.
template <class QBase, bool HasBackground = false>
class TNativeControl : public TQtControl<QBase, TObject, true> {
public:
    explicit TNativeControl(QWidget* parent) : TQtControl<QBase, TObject, true>(parent) {}
    void Refresh() override {
        fontChanged_ = ApplyNativeStyle(this, this->Font(), applied_, HasBackground ? this->EffectiveColor() : 0,
                                        HasBackground ? &appliedColor_ : nullptr);
        this->update();
    }
    void RefreshChanged() override {
        fontChanged_ = ApplyNativeStyle(this, this->Font(), applied_, HasBackground ? this->EffectiveColor() : 0,
                                        HasBackground ? &appliedColor_ : nullptr);
    }

protected:
    bool fontChanged_ = false;

private:
    TFont applied_;
    TColor appliedColor_ = 0xFFFFFFFF;
};

// Lines of text; read-only by default here (every memo of the game is).
class TMemo : public TNativeControl<QTextEdit, true> {
public:
    explicit TMemo(TForm* form);
    TItems& Lines() { return lines_; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool on) { setReadOnly(on); }
    void SetScrollBars(TScrollStyle s);
    void SetBorderStyle(TBorderStyle b);
    void SetWordWrap(bool on);
    // The typed or shown text as one string (lines joined with CR LF).
    std::string Text() const { return lines_.Text(); }
    void Refresh() override;
    void RefreshChanged() override;

private:
    void Rebuild();
    TItems lines_;
};

class TListBox : public TNativeControl<QListWidget, true> {
public:
    explicit TListBox(TForm* form);
    TItems& Items() { return items_; }
    // −1 when nothing is selected.
    int ItemIndex() const;
    void SetItemIndex(int i);

private:
    void Rebuild();
    TItems items_;
};

// A combo box the player can only pick from.
class TComboBox : public TNativeControl<QComboBox> {
public:
    explicit TComboBox(TForm* form);
    TItems& Items() { return items_; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i);
    std::string Text() const { return currentText().toStdString(); }
    // When the player picks an item.
    TNotifyEvent OnChange;

private:
    void Rebuild();
    TItems items_;
};

// A number between MinValue and MaxValue changed by its arrows only, by Increment.
class TSpinEdit : public TNativeControl<QSpinBox> {
public:
    explicit TSpinEdit(TForm* form);
    int Value() const { return value(); }
    void SetValue(int v) { setValue(v); }
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int v) { setMinimum(v); }
    void SetMaxValue(int v) { setMaximum(v); }
    int Increment() const { return singleStep(); }
    void SetIncrement(int v) { setSingleStep(v); }
    TNotifyEvent OnChange;
};

class TRadioButton : public TNativeControl<QRadioButton> {
public:
    explicit TRadioButton(TForm* form);
    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
};

enum TScrollBarKind { sbHorizontal, sbVertical };

// A scroll bar whose position is kept within Min..Max.
class TScrollBar : public TQtControl<QScrollBar, TObject, true> {
public:
    explicit TScrollBar(TForm* form, TScrollBarKind kind = sbHorizontal);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    void SetParams(int position, int min, int max);
    // Out-of-range positions are brought to the nearest bound.
    void SetPosition(int v) { setValue(v); }
    TNotifyEvent OnChange;
};
