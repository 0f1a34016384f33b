/*
 * Sets up the About dialog from its generated form and adds in code the fixed size, icon, colours
 * and button connection. Each time the program shows it, the dialog is centred and the focus
 * returns to the button, whose click closes it.
 */
#include "app/about_form.h"

#include <QPalette>

#include "app/app_icon.h"
#include "clock/bevel.h"
#include "engine/color.h"
#include "platform/colors.h"
#include "platform/desktop_windows.h"
#include "platform/errors.h"
#include "platform/metrics.h"
#include "ui_about_form.h"

namespace velmora {

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Form(std::make_unique<Ui::TAboutForm>()) {
    Form->setupUi(this);
    Form->Bevel1->SetShape(TBevel::TShape::bsFrame);
    Form->Bevel1->SetStyle(TBevel::TStyle::bsLowered);
    // Lets clicks on the bevel reach whatever lies beneath it.
    Form->Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(platform::FormFont());
    // Freezes the size that setupUi gave, so it must come after that call.
    setFixedSize(size());
    setModal(true);

    Form->Image1->setPixmap(VelmoraIcon().pixmap(Form->Image1->size()));

    // The text box sits on a disabled panel so it can take no input; its text still reads in the
    // normal text colour on the dialog's face.
    QPalette memo = Form->Memo1->palette();
    const QColor face = platform::ResolveColor(engine::clBtnFace);
    const QColor text = platform::ResolveColor(engine::clWindowText);
    // A disabled panel disables its children, so the text draws from the Disabled group, which
    // would otherwise grey it.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        memo.setColor(group, QPalette::Base, face);
        memo.setColor(group, QPalette::Window, face);
        memo.setColor(group, QPalette::Text, text);
    }
    Form->Memo1->setPalette(memo);
    // The viewport, not the text box itself, carries the I-beam cursor of a text edit.
    Form->Memo1->viewport()->setCursor(Qt::ArrowCursor);
    Form->Memo1->document()->setDocumentMargin(2);

    Form->Button1->setAutoDefault(true);
    Form->Button1->setFocus();
    connect(Form->Button1, &QPushButton::clicked, this,
            [this] { platform::Guarded([this] { Button1Click(Form->Button1); }); });
}

// Defined here because the header only forward-declares the generated class, and unique_ptr needs
// the complete type to delete it.
TAboutForm::~TAboutForm() = default;

TBevel* TAboutForm::Bevel1() const {
    return Form->Bevel1;
}
QLabel* TAboutForm::Image1() const {
    return Form->Image1;
}
QPushButton* TAboutForm::Button1() const {
    return Form->Button1;
}
QFrame* TAboutForm::Panel1() const {
    return Form->Panel1;
}
QPlainTextEdit* TAboutForm::Memo1() const {
    return Form->Memo1;
}

// QDialog turns close() into a reject, so a modal run ends with Rejected even through this button.
void TAboutForm::Button1Click(QObject* /*sender*/) {
    close();
}

// Spontaneous events come from the window system, such as a restore after minimising; those leave
// the position and focus as the user had them.
void TAboutForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen();
        Form->Button1->setFocus();
    }
    QDialog::showEvent(event);
}

void TAboutForm::CentreOnScreen() {
    // The frame is centred; before the first map its size is asked of the window manager.
    platform::CentreFrameOnScreen(*this);
}

} // namespace velmora
