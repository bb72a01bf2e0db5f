#include "platform/IdleTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>

namespace tablora {

namespace {

std::function<qint64()>& idleSource() {
    static std::function<qint64()> source;
    return source;
}

// Restarts its clock at every input event the program receives.
class InputWatch : public QObject {
public:
    InputWatch() { m_lastInput.start(); }
    qint64 elapsed() const { return m_lastInput.elapsed(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress: m_lastInput.restart(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer m_lastInput;
};

InputWatch* inputWatch() {
    static InputWatch* watch = nullptr;
    if (!watch && QCoreApplication::instance()) {
        watch = new InputWatch;
        watch->moveToThread(QCoreApplication::instance()->thread());
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

#ifdef TABLORA_HAVE_XSS
// The X server's own idle counter; negative where there is none (other display servers, offscreen).
qint64 x11Idle();
#endif

}  // namespace

void watchProgramInput() { inputWatch(); }

qint64 desktopIdleMilliseconds() {
    if (idleSource()) return idleSource()();
    InputWatch* watch = inputWatch();
#ifdef TABLORA_HAVE_XSS
    const qint64 desktop = x11Idle();
    if (desktop >= 0) return desktop;
#endif
    return watch ? watch->elapsed() : 0;
}

void setIdleSource(std::function<qint64()> source) { idleSource() = std::move(source); }

}  // namespace tablora

// The X11 headers come last: their macros (KeyPress, None) clash with Qt's names.
#ifdef TABLORA_HAVE_XSS
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace tablora {
namespace {
qint64 x11Idle() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return -1;
    static Display* display = XOpenDisplay(nullptr);
    static bool extension = [] {
        int event = 0, error = 0;
        return display && XScreenSaverQueryExtension(display, &event, &error);
    }();
    if (!extension) return -1;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info) return -1;
    qint64 idle = -1;
    if (XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) idle = qint64(info->idle);
    XFree(info);
    return idle;
}
}  // namespace
}  // namespace tablora
#endif
