#pragma once
#include <QWidget>

namespace tablora {

// The raised hand of the warning dialogs, drawn rather than taken from a
// font: no font on the workstation needs to hold such a sign.
class HandSymbol : public QWidget {
public:
    explicit HandSymbol(QWidget* parent = nullptr);
    static const QColor& skin();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tablora
