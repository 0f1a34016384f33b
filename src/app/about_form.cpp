#include "app/about_form.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "app/app_icon.h"
#include "clock/bevel.h"
#include "engine/color.h"
#include "platform/colors.h"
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
    Form->Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(platform::FormFont());
    setFixedSize(size());
    setModal(true);

    Form->Image1->setPixmap(VelmoraIcon().pixmap(Form->Image1->size()));

    // The text box sits on a disabled panel so it can take no input; its text still reads in the
    // normal text colour on the dialog's face.
    QPalette memo = Form->Memo1->palette();
    const QColor face = platform::ResolveColor(engine::clBtnFace);
    const QColor text = platform::ResolveColor(engine::clWindowText);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        memo.setColor(group, QPalette::Base, face);
        memo.setColor(group, QPalette::Window, face);
        memo.setColor(group, QPalette::Text, text);
    }
    Form->Memo1->setPalette(memo);
    Form->Memo1->viewport()->setCursor(Qt::ArrowCursor);
    Form->Memo1->document()->setDocumentMargin(2);

    Form->Button1->setAutoDefault(true);
    Form->Button1->setFocus();
    connect(Form->Button1, &QPushButton::clicked, this,
            [this] { platform::Guarded([this] { Button1Click(Form->Button1); }); });
}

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

void TAboutForm::Button1Click(QObject* /*sender*/) {
    close();
}

void TAboutForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CentreOnScreen();
        Form->Button1->setFocus();
    }
    QDialog::showEvent(event);
}

void TAboutForm::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the window has been shown; before that the client area stands in.
    const QRect frame = frameGeometry();
    const QRect area = screen->geometry();
    const QSize outer = frame.size().isValid() ? frame.size() : size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

} // namespace velmora
