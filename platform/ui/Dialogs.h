#pragma once
// Message boxes, input boxes and file dialogs. Everything shown goes through the box
// provider, which tests replace with scripted answers. Typed text comes back as UTF-8
// (IsCp932Encodable of platform/core tells whether a file can hold it).
#include <QObject>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TObject.h"
#include "platform/ui/Controls.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel, mbYesNo = mbYes | mbNo;
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;

// A plain box with the application's title and an OK button.
void ShowMessage(const std::string& text);
// A box of the given type and buttons; returns the mr value of the button pressed
// (closing the box counts as Cancel or No when the box has one, else OK). Return presses
// `defaultButton` (one of `buttons`), or the first of them (Yes or OK) when it is 0: a
// question whose Yes gives up the unsaved game names mbNo.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaultButton = 0);
// The standard error box; the error boundary shows every escaped exception in it.
void ShowErrorBox(const std::string& text);
// The typed text, or `defaultText` when the box is cancelled.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
// True and the typed text in `value` unless the box is cancelled (then `value` stays).
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

enum TBoxKind { bkMessage, bkDialog, bkError, bkInputBox, bkInputQuery, bkOpen, bkSave, bkOpenPicture };

// What one box showed.
struct TBoxRequest {
    TBoxKind kind = bkMessage;
    std::string caption, text;  // for file dialogs: title
    TMsgDlgType type = mtCustom;
    TMsgDlgButtons buttons = mbOK;
    TMsgDlgButtons defaultButton = 0;                      // 0: the first button
    std::string defaultText;                               // input boxes
    std::string filter, initialDir, defaultExt, fileName;  // file dialogs
};

// Shows boxes and dialogs; the window system's provider is in force unless a test
// installs another.
class TBoxProvider {
public:
    virtual ~TBoxProvider() = default;
    virtual int Message(const TBoxRequest& box) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<std::string> Input(const TBoxRequest& box) = 0;
    // The chosen file, or nothing when cancelled.
    virtual std::optional<std::string> File(const TBoxRequest& box) = 0;
};
void SetBoxProvider(TBoxProvider* provider);  // nullptr restores the window system's
TBoxProvider& CurrentBoxProvider();

// Scripted answers for tests, taken in order per kind, and a record of every box shown.
// Without a scripted answer a message box answers with its default button (as Return
// would), an input box and a file dialog are cancelled.
class TScriptedBoxes : public TBoxProvider {
public:
    TScriptedBoxes() { SetBoxProvider(this); }
    ~TScriptedBoxes() override { SetBoxProvider(nullptr); }

    void AnswerButton(int modalResult) { buttons_.push_back(modalResult); }
    void AnswerText(std::optional<std::string> text) { texts_.push_back(std::move(text)); }
    void AnswerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

    const std::vector<TBoxRequest>& Shown() const { return shown_; }
    // Texts of the boxes of one kind, in order.
    std::vector<std::string> Texts(TBoxKind kind) const;
    void Clear() { shown_.clear(); }
    // Answers left unused.
    std::size_t Pending() const { return buttons_.size() + texts_.size() + files_.size(); }

    int Message(const TBoxRequest& box) override;
    std::optional<std::string> Input(const TBoxRequest& box) override;
    std::optional<std::string> File(const TBoxRequest& box) override;

private:
    std::vector<TBoxRequest> shown_;
    std::deque<int> buttons_;
    std::deque<std::optional<std::string>> texts_, files_;
};

enum TFileDialogKind { fdOpen, fdSave, fdOpenPicture };

// Open, save and open-picture dialogs. Filter as "Text (*.txt)|*.txt|All|*.*"; InitialDir
// relative to the current folder ("\" counts as "/"); DefaultExt (without the dot) is added
// to a chosen name without extension. The toolkit asks nothing about overwriting.
class TFileDialog : public QObject, public TObject, public TComponent {
public:
    TFileDialog(QObject* owner, TFileDialogKind kind);
    std::string Filter, InitialDir, DefaultExt, Title;
    // The chosen file after Execute returned true (UTF-8, absolute).
    std::string FileName;
    bool Execute();
    TFileDialogKind Kind() const { return kind_; }

private:
    TFileDialogKind kind_;
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QObject* owner) : TFileDialog(owner, fdOpen) {}
};
class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QObject* owner) : TFileDialog(owner, fdSave) {}
};
class TOpenPictureDialog : public TFileDialog {
public:
    explicit TOpenPictureDialog(QObject* owner) : TFileDialog(owner, fdOpenPicture) {}
};

// "A (*.x)|*.x|B|*.*" as Qt's "A (*.x);;B (*.*)": each description with its patterns once.
std::string QtFileFilter(const std::string& filter);
