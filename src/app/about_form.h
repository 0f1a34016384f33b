#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutForm;
}

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class TBevel;

// The About box: program name and version, credit and contact. Shown modally, always centred on
// the screen; OK, Enter, Esc and the close box end it.
class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    TBevel* Bevel1() const;
    QLabel* Image1() const;
    QPushButton* Button1() const;
    QFrame* Panel1() const;
    QPlainTextEdit* Memo1() const;

    void Button1Click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CentreOnScreen();

    std::unique_ptr<Ui::TAboutForm> Form;
};

} // namespace velmora
