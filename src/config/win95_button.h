#pragma once

#include <QChar>
#include <QString>
#include <utility>

#include "config/custom_push_button.h"

namespace velmora {

// A classic push button with a caption; "&" marks its accelerator character. A click raises
// OnClick, or runs the click handler its owner set in its place (the colour pop-up's More path,
// which raises OnClick itself at the point it chooses).
class TWin95Button : public TCustomPushButton {
    Q_OBJECT
public:
    explicit TWin95Button(QWidget* parent = nullptr);
    ~TWin95Button() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);

    // The character after the first "&" of the caption, or a null QChar.
    QChar Accelerator() const;

    // A character the form hands to its controls: the accelerator (any case) clicks the button
    // when it is enabled and is reported as handled either way; other characters are not handled.
    bool DialogChar(QChar ch);

    // What a click does instead of raising OnClick; an empty handler restores OnClick.
    void SetClickHandler(TNotifyEvent handler) { FClickHandler = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Click() override;

private:
    QString FCaption;
    TNotifyEvent FClickHandler;
};

} // namespace velmora
