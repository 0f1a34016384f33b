#pragma once

#include <QChar>
#include <QString>

#include "config/custom_push_button.h"

namespace velmora {

// A classic push button with a caption; "&" marks its accelerator character. Inside the colour
// pop-up its click runs the pop-up's More path.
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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void Click() override;

private:
    QString FCaption;
};

} // namespace velmora
