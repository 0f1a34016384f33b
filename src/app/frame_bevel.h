#pragma once

#include <QWidget>

namespace velmora {

// A lowered frame: an etched line in the shadow colour with the highlight colour one pixel below
// and to the right. Purely decoration; mouse input passes through it.
class TFrameBevel : public QWidget {
    Q_OBJECT

public:
    explicit TFrameBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velmora
