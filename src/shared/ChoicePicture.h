#pragma once
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QObject;
class QWidget;

namespace tablora {

// A choice drawn as a picture of its caption: a plain picture and a shaded,
// highlighted one in the same place, exactly one of them visible. The two are
// named `name(0)` and `name(1)`; their mouse events go to `watcher`.
class ChoicePicture {
public:
    ChoicePicture(QWidget* parent, const QString& name, const QString& caption, const QColor& colour,
                  const QRect& twipsRect, QObject* watcher);

    QLabel* plain = nullptr;
    QLabel* lit = nullptr;

    void setLit(bool on);
    bool isLit() const;
    bool owns(const QObject* object) const;
};

}  // namespace tablora
