/*
 * Shows message boxes, input boxes and file dialogs through a replaceable box provider. Each
 * public function fills a TBoxRequest and passes it to CurrentBoxProvider(), which is the
 * installed provider or a Qt-backed one built on first use. The Qt provider builds QMessageBox,
 * QInputDialog and QFileDialog with Japanese button texts and maps the pressed button back to an
 * mr value. The scripted provider records every request and answers from per-kind queues. Both use
 * DefaultResult, so an unanswered scripted message box returns what Return would press.
 * QtFileFilter turns "description|pattern" filters into Qt's ";;" form.
 */
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Forms.h"

namespace {

// Empty while no application object exists, so a box shown before one is created has an empty
// caption.
std::string AppTitle() { return Application ? Application->Title() : std::string(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The mr value of the button Return presses.
int DefaultResult(const TBoxRequest& box) {
    // A default button only counts when it is also among the buttons, tried in this order. For
    // buttons = mbYesNo and defaultButton = mbNo: mbYes gives 3 & 2 & 1 = 0, mbNo gives 3 & 2 & 2
    // = 2, so the result is mrNo.
    const std::pair<TMsgDlgButtons, int> order[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}};
    for (const auto& [flag, result] : order)
        if (box.buttons & box.defaultButton & flag) return result;
    // With no usable default, OK wins, then Yes; for mbYesNo with default 0 the result is mrYes.
    if (box.buttons & mbOK) return mrOk;
    if (box.buttons & mbYes) return mrYes;
    // Left here only when neither OK nor Yes is present; for example, mbNo | mbCancel gives mrNo.
    for (const auto& [flag, result] : order)
        if (box.buttons & flag) return result;
    // An empty button set falls back to mrOk, matching the lone OK button that Message adds in
    // that case.
    return mrOk;
}

// The provider used unless a test installs another; every box runs modally in its own event loop.
class TQtBoxes : public TBoxProvider {
public:
    int Message(const TBoxRequest& box) override {
        QMessageBox mb;
        mb.setWindowTitle(Q(box.caption));
        mb.setText(Q(box.text));
        switch (box.type) {
            case mtWarning: mb.setIcon(QMessageBox::Warning); break;
            case mtError: mb.setIcon(QMessageBox::Critical); break;
            case mtInformation: mb.setIcon(QMessageBox::Information); break;
            case mtConfirmation: mb.setIcon(QMessageBox::Question); break;
            case mtCustom: break;
        }
        struct Choice {
            TMsgDlgButtons flag;
            const char* text;
            QMessageBox::ButtonRole role;
            int result;
        };
        // The table order fixes the order in which the buttons are added, and each role tells Qt
        // how the button behaves.
        const Choice choices[] = {{mbYes, "はい(&Y)", QMessageBox::YesRole, mrYes},
                                  {mbNo, "いいえ(&N)", QMessageBox::NoRole, mrNo},
                                  {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
                                  {mbCancel, "キャンセル", QMessageBox::RejectRole, mrCancel}};
        std::vector<std::pair<QAbstractButton*, int>> buttons;
        for (const Choice& c : choices)
            if (box.buttons & c.flag) buttons.emplace_back(mb.addButton(QString::fromUtf8(c.text), c.role), c.result);
        // A box asked with no known button flag still gets an OK button, so the user can always
        // close it and buttons is never empty below.
        if (buttons.empty()) buttons.emplace_back(mb.addButton("OK", QMessageBox::AcceptRole), mrOk);
        const int chosen = DefaultResult(box);
        // Return presses the button whose result DefaultResult picks; a button that is not a
        // QPushButton gets no default.
        for (auto& [button, result] : buttons)
            if (result == chosen) mb.setDefaultButton(qobject_cast<QPushButton*>(button));
        // exec runs a nested event loop; while it runs, the idle handlers are held back
        // (TApplication::IdleTimeout sees the deeper loop level).
        mb.exec();
        for (auto& [button, result] : buttons)
            if (mb.clickedButton() == button) return result;
        // Closed without a button.
        if (box.buttons & mbCancel) return mrCancel;
        // For a box closed without a button: a Cancel button gives mrCancel, otherwise No gives
        // mrNo, otherwise the first button added. For mbYes | mbOK that is mrYes; for mbOK alone
        // it is mrOk.
        if (box.buttons & mbNo) return mrNo;
        return buttons.front().second;
    }

    std::optional<std::string> Input(const TBoxRequest& box) override {
        QInputDialog dlg;
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setWindowTitle(Q(box.caption));
        dlg.setLabelText(Q(box.text));
        dlg.setTextValue(Q(box.defaultText));
        dlg.setOkButtonText("OK");
        dlg.setCancelButtonText(QString::fromUtf8("キャンセル"));
        // Any result other than Accepted, including closing the window, counts as a cancel.
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.textValue().toStdString();
    }

    std::optional<std::string> File(const TBoxRequest& box) override {
        QFileDialog dlg;
        // Qt's own dialog, so the button hiding below can find its children by name; an existing
        // file is accepted for saving without a question.
        dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        if (!box.caption.empty()) dlg.setWindowTitle(Q(box.caption));
        dlg.setAcceptMode(box.kind == bkSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(box.kind == bkSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!box.filter.empty()) dlg.setNameFilters(Q(QtFileFilter(box.filter)).split(";;"));
        // A relative folder is taken from the current folder, an empty one means the current
        // folder itself, and an absolute path stays as it is.
        dlg.setDirectory(QDir::current().absoluteFilePath(Q(box.initialDir.empty() ? "." : box.initialDir)));
        if (!box.fileName.empty()) dlg.selectFile(Q(box.fileName));
        // The detail view's sizes, kinds and dates come from the machine's locale and
        // database, in English: the player sees names only.
        dlg.setViewMode(QFileDialog::List);
        // findChild returns null when no such child exists, so a missing button is skipped.
        for (const char* name : {"detailModeButton", "listModeButton"})
            if (auto* b = dlg.findChild<QWidget*>(name)) b->hide();
        // Only the first selected file is returned; an accepted dialog with no selection counts as
        // a cancel.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return dlg.selectedFiles().front().toStdString();
    }
};

// Null means the Qt provider is in force; TScriptedBoxes sets and clears this value.
TBoxProvider* provider = nullptr;

// Dialog captions follow the box type; mtCustom shows the application's title instead.
std::string CaptionOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "警告";
        case mtError: return "エラー";
        case mtInformation: return "情報";
        case mtConfirmation: return "確認";
        default: return AppTitle();
    }
}

}  // namespace

void SetBoxProvider(TBoxProvider* p) { provider = p; }

TBoxProvider& CurrentBoxProvider() {
    // Built on first use and kept for the rest of the program.
    static TQtBoxes qtBoxes;
    return provider ? *provider : qtBoxes;
}

void ShowMessage(const std::string& text) {
    TBoxRequest box;
    box.kind = bkMessage;
    box.caption = AppTitle();
    box.text = text;
    CurrentBoxProvider().Message(box);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgButtons defaultButton) {
    TBoxRequest box;
    box.kind = bkDialog;
    box.caption = CaptionOf(type);
    box.text = text;
    box.type = type;
    box.buttons = buttons;
    box.defaultButton = defaultButton;
    return CurrentBoxProvider().Message(box);
}

void ShowErrorBox(const std::string& text) {
    TBoxRequest box;
    box.kind = bkError;
    box.caption = AppTitle();
    box.text = text;
    box.type = mtError;
    CurrentBoxProvider().Message(box);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText) {
    TBoxRequest box;
    box.kind = bkInputBox;
    box.caption = caption;
    box.text = prompt;
    box.defaultText = defaultText;
    // A cancelled box returns the text it started with.
    return CurrentBoxProvider().Input(box).value_or(defaultText);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    TBoxRequest box;
    box.kind = bkInputQuery;
    box.caption = caption;
    box.text = prompt;
    box.defaultText = value;
    auto answer = CurrentBoxProvider().Input(box);
    // On cancel, value keeps the text the caller passed in.
    if (!answer) return false;
    value = *answer;
    return true;
}

std::vector<std::string> TScriptedBoxes::Texts(TBoxKind kind) const {
    std::vector<std::string> out;
    for (const TBoxRequest& b : shown_)
        if (b.kind == kind) out.push_back(b.text);
    return out;
}

int TScriptedBoxes::Message(const TBoxRequest& box) {
    shown_.push_back(box);
    // Only MessageDlg boxes use the scripted buttons. ShowMessage and ShowErrorBox boxes are
    // recorded but use no answer, and so take the default.
    if (box.kind == bkDialog && !buttons_.empty()) {
        const int r = buttons_.front();
        buttons_.pop_front();
        return r;
    }
    return DefaultResult(box);
}

namespace {
// The next scripted answer, or a cancel when none is left.
std::optional<std::string> Take(std::deque<std::optional<std::string>>& answers) {
    // A queued nullopt and an empty queue both count as a cancel.
    if (answers.empty()) return std::nullopt;
    auto r = answers.front();
    answers.pop_front();
    return r;
}
}  // namespace

std::optional<std::string> TScriptedBoxes::Input(const TBoxRequest& box) {
    shown_.push_back(box);
    return Take(texts_);
}

std::optional<std::string> TScriptedBoxes::File(const TBoxRequest& box) {
    shown_.push_back(box);
    return Take(files_);
}

// Trace: "A (*.x)|*.x|B|*.*" splits into the parts A (*.x), *.x, B and *.*, and gives "A (*.x);;B
// (*.*)". An empty filter gives one empty part and an empty result.
std::string QtFileFilter(const std::string& filter) {
    // Pairs of description and pattern, separated by "|".
    std::vector<std::string> parts;
    std::string cur;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The text after the last "|" becomes the last part; with an odd number of parts the final
    // description has no pattern and the loop drops it.
    parts.push_back(cur);
    std::string out;
    // Several patterns joined by ";" become space-separated, the form Qt expects inside the
    // parentheses: "*.bmp;*.dib" becomes "*.bmp *.dib".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        // A description that shows its patterns already ("ビットマップ (*.bmp)") loses them:
        // the toolkit shows the patterns it filters with once, after the description.
        std::string text = parts[i];
        // "ビットマップ (*.bmp)" becomes "ビットマップ" before the patterns are added back, so they are not
        // shown twice.
        if (!text.empty() && text.back() == ')')
            if (const size_t open = text.rfind('('); open != std::string::npos) {
                text.erase(open);
                while (!text.empty() && text.back() == ' ') text.pop_back();
            }
        if (!out.empty()) out += ";;";
        out += text + " (" + patterns + ")";
    }
    return out;
}

