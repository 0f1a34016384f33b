#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "engine/color.h"

namespace velmora {

class TPopUpColorBox;

// Options handed to the colour dialog.
enum class TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };

// A focusable push button that shows a colour swatch and a drop-down arrow; a click opens the
// pop-up palette.
class TWin95ColorButton : public QWidget {
    Q_OBJECT
public:
    using TColor = engine::TColor;
    using NotifyEvent = std::function<void(QObject* sender)>;

    explicit TWin95ColorButton(QWidget* parent = nullptr);
    ~TWin95ColorButton() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value); // raises OnColorChange only on a real change

    const QStringList& ColorDlgCustomColors() const { return FColorDlgCustomColors; }
    void SetColorDlgCustomColors(const QStringList& value) { FColorDlgCustomColors = value; }

    QList<TColorDialogOption> ColorDlgOptions() const { return FColorDlgOptions; }
    void SetColorDlgOptions(const QList<TColorDialogOption>& value) { FColorDlgOptions = value; }

    QString ButtonCaption() const { return FButtonCaption; }
    void SetButtonCaption(const QString& value) { FButtonCaption = value; }

    NotifyEvent OnColorChange;
    NotifyEvent OnClick;

    // The open pop-up, or nullptr (for tests).
    TPopUpColorBox* PopUp() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Click();

    TColor FColor = engine::clWhite;
    QStringList FColorDlgCustomColors;
    QList<TColorDialogOption> FColorDlgOptions;
    QString FButtonCaption = QStringLiteral("&More...");
    bool FTracking = false;
    bool FDown = false;
};

} // namespace velmora
