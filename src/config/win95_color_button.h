#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "config/color_dialog.h"
#include "config/custom_push_button.h"
#include "engine/color.h"
#include "platform/component_events.h"

namespace velmora {

class TPopUpColorBox;

// A focusable push button that shows a colour swatch and a drop-down arrow; a click opens the
// pop-up palette.
class TWin95ColorButton : public TCustomPushButton {
    Q_OBJECT
public:
    using TColor = engine::TColor;

    explicit TWin95ColorButton(QWidget* parent = nullptr);
    ~TWin95ColorButton() override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value); // raises OnColorChange only on a real change

    const QStringList& ColorDlgCustomColors() const { return FColorDlgCustomColors; }
    void SetColorDlgCustomColors(const QStringList& value) { FColorDlgCustomColors = value; }

    QList<ColorDialogOption> ColorDlgOptions() const { return FColorDlgOptions; }
    void SetColorDlgOptions(const QList<ColorDialogOption>& value) { FColorDlgOptions = value; }

    QString ButtonCaption() const { return FButtonCaption; }
    void SetButtonCaption(const QString& value) { FButtonCaption = value; }

    TNotifyEvent OnColorChange;
    // OnClick (inherited): raised after a click has opened the pop-up.

    // The open pop-up, or nullptr once it has closed (for tests).
    TPopUpColorBox* PopUp() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Click() override;

private:
    friend class TPopUpColorBox;
    void NotifyColorChange();
    void PopUpClosed(TPopUpColorBox* popUp);

    TColor FColor = engine::clWhite;
    QStringList FColorDlgCustomColors;
    QList<ColorDialogOption> FColorDlgOptions;
    QString FButtonCaption = QStringLiteral("&More...");
    QPointer<TPopUpColorBox> FPopUp;
};

} // namespace velmora