TFileDialog::TFileDialog(QObject* owner, TFileDialogKind kind) : QObject(owner), TComponent(this), kind_(kind) {}

bool TFileDialog::Execute() {
    TBoxRequest box;
    // Open and open-picture dialogs both map onto the Qt provider's open mode; only bkSave makes
    // it a save dialog.
    box.kind = kind_ == fdSave ? bkSave : kind_ == fdOpen ? bkOpen : bkOpenPicture;
    box.caption = Title;
    box.filter = Filter;
    box.initialDir = InitialDir;
    // Backslash folder separators become "/" before the folder reaches Qt; FileName is passed on
    // unchanged.
    for (char& c : box.initialDir)
        if (c == '\\') c = '/';
    box.defaultExt = DefaultExt;
    box.fileName = FileName;
    std::optional<std::string> chosen = CurrentBoxProvider().File(box);
    // On cancel or an empty choice, FileName keeps its previous value.
    if (!chosen || chosen->empty()) return false;
    std::string path = *chosen;
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last path part is checked for a dot. With DefaultExt "sav", "/d/a.b/save" becomes
    // "/d/a.b/save.sav", while "/d/save.dat" stays as it is.
    if (!DefaultExt.empty() && base.find('.') == std::string::npos) path += "." + DefaultExt;
    FileName = path;
    return true;
}
