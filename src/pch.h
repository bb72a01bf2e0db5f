#pragma once
// The headers most files use, compiled once for every target. Only what
// nearly every file needs: a larger header costs each file more to load than
// it saves. Files still include what they use (TABLORA_PCH=OFF checks it).
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
