#pragma once
#include <QTimer>

namespace tablora {

// A window timer switched on and off through its "Enabled" property:
// switching it on starts its interval afresh, switching on a running timer
// leaves it running.
class MonitorTimer : public QTimer {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
public:
    using QTimer::QTimer;
    bool Enabled() const { return isActive(); }
    void setEnabled(bool on) {
        if (!on)
            stop();
        else if (!isActive())
            start();
    }
};

}  // namespace tablora
